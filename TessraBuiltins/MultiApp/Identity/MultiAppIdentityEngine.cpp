#include "TessraBuiltins/MultiApp/Identity/MultiAppIdentityEngine.h"

#include "Platform/Bundle/PropertyListDocument.h"
#include "TessraBuiltins/MultiApp/Identity/MultiAppComponentListing.h"
#include "TessraBuiltins/MultiApp/Identity/MultiAppShell.h"
#include "TessraBuiltins/MultiApp/Identity/MultiAppScratchFolder.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppError.h"
#include "TessraCore/Foundation/JSONCoding.h"
#include "TessraCore/Foundation/UnicodeText.h"

#include <algorithm>
#include <chrono>
#include <regex>
#include <sstream>
#include <system_error>

namespace tessra {
namespace {

namespace fs = std::filesystem;

constexpr auto kToolTimeout = std::chrono::seconds{20};
constexpr std::string_view kCodesign = "/usr/bin/codesign";
constexpr std::string_view kSecurity = "/usr/bin/security";
constexpr std::string_view kAdHocIdentity = "-";
constexpr std::string_view kProfileName = "embedded.provisionprofile";
constexpr std::string_view kInstanceIconName = "TessraInstanceIcon.icns";
constexpr std::string_view kApplicationIdentifierKeys[] = {"application-identifier", "com.apple.application-identifier"};

constexpr std::string_view kAdHocWarning = "未找到代码签名身份，将使用 ad-hoc 签名，钥匙串与推送等功能可能不可用。";
constexpr std::string_view kProfileWarning = "将移除内嵌的 Provisioning Profile，依赖它的受限 Entitlements 可能失效。";

/// `root / relative` with links followed, when that still lies inside `root` (a resolved
/// path); nothing when it leaves it or cannot be resolved.
std::optional<fs::path> insideRoot(const fs::path& root, const fs::path& relative)
{
    std::error_code error;
    fs::path resolved = fs::weakly_canonical(root / relative, error);
    if (error)
        return std::nullopt;
    const fs::path inner = resolved.lexically_relative(root);
    if (inner.empty() || *inner.begin() == "..")
        return std::nullopt;
    return resolved;
}

/// Where a unit keeps its information dictionary: a framework in "Resources/".
std::string_view infoPlistOf(std::string_view kind)
{
    return kind == "frameworks" ? "Resources/Info.plist" : "Contents/Info.plist";
}

std::optional<PropertyList::Document> readDocument(const fs::path& file)
{
    std::error_code error;
    if (!fs::is_regular_file(file, error))
        return std::nullopt;
    try {
        auto document = PropertyList::Document::parse(JSONCoding::readData(file));
        if (document && document->isDictionary())
            return document;
    } catch (const fs::filesystem_error&) {
    }
    return std::nullopt;
}

/// The bundle identifier of a unit, read only where its Info.plist resolves inside `root`.
std::optional<std::string> unitIdentifier(const fs::path& root, const MultiAppComponentListing::Component& unit)
{
    const auto file = insideRoot(root, fs::path(unit.relativePath) / infoPlistOf(unit.kind));
    if (!file)
        return std::nullopt;
    const auto document = readDocument(*file);
    if (!document)
        return std::nullopt;
    auto identifier = document->string("CFBundleIdentifier");
    if (identifier && identifier->empty())
        return std::nullopt;
    return identifier;
}

/// Nested units deepest first: more path components first, then path in code-point order.
std::vector<MultiAppComponentListing::Component> unitsDeepestFirst(const fs::path& bundle)
{
    auto units = MultiAppComponentListing::components(bundle);
    const auto depth = [](const std::string& path) { return std::ranges::count(path, '/'); };
    std::ranges::sort(units, [&](const auto& a, const auto& b) {
        const auto da = depth(a.relativePath);
        const auto db = depth(b.relativePath);
        return da != db ? da > db : a.relativePath < b.relativePath;
    });
    return units;
}

/// `identifier` moved from under `from` to under `to`, when it lies under `from`.
std::optional<std::string> movedIdentifier(const std::string& identifier, std::string_view from, std::string_view to)
{
    const std::string prefix = std::string(from) + ".";
    if (from.empty() || !identifier.starts_with(prefix))
        return std::nullopt;
    return std::string(to) + identifier.substr(from.size());
}

/// A unit's new identifier in a copy whose main identifier is `current` now: one already
/// of the target stays, so running again never doubles the suffix.
std::string renamedIdentifier(const std::string& identifier, std::string_view target, std::string_view current,
                              std::string_view original)
{
    if (identifier == target || identifier.starts_with(std::string(target) + "."))
        return identifier;
    if (current != original) {
        if (auto moved = movedIdentifier(identifier, current, target))
            return *moved;
    }
    return movedIdentifier(identifier, original, target).value_or(identifier);
}

/// The names of the valid code-signing identities, in the tool's order; nothing when it
/// cannot run or fails.
std::optional<std::vector<std::string>> listedIdentities(const ToolPaths& paths)
{
    const auto output = MultiAppShell::run(std::string(kSecurity), {"find-identity", "-v", "-p", "codesigning"},
                                           kToolTimeout, paths);
    if (!output || output->status != 0)
        return std::nullopt;
    static const std::regex line(R"re(^\s*[0-9]+\) [0-9A-Fa-f]{40} "(.*)"$)re");
    std::vector<std::string> names;
    std::istringstream lines(output->standardOutput);
    for (std::string text; std::getline(lines, text);) {
        std::smatch match;
        if (std::regex_match(text, match, line) && !match[1].str().empty())
            names.push_back(match[1].str());
    }
    return names;
}

void appendUnique(std::vector<std::string>& list, const std::string& text)
{
    if (std::ranges::find(list, text) == list.end())
        list.push_back(text);
}

std::string joined(const std::vector<std::string>& items)
{
    std::string text;
    for (const auto& item : items)
        text += (text.empty() ? "" : "、") + item;
    return text;
}

/// The plan's identity part: the first listed identity, else ad hoc with its warning.
void chooseIdentity(MultiAppSigningPlan& plan, const ToolPaths& paths)
{
    const auto names = listedIdentities(paths);
    if (names && !names->empty()) {
        plan.identity = names->front();
        plan.isAdHoc = false;
        return;
    }
    plan.identity = std::string(kAdHocIdentity);
    plan.isAdHoc = true;
    plan.warnings.emplace_back(kAdHocWarning);
}

std::vector<MultiAppComponentPlan> componentPlans(const fs::path& bundle, std::string_view original,
                                                  std::string_view target)
{
    std::vector<MultiAppComponentPlan> plans;
    for (const auto& unit : unitsDeepestFirst(bundle)) {
        MultiAppComponentPlan plan{unit.relativePath, unit.kind, unitIdentifier(bundle, unit), std::nullopt};
        if (plan.originalBundleIdentifier)
            plan.newBundleIdentifier = movedIdentifier(*plan.originalBundleIdentifier, original, target)
                                           .value_or(*plan.originalBundleIdentifier);
        plans.push_back(std::move(plan));
    }
    return plans;
}

std::string trimmedOutput(const MultiAppShell::Output& output)
{
    return std::string(trimmedWhitespace(output.text()));
}

/// Writes a property list back as XML through the replacing write.
void writeDocument(const PropertyList::Document& document, const fs::path& file)
{
    try {
        JSONCoding::writeData(document.xml(), file);
    } catch (const std::exception&) {
        throw MultiAppError::signingFailed("无法写入 Info.plist：" + file.string());
    }
}

/// One code unit of the copy being re-signed.
struct Unit {
    fs::path path;          ///< resolved, inside the copy
    std::string relative;   ///< as messages name it
    std::string identifier; ///< its new bundle identifier
};

class Resigning final {
public:
    Resigning(fs::path root, const ToolPaths& paths)
        : m_root(std::move(root))
        , m_paths(paths)
    {
    }

