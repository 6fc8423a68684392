#pragma once

#include <filesystem>
#include <string>

namespace osacompile {

/// Lays out an applet bundle at `applet` for the script `source`:
///   Contents/Info.plist                    CFBundleExecutable "applet", CFBundlePackageType "APPL",
///                                          CFBundleIconFile "applet", CFBundleName and
///                                          CFBundleIdentifier from the bundle's name
///   Contents/MacOS/applet                  a shell script running `osascript` on the script
///   Contents/Resources/Scripts/main.scpt   the source text
///   Contents/Resources/applet.icns         the default icon
/// The bundle is built beside `applet` and moved into place whole; an existing entry at
/// `applet` is never replaced. Throws `std::filesystem::filesystem_error`.
void buildApplet(const std::filesystem::path& applet, const std::string& source, const std::filesystem::path& osascript);

} // namespace osacompile
