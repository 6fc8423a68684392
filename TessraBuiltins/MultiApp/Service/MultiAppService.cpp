/*
 * Acts as the front of the multi-app features: it answers queries from the store and passes
 * creation, processes, backups, updates and maintenance to helpers that are built for a single
 * call around this service. Scanning, inspection and identity work go through the replaceable
 * functions in `m_functions`, external programs through `m_tools`. Worked out here is the handling
 * of version folders: naming one, copying a bundle, moving the `Current` link, telling complete
 * folders from partial ones and pruning old ones. `lockInstance` settles what an interrupted
 * operation left behind before it hands out the lock.
 */
#include "TessraBuiltins/MultiApp/Service/MultiAppService.h"

#include "Platform/Bundle/PropertyList.h"
#include "Platform/FileDescriptor.h"
#include "Platform/Files/FileIO.h"
#include "Platform/Files/TreeCopier.h"
#include "Platform/Files/UserFolders.h"
#include "Platform/PreferredLanguages.h"
#include "TessraBuiltins/MultiApp/Identity/InstanceApplet.h"
#include "TessraBuiltins/MultiApp/Identity/MultiAppAdapters.h"
#include "TessraBuiltins/MultiApp/Identity/MultiAppCompatibilityAnalyzer.h"
#include "TessraBuiltins/MultiApp/Identity/MultiAppEntries.h"
#include "TessraBuiltins/MultiApp/Identity/MultiAppIdentityEngine.h"
#include "TessraBuiltins/MultiApp/Identity/MultiAppIsolationAnalyzer.h"
#include "TessraBuiltins/MultiApp/Identity/MultiAppScanner.h"
#include "TessraBuiltins/MultiApp/Identity/MultiAppShell.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppError.h"
#include "TessraBuiltins/MultiApp/Service/MultiAppInstanceCreator.h"
#include "TessraBuiltins/MultiApp/Service/MultiAppInstanceProcesses.h"
#include "TessraBuiltins/MultiApp/Service/MultiAppBackups.h"
#include "TessraBuiltins/MultiApp/Service/MultiAppInstanceMaintenance.h"
#include "TessraBuiltins/MultiApp/Service/MultiAppRepair.h"
#include "TessraCore/Foundation/JSONCoding.h"
#include "TessraCore/Foundation/NaturalOrder.h"
#include "TessraCore/Foundation/PluginPaths.h"
#include "TessraCore/Foundation/UnicodeText.h"
#include "TessraCore/Package/Hashing.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <iterator>
#include <set>
#include <system_error>

