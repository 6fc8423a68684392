#pragma once

#include <QWidget>

class QAbstractButton;

namespace tessra {

/// Says that the plug-in is switched off, with a button to enable it.
class ToolDisabledBanner final : public QWidget {
    Q_OBJECT

public:
    explicit ToolDisabledBanner(QWidget* parent = nullptr);

    [[nodiscard]] QAbstractButton* enableButton() const noexcept { return m_enable; }

signals:
    void enableRequested();

private:
    QAbstractButton* m_enable = nullptr;
};

} // namespace tessra
