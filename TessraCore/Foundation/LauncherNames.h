#pragma once

#include <string_view>

/// The names the main program and the launcher program share: the launcher's URL scheme
/// and its actions, its start argument, and the notifications between and inside them.
namespace tessra::LauncherNames {

inline constexpr std::string_view kURLScheme = "tessra-launcher";
inline constexpr std::string_view kShowAction = "show";
inline constexpr std::string_view kHideAction = "hide";
inline constexpr std::string_view kToggleAction = "toggle";
inline constexpr std::string_view kToggleURL = "tessra-launcher://toggle";
/// The argument of a background start: the launcher comes up without its window.
inline constexpr std::string_view kStartArgument = "--warm";

/// Distributed: asks every running launcher to quit.
inline constexpr std::string_view kQuitNotification = "TessraLauncherQuitRequested";
/// Distributed: toggles the launcher's window (nothing posts it today).
inline constexpr std::string_view kToggleNotification = "TessraLauncherToggleRequested";
/// Local to the main program: the launcher settings page asks the shell to show the launcher.
inline constexpr std::string_view kShowRequestedNotification = "TessraLauncherShowRequested";
/// Local to each program: the launcher settings changed.
inline constexpr std::string_view kConfigChangedNotification = "TessraLauncherConfigChanged";
/// Local to the launcher: its window was shown.
inline constexpr std::string_view kDidShowNotification = "TessraLauncherDidShow";
/// Local to the launcher: turn the grid's page; the object tells which way.
inline constexpr std::string_view kPageNotification = "TessraLauncherPage";

} // namespace tessra::LauncherNames
