#pragma once

// A desktop of the test's own: the user's folders (ScopedUserFolders) and one system data
// folder, named by XDG_DATA_DIRS, each with an applications folder for fixture entries.

#include "tests/Support/ScopedEnvironmentVariable.h"
#include "tests/Support/ScopedUserFolders.h"
#include "tests/Support/TemporaryDirectory.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace tessra::test {

struct DesktopEntryFixture {
    ScopedUserFolders user;
    TemporaryDirectory system;
    std::filesystem::path userApplications = user.data / "applications";
    std::filesystem::path systemApplications = system / "share/applications";
    ScopedEnvironmentVariable dataFoldersVariable {"XDG_DATA_DIRS", (system / "share").string()};
    ScopedEnvironmentVariable desktopVariable {"XDG_CURRENT_DESKTOP", std::string("TessraTest")};

    DesktopEntryFixture()
    {
        std::filesystem::create_directories(userApplications);
        std::filesystem::create_directories(systemApplications);
    }

    /// Writes `folder/relative` as a desktop entry: the group header, then `keys` (lines).
    static std::filesystem::path writeEntry(const std::filesystem::path& folder, const std::string& relative,
                                            std::string_view keys)
    {
        const std::filesystem::path file = folder / relative;
        writeFile(file, "[Desktop Entry]\nType=Application\n" + std::string(keys));
        return file;
    }
};

} // namespace tessra::test
