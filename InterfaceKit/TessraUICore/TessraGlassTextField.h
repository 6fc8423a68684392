#pragma once

#include <QLineEdit>

namespace tessra {

class TessraHoverFade;

/// A one-line text field on a glass capsule, with an accent line around the
/// capsule while it has keyboard focus.
class TessraGlassTextField final : public QLineEdit {
    Q_OBJECT

public:
    explicit TessraGlassTextField(const QString& placeholder, QWidget* parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void applyColors();

    TessraHoverFade* const m_hover;
};

} // namespace tessra