namespace tessra {
namespace {

namespace fs = std::filesystem;

using MultiAppEntries::entryExists;
using MultiAppEntries::removeEntry;

constexpr std::string_view kPluginID = "cn.tessra.plugin.multiapp";
// Bounds the `ditto` run in `copyApplication`; a run that does not end with status 0 is followed
// by the slower-to-reach fallback, `TreeCopier`.
constexpr auto kToolTimeout = std::chrono::seconds{20};
constexpr std::string_view kDitto = "/usr/bin/ditto";
constexpr std::string_view kCodesign = "/usr/bin/codesign";
constexpr int kMinimumKeptVersions = 2;
constexpr int kFewestChosenVersions = 3;

/// A path as the comparisons see it: absolute, "." and ".." resolved, no final "/".
fs::path standardized(const fs::path& path)
{
    // The work is purely on the text: links are not resolved and nothing has to exist, so one
    // folder reached through a link and directly gives two different results. A relative path
    // depends on the working directory.
    fs::path normal = fs::absolute(path).lexically_normal();
    // Normalising keeps a final slash: "/a/./b/" becomes "/a/b/", whose file name is empty, and
    // its parent is the wanted "/a/b". The root is left out because it has no name to fall back
    // to.
    if (!normal.has_filename() && normal.has_parent_path() && normal != normal.root_path())
        normal = normal.parent_path();
    return normal;
}

/// The bundle's file name that every version folder of the clone holds ("Foo.app").
fs::path bundleFileName(const MultiAppInstance& instance)
{
    // Standardizing first matters for a record that ends in a slash: "/Applications/Foo.app/"
    // alone would give an empty file name.
    return standardized(instance.applicationPath.path).filename();
}

std::optional<std::string> stringField(const Json& info, const char* key)
{
    // A value of another type counts as missing, so a property list with a number as its version
    // does not match any recorded version.
    const auto it = info.find(key);
    if (it == info.end() || !it->is_string())
        return std::nullopt;
    return it->get<std::string>();
}

const NaturalOrder& naturalOrder()
{
    // Built at first use and kept until the program ends, so a later change of the preferred
    // languages does not alter the order while it runs.
    static const NaturalOrder order = NaturalOrder::forPreferredLanguages(PreferredLanguages::current());
    return order;
}

/// The names in natural order; names the comparison finds equal but that differ are
/// ordered by code point, so the order stays total. Nothing when the names are equal.
std::optional<bool> nameBefore(const std::string& a, const std::string& b)
{
    // An empty answer means the names are identical, which leaves the tie to the caller's second
    // key; both sort functions supply one through `value_or`.
    const auto order = naturalOrder().compare(a, b);
    if (order != 0)
        return order < 0;
    if (a != b)
        return a < b;
    return std::nullopt;
}

bool isExecutableFile(const fs::path& file)
{
    std::error_code error;
    // The file test is needed because `access` with `X_OK` also succeeds for a folder that may be
    // searched.
    return fs::is_regular_file(file, error) && ::access(file.c_str(), X_OK) == 0;
}

std::string joined(const std::vector<std::string>& items, std::string_view separator)
{
    std::string text;
    for (const auto& item : items)
        text += (text.empty() ? "" : std::string(separator)) + item;
    return text;
}

// Proves the point by writing a real file instead of looking at permissions. Any failure on the
// way leaves `passed` false and replaces the path in `detail` with the error's text.
DoctorCheck writableCheck(const MultiAppStore& store)
{
    DoctorCheck check{"数据目录可写", false, store.root().string()};
    try {
        store.ensureDirectories();
        const fs::path probe = store.root() / ".write-probe";
        // `O_TRUNC` lets a probe left by an earlier run be used again, and `O_NOFOLLOW` makes the
        // open fail if a link stands under that name, so nothing is written through it.
        FileDescriptor file(::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!file)
            throwFileError("open", probe, errno);
        writeAll(file.get(), "ok", probe);
        // Some file systems report a failed write only on close, so the check passes only after
        // this succeeds. Failing to remove the probe afterwards does not count.
        if (file.close() != 0)
            throwFileError("close", probe, errno);
        std::error_code ignored;
        fs::remove(probe, ignored);
        check.passed = true;
    } catch (const std::exception& error) {
        check.detail = error.what();
    }
    return check;
}

/// Version folder names stay well within a file name's 255 bytes.
constexpr std::size_t kMaximumVersionNameBytes = 100;
constexpr std::size_t kVersionDigestDigits = 8;

/// `name` when it fits the limit; else its start, cut at a UTF-8 boundary, then "-" and
/// the first digits of the SHA-256 of `whole`, so two long versions never share a folder.
std::string withinNameLimit(std::string name, const std::string& whole)
{
    if (name.size() <= kMaximumVersionNameBytes)
        return name;
    // With the limits above the cut is 100 - 1 - 8 = 91, so start, dash and digits together are at
    // most 100 bytes.
    std::size_t cut = kMaximumVersionNameBytes - 1 - kVersionDigestDigits;
    // Bytes of the form 10xxxxxx continue a character. If a three-byte character starts at byte
    // 90, byte 91 is such a byte, the cut moves back to 90 and the character is dropped whole,
    // giving a name of 99 bytes.
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xc0) == 0x80)
        --cut;
    name.resize(cut);
    // The digest is taken from `whole`, not from the shortened start, so versions that differ only
    // beyond the cut still get different names.
    return name + "-" + Hashing::sha256Hex(whole).substr(0, kVersionDigestDigits);
}

} // namespace

// Binds the operations to the real scanner, analyzers, identity engine and applet code. The
// lambdas that need `paths` hold their own copy, so the result may outlive the argument.
// `reachedStep` is given nothing here, which `reached` allows for.
MultiAppService::Functions MultiAppService::Functions::standard(const ToolPaths& paths)
{
    Functions functions;
    functions.inspect = [paths](const FileUrl& url, bool deep) { return MultiAppScanner::inspect(url, deep, paths); };
    functions.scan = [paths](const std::vector<FileUrl>& folders) { return MultiAppScanner::scan(folders, paths); };
    functions.analyze = [](const MultiAppApplication& app) { return MultiAppCompatibilityAnalyzer::analyze(app); };
    functions.preview = [](const MultiAppApplication& app, const MultiAppCompatibilityReport& report) {
        return MultiAppIsolationAnalyzer::preview(app, report);
    };
    functions.report = [](const MultiAppInstance& instance) { return MultiAppIsolationAnalyzer::report(instance); };
    functions.signingPlan = [paths](const MultiAppApplication& app, const Uuid& id, std::string_view name) {
        return MultiAppIdentityEngine::signingPlan(app, id, name, paths);
    };
    functions.apply = [paths](const FileUrl& copy, std::string_view original, const Uuid& id, std::string_view name,
                              std::optional<std::string> preferred, std::optional<MultiAppSigningPlan> plan,
                              std::optional<FileUrl> icon) {
        return MultiAppIdentityEngine::apply(copy, original, id, name, std::move(preferred), std::move(plan),
                                             std::move(icon), paths);
    };
    functions.addApplet = [paths](const MultiAppInstance& instance, const std::vector<std::string>& command) {
        return InstanceApplet::add(instance, command, paths);
    };
    functions.removeApplet = [](const Uuid& id) { InstanceApplet::remove(id); };
    // Looks at the processes anew for each question; no process found for the instance means it is
    // not running.
    functions.isRunning = [paths](const MultiAppInstance& instance) {
        return !MultiAppProcessManager(paths).processes(instance).empty();
    };
    return functions;
}

