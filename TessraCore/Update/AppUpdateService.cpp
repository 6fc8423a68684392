#include "TessraCore/Update/AppUpdateService.h"

#include "Platform/Bundle/Bundle.h"
#include "Platform/Bundle/PropertyList.h"
#include "Platform/DetachedProcess.h"
#include "Platform/Files/PrivateTemporaryDirectory.h"
#include "Platform/Http/HttpError.h"
#include "Platform/Http/URLReference.h"
#include "TessraCore/Foundation/JSONCoding.h"
#include "TessraCore/Foundation/JSONError.h"
#include "TessraCore/Foundation/PathComponent.h"
#include "TessraCore/Foundation/SemVer.h"
#include "TessraCore/Foundation/TessraBuildInfo.h"
#include "TessraCore/Foundation/TessraError.h"
#include "TessraCore/Foundation/UnicodeText.h"
#include "TessraCore/Foundation/Uuid.h"
#include "TessraCore/Package/CodeSignatureVerifier.h"
#include "TessraCore/Package/Hashing.h"
#include "TessraCore/Update/RelaunchScript.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <charconv>
#include <system_error>
#include <vector>

#include <unistd.h>

namespace tessra {
namespace {

namespace fs = std::filesystem;

constexpr auto kCheckRequestTimeout = std::chrono::seconds(60);
constexpr auto kAttachTimeout = std::chrono::seconds(120);
constexpr auto kCopyTimeout = std::chrono::seconds(300);
constexpr auto kNoTimeout = std::chrono::seconds(0);
constexpr std::size_t kBackupSuffixCharacters = 8;

bool isSuccess(int status) noexcept
{
    return status >= 200 && status <= 299;
}

bool equalIgnoringCase(std::string_view a, std::string_view b) noexcept
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

/// The platform's answer that is not HTTP, in the release service's words; anything else unchanged.
[[noreturn]] void rethrowTransportError(const HttpError& error)
{
    if (error.kind() == HttpError::Kind::badResponse)
        throw TessraError::operationFailed("更新服务返回了无效响应");
    throw error;
}

/// Moves a file, also onto another file system (the private temporary folder and the data
/// root may live on different ones).
void moveFile(const fs::path& from, const fs::path& to)
{
    std::error_code error;
    fs::rename(from, to, error);
    if (!error)
        return;
    if (error != std::errc::cross_device_link)
        throw fs::filesystem_error("cannot move the file", from, to, error);
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
    fs::remove(from);
}

/// Removes a file when it goes out of scope, unless kept.
class FileRemoval final {
public:
    explicit FileRemoval(fs::path file) : m_file(std::move(file)) {}
    ~FileRemoval()
    {
        if (!m_file.empty()) {
            std::error_code ignored;
            fs::remove(m_file, ignored);
        }
    }
    FileRemoval(const FileRemoval&) = delete;
    FileRemoval& operator=(const FileRemoval&) = delete;
    void keep() noexcept { m_file.clear(); }

private:
    fs::path m_file;
};

std::optional<std::string> buildTeamIdentifier()
{
    const auto team = TessraBuildInfo::expectedTeamIdentifier();
    return team ? std::optional<std::string>(*team) : std::nullopt;
}

/// The text value of `key`, or "" when it is missing or no text.
std::string textOrEmpty(const Json& dictionary, const char* key)
{
    const auto value = dictionary.find(key);
    return value != dictionary.end() && value->is_string() ? value->get<std::string>() : std::string();
}

/// The first entry of `folder`, by name, whose extension is exactly "app".
std::optional<fs::path> firstApplication(const fs::path& folder)
{
    std::vector<fs::path> applications;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() == ".app")
            applications.push_back(entry.path());
    }
    if (applications.empty())
        return std::nullopt;
    return *std::min_element(applications.begin(), applications.end());
}

