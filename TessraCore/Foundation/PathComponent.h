#pragma once

#include "Platform/Files/SafePathComponent.h"

#include <filesystem>
#include <string_view>

namespace tessra {

/// `folder` with `name` appended as one component; throws `PathError` for an unsafe name.
/// Use this, never `operator/`, for any name that comes from outside.
[[nodiscard]] std::filesystem::path appendingPathComponent(const std::filesystem::path& folder, std::string_view name);

/// True when `path` names an entry directly inside `folder` (lexically, after normalisation).
[[nodiscard]] bool isDirectChild(const std::filesystem::path& folder, const std::filesystem::path& path);

/// True when `path` lies strictly inside `folder` at any depth (lexically, after normalisation).
[[nodiscard]] bool isInside(const std::filesystem::path& folder, const std::filesystem::path& path);

} // namespace tessra
