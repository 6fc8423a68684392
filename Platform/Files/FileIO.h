#pragma once

#include <filesystem>
#include <string_view>

namespace tessra {

/// Throws `std::filesystem::filesystem_error` for `operation` on `path` with the errno `code`.
[[noreturn]] void throwFileError(const char* operation, const std::filesystem::path& path, int code);

/// Writes every byte to `descriptor`, retrying short writes and interruptions.
/// Throws `std::filesystem::filesystem_error` naming `path`.
void writeAll(int descriptor, std::string_view bytes, const std::filesystem::path& path);

/// Flushes the bytes of the open file at `path` to the device (`fsync`), so a rename that
/// follows can never leave an empty or partial file behind after a power cut.
/// Throws `std::filesystem::filesystem_error`.
void syncFile(int descriptor, const std::filesystem::path& path);

/// Flushes `folder`'s entries to the device, so a rename or creation in it survives a
/// power cut. A file system that cannot sync folders is left as it is.
/// Throws `std::filesystem::filesystem_error`.
void syncFolder(const std::filesystem::path& folder);

} // namespace tessra
