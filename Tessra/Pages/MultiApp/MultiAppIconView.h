#pragma once

#include <QString>
#include <QWidget>

namespace tessra {

/// The icon of a file path from the page's icon cache, scaled smoothly to fit a square
/// with its aspect kept and centred in it; it repaints when the cache learns the file's
/// own image.
class MultiAppIconView final : public QWidget {
    Q_OBJECT

public:
    MultiAppIconView(const QString& path, int side, QWidget* parent = nullptr);

    [[nodiscard]] const QString& path() const noexcept { return m_path; }
    [[nodiscard]] QSize sizeHint() const override { return {m_side, m_side}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const QString m_path;
    const int m_side;
};

} // namespace tessra
