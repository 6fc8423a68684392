#pragma once

#include <QWidget>

#include <functional>

class QMimeData;

namespace tessra {

/// Where an application is dropped for the repair: a dashed rounded area with the drop
/// hint and the choose link; a click anywhere on it chooses too. A drag with URLs is
/// welcome (the area lights up while it is over it); what a drop carries goes to `accept`,
/// whose answer says whether the drop was taken.
class SecurityFixDropArea final : public QWidget {
    Q_OBJECT

public:
    static constexpr int kMinimumHeight = 110;

    SecurityFixDropArea(std::function<bool(const QMimeData&)> accept, QWidget* parent = nullptr);

    [[nodiscard]] bool isDropTargeted() const noexcept { return m_targeted; }

signals:
    void chooseRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void setTargeted(bool targeted);

    const std::function<bool(const QMimeData&)> m_accept;
    bool m_targeted = false;
};

} // namespace tessra
