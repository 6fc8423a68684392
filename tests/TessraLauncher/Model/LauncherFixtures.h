#pragma once

// A temporary home with application folders for the launcher's discovery: stand-ins for
// "/Applications", the user's "Applications" and the system folders, and the user's and the
// system's desktop-entry folders, all rooted in the home's folder.

#include "TessraBuiltins/Catalog/TessraBuiltins.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppInstance.h"
#include "TessraCore/Foundation/PluginLocalizationStore.h"
#include "TessraLauncher/Model/ApplicationDiscovery.h"

#include "tests/Support/BundleFixture.h"
#include "tests/Support/DesktopEntryFixture.h"
#include "tests/Support/ScopedUserFolders.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace tessra::test {

struct LauncherHome : ScopedUserFolders {
    std::filesystem::path applications = folder / "Applications";
    std::filesystem::path userApplications = home / "Applications";
    std::filesystem::path systemRoot = folder / "System";
    std::filesystem::path systemApplications = systemRoot / "Applications";
    std::filesystem::path cryptexApplications = systemRoot / "Cryptexes/App/System/Applications";
    std::filesystem::path userEntries = data / "applications";
    std::filesystem::path systemEntries = folder / "share/applications";
    ScopedEnvironmentVariable dataFoldersVariable {"XDG_DATA_DIRS", (folder / "share").string()};
    ScopedEnvironmentVariable desktopVariable {"XDG_CURRENT_DESKTOP", std::string("TessraTest")};

    /// Discovery with the system folders and the "/System/" prefix rooted here.
    [[nodiscard]] ApplicationDiscovery discovery() const
    {
        return ApplicationDiscovery({systemApplications, cryptexApplications}, systemRoot.string() + "/");
    }
    /// The given folders' applications (the two application folders when none are given).
    [[nodiscard]] std::vector<DiscoveredApplication> discover(const std::vector<std::string>& languages,
                                                              std::vector<std::filesystem::path> folders = {}) const
    {
        if (folders.empty())
            folders = {applications, userApplications};
        return discovery().discoverApplications(folders, languages);
    }
};

/// Writes `bundle/Contents/Info.plist` with `keys`; returns the bundle.
inline std::filesystem::path makeBundle(const std::filesystem::path& bundle, const std::map<std::string, std::string>& keys)
{
    writeInfoPlist(bundle, keys);
    return bundle;
}

/// Writes `<folder>/<code>.lproj/InfoPlist.strings`.
inline void writeStrings(const std::filesystem::path& folder, const std::string& code, const std::string& bytes)
{
    writeFile(folder / (code + ".lproj") / "InfoPlist.strings", bytes);
}

/// The launcher's texts in the shared store, as the program registers them at start.
inline void registerLauncherTexts()
{
    TessraBuiltins::registerBundledLocalizations(PluginLocalizationStore::shared());
}

/// An application as discovery reports one.
inline DiscoveredApplication discovered(const std::string& name, const std::string& identifier,
                                        std::optional<std::string> categoryID = std::nullopt)
{
    return {name, identifier, identifier, "/Applications/" + name + ".app", false, false, std::move(categoryID)};
}

/// An instance record with what the launcher reads of it.
inline MultiAppInstance instanceRecord(const std::string& name, const std::string& uuid, MultiAppEngine engine,
                                       const std::string& originalBundleIdentifier)
{
    MultiAppInstance instance;
    instance.id = *Uuid::parse(uuid);
    instance.name = name;
    instance.engine = engine;
    instance.originalBundleIdentifier = originalBundleIdentifier;
    instance.instanceBundleIdentifier = originalBundleIdentifier + ".tessra";
    const std::string folder = "/data/Instances/" + uuid;
    instance.applicationPath = FileUrl{folder + "/Current/" + name + ".app", true};
    instance.sourceApplicationPath = FileUrl{"/Applications/" + name + ".app", true};
    instance.dataPath = FileUrl{folder + "/Data", true};
    instance.configurationPath = FileUrl{folder + "/Config", true};
    instance.instanceDirectory = FileUrl{folder, true};
    return instance;
}

} // namespace tessra::test
