#include "TessraBuiltins/MultiApp/Identity/InstanceApplet.h"

#include "Platform/Bundle/Bundle.h"
#include "Platform/Bundle/PropertyListDocument.h"
#include "Platform/Files/UserFolders.h"
#include "TessraBuiltins/BundleInfo.h"
#include "TessraBuiltins/MultiApp/Identity/MultiAppScratchFolder.h"
#include "TessraBuiltins/MultiApp/Identity/MultiAppShell.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppError.h"
#include "TessraCore/Foundation/JSONCoding.h"
#include "TessraCore/Foundation/PathComponent.h"
#include "TessraCore/Foundation/UnicodeText.h"

#include <chrono>
#include <system_error>

namespace tessra {
namespace {

namespace fs = std::filesystem;

constexpr auto kToolTimeout = std::chrono::seconds{20};
constexpr std::string_view kOsacompile = "/usr/bin/osacompile";
constexpr std::string_view kCodesign = "/usr/bin/codesign";
constexpr std::string_view kLsregister =
    "/System/Library/Frameworks/CoreServices.framework/Frameworks/LaunchServices.framework/Support/lsregister";
constexpr std::string_view kMarker = "Contents/Resources/tessra-instance.json";
constexpr std::string_view kDefaultName = "Tessra 实例";

/// A string literal of the script language: backslashes doubled, quotes escaped, and line
/// breaks and tabs written as escapes so the literal stays on its line.
std::string literal(std::string_view text)
{
    std::string result = "\"";
    for (const char c : text) {
        switch (c) {
        case '\\': result += "\\\\"; break;
        case '"': result += "\\\""; break;
        case '\n': result += "\\n"; break;
        case '\r': result += "\\r"; break;
        case '\t': result += "\\t"; break;
        default: result += c; break;
        }
    }
    return result + "\"";
}

std::string trimmed(std::string_view text)
{
    return std::string(trimmedWhitespace(text));
}

/// The instance of the applet's marker, when it has a readable one.
std::optional<Uuid> markedInstance(const fs::path& applet)
{
    try {
        const Json marker = JSONCoding::parse(JSONCoding::readData(applet / kMarker));
        const auto id = marker.find("instanceID");
        if (marker.is_object() && id != marker.end() && id->is_string())
            return Uuid::parse(id->get<std::string>());
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

bool hasAppletIdentifier(const fs::path& applet)
{
    const Json info = Bundle::infoDictionary(applet);
    const auto identifier = info.find("CFBundleIdentifier");
    return identifier != info.end() && identifier->is_string()
        && identifier->get_ref<const std::string&>().starts_with(InstanceApplet::kBundleIdentifierPrefix);
}

bool entryExists(const fs::path& path)
{
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error)) || (error && error != std::errc::no_such_file_or_directory);
}

/// "<name>.app", else "<name> 2.app", "<name> 3.app", …: the first name nothing holds.
fs::path freeLocation(const fs::path& folder, const std::string& fileName)
{
    const std::string stem = fileName.substr(0, fileName.size() - 4);
    fs::path candidate = folder / fileName;
    for (int number = 2; entryExists(candidate); ++number)
        candidate = folder / (stem + " " + std::to_string(number) + ".app");
    return candidate;
}

/// The icon the applet shows: the instance's own, else its application's.
std::optional<fs::path> iconSource(const MultiAppInstance& instance)
{
    std::error_code error;
    if (instance.customIconPath && fs::is_regular_file(instance.customIconPath->path, error))
        return instance.customIconPath->path;
    return BundleInfo::iconFile(Bundle::infoDictionary(instance.applicationPath.path), instance.applicationPath.path);
}

void writeMarker(const fs::path& applet, const MultiAppInstance& instance)
{
    const Json marker = {
        {"createdAt", MultiAppDate::now().text()},
        {"instanceID", instance.id.text()},
        {"instanceName", instance.name},
    };
    JSONCoding::writeData(JSONCoding::dump(marker, true), applet / kMarker);
}

/// Steps after the compile: identity, names, icon and marker, then the ad-hoc seal.
void finish(const fs::path& applet, const MultiAppInstance& instance, const ToolPaths& paths)
{
    std::optional<PropertyList::Document> info;
    try {
        info = PropertyList::Document::parse(JSONCoding::readData(applet / "Contents/Info.plist"));
    } catch (const fs::filesystem_error&) {
    }
    if (!info || !info->isDictionary())
        throw MultiAppError::operationFailed("无法读取启动器 Info.plist。");
    info->setString("CFBundleIdentifier", std::string(InstanceApplet::kBundleIdentifierPrefix) + instance.id.text());
    info->setString("CFBundleName", instance.name);
    info->setString("CFBundleDisplayName", instance.name);
    info->remove("CFBundleIconName");
    try {
        if (const auto icon = iconSource(instance))
            JSONCoding::writeData(JSONCoding::readData(*icon), applet / "Contents/Resources/applet.icns");
        JSONCoding::writeData(info->xml(), applet / "Contents/Info.plist");
        writeMarker(applet, instance);
    } catch (const std::exception& failure) {
        throw MultiAppError::operationFailed(failure.what());
    }
    const auto signing = MultiAppShell::run(std::string(kCodesign), {"--force", "--sign", "-", applet.string()},
                                            kToolTimeout, paths);
    if (!signing || signing->status != 0)
        throw MultiAppError::signingFailed("启动台启动器重新签名失败。");
}

} // namespace

fs::path InstanceApplet::applicationsFolder()
{
    return UserFolders::homeDirectory() / "Applications";
}

std::string InstanceApplet::fileName(std::string_view instanceName)
{
    std::string name;
    for (const char c : instanceName) {
        const auto byte = static_cast<unsigned char>(c);
        name += c == '/' || c == ':' || byte < 0x20 || byte == 0x7f ? '-' : c;
    }
    name = trimmed(name);
    while (name.starts_with('.'))
        name = trimmed(name.substr(1));
    if (name.empty())
        name = kDefaultName;
    return name + ".app";
}

std::string InstanceApplet::script(const std::vector<std::string>& command)
{
    std::string line = "do shell script ";
    for (std::size_t index = 0; index < command.size(); ++index) {
        if (index > 0)
            line += " & \" \" & ";
        line += "(quoted form of " + literal(command[index]) + ")";
    }
    return "on run\n" + line + "\nend run\n";
}

FileUrl InstanceApplet::add(const MultiAppInstance& instance, const std::vector<std::string>& launchCommand,
                            const ToolPaths& paths)
{
    if (launchCommand.empty())
        throw MultiAppError::invalidArguments("启动命令为空。");
    std::vector<std::string> command = launchCommand;
    command.front() = paths.resolve(command.front()).string();

    fs::path applet;
    try {
        remove(instance.id);
        const fs::path folder = applicationsFolder();
        fs::create_directories(folder);
        applet = freeLocation(folder, fileName(instance.name));
    } catch (const fs::filesystem_error& failure) {
        throw MultiAppError::operationFailed(failure.what());
    }

    std::optional<MultiAppScratchFolder> scratch;
    fs::path scriptFile;
    try {
        scratch.emplace();
        scriptFile = scratch->path() / ("tessra-instance-applet-" + Uuid::random().text() + ".applescript");
        JSONCoding::writeData(script(command), scriptFile, 0600);
    } catch (const fs::filesystem_error& failure) {
        throw MultiAppError::operationFailed(failure.what());
    }
    const auto compiled = MultiAppShell::run(std::string(kOsacompile), {"-o", applet.string(), scriptFile.string()},
                                             kToolTimeout, paths);
    if (!compiled || compiled->status != 0) {
        // The compiler moves a whole bundle into place or nothing; a time-out may still leave one.
        std::error_code ignored;
        if (compiled && fs::is_directory(fs::symlink_status(applet, ignored)))
            fs::remove_all(applet, ignored);
        throw MultiAppError::operationFailed("无法生成启动台启动器（osacompile 失败）。");
    }
    try {
        finish(applet, instance, paths);
    } catch (...) {
        std::error_code ignored;
        fs::remove_all(applet, ignored);
        throw;
    }
    // Launch Services has nothing to learn on every system: its answer does not matter.
    (void)MultiAppShell::run(std::string(kLsregister), {"-f", applet.string()}, kToolTimeout, paths);
    return FileUrl{applet, true};
}

void InstanceApplet::remove(const Uuid& instanceID)
{
    const fs::path folder = applicationsFolder();
    std::error_code error;
    if (!fs::is_directory(fs::symlink_status(folder, error)))
        return;
    const fs::path realFolder = fs::canonical(folder);
    std::vector<fs::path> doomed;
    for (const auto& entry : fs::directory_iterator(realFolder)) {
        const fs::path& applet = entry.path();
        if (applet.extension() != ".app" || !entry.is_directory(error) || entry.is_symlink(error))
            continue;
        if (markedInstance(applet) != instanceID || !hasAppletIdentifier(applet))
            continue;
        if (applet.parent_path() != realFolder)
            continue;
        doomed.push_back(applet);
    }
    for (const auto& applet : doomed)
        fs::remove_all(applet);
}

} // namespace tessra
