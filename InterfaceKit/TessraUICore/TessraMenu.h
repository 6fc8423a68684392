#pragma once

#include <QMenu>

namespace tessra {

/// A pop-up menu whose destructive entries read in the scheme's red, as a destructive
/// button does; the style draws every entry, so the colour goes into each entry's own
/// style option. A highlighted entry keeps the style's highlighted text.
class TessraMenu final : public QMenu {
public:
    using QMenu::QMenu;

    /// Adds an entry titled `text` drawn in red.
    QAction* addDestructiveAction(const QString& text);
    [[nodiscard]] static bool isDestructive(const QAction& action);

protected:
    void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override;
};

} // namespace tessra
