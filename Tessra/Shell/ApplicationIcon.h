#pragma once

class QIcon;

/// The program's icon, painted at the sizes the window system and the tray ask for.
namespace tessra::ApplicationIcon {

[[nodiscard]] QIcon icon();

} // namespace tessra::ApplicationIcon