    /// Rewrites each nested unit's identifier; returns the units to sign, deepest first.
    std::vector<Unit> renameUnits(std::string_view target, std::string_view current, std::string_view original,
                                  std::vector<std::string>& warnings, int& renamed)
    {
        std::vector<Unit> units;
        for (const auto& component : unitsDeepestFirst(m_root)) {
            const auto folder = insideRoot(m_root, component.relativePath);
            const auto plistFile = insideRoot(m_root, fs::path(component.relativePath) / infoPlistOf(component.kind));
            if (!folder || !plistFile) {
                appendUnique(warnings, "组件 " + component.relativePath + " 指向副本之外，已跳过。");
                continue;
            }
            Unit unit{*folder, component.relativePath, {}};
            if (auto document = readDocument(*plistFile)) {
                const auto identifier = document->string("CFBundleIdentifier");
                if (identifier && !identifier->empty()) {
                    unit.identifier = renamedIdentifier(*identifier, target, current, original);
                    if (unit.identifier != *identifier) {
                        document->setString("CFBundleIdentifier", unit.identifier);
                        writeDocument(*document, *plistFile);
                        ++renamed;
                    }
                }
            }
            units.push_back(std::move(unit));
        }
        return units;
    }

    /// The unit's entitlements with its application identifiers moved to its new
    /// identifier, in a file outside the copy; nothing when the unit records none.
    std::optional<fs::path> entitlementsFile(const Unit& unit, const fs::path& scratch, int index)
    {
        const auto output = MultiAppShell::run(std::string(kCodesign), {"-d", "--entitlements", ":-", unit.path.string()},
                                               kToolTimeout, m_paths);
        if (!output || output->status != 0 || trimmedWhitespace(output->standardOutput).empty())
            return std::nullopt;
        auto document = PropertyList::Document::parse(output->standardOutput);
        if (!document || !document->isDictionary())
            return std::nullopt;
        for (const std::string_view key : kApplicationIdentifierKeys) {
            const auto value = document->string(key);
            const auto dot = value ? value->find('.') : std::string::npos;
            if (dot != std::string::npos && !unit.identifier.empty())
                document->setString(key, value->substr(0, dot + 1) + unit.identifier);
        }
        const fs::path file = scratch / ("entitlements-" + std::to_string(index) + ".plist");
        JSONCoding::writeData(document->xml(), file, 0600);
        return file;
    }

