#include "TessraCore/Host/TessraServices.h"

#include "TessraCore/Foundation/HostEnvironment.h"
#include "TessraCore/Foundation/PluginPaths.h"

#include "tests/Support/ScopedEnvironmentVariable.h"
#include "tests/TessraCore/Services/ServicesFixture.h"
#include "tests/Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace tessra {
namespace {
namespace fs = std::filesystem;

HostEnvironment sampleHost()
{
    return HostEnvironment{.tessraVersion = "2.1.0", .macOSVersion = {14, 5, 0}, .architecture = "arm64"};
}

TessraServices makeServices(const fs::path& root, std::vector<RepositoryConfig> repositories,
                            BuiltinCatalog builtins = test::sampleBuiltins())
{
    // No pinned catalog key, whatever the build's setting: the default repository reads unsigned.
    return TessraServices(PluginPaths(root), sampleHost(), std::move(builtins), std::move(repositories),
                          CatalogKeyring(CatalogKeyring::Keys{}));
}

RepositoryConfig localRepository(std::string id, std::string location, bool enabled = true)
{
    return {.id = std::move(id), .name = "Local", .kind = RepositoryKind::local, .location = std::move(location),
            .trust = RepositoryTrust::developer, .enabled = enabled};
}

RepositoryConfig httpRepository(std::string id, std::string location)
{
    return {.id = std::move(id), .name = "Web", .kind = RepositoryKind::http, .location = std::move(location)};
}

std::vector<std::string> namesOf(const std::vector<DoctorCheck>& checks)
{
    std::vector<std::string> names;
    for (const DoctorCheck& check : checks)
        names.push_back(check.name);
    return names;
}

TEST(Doctor, HealthyDataRootPassesEveryCheckInOrder)
{
    test::TemporaryDirectory folder;
    test::writeFile(folder / "repo/catalog.json", "{}");
    TessraServices services = makeServices(folder / "data", {localRepository("local", (folder / "repo").string())});

    const auto checks = services.doctor();

    EXPECT_EQ(namesOf(checks), (std::vector<std::string>{"数据目录可写", "插件注册表", "内置插件", "运行时", "仓库 local"}));
    for (const DoctorCheck& check : checks)
        EXPECT_TRUE(check.passed) << check.name << ": " << check.detail;
    EXPECT_EQ(checks[0].detail, (folder / "data").string());
    EXPECT_EQ(checks[1].detail, "已安装 0 个插件");
    EXPECT_EQ(checks[2].detail, "cn.tessra.plugin.alpha, cn.tessra.plugin.beta");
    EXPECT_EQ(checks[3].detail, "宿主编译版本 2.1.0，macOS 14.5.0，arm64");
    EXPECT_FALSE(fs::exists(folder / "data/Config/.write-probe"));
}

TEST(Doctor, UnwritableDataRootFailsItsCheckWhileTheOthersRun)
{
    test::TemporaryDirectory folder;
    TessraServices services = makeServices(folder / "data", {httpRepository("official", "https://example.test")});
    // A regular file where the folder must be: refused even when the tests run as root.
    fs::remove_all(folder / "data/Config");
    test::writeFile(folder / "data/Config", "not a folder");

    const auto checks = services.doctor();

    ASSERT_EQ(namesOf(checks), (std::vector<std::string>{"数据目录可写", "插件注册表", "内置插件", "运行时", "仓库 official",
                                                         "仓库 official 目录签名"}));
    EXPECT_FALSE(checks[0].passed);
    EXPECT_NE(checks[0].detail.find("Config"), std::string::npos) << checks[0].detail;
    EXPECT_NE(checks[0].detail, (folder / "data").string());
    for (std::size_t index = 1; index < 5; ++index)
        EXPECT_TRUE(checks[index].passed) << checks[index].name;
}

TEST(Doctor, ListsThatTheDefaultRepositoryIsReadUnsignedWithoutAPinnedKey)
{
    test::TemporaryDirectory folder;
    const RepositoryConfig official = httpRepository("official", "https://api.tessra.cn");
    RepositoryConfig officialTrust = httpRepository("vendor", "https://vendor.example.test");
    officialTrust.trust = RepositoryTrust::official;
    const std::vector<RepositoryConfig> repositories = {official, officialTrust, httpRepository("web", "https://plugins.example.test")};
    const DoctorCheck unsignedCheck{.name = "仓库 official 目录签名", .passed = false,
                                    .detail = "构建时未配置官方目录公钥，默认仓库的目录不经签名校验"};

    const struct {
        const char* what;
        CatalogKeyring keys;
        std::vector<std::string> repositoryChecks;
    } cases[] = {
        {"no official key", CatalogKeyring(CatalogKeyring::Keys{}), {"仓库 official", "仓库 official 目录签名", "仓库 vendor", "仓库 web"}},
        {"an empty official key", CatalogKeyring(CatalogKeyring::Keys{{"official", ""}}), {"仓库 official", "仓库 official 目录签名", "仓库 vendor", "仓库 web"}},
        {"a pinned official key", CatalogKeyring(CatalogKeyring::Keys{{"official", "MCowBQYDK2VwAyEA"}}), {"仓库 official", "仓库 vendor", "仓库 web"}},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.what);
        TessraServices services(PluginPaths(folder / item.what), sampleHost(), test::sampleBuiltins(), repositories, item.keys);
        const auto checks = services.doctor();
        const auto names = namesOf(checks);
        ASSERT_EQ(names.size(), 4 + item.repositoryChecks.size());
        EXPECT_EQ(std::vector<std::string>(names.begin() + 4, names.end()), item.repositoryChecks);
        if (item.repositoryChecks.size() == 4)
            EXPECT_EQ(checks[5], unsignedCheck);
    }
}

