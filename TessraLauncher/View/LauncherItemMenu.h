#pragma once

#include <QString>

class QMenu;
class QWidget;

namespace tessra {

class LauncherView;
struct LauncherItem;

/// A tile's context menu: open, reveal, create an instance, the removals the item may have
/// (disabled while a removal runs) and, in the custom grouping mode, the group entries.
/// Each entry is named after its text key ("menu.open", …; a group of the "menu.joinGroup"
/// submenu "menu.joinGroup:" + its UUID text). No entry is destructive itself: the
/// removals ask for a confirmation first. Main thread.
class LauncherItemMenu final {
public:
    LauncherItemMenu() = delete;

    /// The menu of `item` as it stands now, owned by `parent`; not shown.
    [[nodiscard]] static QMenu* make(LauncherView& view, const LauncherItem& item, QWidget* parent);
    /// A text shown as typed in a menu entry: every "&" doubled, so none makes a shortcut.
    [[nodiscard]] static QString plainMenuText(const QString& text);
};

} // namespace tessra
