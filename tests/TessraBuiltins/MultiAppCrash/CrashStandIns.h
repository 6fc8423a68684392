#pragma once

// The functions the crash child and the checks after it give the multi-app service: no
// process runs, the scanner reads a bundle's Info.plist, and re-signing only rewrites the
// copy's bundle identifier. No test framework, so the child can use it too.

#include "TessraBuiltins/MultiApp/Service/MultiAppService.h"
#include "TessraCore/Foundation/JSONCoding.h"

#include <optional>
#include <string>

namespace tessra::test {

inline std::string plistText(const Json& info, const char* key)
{
    const auto it = info.find(key);
    return it != info.end() && it->is_string() ? it->get<std::string>() : std::string();
}

/// The application as its Info.plist describes it.
inline std::optional<MultiAppApplication> inspectBundle(const FileUrl& url)
{
    const auto info = MultiAppService::readInfoPlist(url.path);
    if (!info)
        return std::nullopt;
    MultiAppApplication application;
    application.name = url.path.stem().string();
    application.bundleIdentifier = plistText(*info, "CFBundleIdentifier");
    application.version = plistText(*info, "CFBundleShortVersionString");
    application.buildVersion = plistText(*info, "CFBundleVersion");
    application.path = url;
    return application;
}

/// Re-identifies the copy by rewriting its bundle identifier; nothing is signed.
inline MultiAppSigningSummary reidentifyCopy(const FileUrl& copy, const std::string& identifier)
{
    const std::filesystem::path plist = copy.path / "Contents/Info.plist";
    std::string text = JSONCoding::readData(plist);
    const std::string key = "<key>CFBundleIdentifier</key><string>";
    if (const auto start = text.find(key); start != std::string::npos) {
        const auto end = text.find("</string>", start + key.size());
        text.replace(start + key.size(), end - start - key.size(), identifier);
    }
    JSONCoding::writeData(text, plist);
    MultiAppSigningSummary summary;
    summary.instanceBundleIdentifier = identifier;
    summary.identity = "-";
    summary.isAdHoc = true;
    return summary;
}

inline MultiAppService::Functions crashStandIns()
{
    auto functions = MultiAppService::Functions::standard();
    functions.isRunning = [](const MultiAppInstance&) { return false; };
    functions.removeApplet = [](const Uuid&) {};
    functions.inspect = [](const FileUrl& url, bool) { return inspectBundle(url); };
    functions.apply = [](const FileUrl& copy, std::string_view, const Uuid&, std::string_view,
                         std::optional<std::string> preferred, std::optional<MultiAppSigningPlan>,
                         std::optional<FileUrl>) { return reidentifyCopy(copy, preferred.value_or("")); };
    return functions;
}

} // namespace tessra::test
