#include "TessraCore/Package/ManifestValidator.h"

#include "TessraCore/Foundation/HostEnvironment.h"
#include "TessraCore/Foundation/SemVer.h"
#include "TessraCore/Foundation/TessraError.h"
#include "TessraCore/Foundation/UnicodeText.h"
#include "TessraCore/Package/Capability.h"
#include "TessraCore/Package/Hex.h"
#include "TessraCore/Package/PathRules.h"
#include "TessraCore/Package/PluginManifest.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <charconv>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace tessra {
namespace {

constexpr std::size_t kMaximumNameCharacters = 64;
constexpr std::size_t kMaximumIdentifierCharacters = 64;
// A version names a folder and a download file, which must fit a file name.
constexpr std::size_t kMaximumVersionCharacters = 128;
constexpr std::int64_t kMinimumNavigationOrder = 0;
constexpr std::int64_t kMaximumNavigationOrder = 10'000;
constexpr std::size_t kMaximumPages = 20;
constexpr std::size_t kMaximumSectionsPerPage = 50;
constexpr std::size_t kMaximumTextBodyCharacters = 20'000;
constexpr std::size_t kMaximumKeyValueItems = 100;
constexpr std::size_t kMaximumNoticeCharacters = 2'000;
constexpr std::size_t kMaximumCommandSectionsPerPage = 10;
constexpr std::size_t kMaximumConfirmationCharacters = 200;
constexpr std::int64_t kMinimumTimeoutSeconds = 1;
constexpr std::int64_t kMaximumTimeoutSeconds = 3'600;
constexpr std::array<std::string_view, 4> kReservedCommandIDs{"plugin", "repo", "run", "system"};

[[noreturn]] void refuse(const std::string& message)
{
    throw TessraError::invalidManifest(message);
}

template <class Container, class Value>
bool contains(const Container& container, const Value& value)
{
    return std::find(container.begin(), container.end(), value) != container.end();
}

bool isLowerOrDigit(char c) noexcept
{
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

/// Dot-separated segments of lower-case ASCII letters, digits and hyphens, matched over
/// the whole text (a trailing line break fails): the first segment a letter followed by
/// letters and digits, at least one later segment. A later segment may start with a
/// hyphen only when `hyphenMayLead`.
bool isDottedIdentifier(std::string_view text, bool hyphenMayLead) noexcept
{
    std::size_t segments = 0;
    std::size_t begin = 0;
    while (true) {
        const auto end = std::min(text.find('.', begin), text.size());
        const auto segment = text.substr(begin, end - begin);
        if (segment.empty())
            return false;
        if (segments == 0) {
            if (segment.front() < 'a' || segment.front() > 'z' || !std::all_of(segment.begin(), segment.end(), isLowerOrDigit))
                return false;
        } else {
            if (segment.front() == '-' && !hyphenMayLead)
                return false;
            if (!std::all_of(segment.begin(), segment.end(), [](char c) { return isLowerOrDigit(c) || c == '-'; }))
                return false;
        }
        ++segments;
        if (end == text.size())
            return segments >= 2;
        begin = end + 1;
    }
}

/// "^[a-z][a-z0-9]*(\.[a-z0-9][a-z0-9-]*)+$" as a full match.
bool isPluginIdentifier(std::string_view text) noexcept
{
    return isDottedIdentifier(text, false);
}

/// "^[a-z][a-z0-9]*(\.[a-z0-9-]+)+$" as a full match.
bool isCapabilityIdentifier(std::string_view text) noexcept
{
    return isDottedIdentifier(text, true);
}

/// A version becomes a folder and a file name: only ASCII letters, digits, ".", "+"
/// and "-", and never "." or "..".
bool isSafeVersionText(std::string_view text) noexcept
{
    if (text.empty() || text == "." || text == "..")
        return false;
    return std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '+'
               || c == '-';
    });
}

/// A control character (C0, DEL, C1), a line or paragraph separator, or a bidirectional
/// embedding, override or isolate: none belongs in a one-line name, where they stack
/// lines or reorder the host's sentence around the name.
bool isDisallowedInName(UChar32 scalar) noexcept
{
    return scalar < 0x20 || (scalar >= 0x7F && scalar <= 0x9F) || scalar == 0x2028 || scalar == 0x2029
           || (scalar >= 0x202A && scalar <= 0x202E) || (scalar >= 0x2066 && scalar <= 0x2069);
}

