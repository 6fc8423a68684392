#pragma once

#include <QWidget>

namespace tessra {

class TessraGlassPanel;

/// What a page shows when it has nothing to list: a symbol on a glass disc, a
/// title, a message and optional actions, on a panel at most 680 wide, centred.
class TessraEmptyState final : public QWidget {
    Q_OBJECT

public:
    static constexpr int kMaximumWidth = 680;

    /// `actions` (may be null) goes under the message.
    TessraEmptyState(const QString& title, const QString& systemImage, const QString& message, QWidget* actions = nullptr,
                     QWidget* parent = nullptr);

    [[nodiscard]] TessraGlassPanel* panel() const noexcept { return m_panel; }

private:
    TessraGlassPanel* const m_panel;
};

} // namespace tessra