/// True when the first scalar of a user-perceived character has a numeric type.
bool isNumericCharacter(std::string_view character) noexcept
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(character.data());
    std::int32_t offset = 0;
    UChar32 scalar = 0;
    U8_NEXT(bytes, offset, static_cast<std::int32_t>(character.size()), scalar);
    return scalar >= 0 && u_getIntPropertyValue(scalar, UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

/// The piece's longest prefix of numeric characters as a decimal integer; 0 when that
/// prefix is empty or holds anything but the digits 0-9 or does not fit.
std::int64_t leadingNumber(std::string_view piece)
{
    std::size_t prefixBytes = 0;
    for (const std::string_view character : userPerceivedCharacters(piece)) {
        if (!isNumericCharacter(character))
            break;
        prefixBytes += character.size();
    }
    const std::string_view prefix = piece.substr(0, prefixBytes);
    if (prefix.empty() || !std::all_of(prefix.begin(), prefix.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(prefix.data(), prefix.data() + prefix.size(), value);
    return error == std::errc() && end == prefix.data() + prefix.size() ? value : 0;
}

/// "14.2" as {14, 2}: split at ".", empty pieces dropped.
std::vector<std::int64_t> versionNumbers(std::string_view text)
{
    std::vector<std::int64_t> numbers;
    std::size_t begin = 0;
    while (begin <= text.size()) {
        const auto end = std::min(text.find('.', begin), text.size());
        if (end > begin)
            numbers.push_back(leadingNumber(text.substr(begin, end - begin)));
        begin = end + 1;
    }
    return numbers;
}

} // namespace

AppUpdateService::AppUpdateService(PluginPaths paths, std::string baseURL)
    : AppUpdateService(std::move(paths), std::move(baseURL), buildTeamIdentifier(), SealAnchors::build())
{
}

AppUpdateService::AppUpdateService(PluginPaths paths, std::string baseURL, std::optional<std::string> expectedTeamIdentifier,
                                   SealAnchors anchors, ToolPaths tools)
    : m_paths(std::move(paths))
    , m_baseURL(std::move(baseURL))
    , m_session(kTimeouts)
    , m_expectedTeamIdentifier(std::move(expectedTeamIdentifier))
    , m_anchors(std::move(anchors))
    , m_runner(std::move(tools))
{
}

std::optional<AppReleaseInfo> AppUpdateService::checkForUpdate(const std::string& channel) const
{
    const auto address = resolveURL(m_baseURL, "/v1/app/releases/latest?channel=" + channel);
    if (!address)
        throw TessraError::operationFailed("更新服务地址无效");
    HttpRequest request;
    request.url = *address;
    request.headers.set("Accept", "application/json");
    request.timeout = kCheckRequestTimeout;

    HttpResponse response;
    try {
        response = m_session.send(request);
    } catch (const HttpError& error) {
        rethrowTransportError(error);
    }
    if (response.status == 404)
        return std::nullopt;
    if (!isSuccess(response.status))
        throw TessraError::operationFailed("更新服务返回 HTTP " + std::to_string(response.status));
    AppReleaseInfo release;
    try {
        release = JSONCoding::decode<AppReleaseInfo>(response.body);
    } catch (const JSONError&) {
        // Not the JSON library's words: an answer that is no release record is a bad answer.
        throw TessraError::operationFailed("更新服务返回了无效响应");
    }
    if (!isNewer(release))
        return std::nullopt;
    return release;
}

bool AppUpdateService::isNewer(const AppReleaseInfo& release) const
{
    return isNewer(release, TessraBuildInfo::bundleVersion(), TessraBuildInfo::bundleBuild());
}

bool AppUpdateService::isCompatible(const AppReleaseInfo& release) const
{
    return isCompatible(release, OperatingSystemVersion::current());
}

bool AppUpdateService::isNewer(const AppReleaseInfo& release, std::string_view runningVersion, std::int64_t runningBuild)
{
    if (release.build != runningBuild)
        return runningBuild < release.build;
    const auto offered = SemVer::parse(release.version);
    const auto running = SemVer::parse(runningVersion);
    return offered && running && *running < *offered;
}

bool AppUpdateService::isCompatible(const AppReleaseInfo& release, const OperatingSystemVersion& running)
{
    const std::vector<std::int64_t> runningNumbers = {running.majorVersion, running.minorVersion, running.patchVersion};
    const std::vector<std::int64_t> required = versionNumbers(release.minMacos);
    const std::size_t length = std::max(runningNumbers.size(), required.size());
    for (std::size_t index = 0; index < length; ++index) {
        const std::int64_t have = index < runningNumbers.size() ? runningNumbers[index] : 0;
        const std::int64_t need = index < required.size() ? required[index] : 0;
        if (have != need)
            return have > need;
    }
    return true;
}

fs::path AppUpdateService::download(const AppReleaseInfo& release, const Progress& progress) const
{
    const auto address = resolveURL(m_baseURL, release.downloadPath);
    if (!address)
        throw TessraError::operationFailed("更新下载地址无效");
    // The version is the server's text: it must stand as one file name, nothing more.
    const fs::path target = appendingPathComponent(m_paths.downloadsDirectory(),
                                                   "Tessra-" + release.version + "-" + std::to_string(release.build) + ".dmg");
    m_paths.createBaseDirectories();
    const fs::path temporaryFolder = PrivateTemporaryDirectory::ensure();

    HttpRequest request;
    request.url = *address;
    const HttpProgress report = [&progress](std::int64_t received, std::int64_t expected) {
        if (!progress || expected <= 0)
            return;
        progress(std::min(1.0, static_cast<double>(received) / static_cast<double>(expected)));
    };
    const HttpClient session(kTimeouts);
    std::optional<HttpDownload> answer;
    try {
        answer.emplace(session.download(request, temporaryFolder, report));
    } catch (const HttpError& error) {
        rethrowTransportError(error);
    }
    if (!isSuccess(answer->status()))
        throw TessraError::operationFailed("下载失败（HTTP " + std::to_string(answer->status()) + "）");

    const fs::path finished = temporaryFolder / ("Tessra-" + Uuid::random().text() + ".dmg");
    std::error_code ignored;
    fs::remove(finished, ignored);
    fs::rename(answer->file(), finished);
    (void)answer->release(); // the file is ours now, under its new name
    FileRemoval leftover(finished);
    fs::remove(target, ignored);
    moveFile(finished, target);
    leftover.keep();

    if (!equalIgnoringCase(Hashing::sha256HexOfFile(target), release.sha256)) {
        fs::remove(target, ignored);
        throw TessraError::verificationFailed("安装包 SHA-256 不匹配");
    }
    try {
        (void)runProcess("/usr/bin/xattr", {"-d", "com.apple.quarantine", target.string()}, kNoTimeout);
    } catch (...) {
        // A missing quarantine attribute is the usual case here.
    }
    return target;
}

AppUpdateOutcome AppUpdateService::install(const fs::path& dmgURL, const AppReleaseInfo& release) const
{
    const auto bundle = Bundle::mainBundle();
    if (!bundle || bundle->extension() != ".app")
        throw TessraError::operationFailed("当前运行环境不支持自动更新");
    if (bundle->string().find("AppTranslocation") != std::string::npos)
        return AppUpdateOutcome::manualInstall(dmgURL);
    const fs::path parent = bundle->parent_path();
    if (::access(parent.c_str(), W_OK) != 0)
        return AppUpdateOutcome::manualInstall(dmgURL);
    // Without a team to demand, downloaded code is never installed and started.
    if (!m_expectedTeamIdentifier)
        return AppUpdateOutcome::manualInstall(dmgURL);

    const fs::path temporaryFolder = PrivateTemporaryDirectory::ensure();
    const fs::path mountPoint = temporaryFolder / ("TessraMount-" + Uuid::random().text());
    fs::create_directories(mountPoint);
    try {
        (void)runProcess("/usr/bin/hdiutil",
                         {"attach", dmgURL.string(), "-nobrowse", "-readonly", "-mountpoint", mountPoint.string()}, kAttachTimeout);
        installFromMountedImage(*bundle, mountPoint, temporaryFolder, release);
    } catch (...) {
        detach(mountPoint);
        throw;
    }
    detach(mountPoint);
    return AppUpdateOutcome::restarting();
}

void AppUpdateService::installFromMountedImage(const fs::path& bundle, const fs::path& mountPoint,
                                               const fs::path& temporaryFolder, const AppReleaseInfo& release) const
{
    const auto application = firstApplication(mountPoint);
    if (!application)
        throw TessraError::verificationFailed("安装包内未找到 Tessra.app");
    verifyStagedApp(*application, release);

    const fs::path staged = temporaryFolder / ("TessraUpdate-" + Uuid::random().text());
    (void)runProcess("/usr/bin/ditto", {application->string(), staged.string()}, kCopyTimeout);
    // What lands in the staging folder is what gets installed: check that copy too.
    verifyStagedApp(staged, release);

    const fs::path backup = bundle.parent_path()
        / ("." + bundle.filename().string() + ".backup-" + Uuid::random().text().substr(0, kBackupSuffixCharacters));
    const fs::path script = writeRelaunchScript(temporaryFolder);
    DetachedProcess::start(m_runner.paths().resolve("/bin/sh"),
                           {script.string(), std::to_string(::getpid()), staged.string(), bundle.string(), backup.string()});
}

int AppUpdateService::runProcess(std::string_view tool, const std::vector<std::string>& arguments, std::chrono::seconds timeout) const
{
    ToolRunner::Options options;
    if (timeout.count() > 0)
        options.timeout = timeout;
    const ToolRunner::Result result = m_runner.run(tool, arguments, options);
    const std::string name = fs::path(tool).filename().string();
    if (result.timedOut)
        throw TessraError::operationFailed(name + " 执行超时");
    if (result.status != 0)
        throw TessraError::operationFailed(name + " 执行失败（" + std::to_string(result.status) + "）");
    return result.status;
}

void AppUpdateService::verifyStagedApp(const fs::path& app, const AppReleaseInfo& release) const
{
    const std::string bytes = JSONCoding::readData(app / "Contents" / "Info.plist");
    const std::optional<Json> information = PropertyList::parse(bytes);
    if (!information || !information->is_object())
        throw TessraError::verificationFailed("安装包 Info.plist 无效");
    const auto identifier = information->find("CFBundleIdentifier");
    if (identifier == information->end() || !identifier->is_string() || identifier->get<std::string>() != TessraBuildInfo::bundleIdentifier)
        throw TessraError::verificationFailed("安装包不是 Tessra 主程序");
    const std::string version = textOrEmpty(*information, "CFBundleShortVersionString");
    const std::optional<std::int64_t> build = TessraBuildInfo::buildNumber(textOrEmpty(*information, "CFBundleVersion"));
    if (version != release.version || build != release.build)
        throw TessraError::verificationFailed("安装包版本与发布信息不一致");
    CodeSignatureVerifier::requireValid(app, m_expectedTeamIdentifier, m_anchors);
}

void AppUpdateService::detach(const fs::path& mountPoint) const noexcept
{
    try {
        (void)runProcess("/usr/bin/hdiutil", {"detach", mountPoint.string(), "-force"}, kNoTimeout);
    } catch (...) {
        // Detaching is best effort; the folder goes below either way.
    }
    std::error_code ignored;
    fs::remove_all(mountPoint, ignored);
}

fs::path AppUpdateService::writeRelaunchScript(const fs::path& folder) const
{
    const fs::path script = folder / ("tessra-update-" + Uuid::random().text() + ".sh");
    RelaunchScript::write(script, m_runner.paths());
    return script;
}

} // namespace tessra
