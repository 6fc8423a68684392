#include "TessraBuiltins/SecurityFix/SecurityFixService.h"

#include "TessraBuiltins/SecurityFix/SecurityFixError.h"
#include "TessraBuiltins/ToolOutput.h"

#include "Platform/Shell/ScriptStringLiteral.h"
#include "Platform/Workspace.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace tessra {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kQuarantineAttribute = "com.apple.quarantine";
constexpr std::string_view kSecuritySettingsURL = "x-apple.systempreferences:com.apple.preference.security?Security";
constexpr std::string_view kFailed = "操作失败";

std::string asciiLowercased(std::string_view text)
{
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
}

ToolRunner::Result runOrThrow(const ToolRunner& tools, std::string_view tool, const std::vector<std::string>& arguments)
{
    try {
        return tools.run(tool, arguments);
    } catch (const std::exception& failure) {
        throw SecurityFixError(failure.what());
    }
}

[[noreturn]] void throwFailure(const ToolRunner::Result& result)
{
    const std::string message = ToolOutput::trimmed(result);
    throw SecurityFixError(message.empty() ? std::string(kFailed) : message);
}

/// A removal succeeded, or found no mark to remove.
bool removalSucceeded(const ToolRunner::Result& result)
{
    const auto mentionsNoSuchAttribute = [](const std::string& text) { return text.find("No such xattr") != std::string::npos; };
    return result.status == 0 || mentionsNoSuchAttribute(result.standardOutput) || mentionsNoSuchAttribute(result.standardError);
}

} // namespace

bool SecurityFixService::isAnySourceEnabled(const ToolRunner& tools) noexcept
{
    try {
        const auto result = tools.run("/usr/sbin/spctl", {"--status"});
        return asciiLowercased(result.standardOutput + "\n" + result.standardError).find("disabled") != std::string::npos;
    } catch (const std::exception&) {
        return false;
    }
}

void SecurityFixService::setAnySourceEnabled(bool enabled, const ToolRunner& tools)
{
    // The script is fixed: its one variable, the tool's own path, is quoted for the shell.
    const std::string script = "do shell script (quoted form of " + scriptStringLiteral(tools.paths().resolve("/usr/sbin/spctl").string())
        + ") & \"" + (enabled ? " --master-disable" : " --master-enable") + "\" with administrator privileges";
    const auto result = runOrThrow(tools, "/usr/bin/osascript", {"-e", script});
    if (result.status != 0 || needsSystemConfirmation(result.standardOutput + "\n" + result.standardError))
        throwFailure(result);
}

bool SecurityFixService::needsSystemConfirmation(const std::string& message) noexcept
{
    try {
        return asciiLowercased(message).find("needs to be confirmed in system settings") != std::string::npos
            || message.find("系统设置中确认") != std::string::npos;
    } catch (const std::exception&) {
        return false;
    }
}

void SecurityFixService::openSecuritySettings() noexcept
{
    Workspace::openURL(std::string(kSecuritySettingsURL));
}

void SecurityFixService::removeQuarantine(const std::string& path, const ToolRunner& tools)
{
    std::error_code error;
    if (!fs::exists(fs::symlink_status(path, error)))
        throw SecurityFixError("应用不存在：" + path);
    // An absolute path never starts with "-", so no tool reads it as an option.
    const std::string target = fs::absolute(path).string();
    const std::string attribute(kQuarantineAttribute);
    const auto plain = runOrThrow(tools, "/usr/bin/xattr", {"-r", "-d", attribute, target});
    if (removalSucceeded(plain))
        return;
    // The path travels as the script's argument, never as part of its text.
    const std::string command = "do shell script (quoted form of " + scriptStringLiteral(tools.paths().resolve("/usr/bin/xattr").string())
        + ") & \" -r -d " + attribute + " \" & quoted form of (item 1 of argv) with administrator privileges";
    const auto elevated = runOrThrow(tools, "/usr/bin/osascript", {"-e", "on run argv", "-e", command, "-e", "end run", target});
    if (!removalSucceeded(elevated))
        throwFailure(elevated);
}

} // namespace tessra
