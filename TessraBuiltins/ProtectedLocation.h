#pragma once

#include <filesystem>

namespace tessra {

/// Whether a clean must leave `location` alone: it is, holds or lies inside the data
/// root, the Trash or the program's private temporary folder, judged both as written
/// and with links resolved (a location whose links cannot be resolved counts as
/// protected).
[[nodiscard]] bool isProtectedLocation(const std::filesystem::path& location);

} // namespace tessra
