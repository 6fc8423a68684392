#pragma once

#include "TessraLauncher/Model/DiscoveredApplication.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessra {

/// Turns application folders into the installed applications the launcher shows: the
/// bundles under each folder, each once (by canonical location, then by identifier), named
/// in the user's language. Reads only the file system; keeps nothing between runs and
/// reports nothing. Plain C++, any thread; one object may run on several threads at once.
class ApplicationDiscovery final {
public:
    /// The Info.plist places tried under a bundle's canonical location, in order.
    static constexpr std::array<std::string_view, 3> kInfoPlistCandidates{
        "Contents/Info.plist", "Info.plist", "WrappedBundle/Info.plist"};
    /// Info.plists and string tables above this size are not read.
    static constexpr std::size_t kMaximumFileBytes = std::size_t{1024 * 1024};
    static constexpr std::string_view kDefaultSystemPrefix = "/System/";

    /// "/System/Applications", then "/System/Cryptexes/App/System/Applications".
    [[nodiscard]] static std::vector<std::filesystem::path> defaultSystemFolders();

    /// Discovery with the system's folders and prefix.
    ApplicationDiscovery();
    /// For tests: other system folders, walked after the given ones, and another prefix
    /// of canonical paths that makes an application a system one.
    ApplicationDiscovery(std::vector<std::filesystem::path> systemFolders, std::string systemPrefix);

    /// The applications under `folders`, then under the system folders, in discovery order,
    /// named for `PreferredLanguages::current()` (read once). Never throws.
    [[nodiscard]] std::vector<DiscoveredApplication> discoverApplications(
        const std::vector<std::filesystem::path>& folders) const noexcept;
    /// The same for the language list `languages`.
    [[nodiscard]] std::vector<DiscoveredApplication> discoverApplications(
        const std::vector<std::filesystem::path>& folders, const std::vector<std::string>& languages) const noexcept;

    /// The bundle's display name, never empty: `CFBundleDisplayName`, then `CFBundleName`,
    /// each from the bundle's own table for the language of the program's texts over
    /// `Contents/Info.plist`; then `localizedInfoPlistName`; then the names of `infoPlist`
    /// and the folder's name (`BundleInfo::displayName`).
    [[nodiscard]] static std::string displayName(const std::filesystem::path& canonicalBundle,
                                                 const nlohmann::json& infoPlist,
                                                 const std::vector<std::string>& languages);
    /// The name in the "InfoPlist.strings" of the lproj folder that best serves
    /// `languages`, looked for in "Contents/Resources", the bundle itself and
    /// "WrappedBundle", in that order; nothing when none of them has one.
    [[nodiscard]] static std::optional<std::string> localizedInfoPlistName(const std::filesystem::path& canonicalBundle,
                                                                           const std::vector<std::string>& languages);
    /// How well an lproj folder's code serves a preferred language: 3 the same, 2 the
    /// language is the code with more after a "-", 1 the code is the language with more
    /// after a "-", 0 no match. "_" counts as "-"; letter case is ignored.
    [[nodiscard]] static int localizationScore(std::string_view code, std::string_view language);
    /// Some component of `path` is "PlayCover" in any letter case.
    [[nodiscard]] static bool isPlayCoverPath(const std::filesystem::path& path);

private:
    std::vector<std::filesystem::path> m_systemFolders;
    std::string m_systemPrefix;
};

} // namespace tessra
