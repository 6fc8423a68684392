#pragma once

#include <QIcon>

#include <string>

/// The icons of this machine's applications, as their desktop entries name them.
namespace tessra::DesktopEntryIcon {

/// The icon `iconField` names (`DesktopEntry::icon`): an absolute path is an image file of
/// the system's, SVG included; any other text an icon-theme name. The generic application
/// icon when it is empty or names nothing that draws. Main thread.
[[nodiscard]] QIcon icon(const std::string& iconField);

/// The generic application icon of the icon theme.
[[nodiscard]] QIcon genericApplicationIcon();

} // namespace tessra::DesktopEntryIcon