TEST(Doctor, AnEmptyCatalogFailsTheBuiltInCheck)
{
    test::TemporaryDirectory folder;
    TessraServices services = makeServices(folder / "data", {}, BuiltinCatalog());

    const auto checks = services.doctor();

    ASSERT_EQ(checks.size(), 4u);
    EXPECT_EQ(checks[2], (DoctorCheck{.name = "内置插件", .passed = false, .detail = ""}));
}

TEST(Doctor, RepositoryChecksFollowTheEnabledListWithTheStoredLocation)
{
    test::TemporaryDirectory folder;
    test::writeFile(folder / "present/catalog.json", "{}");
    test::writeFile(folder / "home/tilde-repo/catalog.json", "{}");
    fs::create_directories(folder / "empty");
    struct Case {
        RepositoryConfig repository;
        bool passed;
    };
    const std::vector<Case> cases = {
        {httpRepository("web", "https://plugins.example.test/base"), true},
        {httpRepository("spaced", "https://plugins example"), false},
        {httpRepository("blank", ""), false},
        {localRepository("present", (folder / "present").string()), true},
        {localRepository("missing", (folder / "empty").string()), false},
        {localRepository("nowhere", (folder / "does-not-exist").string()), false},
        {localRepository("tilde", "~/tilde-repo"), true},
    };
    std::vector<RepositoryConfig> repositories;
    for (const Case& entry : cases)
        repositories.push_back(entry.repository);
    repositories.push_back(localRepository("off", (folder / "present").string(), false));
    const test::ScopedEnvironmentVariable home("HOME", (folder / "home").string());
    TessraServices services = makeServices(folder / "data", repositories);

    const auto checks = services.doctor();

    ASSERT_GE(checks.size(), cases.size());
    const std::size_t first = checks.size() - cases.size();
    for (std::size_t index = 0; index < cases.size(); ++index) {
        const DoctorCheck& check = checks[first + index];
        const RepositoryConfig& repository = cases[index].repository;
        EXPECT_EQ(check.name, "仓库 " + repository.id);
        EXPECT_EQ(check.passed, cases[index].passed) << repository.id;
        EXPECT_EQ(check.detail, repository.location);
    }
}

} // namespace
} // namespace tessra