MultiAppService::MultiAppService(const fs::path& storageDirectory)
    : MultiAppService(storageDirectory, Functions::standard(), ToolPaths())
{
}

// The only constructor here that starts the repair. The other two leave the directory's unfinished
// operations alone until `lockInstance` meets them one instance at a time.
MultiAppService::MultiAppService(const PluginPaths& paths)
    : MultiAppService(paths.dataDirectory(kPluginID))
{
    MultiAppRepair::startOnce(storageDirectory());
}

MultiAppService::MultiAppService(const fs::path& storageDirectory, Functions functions, ToolPaths tools)
    : m_store(standardized(storageDirectory))
    , m_functions(std::move(functions))
    , m_tools(std::move(tools))
{
    try {
        m_store.ensureDirectories();
    } catch (const std::exception&) {
        // The doctor reports folders that cannot be made.
    }
}

MultiAppConfig MultiAppService::config() const
{
    return m_store.loadConfig();
}

MultiAppConfig MultiAppService::updateConfig(const std::function<void(MultiAppConfig&)>& change)
{
    return m_store.updateConfig(change);
}

std::vector<FileUrl> MultiAppService::scanDirectories() const
{
    // The order of this list decides which of two equal folders is kept: the two standard ones
    // come before the configured ones.
    std::vector<FileUrl> folders{{"/Applications", true}, {UserFolders::homeDirectory() / "Applications", true}};
    for (const auto& custom : config().customScanDirectories)
        folders.push_back({fs::path(UserFolders::expandingTildeInPath(custom)), true});
    std::set<fs::path> seen;
    std::vector<FileUrl> kept;
    for (auto& folder : folders) {
        // Folders are compared in standardized form, so a configured "~/Applications/" is
        // recognised as the home folder's entry already in the list and dropped. The empty path is
        // tested first and so is not turned into an absolute one.
        if (folder.path.empty() || !seen.insert(standardized(folder.path)).second)
            continue;
        kept.push_back(std::move(folder));
    }
    return kept;
}

// Without `directories` this is a full scan whose result replaces the cached list. With them it is
// a partial scan that refreshes and extends the cache, and the merged list is what gets saved,
// counted in the log and returned.
std::vector<MultiAppApplication> MultiAppService::scanApplications(const std::optional<std::vector<FileUrl>>& directories)
{
    const std::vector<FileUrl> folders = directories ? *directories : scanDirectories();
    std::vector<MultiAppApplication> result = m_functions.scan(folders);
    if (directories) {
        std::set<fs::path> found;
        for (const auto& app : result)
            found.insert(standardized(app.path.path));
        std::vector<MultiAppApplication> merged;
        for (auto& cached : m_store.loadApplications().applications) {
            // Fresh results win over cached ones at the same path. With A and B cached and a scan
            // that finds B and C, only A is taken from the cache, and the outcome is A, the new B,
            // and C.
            if (!found.contains(standardized(cached.path.path)))
                merged.push_back(std::move(cached));
        }
        merged.insert(merged.end(), result.begin(), result.end());
        sortApplicationsInPlace(merged);
        result = std::move(merged);
    }
    try {
        m_store.saveApplications(result);
    } catch (const std::exception&) {
        // The scan still answers; the next one saves again.
    }
    std::vector<std::string> paths;
    for (const auto& folder : folders)
        paths.push_back(folder.path.string());
    m_store.appendLog("扫描应用：" + std::to_string(result.size()) + " 个（目录：" + joined(paths, ", ") + "）");
    return result;
}

std::vector<MultiAppApplication> MultiAppService::applications(bool ensureScanned)
{
    auto cached = cachedApplications();
    // An empty cache is taken to mean that no scan has happened yet, so when a scan finds no
    // application, the next call with `ensureScanned` scans again.
    if (cached.empty() && ensureScanned)
        return scanApplications();
    return cached;
}

std::vector<MultiAppApplication> MultiAppService::cachedApplications() const
{
    return m_store.loadApplications().applications;
}

std::optional<MultiAppDate> MultiAppService::lastScanDate() const
{
    return m_store.loadApplications().scannedAt;
}

std::vector<MultiAppInstance> MultiAppService::instances() const
{
    auto records = m_store.loadInstances();
    sortInstancesInPlace(records);
    return records;
}

MultiAppInstance MultiAppService::instance(const Uuid& id) const
{
    auto record = m_store.instance(id);
    if (!record)
        throw MultiAppError::notFound("实例 " + id.text());
    return std::move(*record);
}

