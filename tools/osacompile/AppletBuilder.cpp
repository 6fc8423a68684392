#include "tools/osacompile/AppletBuilder.h"

#include "tools/osacompile/DefaultIcon.h"

#include "Platform/Bundle/PropertyListDocument.h"
#include "Platform/NoReplaceRename.h"
#include "TessraCore/Foundation/JSONCoding.h"
#include "TessraCore/Foundation/Uuid.h"

#include <string_view>
#include <system_error>

namespace osacompile {
namespace {

namespace fs = std::filesystem;

constexpr mode_t kExecutableMode = 0755;

/// The text as one word for /bin/sh.
std::string shellQuoted(std::string_view text)
{
    std::string quoted = "'";
    for (const char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string infoPlist(const std::string& name)
{
    auto info = tessra::PropertyList::Document::dictionary();
    info.setString("CFBundleExecutable", "applet");
    info.setString("CFBundleIconFile", "applet");
    info.setString("CFBundleIdentifier", "com.apple.ScriptEditor.id." + name);
    info.setString("CFBundleName", name);
    info.setString("CFBundlePackageType", "APPL");
    return info.xml();
}

std::string launcherScript(const fs::path& osascript)
{
    return "#!/bin/sh\n"
           "# Runs this applet's script; the script's own text decides what happens.\n"
           "script=\"$(dirname \"$0\")/../Resources/Scripts/main.scpt\"\n"
           "exec " + shellQuoted(osascript.string()) + " -e \"$(cat \"$script\")\"\n";
}

void layOut(const fs::path& bundle, const std::string& name, const std::string& source, const fs::path& osascript)
{
    using tessra::JSONCoding::writeData;
    writeData(infoPlist(name), bundle / "Contents/Info.plist");
    writeData(launcherScript(osascript), bundle / "Contents/MacOS/applet", kExecutableMode);
    fs::permissions(bundle / "Contents/MacOS/applet", static_cast<fs::perms>(kExecutableMode));
    writeData(source, bundle / "Contents/Resources/Scripts/main.scpt");
    writeData(defaultIcon(), bundle / "Contents/Resources/applet.icns");
}

} // namespace

void buildApplet(const fs::path& applet, const std::string& source, const fs::path& osascript)
{
    std::string name = applet.filename().string();
    if (name.ends_with(".app"))
        name.resize(name.size() - 4);
    const fs::path parent = applet.parent_path().empty() ? fs::path(".") : applet.parent_path();
    const fs::path staging = parent / ("." + applet.filename().string() + "." + tessra::Uuid::random().text() + ".tmp");
    try {
        fs::create_directory(staging);
        layOut(staging, name, source, osascript);
        tessra::renameNoReplace(staging, applet);
    } catch (...) {
        std::error_code ignored;
        fs::remove_all(staging, ignored);
        throw;
    }
}

} // namespace osacompile
