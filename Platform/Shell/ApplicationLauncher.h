#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tessra {

/// Starts application bundles as programs of their own.
namespace ApplicationLauncher {

/// The program `bundle` names: "Contents/MacOS/" and its "CFBundleExecutable", which must
/// be one safe path component naming a regular file. Throws
/// `std::filesystem::filesystem_error` (ENOEXEC) when the bundle names none.
[[nodiscard]] std::filesystem::path executable(const std::filesystem::path& bundle);

/// Starts a new instance of `bundle` with `arguments`, detached from the caller (see
/// `DetachedProcess::start`); returns once it runs. Throws
/// `std::filesystem::filesystem_error` when the bundle names no executable or it cannot
/// be started. Any thread.
void start(const std::filesystem::path& bundle, const std::vector<std::string>& arguments = {});

} // namespace ApplicationLauncher
} // namespace tessra