/// A scalar that draws something: not white space, not a format character (zero-width
/// spaces and joiners, word joiners, byte-order marks), not a control.
bool isVisible(UChar32 scalar) noexcept
{
    const auto type = u_charType(scalar);
    return !u_isUWhiteSpace(scalar) && type != U_FORMAT_CHAR && type != U_CONTROL_CHAR && type != U_UNASSIGNED;
}

/// Why `text` (UTF-8) is no name a user can read on one line, or nothing.
std::optional<std::string> nameProblem(std::string_view label, std::string_view text)
{
    bool visible = false;
    std::int32_t index = 0;
    const auto length = static_cast<std::int32_t>(text.size());
    while (index < length) {
        UChar32 scalar = 0;
        U8_NEXT(text.data(), index, length, scalar);
        if (scalar < 0 || isDisallowedInName(scalar))
            return std::string(label) + " 含控制字符或双向控制字符";
        visible = visible || isVisible(scalar);
    }
    if (!visible)
        return std::string(label) + " 没有可见字符";
    return std::nullopt;
}

/// A letter or a number in the Unicode sense (judged by its first scalar), or exactly ".", "-" or "_".
bool isIdentifierCharacter(std::string_view character) noexcept
{
    if (character == "." || character == "-" || character == "_")
        return true;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(character.data());
    std::int32_t offset = 0;
    UChar32 scalar = 0;
    U8_NEXT(bytes, offset, static_cast<std::int32_t>(character.size()), scalar);
    if (scalar < 0)
        return false;
    return u_hasBinaryProperty(scalar, UCHAR_ALPHABETIC)
           || u_getIntPropertyValue(scalar, UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

/// Non-empty, at most 64 characters, each a letter, a number, ".", "-" or "_".
bool isCommandStyleIdentifier(std::string_view text)
{
    const auto characters = userPerceivedCharacters(text);
    return !characters.empty() && characters.size() <= kMaximumIdentifierCharacters
           && std::all_of(characters.begin(), characters.end(), isIdentifierCharacter);
}

/// Reads a whole piece as a signed 64-bit decimal number: an optional sign, then digits.
std::optional<std::int64_t> readSignedDecimal(std::string_view piece) noexcept
{
    if (piece.empty())
        return std::nullopt;
    std::string_view digits = piece;
    if ((digits.front() == '+' || digits.front() == '-'))
        digits.remove_prefix(1);
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    // from_chars takes a leading "-" but not a "+".
    if (piece.front() == '+')
        piece.remove_prefix(1);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    if (error != std::errc() || end != piece.data() + piece.size())
        return std::nullopt;
    return value;
}

void validateCompatibilityTexts(const PluginCompatibility& compatibility)
{
    if (!SemVer::parse(compatibility.tessraMinimumVersion))
        refuse("tessraMinimumVersion 不是合法 SemVer");
    if (!ManifestValidator::parseMacOSVersion(compatibility.macosMinimumVersion))
        refuse("macosMinimumVersion 格式应为 MAJOR.MINOR");
    if (compatibility.architectures.empty())
        refuse("architectures 不能为空");
    for (const auto& architecture : compatibility.architectures) {
        if (!contains(ManifestValidator::knownArchitectures, architecture))
            refuse("未知架构：" + architecture);
    }
    if (!contains(ManifestValidator::supportedAPIVersions, compatibility.pluginAPIVersion))
        refuse("不支持的 pluginAPIVersion: " + std::to_string(compatibility.pluginAPIVersion));
}

void validateRuntime(const PluginManifest& manifest)
{
    if (manifest.icon)
        PathRules::validateRelativePath(*manifest.icon, "icon");
    if (manifest.runtime.entrypoint) {
        PathRules::validateRelativePath(*manifest.runtime.entrypoint, "runtime.entrypoint");
        return;
    }
    if (manifest.requiresExecutableArtifact())
        refuse(std::string(rawValue(manifest.runtime.type)) + " 运行时必须声明 entrypoint");
}

void validatePermissions(const std::vector<PluginPermissionDeclaration>& permissions)
{
    std::set<std::string, std::less<>> seen;
    for (const auto& permission : permissions) {
        const std::string& id = permission.id;
        if (!isCapabilityIdentifier(id))
            refuse("权限 id 格式无效：" + id);
        if (!seen.insert(id).second)
            refuse("权限 id 重复：" + id);
        const auto capability = fromRawValue<Capability>(id);
        if (!capability)
            refuse("未定义的权限能力：" + id);
        if (permission.risk != risk(*capability)) {
            refuse("权限 " + id + " 的风险等级应为 " + std::string(rawValue(risk(*capability))) + "，声明为 "
                   + std::string(rawValue(permission.risk)));
        }
        if (isBlank(permission.reason))
            refuse("权限 " + id + " 缺少 reason");
    }
}

void validateNavigation(const PluginNavigation& navigation)
{
    if (isBlank(navigation.title))
        refuse("navigation.title 不能为空");
    if (isBlank(navigation.group))
        refuse("navigation.group 不能为空");
    if (navigation.order < kMinimumNavigationOrder || navigation.order > kMaximumNavigationOrder)
        refuse("navigation.order 超出范围");
}

/// Returns the command ids for the UI-schema checks.
std::set<std::string, std::less<>> validateCommands(const std::vector<PluginCommandDeclaration>& commands)
{
    std::set<std::string, std::less<>> seen;
    for (const auto& command : commands) {
        const std::string& id = command.id;
        if (!isCommandStyleIdentifier(id))
            refuse("命令 id 非法：" + id);
        if (!seen.insert(id).second)
            refuse("命令 id 重复：" + id);
        if (contains(kReservedCommandIDs, id))
            refuse("命令 id 使用了保留字：" + id);
    }
    return seen;
}

void validateDependencies(const std::vector<PluginDependency>& dependencies)
{
    std::set<std::string, std::less<>> seen;
    for (const auto& dependency : dependencies) {
        if (!isPluginIdentifier(dependency.id))
            refuse("id 必须为反向域名格式：" + dependency.id);
        if (!seen.insert(dependency.id).second)
            refuse("依赖重复：" + dependency.id);
    }
}

void validateArtifacts(const std::vector<PluginArtifact>& artifacts)
{
    std::set<std::string, std::less<>> seen;
    for (const auto& artifact : artifacts) {
        PathRules::validateRelativePath(artifact.path, "artifacts.path");
        if (!seen.insert(artifact.path).second)
            refuse("artifact 路径重复：" + artifact.path);
        if (artifact.type.empty())
            refuse("artifact 缺少 type：" + artifact.path);
        if (!Hex::isValidSHA256(artifact.sha256))
            refuse("artifact sha256 无效：" + artifact.path);
    }
}

void validateCommandSection(const UISchemaCommand& section, const std::set<std::string, std::less<>>& commandIDs,
                            const std::string& pageID)
{
    const std::string& command = section.command;
    if (!commandIDs.contains(command))
        refuse("页面 " + pageID + " 引用了未声明的命令：" + command);
    if (section.confirmation && characterCount(*section.confirmation) > kMaximumConfirmationCharacters)
        refuse("命令 " + command + " 的确认文案超过 200 字");
    if (section.input && isBlank(section.input->label))
        refuse("命令 " + command + " 的输入框缺少标签");
    if (section.timeout && (*section.timeout < kMinimumTimeoutSeconds || *section.timeout > kMaximumTimeoutSeconds))
        refuse("命令 " + command + " 的 timeout 超出范围");
}

void validateSections(const UISchemaPage& page, const std::set<std::string, std::less<>>& commandIDs)
{
    std::size_t commandSections = 0;
    for (const auto& section : page.sections) {
        if (const auto* text = std::get_if<UISchemaSection::Text>(&section.content)) {
            if (characterCount(text->body) > kMaximumTextBodyCharacters)
                refuse("页面 " + page.id + " 文本过长");
        } else if (const auto* keyValue = std::get_if<UISchemaSection::KeyValue>(&section.content)) {
            if (keyValue->items.size() > kMaximumKeyValueItems)
                refuse("页面 " + page.id + " 键值项超过 100 个");
        } else if (const auto* notice = std::get_if<UISchemaSection::Notice>(&section.content)) {
            if (characterCount(notice->text) > kMaximumNoticeCharacters)
                refuse("页面 " + page.id + " 提示过长");
        } else if (const auto* command = std::get_if<UISchemaCommand>(&section.content)) {
            if (++commandSections > kMaximumCommandSectionsPerPage)
                refuse("页面 " + page.id + " 的命令区块超过 10 个");
            validateCommandSection(*command, commandIDs, page.id);
        }
    }
}

void validateUISchema(const UISchema& schema, const std::set<std::string, std::less<>>& commandIDs)
{
    if (schema.pages.size() > kMaximumPages)
        refuse("ui.pages 超过 20 个");
    std::set<std::string, std::less<>> seen;
    for (const auto& page : schema.pages) {
        if (!isCommandStyleIdentifier(page.id))
            refuse("ui 页面 id 非法：" + page.id);
        if (!seen.insert(page.id).second)
            refuse("ui 页面 id 重复：" + page.id);
        if (page.sections.size() > kMaximumSectionsPerPage)
            refuse("页面 " + page.id + " 的 section 超过 50 个");
        validateSections(page, commandIDs);
    }
}

} // namespace

void ManifestValidator::validate(const PluginManifest& manifest)
{
    if (!contains(supportedSchemaVersions, manifest.schemaVersion))
        refuse("不支持的 schemaVersion: " + std::to_string(manifest.schemaVersion));
    if (!isPluginIdentifier(manifest.id))
        refuse("id 必须为反向域名格式：" + manifest.id);
    if (isBlank(manifest.name) || characterCount(manifest.name) > kMaximumNameCharacters)
        refuse("name 不能为空且不能超过 64 字符");
    if (const auto problem = nameProblem("name", manifest.name))
        refuse(*problem);
    if (manifest.publisher && !manifest.publisher->name.empty()) {
        if (const auto problem = nameProblem("publisher.name", manifest.publisher->name))
            refuse(*problem);
    }
    if (manifest.version.size() > kMaximumVersionCharacters)
        refuse("version 不能超过 128 字符");
    if (!SemVer::parse(manifest.version) || !isSafeVersionText(manifest.version))
        refuse("version 不是合法 SemVer：" + manifest.version);
    validateCompatibilityTexts(manifest.compatibility);
    validateRuntime(manifest);
    validatePermissions(manifest.permissions);
    if (manifest.navigation)
        validateNavigation(*manifest.navigation);
    const auto commandIDs = validateCommands(manifest.commands);
    validateDependencies(manifest.dependencies);
    validateArtifacts(manifest.artifacts);
    if (manifest.ui)
        validateUISchema(*manifest.ui, commandIDs);
}

void ManifestValidator::checkCompatibility(const PluginManifest& manifest, const HostEnvironment& host)
{
    const auto& compatibility = manifest.compatibility;
    const auto minimum = SemVer::parse(compatibility.tessraMinimumVersion);
    if (!minimum)
        throw TessraError::invalidManifest("tessraMinimumVersion 不是合法 SemVer");
    const auto hostVersion = SemVer::parse(host.tessraVersion);
    if (!hostVersion)
        throw TessraError::incompatible("宿主版本无法解析");
    if (*hostVersion < *minimum) {
        throw TessraError::incompatible("需要 Tessra " + minimum->description() + " 或更高版本，当前为 "
                                        + hostVersion->description());
    }

    const auto minimumSystem = parseMacOSVersion(compatibility.macosMinimumVersion);
    if (!minimumSystem)
        throw TessraError::incompatible("macosMinimumVersion 无法解析");
    const auto& system = host.macOSVersion;
    const bool systemIsRecentEnough = system.majorVersion > minimumSystem->majorVersion
                                      || (system.majorVersion == minimumSystem->majorVersion
                                          && system.minorVersion >= minimumSystem->minorVersion);
    if (!systemIsRecentEnough) {
        throw TessraError::incompatible("需要 macOS " + compatibility.macosMinimumVersion + "+，当前为 "
                                        + std::to_string(system.majorVersion) + "."
                                        + std::to_string(system.minorVersion));
    }

    if (!contains(compatibility.architectures, host.architecture) && !contains(compatibility.architectures, "universal"))
        throw TessraError::incompatible("插件不支持当前架构 " + host.architecture);
}

std::optional<OperatingSystemVersion> ManifestValidator::parseMacOSVersion(std::string_view text) noexcept
{
    // Major, minor and patch; numbers after the third are ignored.
    std::array<std::int64_t, 3> numbers{};
    std::size_t count = 0;
    std::size_t begin = 0;
    while (begin <= text.size() && count < numbers.size()) {
        const auto end = std::min(text.find('.', begin), text.size());
        if (const auto number = readSignedDecimal(text.substr(begin, end - begin)))
            numbers[count++] = *number;
        begin = end + 1;
    }
    if (count < 2)
        return std::nullopt;
    return OperatingSystemVersion{numbers[0], numbers[1], numbers[2]};
}

} // namespace tessra
