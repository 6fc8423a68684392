#include "Platform/Shell/InstanceChannel.h"
#include "Platform/Shell/InstanceLock.h"
#include "tests/Support/ScopedEnvironmentVariable.h"
#include "tests/Support/StaleSocket.h"
#include "tests/Support/TemporaryDirectory.h"
#include "tests/Support/UnprivilegedChild.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace tessra {
namespace {

namespace fs = std::filesystem;

fs::perms permissionsOf(const fs::path& path)
{
    return fs::symlink_status(path).permissions() & fs::perms::mask;
}

TEST(InstanceChannel, FolderIsTheRuntimeFolderElseAFolderOfTheUserInTmp)
{
    const std::string fallback = "/tmp/tessra-" + std::to_string(::geteuid());
    const struct {
        std::optional<std::string> runtime;
        std::string expected;
    } cases[] = {
        {"/run/user/1000", "/run/user/1000/tessra"},
        {"relative/run", fallback},
        {"", fallback},
        {std::nullopt, fallback},
    };
    for (const auto& item : cases) {
        test::ScopedEnvironmentVariable runtime("XDG_RUNTIME_DIR", item.runtime);
        EXPECT_EQ(InstanceChannel::folderLocation(), fs::path(item.expected)) << item.runtime.value_or("(unset)");
    }
}

TEST(InstanceChannel, PreparesOnlyAPrivateFolderOfOurOwn)
{
    test::TemporaryDirectory folder;
    const auto created = folder / "created";
    EXPECT_EQ(InstanceChannel::prepareFolder(created), created);
    EXPECT_EQ(permissionsOf(created), fs::perms::owner_all);

    const auto open = folder / "open";
    fs::create_directory(open);
    fs::permissions(open, fs::perms(0777));
    InstanceChannel::prepareFolder(open);
    EXPECT_EQ(permissionsOf(open), fs::perms::owner_all) << "group and others keep no access";

    const auto link = folder / "link";
    fs::create_directory_symlink(created, link);
    EXPECT_THROW(InstanceChannel::prepareFolder(link), fs::filesystem_error);

    const auto file = folder / "file";
    test::writeFile(file, "");
    EXPECT_THROW(InstanceChannel::prepareFolder(file), fs::filesystem_error);

    EXPECT_THROW(InstanceChannel::prepareFolder(folder / "missing/parent"), fs::filesystem_error);

    if (::geteuid() == 0) {
        const auto foreign = folder / "foreign";
        fs::create_directory(foreign, created);
        ASSERT_EQ(::chown(foreign.c_str(), test::unprivilegedUser(), test::unprivilegedGroup()), 0);
        EXPECT_THROW(InstanceChannel::prepareFolder(foreign), fs::filesystem_error);
    }
}

TEST(InstanceChannel, NamesSocketsOnlyForSafeIdentifiers)
{
    const fs::path folder = "/run/tessra";
    EXPECT_EQ(InstanceChannel::socketPath(folder, "cn.tessra.tessra"), "/run/tessra/cn.tessra.tessra.sock");
    EXPECT_EQ(InstanceChannel::lockPath(folder, "cn.tessra.tessra"), "/run/tessra/cn.tessra.tessra.lock");
    for (const char* identifier : {"", "..", "../x", "a/b", "a\nb"})
        EXPECT_THROW((void)InstanceChannel::socketPath(folder, identifier), fs::filesystem_error) << identifier;
}

TEST(InstanceChannel, MessagesAreOneLineWithoutControlCharacters)
{
    const struct {
        std::string message;
        bool fits;
    } cases[] = {
        {"tessra-launcher://toggle", true},
        {"tessra://plugin/cn.example?x=%0A", true},
        {std::string(InstanceChannel::kMaximumMessageBytes, 'a'), true},
        {std::string(InstanceChannel::kMaximumMessageBytes + 1, 'a'), false},
        {"", false},
        {"a\nb", false},
        {"a\rb", false},
        {"a\tb", false},
        {std::string("a\0b", 3), false},
        {"a\x7f", false},
    };
    for (const auto& item : cases)
        EXPECT_EQ(InstanceChannel::fitsOneLine(item.message), item.fits) << item.message.substr(0, 40);
}

TEST(InstanceChannel, SendingFindsNobodyAtAMissingOrStaleSocket)
{
    test::TemporaryDirectory folder;
    EXPECT_FALSE(InstanceChannel::send(folder / "missing.sock", "tessra://x"));
    test::leaveStaleSocket(folder / "stale.sock");
    EXPECT_FALSE(InstanceChannel::send(folder / "stale.sock", "tessra://x"));
}

TEST(InstanceLock, IsHeldByOneClaimAtATime)
{
    test::TemporaryDirectory folder;
    const auto path = folder / "cn.tessra.test.lock";
    {
        auto first = InstanceLock::tryAcquire(path);
        ASSERT_TRUE(first.has_value());
        EXPECT_FALSE(InstanceLock::tryAcquire(path).has_value());
    }
    EXPECT_TRUE(InstanceLock::tryAcquire(path).has_value()) << "released with its holder";

    fs::create_symlink(folder / "elsewhere", folder / "link.lock");
    EXPECT_THROW((void)InstanceLock::tryAcquire(folder / "link.lock"), fs::filesystem_error);
    EXPECT_FALSE(fs::exists(folder / "elsewhere"));
}

} // namespace
} // namespace tessra
