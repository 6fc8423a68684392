#pragma once

#include "TessraBuiltins/SystemInfo/ByteCountFormatter.h"

#include <QString>

#include <cstdint>

/// Byte counts as the pages show them, over the one formatter the built-in tools use.
namespace tessra::ByteCountText {

/// Sizes of files, folders and disks (units of 1000): "1.5 MB".
[[nodiscard]] inline QString file(std::int64_t bytes)
{
    return QString::fromStdString(ByteCountFormatter::file(bytes));
}

/// Sizes of memory (units of 1024), where a page names the memory style.
[[nodiscard]] inline QString memory(std::uint64_t bytes)
{
    return QString::fromStdString(ByteCountFormatter::memory(bytes));
}

} // namespace tessra::ByteCountText
