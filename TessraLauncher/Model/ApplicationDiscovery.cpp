/*
 * Walks the given application folders and then the system's, and turns bundles with a readable
 * Info.plist into records with a name, an identifier, a path and flags. For each bundle it
 * resolves the canonical location, reads the first usable Info.plist there, and only then works
 * out the name, which can take several more file reads. Two sets local to one run hold the paths
 * and identifiers already taken, so the earlier folder wins when a bundle turns up twice. A file
 * that cannot be read counts as absent: the bundle is then skipped or named from the next source.
 */
#include "TessraLauncher/Model/ApplicationDiscovery.h"

#include "Platform/Bundle/PropertyList.h"
#include "Platform/Bundle/StringsFile.h"
#include "Platform/Files/BoundedFileRead.h"
#include "Platform/Files/FolderListing.h"
#include "Platform/PreferredLanguages.h"
#include "TessraBuiltins/ApplicationFolderWalk.h"
#include "TessraBuiltins/BundleInfo.h"
#include "TessraBuiltins/MultiApp/Identity/InstanceApplet.h"
#include "TessraCore/Foundation/HostLanguage.h"
#include "TessraCore/Foundation/Localization.h"
#include "TessraCore/Foundation/TessraIdentity.h"
#include "TessraCore/Foundation/UnicodeText.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <system_error>
#include <unordered_set>
#include <utility>

namespace tessra {
namespace {

namespace fs = std::filesystem;

using Parser = std::function<std::optional<nlohmann::json>(std::string_view)>;

constexpr std::string_view kStringsFile = "InfoPlist.strings";
constexpr std::string_view kLocalizationExtension = ".lproj";

/// The dictionary in `file`, read with `parse`; nothing for a missing, large or
/// unreadable file or one that holds no dictionary.
std::optional<nlohmann::json> readDictionary(const fs::path& file, const Parser& parse)
{
    const auto bytes = readFileUpTo(file, ApplicationDiscovery::kMaximumFileBytes);
    if (!bytes)
        return std::nullopt;
    auto value = parse(*bytes);
    // Callers look up keys in the result, so a file that parses but has an array or a string at
    // its root counts as unreadable.
    if (!value || !value->is_object())
        return std::nullopt;
    return value;
}

std::optional<nlohmann::json> readPropertyList(const fs::path& file)
{
    return readDictionary(file, PropertyList::parse);
}

std::optional<nlohmann::json> readStringsFile(const fs::path& file)
{
    return readDictionary(file, StringsFile::parse);
}

/// The codes of the lproj folders in `folder` (names without ".lproj"), in name order;
/// hidden entries skipped, an unlistable folder empty.
std::vector<std::string> localizationCodes(const fs::path& folder)
{
    std::vector<std::string> codes;
    for (const auto& entry : FolderListing::visibleEntries(folder)) {
        // The extension includes its dot and the stem is what stands before it: "pt-BR.lproj"
        // gives "pt-BR". The comparison is case-sensitive.
        if (entry.extension() == kLocalizationExtension)
            codes.push_back(entry.stem().string());
    }
    return codes;
}

// Needs the code as the folder spells it, not as normalisedCode() returns it: "pt_BR" must lead
// back to "pt_BR.lproj".
fs::path stringsFileOf(const fs::path& folder, const std::string& code)
{
    return folder / (code + std::string(kLocalizationExtension)) / kStringsFile;
}

// Makes two spellings of a code comparable: "zh_Hans" and "zh-hans" both give "zh-hans".
std::string normalisedCode(std::string_view code)
{
    std::string text = lowercased(code);
    std::ranges::replace(text, '_', '-');
    return text;
}

/// What a bundle object gives for the program's language: the value of `key` in the
/// table of the bundle's best lproj for that language, over `Contents/Info.plist`.
class BundleObjectNames final {
public:
    // Keeps a reference to `contentsInfo`, which must outlive this object. The table is read once
    // here; without a matching lproj folder or a readable table it is an empty object, and value()
    // goes on to the Info.plist.
    BundleObjectNames(const fs::path& canonicalBundle, const nlohmann::json& contentsInfo, const std::string& language)
        : m_contentsInfo(contentsInfo)
    {
        const fs::path resources = canonicalBundle / "Contents/Resources";
        const auto code = Localization::bestMatch(localizationCodes(resources), {language});
        if (code)
            m_table = readStringsFile(stringsFileOf(resources, *code)).value_or(nlohmann::json::object());
    }

