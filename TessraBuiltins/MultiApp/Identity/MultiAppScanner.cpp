#include "TessraBuiltins/MultiApp/Identity/MultiAppScanner.h"

#include "Platform/Bundle/Bundle.h"
#include "Platform/Bundle/PropertyList.h"
#include "Platform/Files/UserFolders.h"
#include "Platform/PreferredLanguages.h"
#include "TessraBuiltins/ApplicationFolderWalk.h"
#include "TessraBuiltins/BundleInfo.h"
#include "TessraBuiltins/MultiApp/Identity/MultiAppAdapters.h"
#include "TessraBuiltins/MultiApp/Identity/MultiAppComponentListing.h"
#include "TessraBuiltins/MultiApp/Identity/MultiAppEntries.h"
#include "TessraBuiltins/MultiApp/Identity/MultiAppShell.h"
#include "TessraBuiltins/MultiApp/Identity/NameBasedUuid.h"
#include "TessraCore/Foundation/NaturalOrder.h"
#include "TessraCore/Foundation/PathComponent.h"
#include "TessraCore/Foundation/UnicodeText.h"
#include "TessraCore/Package/Hashing.h"

#include <unicode/unistr.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <sstream>
#include <system_error>

namespace tessra {
namespace {

namespace fs = std::filesystem;

using MultiAppEntries::entryExists;

constexpr auto kToolTimeout = std::chrono::seconds{20};
constexpr std::string_view kCodesign = "/usr/bin/codesign";
constexpr std::string_view kLipo = "/usr/bin/lipo";

/// A non-empty string value of the dictionary, else nothing.
std::optional<std::string> stringValue(const Json& dictionary, std::string_view key)
{
    const auto it = dictionary.find(key);
    if (it == dictionary.end() || !it->is_string() || it->get_ref<const std::string&>().empty())
        return std::nullopt;
    return it->get<std::string>();
}

std::vector<std::string> stringList(const Json& dictionary, std::string_view key)
{
    std::vector<std::string> values;
    const auto it = dictionary.find(key);
    if (it == dictionary.end() || !it->is_array())
        return values;
    for (const auto& element : *it) {
        if (element.is_string())
            values.push_back(element.get<std::string>());
    }
    return values;
}

std::optional<fs::path> resolvedPath(const fs::path& path)
{
    std::error_code error;
    fs::path resolved = fs::canonical(path.lexically_normal(), error);
    if (error)
        return std::nullopt;
    return resolved;
}

struct SignatureReading {
    MultiAppSignatureInfo signature;
    Json entitlements = Json::object();
};

/// The value after "<key>=" on a line of the display output.
std::optional<std::string> lineValue(std::string_view line, std::string_view key)
{
    if (!line.starts_with(key) || line.size() <= key.size() || line[key.size()] != '=')
        return std::nullopt;
    return std::string(line.substr(key.size() + 1));
}

SignatureReading readSignature(const fs::path& bundle, const ToolPaths& paths)
{
    SignatureReading reading;
    auto& signature = reading.signature;
    signature.status = MultiAppSignatureStatus::unknown;
    const auto display = MultiAppShell::run(std::string(kCodesign),
                                            {"-dv", "--verbose=4", "--entitlements", ":-", bundle.string()},
                                            kToolTimeout, paths);
    if (display && !display->timedOut) {
        std::istringstream lines(display->standardError);
        for (std::string line; std::getline(lines, line);) {
            if (auto value = lineValue(line, "Identifier"))
                signature.signingIdentifier = std::move(*value);
            else if (auto team = lineValue(line, "TeamIdentifier"))
                signature.teamIdentifier = *team == "not set" ? std::nullopt : std::optional(std::move(*team));
            else if (auto authority = lineValue(line, "Authority"))
                signature.authorities.push_back(std::move(*authority));
            else if (line == "Signature=adhoc")
                signature.isAdHoc = true;
        }
        const auto entitlements = PropertyList::parse(display->standardOutput);
        if (entitlements && entitlements->is_object())
            reading.entitlements = *entitlements;
    }
    const auto verify = MultiAppShell::run(std::string(kCodesign), {"--verify", bundle.string()}, kToolTimeout, paths);
    if (!verify || verify->timedOut)
        signature.status = MultiAppSignatureStatus::unknown;
    else if (verify->status == 0)
        signature.status = MultiAppSignatureStatus::valid;
    else if (verify->text().find("not signed at all") != std::string::npos)
        signature.status = MultiAppSignatureStatus::notSigned;
    else
        signature.status = MultiAppSignatureStatus::invalid;
    return reading;
}

std::vector<std::string> architectures(const fs::path& executable, const ToolPaths& paths)
{
    const auto output = MultiAppShell::run(std::string(kLipo), {"-archs", executable.string()}, kToolTimeout, paths);
    if (!output || output->status != 0)
        return {};
    std::vector<std::string> names;
    std::istringstream words(output->standardOutput);
    for (std::string word; words >> word;)
        names.push_back(word);
    return names;
}

std::optional<MultiAppApplication> read(const FileUrl& url, bool deep, const ToolPaths& paths)
{
    const auto bundle = resolvedPath(url.path);
    if (!bundle)
        return std::nullopt;
    const Json info = Bundle::infoDictionary(*bundle);
    const auto identifier = stringValue(info, "CFBundleIdentifier");
    // The identifier names data folders later on: one that is not a single safe path
    // component is no readable application.
    if (!identifier || !isSafePathComponent(*identifier))
        return std::nullopt;

    MultiAppApplication app;
    app.path = FileUrl{*bundle, true};
    app.id = NameBasedUuid::make(NameBasedUuid::urlNamespace(), app.path.urlText());
    app.name = BundleInfo::displayName(info, *bundle);
    app.bundleIdentifier = *identifier;
    app.version = stringValue(info, "CFBundleShortVersionString").value_or("");
    app.buildVersion = stringValue(info, "CFBundleVersion").value_or("");
    const auto executableName = stringValue(info, "CFBundleExecutable");
    if (executableName && isSafePathComponent(*executableName))
        app.executablePath = FileUrl{*bundle / "Contents/MacOS" / *executableName, false};
    app.minimumSystemVersion = stringValue(info, "LSMinimumSystemVersion");

    auto [signature, entitlements] = readSignature(*bundle, paths);
    app.signature = std::move(signature);
    app.teamIdentifier = app.signature.teamIdentifier;
    const auto sandbox = entitlements.find("com.apple.security.app-sandbox");
    app.isSandboxed = sandbox != entitlements.end() && sandbox->is_boolean() && sandbox->get<bool>();
    app.structure.appGroups = stringList(entitlements, "com.apple.security.application-groups");
    app.structure.keychainAccessGroups = stringList(entitlements, "keychain-access-groups");

    if (app.executablePath)
        app.structure.architectures = architectures(app.executablePath->path, paths);
    MultiAppComponentListing::fill(app.structure, *bundle);
    app.structure.hasProvisioningProfile = entryExists(*bundle / "Contents/embedded.provisionprofile");
    app.structure.hasElectronFramework = entryExists(*bundle / "Contents/Frameworks/Electron Framework.framework");

    if (deep && app.executablePath) {
        try {
            app.executableSHA256 = Hashing::sha256HexOfFile(app.executablePath->path);
        } catch (const fs::filesystem_error&) {
            // An unreadable executable has no digest.
        }
    }
    app.adapterID = MultiAppAdapters::adapter(app).id;
    app.discoveredAt = MultiAppDate::now();
    return app;
}

std::string folded(std::string_view text)
{
    std::string result;
    icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())))
        .foldCase()
        .toUTF8String(result);
    return result;
}