    /// Deletes the unit's embedded profile; true when there was one.
    bool removeProfile(const Unit& unit)
    {
        for (const char* relative : {"Contents", ""}) {
            const auto folder = insideRoot(m_root, fs::path(unit.path.lexically_relative(m_root)) / relative);
            if (!folder)
                continue;
            std::error_code error;
            const fs::path profile = *folder / kProfileName;
            if (!fs::exists(fs::symlink_status(profile, error)))
                continue;
            // The entry itself goes, a link included: what it names is never touched.
            if (!fs::remove(profile, error) || error)
                throw MultiAppError::signingFailed("无法移除 Provisioning Profile：" + profile.string());
            return true;
        }
        return false;
    }

    void sign(const Unit& unit, const std::string& identity, const std::optional<fs::path>& entitlements)
    {
        std::vector<std::string> arguments{"--force", "--sign", identity};
        if (entitlements) {
            arguments.emplace_back("--entitlements");
            arguments.push_back(entitlements->string());
        }
        arguments.push_back(unit.path.string());
        const auto output = MultiAppShell::run(std::string(kCodesign), arguments, kToolTimeout, m_paths);
        if (!output)
            throw MultiAppError::signingFailed("codesign 无法运行。");
        if (output->status != 0)
            throw MultiAppError::signingFailed("codesign 签名失败（" + unit.relative + "）：" + trimmedOutput(*output));
    }

