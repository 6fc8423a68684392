#include "Platform/ToolRunner.h"
#include "tests/Support/ImageFixture.h"
#include "tests/Support/TemporaryDirectory.h"
#include "tests/Support/UnprivilegedChild.h"
#include "tests/Support/ZipFixtureWriter.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <zlib.h>

namespace tessra {
namespace {

namespace fs = std::filesystem;
using test::ZipFixtureEntry;
using test::ZipFixtureWriter;

constexpr std::uint16_t kFolder = 040755;
constexpr std::uint16_t kFile = 0100644;
constexpr std::uint16_t kLink = 0120777;

mode_t modeOf(const fs::path& path)
{
    struct stat status {};
    ::lstat(path.c_str(), &status);
    return status.st_mode & 07777;
}

/// An image in `folder/update.dmg`, attached at `folder/sandbox/mount`, so that anything
/// landing beside the mount point shows up in the sandbox.
struct Attaching {
    test::TemporaryDirectory folder;
    fs::path image = folder / "update.dmg";
    fs::path sandbox = folder / "sandbox";
    fs::path mountPoint = sandbox / "mount";

    ToolRunner::Result attach() const
    {
        fs::create_directories(mountPoint);
        return ToolRunner().run("/usr/bin/hdiutil", {"attach", image.string(), "-nobrowse", "-readonly", "-mountpoint", mountPoint.string()});
    }

    ToolRunner::Result detach() const
    {
        return ToolRunner().run("/usr/bin/hdiutil", {"detach", mountPoint.string(), "-force"});
    }

