#pragma once

#include <QWidget>

namespace tessra {

class TessraText;

/// A labelled settings row: the title in a column exactly `labelWidth` wide,
/// then the content 16 after it, then free space.
class TessraSettingsRow final : public QWidget {
    Q_OBJECT

public:
    TessraSettingsRow(const QString& title, int labelWidth, QWidget* content, QWidget* parent = nullptr);

    [[nodiscard]] TessraText* titleLabel() const noexcept { return m_title; }
    [[nodiscard]] QWidget* content() const noexcept { return m_content; }

private:
    TessraText* const m_title;
    QWidget* const m_content;
};

} // namespace tessra
