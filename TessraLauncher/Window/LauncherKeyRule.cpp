/*
 * Maps a key and the Ctrl state to an action in a fixed order: Esc with or without Ctrl, then the
 * Ctrl table, then the bare arrows. It keeps no state and leaves carrying out the action to the
 * caller.
 */
#include "TessraLauncher/Window/LauncherKeyRule.h"

#include <Qt>

namespace tessra {

LauncherKeyRule::Action LauncherKeyRule::action(int key, bool control) noexcept
{
    if (key == Qt::Key_Escape)
        return Action::hide;
    if (control) {
        switch (key) {
        case Qt::Key_C:
        case Qt::Key_V:
        case Qt::Key_X:
        case Qt::Key_A:
        case Qt::Key_Z:
            return Action::pass; // editing keys of the search field
        case Qt::Key_Minus:
        case Qt::Key_Underscore:
            return Action::shrinkIcons;
        case Qt::Key_Equal:
        case Qt::Key_Plus:
            return Action::growIcons;
        case Qt::Key_0:
            return Action::resetIconSize;
        default:
            return Action::consume; // Ctrl+Q, Ctrl+W and the rest do nothing here
        }
    }
    // Reached only without Ctrl, so Ctrl+Left is consumed above and turns no page.
    if (key == Qt::Key_Left)
        return Action::previousPage;
    if (key == Qt::Key_Right)
        return Action::nextPage;
    return Action::pass;
}

} // namespace tessra
