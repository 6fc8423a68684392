#pragma once

#include <filesystem>

namespace tessra {

/// Keeps a file that no longer reads before its first replacement: renames it beside
/// itself as "<stem>.corrupt-<whole seconds since 1970>.json", then "…-2.json", "…-3.json"
/// when that name is taken, never over another file. Throws
/// `std::filesystem::filesystem_error` (the caller then writes nothing).
void moveCorruptFileAside(const std::filesystem::path& file);

} // namespace tessra