/// A path target as the comparison sees it: tilde expanded, standardised, links resolved
/// as far as they exist.
fs::path comparablePath(std::string_view path)
{
    const fs::path normal = fs::path(UserFolders::expandingTildeInPath(path)).lexically_normal();
    std::error_code error;
    fs::path resolved = fs::weakly_canonical(normal, error);
    return error ? normal : resolved;
}

} // namespace

std::optional<MultiAppApplication> MultiAppScanner::inspect(const FileUrl& url, bool deep,
                                                            const ToolPaths& paths) noexcept
{
    try {
        return read(url, deep, paths);
    } catch (...) {
        // A bundle that cannot be read in full (memory, a path beyond what can be
        // written as a URL) counts as no readable application.
        return std::nullopt;
    }
}

std::vector<MultiAppApplication> MultiAppScanner::scan(const std::vector<FileUrl>& directories,
                                                       const ToolPaths& paths) noexcept
{
    try {
        std::vector<MultiAppApplication> found;
        std::set<fs::path> seen;
        for (const auto& directory : directories) {
            for (const auto& bundle : ApplicationFolderWalk::bundles(directory.path)) {
                const auto resolved = resolvedPath(bundle);
                if (!resolved || !seen.insert(*resolved).second)
                    continue;
                if (auto app = inspect(FileUrl{*resolved, true}, false, paths))
                    found.push_back(std::move(*app));
            }
        }
        const NaturalOrder order = NaturalOrder::forPreferredLanguages(PreferredLanguages::current());
        std::ranges::stable_sort(found, [&](const MultiAppApplication& a, const MultiAppApplication& b) {
            const auto byName = order.compare(a.name, b.name);
            if (byName != 0)
                return byName < 0;
            return a.bundleIdentifier < b.bundleIdentifier;
        });
        return found;
    } catch (...) {
        return {};
    }
}

std::optional<MultiAppApplication> MultiAppScanner::resolve(std::string_view target,
                                                            const std::vector<MultiAppApplication>& applications) noexcept
{
    try {
        const std::string_view trimmed = trimmedWhitespace(target);
        if (trimmed.empty())
            return std::nullopt;
        const auto first = [&](auto&& predicate) -> std::optional<MultiAppApplication> {
            const auto it = std::ranges::find_if(applications, predicate);
            return it == applications.end() ? std::nullopt : std::optional(*it);
        };
        if (trimmed.starts_with('/') || trimmed.starts_with('~')) {
            const fs::path wanted = comparablePath(trimmed);
            return first([&](const MultiAppApplication& app) { return comparablePath(app.path.path.string()) == wanted; });
        }
        const std::string key = folded(trimmed);
        if (auto match = first([&](const MultiAppApplication& app) { return folded(app.bundleIdentifier) == key; }))
            return match;
        if (auto match = first([&](const MultiAppApplication& app) { return folded(app.name) == key; }))
            return match;
        return first([&](const MultiAppApplication& app) { return folded(app.name).find(key) != std::string::npos; });
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace tessra