    [[nodiscard]] std::string value(const char* key) const
    {
        // An empty text counts as missing, so a blank entry in the table does not hide the
        // Info.plist's value.
        std::string text = BundleInfo::string(m_table, key);
        return text.empty() ? BundleInfo::string(m_contentsInfo, key) : text;
    }

private:
    const nlohmann::json& m_contentsInfo;
    nlohmann::json m_table = nlohmann::json::object();
};

std::string nameOf(const fs::path& canonicalBundle, const nlohmann::json& infoPlist, const nlohmann::json& contentsInfo,
                   const std::vector<std::string>& languages, const std::string& language)
{
    const BundleObjectNames bundleObject(canonicalBundle, contentsInfo, language);
    // Each key is tried in both sources before the next key, so a CFBundleDisplayName from
    // Contents/Info.plist beats a CFBundleName from the localized table.
    std::string name = bundleObject.value("CFBundleDisplayName");
    if (name.empty())
        name = bundleObject.value("CFBundleName");
    // This step goes by the user's whole language list, where the one before used a single
    // language, and it also looks outside Contents/Resources.
    if (name.empty())
        name = ApplicationDiscovery::localizedInfoPlistName(canonicalBundle, languages).value_or("");
    // Names from the bundle may carry the folder's extension: "Notes.app" has 9 characters, so the
    // first 5 are kept, "Notes".
    if (!name.empty())
        return name.ends_with(".app") ? name.substr(0, name.size() - 4) : name;
    return BundleInfo::displayName(infoPlist, canonicalBundle);
}

// A parsed Info.plist and whether it came from the first candidate place. The flag lets discovery
// use the dictionary as the Contents/Info.plist without reading that file again.
struct InfoPlist final {
    nlohmann::json dictionary;
    bool isContentsInfo = false;
};

std::optional<InfoPlist> readInfoPlist(const fs::path& canonicalBundle)
{
    // A candidate that is missing, too large or not a dictionary does not end the search; the next
    // place is tried.
    for (const auto candidate : ApplicationDiscovery::kInfoPlistCandidates) {
        if (auto dictionary = readPropertyList(canonicalBundle / candidate))
            return InfoPlist{std::move(*dictionary), candidate == ApplicationDiscovery::kInfoPlistCandidates.front()};
    }
    return std::nullopt;
}

// The first test wants the whole identifier, the second only its beginning, so one prefix covers
// any number of applets.
bool isLeftOut(std::string_view identifier)
{
    return identifier == TessraIdentity::dockHelperBundleIdentifier
        || identifier.starts_with(InstanceApplet::kBundleIdentifierPrefix);
}

} // namespace

std::vector<fs::path> ApplicationDiscovery::defaultSystemFolders()
{
    return {"/System/Applications", "/System/Cryptexes/App/System/Applications"};
}

ApplicationDiscovery::ApplicationDiscovery()
    : ApplicationDiscovery(defaultSystemFolders(), std::string(kDefaultSystemPrefix))
{
}

ApplicationDiscovery::ApplicationDiscovery(std::vector<fs::path> systemFolders, std::string systemPrefix)
    : m_systemFolders(std::move(systemFolders))
    , m_systemPrefix(std::move(systemPrefix))
{
}

std::vector<DiscoveredApplication> ApplicationDiscovery::discoverApplications(const std::vector<fs::path>& folders) const noexcept
{
    // The language lookup stands inside the try as well, because an exception leaving a noexcept
    // function ends the program.
    try {
        return discoverApplications(folders, PreferredLanguages::current());
    } catch (...) {
        return {}; // out of memory
    }
}

std::vector<DiscoveredApplication> ApplicationDiscovery::discoverApplications(
    const std::vector<fs::path>& folders, const std::vector<std::string>& languages) const noexcept
{
    try {
        const std::string language = HostLanguage::forLanguages(languages);
        std::vector<fs::path> allFolders = folders;
        // The given folders come first, so their copy of an application is kept and a later one
        // under the system folders is dropped.
        allFolders.insert(allFolders.end(), m_systemFolders.begin(), m_systemFolders.end());

        std::vector<DiscoveredApplication> found;
        std::unordered_set<std::string> canonicalPathsSeen;
        std::unordered_set<std::string> identifiersSeen;
        for (const auto& folder : allFolders) {
            for (const auto& bundle : ApplicationFolderWalk::bundles(folder)) {
                std::error_code error;
                // Resolving links fails for a target that does not exist, and such a bundle is
                // skipped. The error is tested before the insert, so a failed path never enters
                // the set. Two links to one bundle resolve to the same path, and only the first
                // gets through.
                const fs::path canonical = fs::canonical(bundle, error).lexically_normal();
                if (error || !canonicalPathsSeen.insert(canonical.string()).second)
                    continue;
                const auto info = readInfoPlist(canonical);
                if (!info)
                    continue;
                const std::string declared = BundleInfo::string(info->dictionary, "CFBundleIdentifier");
                // A bundle without an identifier is keyed by its canonical path, which is already
                // unique here, so several such bundles do not push each other out.
                const std::string identifier = declared.empty() ? canonical.string() : declared;
                // Identifiers are claimed only after the Info.plist was read, so a damaged copy
                // does not shut out a good one found later.
                if (!identifiersSeen.insert(identifier).second || isLeftOut(identifier))
                    continue;

                const nlohmann::json noContentsInfo = nlohmann::json::object();
                // Both branches are const objects that live to the end of this pass, so the
                // reference binds without copying the dictionary. A temporary in the second branch
                // would force a copy.
                const nlohmann::json& contentsInfo = info->isContentsInfo ? info->dictionary : noContentsInfo;
                const std::string category = BundleInfo::string(info->dictionary, "LSApplicationCategoryType");
                // The flags look at different paths: a link outside the system folders to a bundle
                // under "/System/" counts as system by its canonical location, while the stored
                // path and the PlayCover test keep to the link.
                found.push_back(DiscoveredApplication{
                    nameOf(canonical, info->dictionary, contentsInfo, languages, language),
                    identifier,
                    declared,
                    bundle.lexically_normal(),
                    canonical.string().starts_with(m_systemPrefix),
                    isPlayCoverPath(bundle),
                    category.empty() ? std::nullopt : std::optional<std::string>(category),
                });
            }
        }
        return found;
    } catch (...) {
        // The list is local to the try block, so a failure midway gives an empty result, not a
        // partial one.
        return {}; // out of memory
    }
}

std::string ApplicationDiscovery::displayName(const fs::path& canonicalBundle, const nlohmann::json& infoPlist,
                                              const std::vector<std::string>& languages)
{
    // `infoPlist` may come from another candidate place, so Contents/Info.plist is read here on
    // its own; when it is missing, an empty object lets nameOf() move on to the other sources.
    const nlohmann::json contentsInfo =
        readPropertyList(canonicalBundle / kInfoPlistCandidates.front()).value_or(nlohmann::json::object());
    return nameOf(canonicalBundle, infoPlist, contentsInfo, languages, HostLanguage::forLanguages(languages));
}

std::optional<std::string> ApplicationDiscovery::localizedInfoPlistName(const fs::path& canonicalBundle,
                                                                        const std::vector<std::string>& languages)
{
    for (const fs::path& folder : {canonicalBundle / "Contents/Resources", canonicalBundle, canonicalBundle / "WrappedBundle"}) {
        const auto codes = localizationCodes(folder);
        const std::string* best = nullptr;
        int bestScore = 0;
        // Languages by position, then entries in order: only a higher score replaces.
        for (const auto& language : languages) {
            for (const auto& code : codes) {
                const int score = localizationScore(code, language);
                // The score outweighs the position in the list: for {"en-GB", "fr"} and the codes
                // "en" and "fr", "en" scores 2 first and "fr" then replaces it with 3. At equal
                // scores the earlier language stays. Starting from 0 keeps out codes that do not
                // match.
                if (score > bestScore) {
                    best = &code;
                    bestScore = score;
                }
            }
        }
        if (best == nullptr)
            continue;
        // Only the best code of a folder is tried. If its table is missing or holds neither name,
        // the search goes to the next folder, not to the second-best code.
        const auto table = readStringsFile(stringsFileOf(folder, *best));
        if (!table)
            continue;
        for (const char* key : {"CFBundleDisplayName", "CFBundleName"}) {
            if (std::string name = BundleInfo::string(*table, key); !name.empty())
                return name;
        }
    }
    return std::nullopt;
}

int ApplicationDiscovery::localizationScore(std::string_view code, std::string_view language)
{
    const std::string normalCode = normalisedCode(code);
    const std::string normalLanguage = normalisedCode(language);
    if (normalCode == normalLanguage)
        return 3;
    // The added "-" makes the prefix end at a whole part: "zh-Hans" serves "zh-Hans-CN", but "fi"
    // does not serve "fil".
    if (normalLanguage.starts_with(normalCode + "-"))
        return 2;
    if (normalCode.starts_with(normalLanguage + "-"))
        return 1;
    return 0;
}

bool ApplicationDiscovery::isPlayCoverPath(const fs::path& path)
{
    // Whole components are compared, so a folder named "MyPlayCover" does not count.
    return std::ranges::any_of(path, [](const fs::path& component) {
        return lowercased(component.string()) == "playcover";
    });
}

} // namespace tessra
