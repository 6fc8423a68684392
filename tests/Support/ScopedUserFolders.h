#pragma once

// A home of the test's own: HOME, the XDG folders and the data root point into a fresh
// temporary folder for the object's life, so services that walk the user's folders see
// only the fixture.

#include "tests/Support/ScopedEnvironmentVariable.h"
#include "tests/Support/TemporaryDirectory.h"

#include <filesystem>

namespace tessra::test {

struct ScopedUserFolders {
    TemporaryDirectory folder;
    std::filesystem::path home = folder / "home";
    std::filesystem::path data = home / ".local/share";
    std::filesystem::path caches = home / ".cache";
    std::filesystem::path preferences = home / ".config";
    std::filesystem::path dataRoot = data / "Tessra";
    ScopedEnvironmentVariable homeVariable {"HOME", home.string()};
    ScopedEnvironmentVariable dataVariable {"XDG_DATA_HOME", data.string()};
    ScopedEnvironmentVariable cachesVariable {"XDG_CACHE_HOME", caches.string()};
    ScopedEnvironmentVariable preferencesVariable {"XDG_CONFIG_HOME", preferences.string()};
    ScopedEnvironmentVariable dataRootVariable {"TESSRA_HOME", dataRoot.string()};

    ScopedUserFolders()
    {
        for (const auto& path : {data, caches, preferences})
            std::filesystem::create_directories(path);
    }

    /// The home Trash's files/ folder.
    [[nodiscard]] std::filesystem::path trashedFiles() const { return data / "Trash/files"; }
};

} // namespace tessra::test
