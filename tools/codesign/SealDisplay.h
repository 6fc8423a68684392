#pragma once

#include <filesystem>

namespace tessra::codesign {

struct DisplayParts {
    /// Executable, identifier, format, signer and team lines on standard error.
    bool details = true;
    /// The recorded entitlements document on standard output.
    bool entitlements = false;
};

/// Shows the seal of `path`, also one whose content no longer matches it. Returns the
/// exit status: 1 when there is no readable seal.
[[nodiscard]] int display(const std::filesystem::path& path, const DisplayParts& parts);

} // namespace tessra::codesign
