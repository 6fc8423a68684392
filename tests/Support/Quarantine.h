#pragma once

// The quarantine mark downloads carry, as the extended attribute it is kept in here.

#include <gtest/gtest.h>

#include <sys/xattr.h>

#include <filesystem>

namespace tessra::test {

inline constexpr const char* kQuarantineAttribute = "user.com.apple.quarantine";

inline void setQuarantine(const std::filesystem::path& path)
{
    ASSERT_EQ(::setxattr(path.c_str(), kQuarantineAttribute, "0081;", 5, 0), 0) << path;
}

/// Whether the entry itself (never what a link points to) carries the mark.
[[nodiscard]] inline bool hasQuarantine(const std::filesystem::path& path)
{
    return ::lgetxattr(path.c_str(), kQuarantineAttribute, nullptr, 0) >= 0;
}

} // namespace tessra::test
