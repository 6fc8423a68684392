#include "TessraCore/Package/ManifestValidator.h"

#include "TessraCore/Foundation/HostEnvironment.h"
#include "TessraCore/Foundation/JSONCoding.h"
#include "TessraCore/Foundation/TessraError.h"
#include "TessraCore/Package/PluginManifest.h"

#include "tests/Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tessra {
namespace {

using Edit = std::function<void(PluginManifest&)>;

/// The full fixture: a manifest that passes every rule.
PluginManifest validManifest()
{
    const auto file = std::filesystem::path(TESSRA_TEST_FIXTURES) / "manifests" / "full.json";
    return JSONCoding::decode<PluginManifest>(test::readFile(file));
}

std::string repeated(std::string_view unit, std::size_t count)
{
    std::string text;
    for (std::size_t index = 0; index < count; ++index)
        text += unit;
    return text;
}

/// The text of the refusal, or nothing when the manifest passes.
std::optional<std::string> refusal(const PluginManifest& manifest)
{
    try {
        ManifestValidator::validate(manifest);
    } catch (const TessraError& error) {
        EXPECT_EQ(error.errorCase(), TessraError::Case::invalidManifest) << error.what();
        return error.message();
    }
    return std::nullopt;
}

std::optional<std::string> refusalAfter(const Edit& edit)
{
    PluginManifest manifest = validManifest();
    edit(manifest);
    return refusal(manifest);
}

PluginPermissionDeclaration permission(std::string id, PermissionRisk level, std::string reason = "needed")
{
    return {.id = std::move(id), .reason = std::move(reason), .risk = level};
}

UISchema pageWith(std::vector<UISchemaSection> sections)
{
    return UISchema{.pages = {{.id = "main", .title = "Main", .sections = std::move(sections)}}};
}

UISchemaSection commandSection(std::string command)
{
    return {UISchemaCommand{.command = std::move(command)}};
}

struct Refusal {
    const char* rule;
    Edit edit;
    std::string message;
};

/// One row per rule, in rule order.
std::vector<Refusal> refusalsInRuleOrder()
{
    return {
        {"schema version", [](auto& m) { m.schemaVersion = 2; }, "不支持的 schemaVersion: 2"},
        {"id", [](auto& m) { m.id = "Cn.tessra.x"; }, "id 必须为反向域名格式：Cn.tessra.x"},
        {"name", [](auto& m) { m.name = " \t"; }, "name 不能为空且不能超过 64 字符"},
        {"version", [](auto& m) { m.version = "1.0"; }, "version 不是合法 SemVer：1.0"},
        {"host minimum", [](auto& m) { m.compatibility.tessraMinimumVersion = "two"; },
         "tessraMinimumVersion 不是合法 SemVer"},
        {"system minimum", [](auto& m) { m.compatibility.macosMinimumVersion = "14"; },
         "macosMinimumVersion 格式应为 MAJOR.MINOR"},
        {"no architectures", [](auto& m) { m.compatibility.architectures.clear(); }, "architectures 不能为空"},
        {"unknown architecture", [](auto& m) { m.compatibility.architectures = {"arm64", "amd64", "ppc"}; },
         "未知架构：amd64"},
        {"interface version", [](auto& m) { m.compatibility.pluginAPIVersion = 2; }, "不支持的 pluginAPIVersion: 2"},
        {"icon", [](auto& m) { m.icon = "/abs.png"; }, "icon 必须是包内相对路径：/abs.png"},
        {"entrypoint path", [](auto& m) { m.runtime.entrypoint = "lib/../x"; },
         "runtime.entrypoint 含非法路径组件：lib/../x"},
        {"entrypoint missing", [](auto& m) { m.runtime.entrypoint.reset(); }, "dynamic-library 运行时必须声明 entrypoint"},
        {"permission id form", [](auto& m) { m.permissions = {permission("Hosts.read", PermissionRisk::medium)}; },
         "权限 id 格式无效：Hosts.read"},
        {"permission repeated",
         [](auto& m) {
             m.permissions = {permission("network.read", PermissionRisk::low),
                              permission("network.read", PermissionRisk::low)};
         },
         "权限 id 重复：network.read"},
        {"permission undefined", [](auto& m) { m.permissions = {permission("hosts.-x", PermissionRisk::low)}; },
         "未定义的权限能力：hosts.-x"},
        {"permission risk", [](auto& m) { m.permissions = {permission("hosts.write", PermissionRisk::medium)}; },
         "权限 hosts.write 的风险等级应为 high，声明为 medium"},
        {"permission reason", [](auto& m) { m.permissions = {permission("network.read", PermissionRisk::low, " \n")}; },
         "权限 network.read 缺少 reason"},
        {"navigation title", [](auto& m) { m.navigation->title = "\u3000"; }, "navigation.title 不能为空"},
        {"navigation group", [](auto& m) { m.navigation->group = ""; }, "navigation.group 不能为空"},
        {"navigation order", [](auto& m) { m.navigation->order = 10'001; }, "navigation.order 超出范围"},
        {"command id form", [](auto& m) { m.commands[0].id = "has space"; }, "命令 id 非法：has space"},
        {"command repeated", [](auto& m) { m.commands[1].id = m.commands[0].id; }, "命令 id 重复：sample.status"},
        {"command reserved", [](auto& m) { m.commands.push_back({.id = "run", .description = ""}); },
         "命令 id 使用了保留字：run"},
        {"dependency id", [](auto& m) { m.dependencies[0].id = "single"; }, "id 必须为反向域名格式：single"},
        {"dependency repeated", [](auto& m) { m.dependencies[1].id = m.dependencies[0].id; },
         "依赖重复：cn.tessra.plugin.base"},
        {"artifact path", [](auto& m) { m.artifacts[0].path = "a//b"; }, "artifacts.path 含非法路径组件：a//b"},
        {"artifact repeated", [](auto& m) { m.artifacts.insert(m.artifacts.begin(), validManifest().artifacts[0]); },
         "artifact 路径重复：lib/libsample.so"},
        {"artifact type", [](auto& m) { m.artifacts[0].type = ""; }, "artifact 缺少 type：lib/libsample.so"},
        {"artifact digest", [](auto& m) { m.artifacts[0].sha256.pop_back(); }, "artifact sha256 无效：lib/libsample.so"},
        {"too many pages",
         [](auto& m) { m.ui->pages.assign(21, m.ui->pages[0]); },
         "ui.pages 超过 20 个"},
        {"page id form", [](auto& m) { m.ui->pages[0].id = "main page"; }, "ui 页面 id 非法：main page"},
        {"page repeated", [](auto& m) { m.ui->pages.insert(m.ui->pages.begin(), validManifest().ui->pages[0]); },
         "ui 页面 id 重复：main"},
        {"too many sections",
         [](auto& m) { m.ui->pages[0].sections.assign(51, {UISchemaSection::Text{.body = "b"}}); },
         "页面 main 的 section 超过 50 个"},
        {"text too long", [](auto& m) { m.ui = pageWith({{UISchemaSection::Text{.body = repeated("字", 20'001)}}}); },
         "页面 main 文本过长"},
        {"too many rows",
         [](auto& m) {
             m.ui = pageWith({{UISchemaSection::KeyValue{.items = std::vector<UISchemaKeyValue>(101)}}});
         },
         "页面 main 键值项超过 100 个"},
        {"notice too long", [](auto& m) { m.ui = pageWith({{UISchemaSection::Notice{.text = repeated("a", 2'001)}}}); },
         "页面 main 提示过长"},
        {"too many command sections",
         [](auto& m) { m.ui = pageWith(std::vector<UISchemaSection>(11, commandSection("sample.apply"))); },
         "页面 main 的命令区块超过 10 个"},
        {"undeclared command", [](auto& m) { m.ui = pageWith({commandSection("sample.missing")}); },
         "页面 main 引用了未声明的命令：sample.missing"},
        {"confirmation too long",
         [](auto& m) {
             m.ui = pageWith({{UISchemaCommand{.command = "sample.apply", .confirmation = repeated("确", 201)}}});
         },
         "命令 sample.apply 的确认文案超过 200 字"},
        {"input without label",
         [](auto& m) {
             m.ui = pageWith({{UISchemaCommand{.command = "sample.apply", .input = UISchemaCommandInput{.label = " "}}}});
         },
         "命令 sample.apply 的输入框缺少标签"},
        {"timeout", [](auto& m) { m.ui = pageWith({{UISchemaCommand{.command = "sample.apply", .timeout = 3'601}}}); },
         "命令 sample.apply 的 timeout 超出范围"},
    };
}

TEST(ManifestValidator, TheFullFixturePasses)
{
    EXPECT_EQ(refusal(validManifest()), std::nullopt);
}

TEST(ManifestValidator, EachRuleRefusesWithItsMessage)
{
    for (const auto& row : refusalsInRuleOrder())
        EXPECT_EQ(refusalAfter(row.edit), row.message) << row.rule;
}

TEST(ManifestValidator, TheFirstFailingRuleWins)
{
    // Rows i..n all applied, row i last (it wins where rows share a field): row i's message.
    const auto rows = refusalsInRuleOrder();
    for (std::size_t first = 0; first < rows.size(); ++first) {
        PluginManifest manifest = validManifest();
        for (std::size_t index = rows.size(); index-- > first;)
            rows[index].edit(manifest);
        EXPECT_EQ(refusal(manifest), rows[first].message) << rows[first].rule;
    }
}

TEST(ManifestValidator, PluginIdentifiersMatchTheWholeText)
{
    const struct {
        std::string id;
        bool passes;
    } cases[] = {
        {"cn.tessra.plugin.multiapp", true}, {"com.example.a-b", true}, {"a.1", true}, {"tessra", false},
        {"Cn.tessra.x", false}, {"cn.tessra.-x", false}, {"cn..x", false}, {"cn.tessra_x.y", false},
        {"1cn.x", false}, {"cn-x.y", false}, {"cn.x.", false}, {".cn.x", false}, {"cn.tessra.x\n", false},
        {"cn.tessra.x ", false}, {" cn.tessra.x", false}, {"cn.tessra.x\ncn.y", false}, {"cn.tessrа.x", false},
    };
    for (const auto& c : cases) {
        const auto asManifestID = refusalAfter([&](auto& m) { m.id = c.id; });
        const auto asDependency = refusalAfter([&](auto& m) { m.dependencies[0].id = c.id; });
        const auto expected = c.passes ? std::nullopt : std::optional("id 必须为反向域名格式：" + c.id);
        EXPECT_EQ(asManifestID, expected) << c.id;
        EXPECT_EQ(asDependency, expected) << c.id;
    }
}

TEST(ManifestValidator, CapabilityIdentifiersMatchTheWholeText)
{
    for (const std::string id : {"network.read\n", "network.read ", "network", "Network.read", "network..read"}) {
        EXPECT_EQ(refusalAfter([&](auto& m) { m.permissions = {permission(id, PermissionRisk::low)}; }),
                  "权限 id 格式无效：" + id);
    }
}

TEST(ManifestValidator, VersionMustAlsoBeOnePathComponent)
{
    for (const std::string version : {"1.0.0-a/b", "1.0.0+../../x", "1.0.0+a\\b", " 1.0.0", "1.0.0\n", "1.0.0 ",
                                      "1.0.0+bü", ".", "..", ""}) {
        EXPECT_EQ(refusalAfter([&](auto& m) { m.version = version; }), "version 不是合法 SemVer：" + version)
            << version;
    }
    for (const std::string version : {"1.0.0", "2.0.0-rc.1", "1.0.0+build.5", "1.0.0-x-y+z"})
        EXPECT_EQ(refusalAfter([&](auto& m) { m.version = version; }), std::nullopt) << version;
}

TEST(ManifestValidator, NamesAreCountedInUserPerceivedCharacters)
{
    const struct {
        std::string name;
        bool passes;
    } cases[] = {
        {repeated("a", 64), true},
        {repeated("a", 65), false},
        {repeated("插", 64), true},
        {repeated("e\u0301", 64), true},
        {repeated("🇨🇳", 64), true},
        {" " + repeated("a", 63), true},
        {" " + repeated("a", 64), false},
        {"   ", false},
        {"\n\u2003", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(refusalAfter([&](auto& m) { m.name = c.name; }),
                  c.passes ? std::nullopt : std::optional<std::string>("name 不能为空且不能超过 64 字符"))
            << c.name;
    }
}

TEST(ManifestValidator, CommandIdentifierCharactersAndReservedWords)
{
    const struct {
        std::string id;
        std::optional<std::string> message;
    } cases[] = {
        {"run", "命令 id 使用了保留字：run"},
        {"system", "命令 id 使用了保留字：system"},
        {"plugin", "命令 id 使用了保留字：plugin"},
        {"repo", "命令 id 使用了保留字：repo"},
        {"run.now", std::nullopt},
        {"System", std::nullopt},
        {"清理", std::nullopt},
        {"e\u0301_2-x.y", std::nullopt},
        {"٣٤", std::nullopt},
        {repeated("a", 64), std::nullopt},
        {repeated("a", 65), "命令 id 非法：" + repeated("a", 65)},
        {"a b", "命令 id 非法：a b"},
        {"", "命令 id 非法："},
        {"a/b", "命令 id 非法：a/b"},
        {"a\n", "命令 id 非法：a\n"},
        {"ok!", "命令 id 非法：ok!"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(refusalAfter([&](auto& m) {
                      m.commands = {{.id = c.id, .description = "d"}, {.id = "sample.apply", .description = "d"}};
                  }),
                  c.message)
            << c.id;
    }
}

TEST(ManifestValidator, RangeEdgesAndCasesThatPass)
{
    const struct {
        const char* name;
        Edit edit;
        std::optional<std::string> message;
    } cases[] = {
        {"order 0", [](auto& m) { m.navigation->order = 0; }, std::nullopt},
        {"order 10000", [](auto& m) { m.navigation->order = 10'000; }, std::nullopt},
        {"order -1", [](auto& m) { m.navigation->order = -1; }, "navigation.order 超出范围"},
        {"timeout 1", [](auto& m) { m.ui = pageWith({{UISchemaCommand{.command = "sample.apply", .timeout = 1}}}); },
         std::nullopt},
        {"timeout 3600",
         [](auto& m) { m.ui = pageWith({{UISchemaCommand{.command = "sample.apply", .timeout = 3'600}}}); },
         std::nullopt},
        {"timeout 0", [](auto& m) { m.ui = pageWith({{UISchemaCommand{.command = "sample.apply", .timeout = 0}}}); },
         "命令 sample.apply 的 timeout 超出范围"},
        {"ten command sections",
         [](auto& m) { m.ui = pageWith(std::vector<UISchemaSection>(10, commandSection("sample.apply"))); },
         std::nullopt},
        {"command section without declared commands",
         [](auto& m) {
             m.commands.clear();
             m.ui = pageWith({commandSection("sample.apply")});
         },
         "页面 main 引用了未声明的命令：sample.apply"},
        {"upper-case digest", [](auto& m) { m.artifacts[0].sha256 = repeated("AB", 32); }, std::nullopt},
        {"xpc service without entrypoint",
         [](auto& m) {
             m.runtime = {.type = PluginRuntimeType::xpcService, .entrypoint = std::nullopt};
         },
         "xpc-service 运行时必须声明 entrypoint"},
        {"native without entrypoint",
         [](auto& m) {
             m.runtime = {.type = PluginRuntimeType::native, .entrypoint = std::nullopt};
         },
         std::nullopt},
        {"ui-schema runtime without ui",
         [](auto& m) {
             m.runtime = {.type = PluginRuntimeType::uiSchema, .entrypoint = std::nullopt};
             m.ui.reset();
         },
         std::nullopt},
        {"symbol name as icon", [](auto& m) { m.icon = "square.grid.2x2"; }, std::nullopt},
        {"nothing else examined",
         [](auto& m) {
             m.description = "";
             m.category = "";
             m.license = "";
             m.commands[0].description = "";
             m.navigation->icon = "/abs";
             m.dependencies[0].version = "not a version";
             m.ui->pages[0].title = "";
         },
         std::nullopt},
        {"universal with others", [](auto& m) { m.compatibility.architectures = {"universal", "arm64"}; },
         std::nullopt},
        {"architecture case", [](auto& m) { m.compatibility.architectures = {"ARM64"}; }, "未知架构：ARM64"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(refusalAfter(c.edit), c.message) << c.name;
}

TEST(ManifestValidator, ParsesSystemVersionTexts)
{
    const struct {
        const char* text;
        std::optional<OperatingSystemVersion> version;
    } cases[] = {
        {"14.0", OperatingSystemVersion{14, 0, 0}},
        {"13.5.1", OperatingSystemVersion{13, 5, 1}},
        {"14.x.2", OperatingSystemVersion{14, 2, 0}},
        {"14..5", OperatingSystemVersion{14, 5, 0}},
        {"1.2.3.4", OperatingSystemVersion{1, 2, 3}},
        {"+14.-1", OperatingSystemVersion{14, -1, 0}},
        {".14.6.", OperatingSystemVersion{14, 6, 0}},
        {"14", std::nullopt},
        {"14.x", std::nullopt},
        {"14. 5", std::nullopt},
        {"99999999999999999999.1", std::nullopt},
        {"", std::nullopt},
        {"+.-", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ManifestValidator::parseMacOSVersion(c.text), c.version) << c.text;
}

HostEnvironment host(const char* version, OperatingSystemVersion system, const char* architecture)
{
    return HostEnvironment{
        .tessraVersion = version, .macOSVersion = system, .architecture = architecture, .developerMode = false};
}

TEST(ManifestValidator, CompatibilityAgainstTheHost)
{
    const HostEnvironment onSonoma = host("2.1.0", {14, 0, 1}, "x86_64");
    const struct {
        const char* name;
        Edit edit;
        HostEnvironment host;
        std::optional<std::string> text;
    } cases[] = {
        {"the fixture", [](auto&) {}, onSonoma, std::nullopt},
        {"patch ignored", [](auto& m) { m.compatibility.macosMinimumVersion = "14.0.9"; }, onSonoma, std::nullopt},
        {"newer system needed", [](auto& m) { m.compatibility.macosMinimumVersion = "15.0"; },
         host("2.1.0", {14, 6, 3}, "x86_64"), "插件不兼容：需要 macOS 15.0+，当前为 14.6"},
        {"minor too low", [](auto& m) { m.compatibility.macosMinimumVersion = "14.5"; }, onSonoma,
         "插件不兼容：需要 macOS 14.5+，当前为 14.0"},
        {"higher major with lower minor", [](auto& m) { m.compatibility.macosMinimumVersion = "13.9"; }, onSonoma,
         std::nullopt},
        {"other system and architecture", [](auto& m) { m.compatibility.architectures = {"x86_64"}; },
         host("2.1.0", {13, 5, 0}, "arm64"), "插件不兼容：需要 macOS 14.0+，当前为 13.5"},
        {"other architecture", [](auto& m) { m.compatibility.architectures = {"arm64"}; }, onSonoma,
         "插件不兼容：插件不支持当前架构 x86_64"},
        {"universal", [](auto& m) { m.compatibility.architectures = {"universal"}; }, host("2.1.0", {14, 0, 0}, "riscv64"),
         std::nullopt},
        {"host above a pre-release minimum", [](auto& m) { m.compatibility.tessraMinimumVersion = "2.1.0-beta.1"; },
         onSonoma, std::nullopt},
        {"newer host needed", [](auto& m) { m.compatibility.tessraMinimumVersion = "2.2.0+build.7"; }, onSonoma,
         "插件不兼容：需要 Tessra 2.2.0 或更高版本，当前为 2.1.0"},
        {"host version first",
         [](auto& m) {
             m.compatibility.tessraMinimumVersion = "3.0.0";
             m.compatibility.macosMinimumVersion = "99.0";
             m.compatibility.architectures = {"arm64"};
         },
         onSonoma, "插件不兼容：需要 Tessra 3.0.0 或更高版本，当前为 2.1.0"},
        {"host version unreadable", [](auto&) {}, host("two", {14, 0, 0}, "x86_64"), "插件不兼容：宿主版本无法解析"},
        {"system minimum unreadable", [](auto& m) { m.compatibility.macosMinimumVersion = "14"; }, onSonoma,
         "插件不兼容：macosMinimumVersion 无法解析"},
        {"host minimum unreadable", [](auto& m) { m.compatibility.tessraMinimumVersion = "2.x"; }, onSonoma,
         "插件清单无效：tessraMinimumVersion 不是合法 SemVer"},
    };
    for (const auto& c : cases) {
        PluginManifest manifest = validManifest();
        c.edit(manifest);
        std::optional<std::string> text;
        try {
            ManifestValidator::checkCompatibility(manifest, c.host);
        } catch (const TessraError& error) {
            text = error.description();
        }
        EXPECT_EQ(text, c.text) << c.name;
    }
}

} // namespace
} // namespace tessra

namespace tessra {
namespace {

TEST(ManifestValidator, HostileNamesPublishersAndVersionsAreRefused)
{
    const auto publisherNamed = [](std::string name) {
        return [name](PluginManifest& m) { m.publisher = PluginPublisher{.id = "cn.example", .name = name}; };
    };
    const auto named = [](std::string name) { return [name](PluginManifest& m) { m.name = name; }; };
    const struct {
        const char* what;
        Edit edit;
        std::optional<std::string> refusal;
    } cases[] = {
        {"right-to-left override", named("\u202Egnp.exe"), "name 含控制字符或双向控制字符"},
        {"embedding", named("a\u202Bb"), "name 含控制字符或双向控制字符"},
        {"isolate", named("a\u2067b"), "name 含控制字符或双向控制字符"},
        {"line feed", named("first\nsecond"), "name 含控制字符或双向控制字符"},
        {"C1 next line", named("first\u0085second"), "name 含控制字符或双向控制字符"},
        {"line separator", named("first\u2028second"), "name 含控制字符或双向控制字符"},
        {"zero-width space only", named("\u200B"), "name 没有可见字符"},
        {"word joiner only", named("\u2060\u2060"), "name 没有可见字符"},
        {"byte-order mark only", named("\uFEFF"), "name 没有可见字符"},
        {"publisher override", publisherNamed("Team\u202E"), "publisher.name 含控制字符或双向控制字符"},
        {"a visible name with a joiner", named("e\u200Dx"), std::nullopt},
        {"a right-to-left name", named("\u05E9\u05DC\u05D5\u05DD"), std::nullopt},
        {"version over 128 characters", [](auto& m) { m.version = "1.0.0-" + std::string(250, 'a'); },
         "version 不能超过 128 字符"},
        {"version of 128 characters", [](auto& m) { m.version = "1.0.0-" + std::string(122, 'a'); }, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(refusalAfter(c.edit), c.refusal) << c.what;
}

} // namespace
} // namespace tessra
