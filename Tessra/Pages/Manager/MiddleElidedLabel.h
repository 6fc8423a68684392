#pragma once

#include <QLabel>

namespace tessra {

/// A one-line plain-text label that cuts a text too long for its width in the middle,
/// so both ends of an identifier stay readable; the whole text is its tooltip.
class MiddleElidedLabel final : public QLabel {
    Q_OBJECT

public:
    explicit MiddleElidedLabel(QWidget* parent = nullptr);

    void setFullText(const QString& text);
    [[nodiscard]] const QString& fullText() const noexcept { return m_text; }

    [[nodiscard]] QSize minimumSizeHint() const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void elide();

    QString m_text;
};

} // namespace tessra