// Tries the cheapest source first: the cache, then the target read as a path, and last a full
// scan, which also rewrites the cache. The answer is empty when none of the three knows the
// target.
std::optional<MultiAppApplication> MultiAppService::resolveApplication(std::string_view target)
{
    if (auto cached = MultiAppScanner::resolve(target, cachedApplications()))
        return cached;
    const std::string expanded = UserFolders::expandingTildeInPath(trimmedWhitespace(target));
    // After the tilde is expanded only an absolute path is looked at directly; "~/Tools/Foo.app"
    // qualifies, while a bare name such as "Foo" goes on to the scan.
    if (expanded.starts_with('/')) {
        std::error_code error;
        // Links are resolved here, so a link to a bundle is inspected at its real place. A path
        // that does not exist is not an error for this call; it is the inspection that then
        // decides.
        const fs::path bundle = fs::weakly_canonical(standardized(expanded), error);
        if (!error) {
            if (auto application = m_functions.inspect(FileUrl{bundle, true}, false))
                return application;
        }
    }
    return MultiAppScanner::resolve(target, scanApplications());
}

// Prefers a fresh, deep inspection over the given application and falls back to the given one when
// the inspection finds nothing or throws. The analysis and the preview then build on whichever was
// chosen.
MultiAppInspection MultiAppService::inspection(const MultiAppApplication& application) const noexcept
{
    MultiAppInspection result;
    try {
        result.application = m_functions.inspect(application.path, true).value_or(application);
    } catch (...) {
        result.application = application;
    }
    result.compatibility = m_functions.analyze(result.application);
    result.isolationPreview = m_functions.preview(result.application, result.compatibility);
    for (const auto& record : m_store.loadInstances()) {
        // Either match is enough, so instances made from another copy of the same application
        // count too; a record that matches both ways is counted once. The comparison uses the
        // application passed in, not the one just inspected.
        if (record.originalApplicationID == application.id || record.originalBundleIdentifier == application.bundleIdentifier)
            ++result.instanceCount;
    }
    return result;
}

MultiAppInspection MultiAppService::inspection(std::string_view target)
{
    const auto application = resolveApplication(target);
    if (!application)
        throw MultiAppError::notFound(std::string(target));
    return inspection(*application);
}

MultiAppIsolationReport MultiAppService::isolationReport(const Uuid& instanceID) const
{
    return m_functions.report(instance(instanceID));
}

const std::vector<MultiAppAdapter>& MultiAppService::adapters() noexcept
{
    return MultiAppAdapters::all();
}

std::vector<DoctorCheck> MultiAppService::doctor() const
{
    std::vector<DoctorCheck> checks;
    checks.push_back(writableCheck(m_store));

    const auto folders = scanDirectories();
    std::vector<std::string> paths;
    bool readable = true;
    for (const auto& folder : folders) {
        paths.push_back(folder.path.string());
        // One folder that is missing or unreadable fails the whole check. The `&&` then skips
        // further access tests, but the loop goes on so that `detail` still lists all the folders.
        readable = readable && ::access(folder.path.c_str(), R_OK) == 0;
    }
    checks.push_back({"应用扫描目录", readable, joined(paths, ", ")});
    // The test is made on the path that `m_tools` resolves, while the detail text shows the
    // standard one.
    checks.push_back({"codesign", isExecutableFile(m_tools.resolve(kCodesign)), std::string(kCodesign)});
    checks.push_back({"ditto", isExecutableFile(m_tools.resolve(kDitto)), "用于兼容性更高的应用复制"});

    const auto records = instances();
    std::vector<std::string> missing;
    for (const auto& record : records) {
        if (!entryExists(record.instanceDirectory.path))
            missing.push_back(record.name);
    }
    checks.push_back({"实例目录", missing.empty(),
                      missing.empty() ? std::to_string(records.size()) + " 个实例目录完整" : "缺失：" + joined(missing, ", ")});
    // Informational: `passed` is fixed to true, and the text only gives the numbers of instance
    // and backup records.
    checks.push_back({"实例注册表", true,
                      std::to_string(records.size()) + " 个实例，" + std::to_string(m_store.loadBackups().size())
                          + " 个备份记录"});
    return checks;
}

// Equal names are ordered by bundle identifier. Applications that share both may come out in
// either order, since this sort is not stable.
void MultiAppService::sortApplicationsInPlace(std::vector<MultiAppApplication>& applications)
{
    std::ranges::sort(applications, [](const MultiAppApplication& a, const MultiAppApplication& b) {
        return nameBefore(a.name, b.name).value_or(a.bundleIdentifier < b.bundleIdentifier);
    });
}

void MultiAppService::sortInstancesInPlace(std::vector<MultiAppInstance>& instances)
{
    // Instances with the same name are ordered by creation time, and the stable sort keeps the
    // stored order for those that share that as well.
    std::ranges::stable_sort(instances, [](const MultiAppInstance& a, const MultiAppInstance& b) {
        return nameBefore(a.name, b.name).value_or(a.createdAt < b.createdAt);
    });
}

