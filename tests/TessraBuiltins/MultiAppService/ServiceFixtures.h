#pragma once

// Application bundles with shell-script executables, and instance records, for the
// multi-app service tests; all in a test's own folders.

#include "TessraBuiltins/MultiApp/Records/MultiAppInstance.h"
#include "tests/Support/TemporaryDirectory.h"
#include "tests/TessraBuiltins/MultiAppRecords/RecordSamples.h"

#include <filesystem>
#include <string>

namespace tessra::test {

/// `folder/<fileName>`: an Info.plist naming `identifier`, `name` and `version`, and a
/// shell-script executable.
inline std::filesystem::path makeScriptApplication(const std::filesystem::path& folder, const std::string& fileName,
                                                   const std::string& identifier, const std::string& name,
                                                   const std::string& version = "1.0")
{
    namespace fs = std::filesystem;
    const fs::path bundle = folder / fileName;
    writeFile(bundle / "Contents/Info.plist",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
              "<key>CFBundleIdentifier</key><string>" + identifier + "</string>"
              "<key>CFBundleName</key><string>" + name + "</string>"
              "<key>CFBundleShortVersionString</key><string>" + version + "</string>"
              "<key>CFBundleExecutable</key><string>run</string></dict></plist>\n");
    writeFile(bundle / "Contents/MacOS/run", "#!/bin/sh\nexit 0\n");
    fs::permissions(bundle / "Contents/MacOS/run", fs::perms(0755));
    return bundle;
}

/// A record of `name` made at `minutes` past the samples' hour, living in `directory`.
inline MultiAppInstance instanceRecord(const std::string& name, int minutes, const std::filesystem::path& directory)
{
    MultiAppInstance instance = RecordSamples<MultiAppInstance>::minimal();
    instance.id = Uuid::random();
    instance.name = name;
    instance.createdAt = sampleDate(minutes);
    instance.instanceDirectory = FileUrl{directory, true};
    return instance;
}

} // namespace tessra::test
