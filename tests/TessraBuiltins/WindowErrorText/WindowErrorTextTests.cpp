#include "TessraBuiltins/WindowErrorText.h"

#include "Platform/Http/HttpError.h"
#include "TessraBuiltins/MultiApp/Identity/MultiAppCompatibilityAnalyzer.h"
#include "TessraBuiltins/MultiApp/Identity/MultiAppIsolationAnalyzer.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppError.h"
#include "TessraBuiltins/SecurityFix/SecurityFixError.h"
#include "TessraBuiltins/StorageCleaner/StorageCleanerError.h"
#include "TessraCore/Account/DeviceLoginError.h"
#include "TessraCore/Foundation/ErrorDescription.h"
#include "TessraCore/Foundation/HostStringTables.h"
#include "TessraCore/Foundation/JSONCoding.h"
#include "TessraCore/Foundation/TessraError.h"
#include "TessraCore/Package/ZipArchive.h"

#include "tests/Support/ChineseText.h"
#include "tests/Support/PreferredLanguagesTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace tessra {
namespace {

using test::holdsChinese;

using WindowErrorText = test::PreferredLanguagesTest;

template <class Error>
std::exception_ptr pointer(Error error)
{
    return std::make_exception_ptr(std::move(error));
}

TEST_F(WindowErrorText, GivesTheLogTextUnderChineseAndAnEnglishTextOfTheSameArgumentsUnderEnglish)
{
    const struct {
        std::exception_ptr error;
        const char* english;
    } cases[] = {
        {pointer(TessraError::operationFailed("1.0.0 不是高于当前版本 1.0.0 的更新")),
         "Operation failed: 1.0.0 is not an update newer than the current version 1.0.0"},
        {pointer(TessraError::repositoryUnavailable("下载失败（HTTP 404）：not here")),
         "Repository unavailable: Download failed (HTTP 404): not here"},
        {pointer(TessraError::operationFailed("更新失败，已回滚到 1.0.0：运行时不可用：新版本健康检查失败")),
         "Operation failed: The update failed and was rolled back to 1.0.0: Runtime unavailable: The new version "
         "failed its health check"},
        {pointer(TessraError::operationFailed("网络异常，请稍后重试：无法连接服务器（127.0.0.1:9）")),
         "Operation failed: Network problem; try again later: Cannot connect to the server (127.0.0.1:9)"},
        {pointer(TessraError::notInstalled("com.example.tool")), "Plug-in not installed: com.example.tool"},
        {pointer(TessraError::packageRejected("包内插件名称与确认安装的名称不一致")),
         "Plug-in package rejected: The plug-in name in the package differs from the name confirmed for the install"},
        {pointer(TessraError::permissionDenied({"network.client", "hosts.write"})),
         "Permissions not granted: network.client, hosts.write"},
        {pointer(TessraError::cancelled()), "Operation cancelled"},
        // A message the host table does not know keeps its own words.
        {pointer(TessraError::invalidManifest("name is odd (100%) $1 \\d")), "Invalid plug-in manifest: name is odd (100%) $1 \\d"},
        {pointer(HttpError(HttpError::Kind::timedOut, "example.com:8443")), "The request timed out (example.com:8443)"},
        {pointer(HttpError(HttpError::Kind::cannotFindHost, "")), "Cannot find the server"},
        {pointer(MultiAppError::taskRunning("实例正在运行，请先停止后再删除。")),
         "A task is still running: The instance is running; stop it before deleting it."},
        {pointer(MultiAppError::cancelled()), "Cancelled by the user"},
        {pointer(MultiAppError::notFound("实例 ABC")), "Not found: instance ABC"},
        {pointer(DeviceLoginError::expired()), "The device code has expired; get a new one"},
        {pointer(StorageCleanerError(1, "清空废纸篓失败")), "Emptying the Trash failed"},
        {pointer(SecurityFixError("应用不存在：/Applications/A.app")),
         "The application does not exist: /Applications/A.app"},
        {pointer(std::runtime_error("filesystem error: cannot open")), "filesystem error: cannot open"},
        {pointer(42), "Unknown error"},
    };
    for (const auto& c : cases) {
        prefer("zh_CN");
        EXPECT_EQ(describeForWindow(c.error), describe(c.error));
        prefer("en_US");
        EXPECT_EQ(describeForWindow(c.error), c.english);
    }
    EXPECT_EQ(describeForWindow(nullptr), "");
}

TEST_F(WindowErrorText, EveryCaseOfEveryErrorTypeHasAnEnglishText)
{
    prefer("en_US");
    std::vector<std::exception_ptr> errors;
    errors.push_back(pointer(TessraError::permissionDenied({"files.read"})));
    errors.push_back(pointer(TessraError::cancelled()));
    const std::vector<std::function<TessraError(std::string)>> tessraCases{
        TessraError::invalidManifest, TessraError::incompatible,       TessraError::verificationFailed,
        TessraError::packageRejected, TessraError::notInstalled,       TessraError::alreadyInstalled,
        TessraError::pluginDisabled,  TessraError::repositoryUnavailable, TessraError::versionNotFound,
        TessraError::runtimeUnavailable, TessraError::operationFailed};
    for (const auto& make : tessraCases)
        errors.push_back(pointer(make("detail")));
    for (int value = 0; value <= static_cast<int>(HttpError::Kind::failed); ++value) {
        errors.push_back(pointer(HttpError(static_cast<HttpError::Kind>(value), "")));
        errors.push_back(pointer(HttpError(static_cast<HttpError::Kind>(value), "host")));
    }
    for (int value = 0; value <= static_cast<int>(MultiAppError::Case::cancelled); ++value)
        errors.push_back(pointer(MultiAppError(static_cast<MultiAppError::Case>(value), "detail")));
    for (auto error : {DeviceLoginError::authorizationPending(), DeviceLoginError::accessDenied(),
                       DeviceLoginError::slowDown(), DeviceLoginError::expired()})
        errors.push_back(pointer(error));
    for (const auto& error : errors) {
        const std::string text = describeForWindow(error);
        EXPECT_FALSE(text.empty());
        EXPECT_FALSE(holdsChinese(text)) << text << " for " << describe(error);
        EXPECT_EQ(text.find("error."), std::string::npos) << text;
    }
}

std::exception_ptr validationError(const std::vector<ZipEntry>& entries)
{
    try {
        ZipArchive::validate(entries);
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

ZipEntry entry(std::string name)
{
    ZipEntry made;
    made.name = std::move(name);
    made.compressionMethod = 8;
    return made;
}

TEST_F(WindowErrorText, ThePackageReadersRefusalsReadInEnglish)
{
    ZipEntry link = entry("bin/tool");
    link.isSymbolicLink = true;
    ZipEntry encrypted = entry("manifest.json");
    encrypted.flags = 1;
    ZipEntry stored = entry("data.bin");
    stored.compressionMethod = 12;
    const struct {
        std::vector<ZipEntry> entries;
        const char* english;
    } cases[] = {
        {{}, "Plug-in package rejected: The plug-in package is empty"},
        {{link}, "Plug-in package rejected: Plug-in packages may not contain symbolic links: bin/tool"},
        {{entry("../escape")}, "Invalid plug-in manifest: ZIP entry contains an illegal path component: ../escape"},
        {{entry("a.txt"), entry("A.txt")}, "Plug-in package rejected: The plug-in package contains a duplicate path: A.txt"},
        {{encrypted}, "Plug-in package rejected: Encrypted ZIP files are not supported"},
        {{stored}, "Plug-in package rejected: Unsupported compression method 12: data.bin"},
        {{entry("readme.txt")}, "Plug-in package rejected: The plug-in package has no manifest.json at its root"},
    };
    for (const auto& c : cases) {
        const std::exception_ptr error = validationError(c.entries);
        ASSERT_NE(error, nullptr) << c.english;
        prefer("zh_CN");
        EXPECT_EQ(describeForWindow(error), describe(error));
        prefer("en_US");
        EXPECT_EQ(describeForWindow(error), c.english);
    }

    const std::exception_ptr unreadable = [] {
        try {
            (void)ZipArchive::readEntries("/nonexistent/package.zip");
        } catch (...) {
            return std::current_exception();
        }
        return std::exception_ptr();
    }();
    ASSERT_NE(unreadable, nullptr);
    EXPECT_FALSE(holdsChinese(describeForWindow(unreadable))) << describeForWindow(unreadable);
}

TEST_F(WindowErrorText, AServicesTextsReadInEnglishAndUnknownOnesStayAsTheyAre)
{
    const struct {
        const char* chinese;
        const char* english;
    } cases[] = {
        {"原版版本号变化：1.0 → 2.0", "The original app's version changed: 1.0 → 2.0"},
        {"Build 版本变化：100 → 101", "Build version changed: 100 → 101"},
        {"Team ID 变化：无 → ABCDE12345", "Team ID changed: none → ABCDE12345"},
        {"主程序内容变化", "The main executable changed"},
        {"实例应用版本落后：1.0 → 2.0", "The instance's app is behind: 1.0 → 2.0"},
        {"原版应用未找到", "The original app was not found"},
        {"一段表里没有的文字", "一段表里没有的文字"},
    };
    for (const auto& c : cases) {
        prefer("zh_CN");
        EXPECT_EQ(textForWindow(c.chinese), c.chinese);
        prefer("en_US");
        EXPECT_EQ(textForWindow(c.chinese), c.english);
    }
}

TEST_F(WindowErrorText, TheAnalysersChecksWarningsAndPreviewReadInEnglish)
{
    // Everything the analysers can say at once: no bundle ID, no executable, a newer system
    // wanted, a profile, the sandbox and shared groups.
    MultiAppApplication application;
    application.name = "Foo";
    application.minimumSystemVersion = "99.0";
    application.isSandboxed = true;
    application.structure.hasProvisioningProfile = true;
    application.structure.appGroups = {"group.example.foo"};
    const MultiAppCompatibilityReport report = MultiAppCompatibilityAnalyzer::analyze(application, {12, 0, 0});
    const MultiAppIsolationReport preview = MultiAppIsolationAnalyzer::preview(application, report);
    std::vector<std::string> texts = report.warnings;
    for (const auto& check : report.checks) {
        texts.push_back(check.name);
        texts.push_back(check.detail);
    }
    for (const auto& check : preview.checks) {
        texts.push_back(check.category);
        texts.push_back(check.status);
    }
    texts.insert(texts.end(), preview.notes.begin(), preview.notes.end());
    ASSERT_GT(texts.size(), 20U);
    prefer("en_US");
    for (const std::string& text : texts)
        EXPECT_FALSE(holdsChinese(textForWindow(text))) << text << " → " << textForWindow(text);
}

TEST_F(WindowErrorText, TheManifestValidatorsRefusalsReadInEnglish)
{
    const struct {
        const char* chinese;
        const char* english;
    } cases[] = {
        {"id 必须为反向域名格式：Cn.tessra.x", "The id must be in reverse domain form: Cn.tessra.x"},
        {"权限 hosts.write 的风险等级应为 high，声明为 medium",
         "Permission hosts.write should have risk high, but declares medium"},
        {"dynamic-library 运行时必须声明 entrypoint", "The dynamic-library runtime must declare an entrypoint"},
        {"runtime.entrypoint 含非法路径组件：lib/../x", "runtime.entrypoint contains an illegal path component: lib/../x"},
        {"页面 main 引用了未声明的命令：sample.missing", "Page main refers to an undeclared command: sample.missing"},
        {"命令 sample.apply 的确认文案超过 200 字",
         "The confirmation text of command sample.apply is longer than 200 characters"},
    };
    prefer("en_US");
    for (const auto& c : cases)
        EXPECT_EQ(describeForWindow(pointer(TessraError::invalidManifest(c.chinese))),
                  std::string("Invalid plug-in manifest: ") + c.english);
}

TEST(WindowErrorTexts, EnglishErrorTextsHoldNoChineseAndKeepEveryPlaceholder)
{
    std::map<std::string, std::map<std::string, std::string>> tables;
    for (const auto& table : HostStringTables::embedded())
        tables[std::string(table.language)] = JSONCoding::decode<std::map<std::string, std::string>>(table.json);
    const auto placeholders = [](const std::string& text) {
        std::multiset<std::string> found;
        for (std::size_t at = text.find('%'); at != std::string::npos; at = text.find('%', at + 1))
            found.insert(text.substr(at, text.find('@', at) - at + 1));
        return found;
    };
    for (const auto& [key, english] : tables.at("en")) {
        if (!key.starts_with("error.") && !key.starts_with("serviceText."))
            continue;
        EXPECT_FALSE(holdsChinese(english)) << key;
        EXPECT_EQ(placeholders(english), placeholders(tables.at("zh-Hans").at(key))) << key;
    }
}

} // namespace
} // namespace tessra
