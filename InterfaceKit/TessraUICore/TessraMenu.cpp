/*
 * Marks destructive entries with a dynamic property on the action and looks that mark up when the
 * style option of an entry is filled in, so the red follows the scheme in force at that moment.
 */
#include "InterfaceKit/TessraUICore/TessraMenu.h"

#include "InterfaceKit/TessraUICore/TessraAppearance.h"
#include "InterfaceKit/TessraUICore/TessraColors.h"

#include <QStyleOptionMenuItem>

namespace tessra {
namespace {

constexpr const char* kDestructiveProperty = "tessraDestructive";

} // namespace

QAction* TessraMenu::addDestructiveAction(const QString& text)
{
    QAction* action = addAction(text);
    action->setProperty(kDestructiveProperty, true);
    return action;
}

bool TessraMenu::isDestructive(const QAction& action)
{
    return action.property(kDestructiveProperty).toBool();
}

void TessraMenu::initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const
{
    QMenu::initStyleOption(option, action);
    // A disabled destructive entry keeps the style's own colours, so it still reads as disabled.
    if (action == nullptr || !isDestructive(*action) || !action->isEnabled())
        return;
    const QColor red = TessraColors::red(TessraAppearance::shared().scheme());
    // Styles differ in the role they draw an entry's text with.
    for (const QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText}) {
        // Only these two groups change; the Disabled group and the highlighted text role are left
        // alone.
        option->palette.setColor(QPalette::Active, role, red);
        option->palette.setColor(QPalette::Inactive, role, red);
    }
}

} // namespace tessra