    [[nodiscard]] bool sandboxHoldsOnlyAnEmptyMountPoint() const
    {
        std::vector<fs::path> entries;
        for (const auto& entry : fs::recursive_directory_iterator(sandbox))
            entries.push_back(entry.path());
        return entries == std::vector<fs::path> {mountPoint};
    }
};

/// An application tree with what a real bundle holds: nested folders, an executable,
/// relative links, and modes that must survive or be dropped.
void makeApplicationTree(const fs::path& root)
{
    const fs::path app = root / "Tessra.app";
    test::writeFile(app / "Contents/Info.plist", "<plist><dict/></plist>\n");
    test::writeFile(app / "Contents/MacOS/Tessra", "#!/bin/sh\n");
    fs::permissions(app / "Contents/MacOS/Tessra", fs::perms(04755));
    test::writeFile(app / "Contents/Resources/readme.txt", "hello");
    fs::create_directories(app / "Contents/Frameworks/Kit.framework/Versions/A");
    fs::create_symlink("A", app / "Contents/Frameworks/Kit.framework/Versions/Current");
    fs::create_symlink("Versions/Current/Kit", app / "Contents/Frameworks/Kit.framework/Kit");
    fs::create_symlink("../MacOS/Tessra", app / "Contents/Resources/launcher");
    test::writeFile(app / "Contents/Resources/locked/sealed.txt", "read only");
    fs::permissions(app / "Contents/Resources/locked/sealed.txt", fs::perms(0444));
    fs::permissions(app / "Contents/Resources/locked", fs::perms(0555));
    fs::create_directories(app / "Contents/Resources/shared");
    fs::permissions(app / "Contents/Resources/shared", fs::perms(01777));
}

TEST(Hdiutil, AttachLaysOutTheImageWithItsModesAndLinksAndDetachRemovesIt)
{
    Attaching attaching;
    const fs::path tree = attaching.folder / "tree";
    makeApplicationTree(tree);
    test::writeImage(tree, attaching.image);

    const auto attached = attaching.attach();
    ASSERT_EQ(attached.status, 0) << attached.standardError;
    const fs::path app = attaching.mountPoint / "Tessra.app";
    EXPECT_EQ(test::readFile(app / "Contents/Resources/readme.txt"), "hello");
    EXPECT_EQ(modeOf(app / "Contents/MacOS/Tessra"), 0755u) << "the setuid bit is dropped";
    EXPECT_EQ(modeOf(app / "Contents/Resources/shared"), 0777u) << "the sticky bit is dropped";
    EXPECT_EQ(modeOf(app / "Contents/Resources/locked"), 0555u);
    EXPECT_EQ(modeOf(app / "Contents/Resources/locked/sealed.txt"), 0444u);
    EXPECT_EQ(modeOf(app / "Contents/Resources/readme.txt"), 0644u);
    EXPECT_EQ(fs::read_symlink(app / "Contents/Frameworks/Kit.framework/Versions/Current"), "A");
    EXPECT_EQ(fs::read_symlink(app / "Contents/Frameworks/Kit.framework/Kit"), "Versions/Current/Kit");
    EXPECT_EQ(fs::read_symlink(app / "Contents/Resources/launcher"), "../MacOS/Tessra");

    const auto detached = attaching.detach();
    EXPECT_EQ(detached.status, 0) << detached.standardError;
    EXPECT_FALSE(fs::exists(attaching.mountPoint));
}

TEST(Hdiutil, DetachEmptiesReadOnlyFoldersWithoutPrivileges)
{
    Attaching attaching;
    const fs::path tree = attaching.folder / "tree";
    makeApplicationTree(tree);
    test::writeImage(tree, attaching.image);
    fs::create_directories(attaching.sandbox);
    const fs::path tool = test::copyProgramInto(ToolPaths().resolve("/usr/bin/hdiutil"), attaching.folder.path());
    test::handOverToUnprivilegedUser(attaching.folder.path());

    const auto attached = test::runUnprivileged(tool, {"attach", attaching.image.string(), "-nobrowse", "-readonly", "-mountpoint", attaching.mountPoint.string()});
    ASSERT_EQ(attached.status, 0) << attached.output;
    ASSERT_EQ(modeOf(attaching.mountPoint / "Tessra.app/Contents/Resources/locked"), 0555u);

    const auto detached = test::runUnprivileged(tool, {"detach", attaching.mountPoint.string(), "-force"});
    EXPECT_EQ(detached.status, 0) << detached.output;
    EXPECT_FALSE(fs::exists(attaching.mountPoint));
}

TEST(Hdiutil, ImagesBeyondThePluginPackageLimitsAndWithoutManifestAreAttached)
{
    Attaching attaching;
    ZipFixtureWriter writer;
    writer.add({.name = "Tessra.app/", .unixMode = kFolder});
    for (int index = 0; index < 2100; ++index)
        writer.add({.name = "Tessra.app/f" + std::to_string(index), .data = "x"});
    writer.write(attaching.image);

    const auto attached = attaching.attach();
    EXPECT_EQ(attached.status, 0) << attached.standardError;
    EXPECT_TRUE(fs::exists(attaching.mountPoint / "Tessra.app/f2099"));
}

TEST(Hdiutil, HostileImagesAreRefusedAndLeaveTheMountPointEmpty)
{
    const ZipFixtureEntry app {.name = "Tessra.app/", .unixMode = kFolder};
    const struct {
        const char* what;
        std::vector<ZipFixtureEntry> entries;
    } cases[] = {
        {"an absolute link", {app, {.name = "Tessra.app/passwd", .data = "/etc/passwd", .unixMode = kLink}}},
        {"a link climbing out", {app, {.name = "Tessra.app/up", .data = "../../sandbox", .unixMode = kLink}}},
        {"a link climbing after a link", {app, {.name = "Tessra.app/a/", .unixMode = kFolder},
                                          {.name = "Tessra.app/a/top", .data = "..", .unixMode = kLink},
                                          {.name = "Tessra.app/a/out", .data = "top/../..", .unixMode = kLink}}},
        {"an empty link", {app, {.name = "Tessra.app/empty", .data = "", .unixMode = kLink}}},
        {"a file through a link", {app, {.name = "Tessra.app/a/", .unixMode = kFolder},
                                   {.name = "Tessra.app/via", .data = "a", .unixMode = kLink},
                                   {.name = "Tessra.app/via/file", .data = "x"}}},
        {"a duplicate name", {app, {.name = "Tessra.app/a", .data = "1"}, {.name = "Tessra.app/a", .data = "2"}}},
        {"names differing in case", {app, {.name = "Tessra.app/a", .data = "1"}, {.name = "Tessra.app/A", .data = "2"}}},
        {"a climbing name", {app, {.name = "Tessra.app/../escape", .data = "x"}}},
        {"an absolute name", {{.name = "/escape", .data = "x"}}},
        {"a backslash name", {{.name = "Tessra.app\\..\\escape", .data = "x"}}},
        {"a device", {app, {.name = "Tessra.app/fifo", .data = "", .unixMode = 010644}}},
        {"a CRC mismatch", {app, {.name = "Tessra.app/a", .data = "data", .crc = 1}}},
        {"a local name unlike the central one", {app, {.name = "Tessra.app/a", .data = "x", .localName = std::string("Tessra.app/b")}}},
        {"an encrypted entry", {app, {.name = "Tessra.app/a", .data = "x", .flags = 1}}},
    };
    for (const auto& item : cases) {
        Attaching attaching;
        ZipFixtureWriter writer;
        for (const ZipFixtureEntry& entry : item.entries)
            writer.add(entry);
        writer.write(attaching.image);
        const auto attached = attaching.attach();
        EXPECT_EQ(attached.status, 1) << item.what;
        EXPECT_TRUE(attached.standardError.starts_with("hdiutil: attach failed - ")) << item.what << ": " << attached.standardError;
        EXPECT_TRUE(attaching.sandboxHoldsOnlyAnEmptyMountPoint()) << item.what;
    }
}

TEST(Hdiutil, RefusesAnImageThatLaysOutMoreThanOneGibibyte)
{
    // Five honest entries of 256 MiB of zeros: about a megabyte of image for 1.25 GiB.
    constexpr std::size_t kMebibytesEach = 256;
    const std::string zeros = ZipFixtureWriter::deflatedZeros(kMebibytesEach);
    const std::string mebibyte(1 << 20, '\0');
    uLong crc = ::crc32(0, nullptr, 0);
    for (std::size_t index = 0; index < kMebibytesEach; ++index)
        crc = ::crc32(crc, reinterpret_cast<const Bytef*>(mebibyte.data()), static_cast<uInt>(mebibyte.size()));

    Attaching attaching;
    ZipFixtureWriter writer;
    writer.add({.name = "Tessra.app/", .unixMode = kFolder});
    for (int index = 0; index < 5; ++index) {
        writer.add({.name = "Tessra.app/zeros" + std::to_string(index), .rawData = zeros, .method = 8,
                    .uncompressedSize = static_cast<std::uint32_t>(kMebibytesEach << 20),
                    .crc = static_cast<std::uint32_t>(crc)});
    }
    writer.write(attaching.image);
    ASSERT_LT(fs::file_size(attaching.image), 2u << 20);

    const auto attached = attaching.attach();
    EXPECT_EQ(attached.status, 1);
    EXPECT_EQ(attached.standardError, "hdiutil: attach failed - the image's contents exceed the limit of 1073741824 bytes\n");
    EXPECT_TRUE(attaching.sandboxHoldsOnlyAnEmptyMountPoint());
}

TEST(Hdiutil, RefusesWhatItCannotDo)
{
    Attaching attaching;
    ZipFixtureWriter writer;
    writer.add({.name = "Tessra.app/", .unixMode = kFolder});
    writer.write(attaching.image);
    test::writeFile(attaching.mountPoint / "already-here", "x");
    const auto notEmpty = attaching.attach();
    EXPECT_EQ(notEmpty.status, 1);
    EXPECT_EQ(test::readFile(attaching.mountPoint / "already-here"), "x");

    test::writeFile(attaching.folder / "not-a-zip.dmg", "plain text");
    const auto notZip = ToolRunner().run("/usr/bin/hdiutil", {"attach", (attaching.folder / "not-a-zip.dmg").string(), "-nobrowse", "-readonly", "-mountpoint", (attaching.folder / "m").string()});
    EXPECT_EQ(notZip.status, 1);

    const struct {
        std::vector<std::string> arguments;
    } unsupported[] = {
        {{"attach", attaching.image.string()}},
        {{"attach", attaching.image.string(), "-mountpoint", attaching.mountPoint.string()}},
        {{"detach", attaching.mountPoint.string()}},
        {{"create", "-srcfolder", attaching.sandbox.string(), attaching.image.string()}},
        {{}},
    };
    for (const auto& item : unsupported) {
        const auto result = ToolRunner().run("/usr/bin/hdiutil", item.arguments);
        EXPECT_EQ(result.status, 1) << testing::PrintToString(item.arguments);
        EXPECT_TRUE(result.standardError.starts_with("hdiutil: unsupported arguments")) << result.standardError;
    }
    EXPECT_TRUE(fs::exists(attaching.mountPoint / "already-here")) << "a refused detach removes nothing";

    const auto missing = ToolRunner().run("/usr/bin/hdiutil", {"detach", (attaching.folder / "absent").string(), "-force"});
    EXPECT_EQ(missing.status, 1);
}

} // namespace
} // namespace tessra