// A file that is missing, does not parse or holds something other than a dictionary gives the same
// empty answer, which the version checks below read as "no match" or "not complete".
std::optional<Json> MultiAppService::readInfoPlist(const fs::path& bundle)
{
    try {
        auto info = PropertyList::parse(JSONCoding::readData(bundle / "Contents/Info.plist"));
        if (info && info->is_object())
            return info;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

bool MultiAppService::containerExists(std::string_view bundleIdentifier)
{
    // An empty identifier would leave the path at `Library/Containers` itself, and the answer
    // would then be about that folder instead of one application's container.
    if (bundleIdentifier.empty())
        return false;
    return entryExists(UserFolders::homeDirectory() / "Library/Containers" / fs::path(bundleIdentifier));
}

fs::path MultiAppService::containerDataDirectory(std::string_view bundleIdentifier, const Uuid& instanceID)
{
    std::string suffix;
    // Takes the first eight characters of the ID that are not dashes: an ID that begins
    // "1A2B3C4D-5E6F" gives "1A2B3C4D". The path is only put together here; nothing is created.
    for (const char c : instanceID.text()) {
        if (c != '-' && suffix.size() < 8)
            suffix += c;
    }
    return UserFolders::homeDirectory() / "Library/Containers" / fs::path(bundleIdentifier)
         / "Data/Library/Application Support/Tessra" / suffix;
}

// Turns version and build into one folder name: "1.2 beta" with build "45" becomes "1.2-beta-45",
// and without a build just "1.2-beta". The steps build on each other: the length limit comes last
// so that it measures the final name.
std::string MultiAppService::versionDirectoryName(std::string_view version, std::string_view build)
{
    std::string name(version);
    if (!build.empty())
        name += "-" + std::string(build);
    std::ranges::replace_if(name, [](char c) { return c == '/' || c == ':' || c == ' '; }, '-');
    name = std::string(trimmedWhitespace(name));
    // Reached when both parts are empty. An empty version with build "7" is not empty at this
    // point, because the dash already stands in front: it gives "-7".
    if (name.empty())
        return "unknown";
    // The name is one path component: no separator-like or control character, and no
    // leading dot that would hide it or make it "." or "..".
    std::ranges::replace_if(name, [](char c) {
        // Through a signed `char` the bytes of non-ASCII characters would be negative, pass the `<
        // 0x20` test and be replaced; the cast keeps them.
        const auto byte = static_cast<unsigned char>(c);
        return c == '\\' || byte < 0x20 || byte == 0x7f;
    }, '-');
    // Only the leading run of dots changes: "..1.2" becomes "--1.2", and the dot between the
    // digits stays.
    for (char& c : name) {
        if (c != '.')
            break;
        c = '-';
    }
    // The digest is fed the unmodified version and build, so long versions that become alike
    // through the replacements above remain distinguishable.
    return withinNameLimit(std::move(name), build.empty() ? std::string(version) : std::string(version) + "-" + std::string(build));
}

// Replaces `destination` with a copy of `source`, first with `ditto` and, if that gives no result
// or a status other than 0, with `TreeCopier`. An existing destination is gone even when both
// attempts fail.
void MultiAppService::copyApplication(const fs::path& source, const fs::path& destination) const
{
    fs::create_directories(destination.parent_path());
    // `ditto` merges into a folder that already exists, so files of an older copy would otherwise
    // remain among the new ones.
    removeEntry(destination);
    const auto copied = MultiAppShell::run(std::string(kDitto), {source.string(), destination.string()}, kToolTimeout, m_tools);
    if (copied && copied->status == 0)
        return;
    // Whatever a failed or stopped copy left goes first, so the fallback starts clean.
    removeEntry(destination);
    try {
        // Failures of the fallback are passed on as one type, a `filesystem_error` that carries
        // both paths and the original text but always the code `io_error`. The partial copy is
        // removed before that.
        TreeCopier(source, destination).copy();
    } catch (const std::runtime_error& failure) {
        removeEntry(destination);
        throw fs::filesystem_error(failure.what(), source, destination, std::make_error_code(std::errc::io_error));
    }
}

// Reads where the link points without checking that the target exists, so a dangling `Current`
// still gives a path. Nothing is returned when `Current` is missing or is not a link.
std::optional<fs::path> MultiAppService::currentVersionDirectory(const fs::path& instanceDirectory) noexcept
{
    try {
        std::error_code error;
        const fs::path target = fs::read_symlink(instanceDirectory / "Current", error);
        if (error)
            return std::nullopt;
        // A relative target counts from the folder that holds the link: "Versions/1.2-45" under
        // "/x" gives "/x/Versions/1.2-45". The standardized form is what `pruneVersions` compares
        // folders in.
        const fs::path absolute = target.is_absolute() ? target : instanceDirectory / target;
        return standardized(absolute);
    } catch (...) {
        return std::nullopt;
    }
}

// Prepares the new link under a hidden name next to `Current` and renames it into place. Both
// hidden names lie in the instance directory itself, which keeps the renames within one folder.
void MultiAppService::switchCurrent(const fs::path& versionFolder, const fs::path& instanceDirectory)
{
    const fs::path current = instanceDirectory / "Current";
    const fs::path staged = instanceDirectory / ".Current.new";
    const fs::path previous = instanceDirectory / ".Current.old";
    // A run that was cut off may have left these names behind, and creating the link fails if its
    // name is already taken.
    removeEntry(staged);
    removeEntry(previous);
    fs::create_symlink(standardized(versionFolder), staged);

    std::error_code error;
    // `symlink_status` does not follow the link, so a `Current` whose target is gone is still seen
    // as a link and replaced in one step.
    const auto status = fs::symlink_status(current, error);
    if (fs::is_symlink(status) || !fs::exists(status)) {
        // One rename replaces a link (or fills the empty name): Current is never missing.
        fs::rename(staged, current);
        return;
    }
    // A file or folder stands there: it is moved aside, which rename cannot do in one step.
    fs::rename(current, previous);
    try {
        fs::rename(staged, current);
    } catch (const fs::filesystem_error&) {
        std::error_code ignored;
        // Puts the old entry back so that `Current` is not left missing. An error here is dropped
        // on purpose: the caller gets the failure of the switch itself.
        fs::rename(previous, current, ignored);
        throw;
    }
    removeEntry(previous);
}

// Lists the version folders with the newest first, by modification time. Pruning and the version
// search below depend on this order. A missing `Versions` folder gives an empty list.
std::vector<fs::path> MultiAppService::versionDirectories(const MultiAppInstance& instance) noexcept
{
    struct Folder {
        fs::path path;
        fs::file_time_type modified;
    };
    std::vector<Folder> folders;
    try {
        std::error_code error;
        for (fs::directory_iterator entry(instance.instanceDirectory.path / "Versions", error), end;
             !error && entry != end; entry.increment(error)) {
            std::error_code statusError;
            // Hidden names are not offered as versions. Asking the entry's own status keeps links
            // out too, even those that point to a folder.
            if (entry->path().filename().string().starts_with('.')
                || !fs::is_directory(entry->symlink_status(statusError)) || statusError)
                continue;
            std::error_code timeError;
            auto modified = fs::last_write_time(entry->path(), timeError);
            // A folder whose time cannot be read counts as the oldest, so it goes to the end of
            // the list.
            folders.push_back({entry->path(), timeError ? fs::file_time_type::min() : modified});
        }
    } catch (...) {
        return {};
    }
    std::ranges::stable_sort(folders, [](const Folder& a, const Folder& b) { return a.modified > b.modified; });
    std::vector<fs::path> paths;
    for (auto& folder : folders)
        paths.push_back(std::move(folder.path));
    return paths;
}

// Removes old version folders beyond the kept number, except those still needed. Protected folders
// do not use up that number, so more than `keep` may remain.
void MultiAppService::pruneVersions(const MultiAppInstance& instance, int keep) noexcept
{
    try {
        // A `keep` below 3 counts as no valid choice and gives 2: 0, 1 and -1 all keep two
        // folders, while 3 keeps three and 5 keeps five.
        const auto kept = static_cast<std::size_t>(keep >= kFewestChosenVersions ? keep : kMinimumKeptVersions);
        const auto folders = versionDirectories(instance);
        std::set<fs::path> protectedFolders;
        // Protected separately from the record's version, because the link and the record may name
        // different folders.
        if (const auto current = currentVersionDirectory(instance.instanceDirectory.path))
            protectedFolders.insert(*current);
        // The record's version and the newest complete folder older than it, which is
        // what a rollback goes back to, stay even when newer folders outnumber them.
        const auto recorded = std::ranges::find_if(folders, [&](const fs::path& folder) {
            return isCompleteVersionFolder(instance, folder)
                && carriesVersion(folder / bundleFileName(instance), instance.version, instance.buildVersion);
        });
        // When no complete folder carries the recorded version, only `Current` and the newest
        // folders are spared.
        if (recorded != folders.end()) {
            protectedFolders.insert(standardized(*recorded));
            // The list runs from new to old, so everything after `recorded` is older. Incomplete
            // folders are passed over, since a rollback could not start from them.
            const auto older = std::find_if(std::next(recorded), folders.end(), [&](const fs::path& folder) {
                return isCompleteVersionFolder(instance, folder);
            });
            if (older != folders.end())
                protectedFolders.insert(standardized(*older));
        }
        // With `keep` 3, folders E D C B A from new to old and D recorded and current, D and C are
        // protected and B and A go. With B recorded and current, B and A are protected and nothing
        // goes.
        for (std::size_t index = kept; index < folders.size(); ++index) {
            if (!protectedFolders.contains(standardized(folders[index])))
                removeEntry(folders[index]);
        }
    } catch (...) {
        // Pruning only frees space: what cannot go stays.
    }
}

// A bundle without a build number matches an empty `build`. One without a version string matches
// nothing, not even an empty `version`.
bool MultiAppService::carriesVersion(const fs::path& bundle, const std::string& version, const std::string& build) noexcept
{
    try {
        const auto info = readInfoPlist(bundle);
        return info && stringField(*info, "CFBundleShortVersionString") == version
            && stringField(*info, "CFBundleVersion").value_or("") == build;
    } catch (...) {
        return false;
    }
}

// Tells a usable folder from one left by an interrupted copy: the property list has to give a
// version string and name an executable that is there as a regular file. The rest of the bundle is
// not looked at.
bool MultiAppService::isCompleteVersionFolder(const MultiAppInstance& instance, const fs::path& folder) noexcept
{
    try {
        const fs::path bundle = folder / bundleFileName(instance);
        const auto info = readInfoPlist(bundle);
        if (!info || !stringField(*info, "CFBundleShortVersionString"))
            return false;
        const auto executable = stringField(*info, "CFBundleExecutable");
        std::error_code error;
        return executable && !executable->empty() && fs::is_regular_file(bundle / "Contents/MacOS" / *executable, error);
    } catch (...) {
        return false;
    }
}

std::optional<fs::path> MultiAppService::versionFolderCarrying(const MultiAppInstance& instance,
                                                               const std::string& version,
                                                               const std::string& build) noexcept
{
    // The newest match wins when several folders carry the same version. Incomplete ones are
    // skipped, so the folder returned holds at least a property list and its executable.
    for (const auto& folder : versionDirectories(instance)) {
        if (isCompleteVersionFolder(instance, folder)
            && carriesVersion(folder / bundleFileName(instance), version, build))
            return folder;
    }
    return std::nullopt;
}

std::vector<MultiAppUpdateDetection> MultiAppService::checkUpdates() noexcept
{
    return updater().checkUpdates();
}

MultiAppUpdatePlan MultiAppService::updatePlan(std::string_view target)
{
    return updater().updatePlan(target);
}

MultiAppUpdatePlanItem MultiAppService::updatePlanItem(const MultiAppInstance& instance, const MultiAppApplication& source)
{
    return updater().updatePlanItem(instance, source);
}

MultiAppUpdateRecord MultiAppService::applyUpdate(const Uuid& instanceID, bool dryRun, std::string_view source)
{
    return updater().applyUpdate(instanceID, dryRun, source);
}

MultiAppInstance MultiAppService::rebundleInstance(const Uuid& id)
{
    return updater().rebundleInstance(id);
}

// Builds a new updater for each call. Its hooks hold `this`, so it must not outlive the service.
// Backups it asks for go to no chosen destination and leave out the data.
MultiAppUpdater MultiAppService::updater()
{
    return MultiAppUpdater(*this, MultiAppUpdater::Hooks{
        [this](const MultiAppInstance& instance) { return isRunning(instance); },
        [this](const MultiAppInstance& instance) { return backup(instance, std::nullopt, false); },
    });
}

// Instance creation, processes and Launchpad applets.

fs::path MultiAppService::standardizedPath(const fs::path& path)
{
    return standardized(path);
}

// True only for a real folder, not a link to one, whose name is exactly the ID's text. A path with
// a final slash has an empty file name and is refused.
bool MultiAppService::isOwnInstanceDirectory(const fs::path& directory, const Uuid& id) noexcept
{
    std::error_code error;
    const auto status = fs::symlink_status(directory, error);
    return !error && fs::is_directory(status) && directory.filename() == id.text();
}

MultiAppCreatePlan MultiAppService::createPlan(const MultiAppApplication& application, std::string_view name,
                                               std::optional<MultiAppEngine> engine,
                                               const std::optional<fs::path>& destination, const Uuid& instanceID)
{
    return MultiAppInstanceCreator(*this).plan(application, name, engine, destination, instanceID);
}

MultiAppCreatePlan MultiAppService::createPlan(std::string_view target, std::string_view name,
                                               std::optional<MultiAppEngine> engine,
                                               const std::optional<fs::path>& destination, const Uuid& instanceID)
{
    // May run a full scan and rewrite the application cache when the target is not known yet.
    const auto application = resolveApplication(target);
    if (!application)
        throw MultiAppError::notFound(std::string(target));
    return createPlan(*application, name, engine, destination, instanceID);
}

MultiAppInstance MultiAppService::createInstance(const MultiAppCreatePlan& plan, const std::optional<fs::path>& iconSource)
{
    // This helper is not the object that made the plan, so what planning worked out has to arrive
    // in `plan`.
    return MultiAppInstanceCreator(*this).create(plan, iconSource);
}

MultiAppInstance MultiAppService::createInstance(std::string_view target, std::string_view name,
                                                 std::optional<MultiAppEngine> engine,
                                                 const std::optional<fs::path>& destination,
                                                 const std::optional<fs::path>& iconSource)
{
    // The ID is drawn before planning and travels in the plan, so planning and creation speak of
    // the same instance.
    return createInstance(createPlan(target, name, engine, destination, Uuid::random()), iconSource);
}

std::optional<FileUrl> MultiAppService::installInstanceIcon(const std::optional<fs::path>& source,
                                                            const fs::path& instanceDirectory) const noexcept
{
    return MultiAppInstanceCreator::installInstanceIcon(source, instanceDirectory, m_tools);
}

MultiAppProcessManager MultiAppService::processManager() const
{
    return MultiAppProcessManager(m_tools);
}

MultiAppLaunchResult MultiAppService::launchInstance(const Uuid& id, const std::vector<std::string>& arguments, bool dryRun)
{
    return MultiAppInstanceProcesses(*this).launch(id, arguments, dryRun);
}

MultiAppStopResult MultiAppService::stopInstance(const Uuid& id)
{
    return MultiAppInstanceProcesses(*this).stop(id);
}

bool MultiAppService::isRunning(const MultiAppInstance& instance) const
{
    // An instance whose processes cannot be looked at counts as running.
    return !m_functions.isRunning || m_functions.isRunning(instance);
}

MultiAppStatusSnapshot MultiAppService::status()
{
    return MultiAppInstanceProcesses(*this).status();
}

FileUrl MultiAppService::addToLaunchpad(const Uuid& instanceID)
{
    return MultiAppInstanceProcesses(*this).addToLaunchpad(instanceID);
}

void MultiAppService::removeFromLaunchpad(const Uuid& instanceID)
{
    MultiAppInstanceProcesses(*this).removeFromLaunchpad(instanceID);
}

// Backups, restore, rollback and the update policy.

MultiAppBackupRecord MultiAppService::backup(const MultiAppInstance& instance, const std::optional<fs::path>& destination,
                                             bool includeData)
{
    return MultiAppBackups(*this).backup(instance, destination, includeData);
}

MultiAppBackupRecord MultiAppService::backupInstance(const Uuid& instanceID, const std::optional<fs::path>& destination,
                                                     bool includeData)
{
    return MultiAppBackups(*this).backupInstance(instanceID, destination, includeData);
}

std::vector<MultiAppBackupRecord> MultiAppService::backups(const std::optional<Uuid>& instanceID) const
{
    return MultiAppBackups::backups(*this, instanceID);
}

MultiAppRestoreResult MultiAppService::restoreBackup(const Uuid& backupID, bool restoreData, bool dryRun)
{
    return MultiAppBackups(*this).restoreBackup(backupID, restoreData, dryRun);
}

MultiAppUpdateRecord MultiAppService::rollbackInstance(const Uuid& instanceID)
{
    return MultiAppBackups(*this).rollbackInstance(instanceID);
}

void MultiAppService::setUpdatePolicy(MultiAppInstanceUpdatePolicy policy, const std::optional<Uuid>& instanceID)
{
    MultiAppBackups(*this).setUpdatePolicy(policy, instanceID);
}

// Maintenance and histories.

std::vector<MultiAppInstance> MultiAppService::instances(const MultiAppApplication& application) const
{
    return MultiAppInstanceMaintenance::instances(*this, application);
}

MultiAppInstance MultiAppService::renameInstance(const Uuid& id, std::string_view newName)
{
    return MultiAppInstanceMaintenance(*this).renameInstance(id, newName);
}

// Takes the lock first, since `repairLocked` requires it, and then settles what an interrupted
// operation left, so the caller starts from a consistent instance. Coming back with a lock does
// not prove that a record exists; `instance` answers that.
MultiAppInstanceLock MultiAppService::lockInstance(const Uuid& id)
{
    // Held in an `optional` so that it can be given up early: when a removal was finished here,
    // the lock is released before its file is removed.
    std::optional<MultiAppInstanceLock> lock(std::in_place, storageDirectory(), id);
    if (MultiAppRepair(*this).repairLocked(id)) {
        // An interrupted removal of this instance was finished: there is nothing to work on.
        lock.reset();
        MultiAppInstanceLock::removeLockFile(storageDirectory(), id);
        throw MultiAppError::notFound("实例 " + id.text());
    }
    return std::move(*lock);
}

void MultiAppService::reached(std::string_view step) const
{
    // The hook is optional; with none set, reporting a step does nothing.
    if (m_functions.reachedStep)
        m_functions.reachedStep(step);
}

void MultiAppService::removeInstance(const Uuid& id, bool backupFirst, bool keepData)
{
    MultiAppInstanceMaintenance(*this).removeInstance(id, backupFirst, keepData);
}

fs::path MultiAppService::instancePath(const Uuid& id) const
{
    // An unknown ID throws from `instance` instead of giving an empty path. The path comes from
    // the record, and whether the folder still exists is not checked.
    return instance(id).instanceDirectory.path;
}

MultiAppIsolationComparison MultiAppService::compareIsolation(const Uuid& firstID, const Uuid& secondID) const
{
    return MultiAppInstanceMaintenance::compareIsolation(*this, firstID, secondID);
}

std::vector<MultiAppTaskRecord> MultiAppService::tasks() const
{
    return MultiAppInstanceMaintenance::tasks(*this);
}

std::vector<MultiAppUpdateRecord> MultiAppService::updateHistory(const std::optional<Uuid>& instanceID) const
{
    return MultiAppInstanceMaintenance::updateHistory(*this, instanceID);
}

} // namespace tessra
