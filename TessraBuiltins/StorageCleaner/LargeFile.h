#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace tessra {

/// A large file the storage cleaner found.
struct LargeFile final {
    /// The file's last path component.
    std::string name;
    /// Its full path; the file's identity.
    std::string path;
    std::int64_t sizeBytes = 0;

    [[nodiscard]] const std::string& id() const noexcept { return path; }

    friend bool operator==(const LargeFile&, const LargeFile&) = default;
};

} // namespace tessra

template <>
struct std::hash<tessra::LargeFile> {
    std::size_t operator()(const tessra::LargeFile& file) const noexcept
    {
        // Equal records share their path, so the path alone keeps hash and equality agreed.
        return std::hash<std::string>{}(file.path);
    }
};
