#pragma once

#include <cstdint>
#include <string>

namespace tessra {

/// Byte counts as the pages show them: the largest of B, KB, MB, GB, TB and PB not
/// above the value, whole bytes, one decimal for the other units with a ".0" dropped,
/// a blank before the unit ("512 B", "1.5 MB", "16 GB").
struct ByteCountFormatter final {
    ByteCountFormatter() = delete;

    /// Sizes of files and disks: units of 1000.
    [[nodiscard]] static std::string file(std::int64_t bytes);
    /// Sizes of memory: units of 1024.
    [[nodiscard]] static std::string memory(std::uint64_t bytes);
};

} // namespace tessra
