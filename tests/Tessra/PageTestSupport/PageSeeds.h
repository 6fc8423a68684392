#pragma once

// Records the page tests seed their fake services with.

#include "TessraCore/Host/PluginInstallation.h"
#include "TessraCore/Repository/PluginUpdate.h"
#include "TessraCore/Update/AppReleaseInfo.h"

#include <string>

namespace tessra::test {

inline PluginUpdate makeUpdate(std::string id, std::string current, std::string latest, bool mandatory = false,
                               bool compatible = true)
{
    PluginUpdate update;
    update.id = std::move(id);
    update.currentVersion = std::move(current);
    update.latestVersion = std::move(latest);
    update.mandatory = mandatory;
    update.compatible = compatible;
    return update;
}

/// The record as installed from the repository "official".
inline PluginInstallation fromRepository(PluginInstallation record)
{
    record.source = PluginSource::repository("official");
    return record;
}

/// A release of the program, 2.3.0 build 230, 48 MB, for system 14.0 or later.
inline AppReleaseInfo makeRelease(std::optional<std::string> notes = "Faster start-up.\nA new home page.")
{
    AppReleaseInfo release;
    release.version = "2.3.0";
    release.build = 230;
    release.channel = "stable";
    release.minMacos = "14.0";
    release.sizeBytes = 48'000'000;
    release.sha256 = std::string(64, 'a');
    release.notes = std::move(notes);
    release.downloadPath = "/releases/Tessra-2.3.0.zip";
    return release;
}

} // namespace tessra::test
