#pragma once

#include "TessraCore/Host/PluginSource.h"
#include "TessraCore/Package/PluginManifest.h"
#include "TessraCore/Repository/RepositoryTrust.h"

#include <filesystem>
#include <optional>
#include <string>

namespace tessra {

/// A downloaded package as the installer takes it, with what the catalog said of it.
struct PreparedPackage final {
    /// The manifest the catalog announced; the package must hold the same id and version.
    PluginManifest manifest;
    /// The downloaded package file; only read.
    std::filesystem::path packageURL;
    /// The catalog's SHA-256, compared as exact text; absent skips the check.
    std::optional<std::string> expectedSHA256;
    /// Recorded as the installation's source.
    PluginSource source;
    /// Trust of the repository the package came from; the stricter one unless told.
    RepositoryTrust trust = RepositoryTrust::official;
    /// The name the user confirmed the install under; a package whose manifest names
    /// the plug-in otherwise is refused. Absent skips the check.
    std::optional<std::string> confirmedName;
};

} // namespace tessra
