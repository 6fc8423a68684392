#include "TessraBuiltins/WindowErrorText.h"

#include "Platform/Http/HttpError.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppError.h"
#include "TessraBuiltins/SecurityFix/SecurityFixError.h"
#include "TessraBuiltins/StorageCleaner/StorageCleanerError.h"
#include "TessraCore/Account/DeviceLoginError.h"
#include "TessraCore/Foundation/ErrorDescription.h"
#include "TessraCore/Foundation/HostStringTables.h"
#include "TessraCore/Foundation/JSONCoding.h"
#include "TessraCore/Foundation/TessraError.h"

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

/// Whether `text` holds a CJK ideograph or a full-width punctuation mark.
bool holdsChinese(const std::string& text)
{
    for (std::size_t index = 0; index < text.size(); ++index) {
        const auto lead = static_cast<unsigned char>(text[index]);
        // U+3000-U+9FFF and U+FF00-U+FFEF are three-byte sequences led by E3-E9 or EF BC/BD.
        if (lead >= 0xE3 && lead <= 0xE9)
            return true;
        if (lead == 0xEF && index + 1 < text.size()) {
            const auto next = static_cast<unsigned char>(text[index + 1]);
            if (next == 0xBC || next == 0xBD)
                return true;
        }
    }
    return false;
}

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
        if (!key.starts_with("error."))
            continue;
        EXPECT_FALSE(holdsChinese(english)) << key;
        EXPECT_EQ(placeholders(english), placeholders(tables.at("zh-Hans").at(key))) << key;
    }
}

} // namespace
} // namespace tessra