    /// The verification's trimmed output. Throws signingFailed when it fails.
    std::string verify()
    {
        const auto output = MultiAppShell::run(std::string(kCodesign),
                                               {"--verify", "--deep", "--strict", m_root.string()}, kToolTimeout, m_paths);
        if (!output)
            throw MultiAppError::signingFailed("codesign 无法运行。");
        if (output->status != 0)
            throw MultiAppError::signingFailed("codesign 验证失败：" + trimmedOutput(*output));
        return trimmedOutput(*output);
    }

private:
    fs::path m_root;
    const ToolPaths& m_paths;
};

/// Copies the icon into the copy's resources and names it in the main dictionary.
void installIcon(const fs::path& root, const fs::path& icon, PropertyList::Document& info)
{
    std::error_code error;
    if (!fs::is_regular_file(icon, error))
        return;
    const auto target = insideRoot(root, fs::path("Contents/Resources") / kInstanceIconName);
    if (!target)
        throw MultiAppError::signingFailed("图标位置指向副本之外：Contents/Resources");
    try {
        fs::create_directories(target->parent_path());
        JSONCoding::writeData(JSONCoding::readData(icon), *target);
    } catch (const fs::filesystem_error& failure) {
        throw MultiAppError::signingFailed(std::string("无法写入实例图标：") + failure.what());
    }
    info.setString("CFBundleIconFile", kInstanceIconName);
    info.remove("CFBundleIconName");
}

fs::path resolvedCopy(const FileUrl& copy)
{
    std::error_code error;
    fs::path root = fs::canonical(copy.path, error);
    if (error || !fs::is_directory(root, error))
        throw MultiAppError::signingFailed("无法读取副本 Info.plist：" + (copy.path / "Contents/Info.plist").string());
    return root;
}

MultiAppSigningSummary applyToCopy(const FileUrl& copy, std::string_view original, const Uuid& instanceID,
                                   const std::optional<std::string>& preferred,
                                   const std::optional<MultiAppSigningPlan>& givenPlan,
                                   const std::optional<FileUrl>& icon, const ToolPaths& paths)
{
    const fs::path root = resolvedCopy(copy);
    // 1. The target identifier.
    std::string target = MultiAppIdentityEngine::generatedBundleIdentifier(original, instanceID);
    if (preferred && !preferred->empty())
        target = *preferred;
    else if (givenPlan && !givenPlan->instanceBundleIdentifier.empty())
        target = givenPlan->instanceBundleIdentifier;

    // 2. The main information dictionary, which must lie inside the copy.
    const fs::path mainPlistPath = root / "Contents/Info.plist";
    const auto mainPlist = insideRoot(root, "Contents/Info.plist");
    auto info = mainPlist ? readDocument(*mainPlist) : std::nullopt;
    if (!info)
        throw MultiAppError::signingFailed("无法读取副本 Info.plist：" + mainPlistPath.string());
    const std::string current = info->string("CFBundleIdentifier").value_or("");

    // 3. The plan: the given one, else one derived from the copy.
    MultiAppSigningPlan plan;
    if (givenPlan) {
        plan = *givenPlan;
    } else {
        chooseIdentity(plan, paths);
        std::error_code error;
        plan.removesProvisioningProfile = fs::exists(fs::symlink_status(root / "Contents" / kProfileName, error));
        if (plan.removesProvisioningProfile)
            plan.warnings.emplace_back(kProfileWarning);
    }
    plan.instanceBundleIdentifier = target;
    if (plan.identity.empty())
        plan.identity = std::string(kAdHocIdentity);
    const bool adHoc = plan.identity == kAdHocIdentity;
    // A named identity that is gone (or whose file no longer decodes) stops here,
    // before anything in the copy changes.
    if (!adHoc) {
        const auto names = listedIdentities(paths);
        if (!names || std::ranges::find(*names, plan.identity) == names->end())
            throw MultiAppError::signingFailed("codesign 签名失败（" + root.filename().string()
                                               + "）：error: The specified item could not be found in the keychain.");
    }

    MultiAppSigningSummary summary;
    summary.warnings = plan.warnings;
    Resigning resigning(root, paths);

    // 4. Identifiers: the nested units, then the main bundle with the icon (6).
    std::vector<Unit> units = resigning.renameUnits(target, current, original, summary.warnings,
                                                    summary.renamedComponents);
    info->setString("CFBundleIdentifier", target);
    if (icon)
        installIcon(root, icon->path, *info);
    writeDocument(*info, *mainPlist);
    units.push_back(Unit{root, root.filename().string(), target});

    // 5. Entitlements and profiles; 7. signing, deepest first, the main bundle last.
    const MultiAppScratchFolder scratch;
    int index = 0;
    for (const Unit& unit : units) {
        if (plan.removesProvisioningProfile && resigning.removeProfile(unit))
            ++summary.removedProvisioningProfiles;
        const auto entitlements = resigning.entitlementsFile(unit, scratch.path(), index++);
        resigning.sign(unit, plan.identity, entitlements);
        ++summary.signedComponents;
    }

    // 8. Verification; 9. the summary.
    const std::string detail = resigning.verify();
    summary.instanceBundleIdentifier = target;
    summary.identity = plan.identity;
    summary.identitySource = adHoc ? "ad-hoc" : "keychain";
    summary.isAdHoc = adHoc;
    summary.verified = true;
    if (!detail.empty())
        summary.verificationDetail = detail;
    summary.signedAt = MultiAppDate::now();
    return summary;
}

} // namespace

std::string MultiAppIdentityEngine::generatedBundleIdentifier(std::string_view original, const Uuid& instanceID) noexcept
{
    try {
        std::string digits;
        for (const char c : instanceID.text()) {
            if (c != '-')
                digits += c;
        }
        return std::string(original) + ".tessra." + digits.substr(0, 8);
    } catch (...) {
        return std::string();
    }
}

MultiAppSigningPlan MultiAppIdentityEngine::signingPlan(const MultiAppApplication& application, const Uuid& instanceID,
                                                        std::string_view, const ToolPaths& paths) noexcept
{
    MultiAppSigningPlan plan;
    try {
        plan.instanceBundleIdentifier = generatedBundleIdentifier(application.bundleIdentifier, instanceID);
        chooseIdentity(plan, paths);
        plan.removesProvisioningProfile = application.structure.hasProvisioningProfile;
        std::error_code error;
        const fs::path bundle = fs::canonical(application.path.path, error);
        if (!error)
            plan.components = componentPlans(bundle, application.bundleIdentifier, plan.instanceBundleIdentifier);
        const auto& structure = application.structure;
        if (!structure.appGroups.empty())
            plan.warnings.push_back("克隆实例仍与原版共享 App Group：" + joined(structure.appGroups) + "。");
        if (!structure.keychainAccessGroups.empty())
            plan.warnings.push_back("克隆实例仍与原版共享钥匙串组：" + joined(structure.keychainAccessGroups) + "。");
        if (plan.removesProvisioningProfile)
            plan.warnings.emplace_back(kProfileWarning);
    } catch (...) {
        // A bundle that cannot be walked in full plans no nested units.
    }
    if (plan.identity.empty()) {
        plan.identity = std::string(kAdHocIdentity);
        plan.isAdHoc = true;
    }
    return plan;
}

MultiAppSigningSummary MultiAppIdentityEngine::apply(const FileUrl& copy, std::string_view originalBundleIdentifier,
                                                     const Uuid& instanceID, std::string_view,
                                                     std::optional<std::string> preferredBundleIdentifier,
                                                     std::optional<MultiAppSigningPlan> plan, std::optional<FileUrl> icon,
                                                     const ToolPaths& paths)
{
    try {
        return applyToCopy(copy, originalBundleIdentifier, instanceID, preferredBundleIdentifier, plan, icon, paths);
    } catch (const MultiAppError&) {
        throw;
    } catch (const std::exception& failure) {
        throw MultiAppError::signingFailed(failure.what());
    }
}

} // namespace tessra
