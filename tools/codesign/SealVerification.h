#pragma once

#include <filesystem>

namespace tessra::codesign {

struct VerifyOptions {
    /// Also check every sealed bundle nested in the path.
    bool deep = false;
    /// Also refuse a link whose target, resolved on disk, leaves the path.
    bool strict = false;
};

/// Recomputes the seal of `path`; returns the exit status, with the failure on standard error.
[[nodiscard]] int verify(const std::filesystem::path& path, const VerifyOptions& options);

} // namespace tessra::codesign
