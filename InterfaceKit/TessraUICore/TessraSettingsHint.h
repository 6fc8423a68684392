#pragma once

#include <QWidget>

namespace tessra {

class TessraText;

/// A note under a settings row: caption size, tertiary colour, wrapping.
class TessraSettingsHint final : public QWidget {
    Q_OBJECT

public:
    explicit TessraSettingsHint(const QString& text, QWidget* parent = nullptr);

    [[nodiscard]] TessraText* label() const noexcept { return m_label; }

private:
    TessraText* const m_label;
};

} // namespace tessra
