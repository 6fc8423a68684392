#include "Platform/Files/Trash.h"

#include "tests/Support/ScopedUserFolders.h"
#include "tests/Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <regex>

namespace tessra {
namespace {

namespace fs = std::filesystem;

std::string infoOf(const fs::path& trashed)
{
    return test::readFile(trashed.parent_path().parent_path() / "info" / (trashed.filename().string() + ".trashinfo"));
}

TEST(Trash, MovesEntriesIntoTheHomeTrashWithWhereAndWhenTheyWere)
{
    test::ScopedUserFolders user;
    const fs::path documents = user.home / "文档 2024";
    test::writeFile(documents / "report.txt", "report");
    test::writeFile(documents / "folder/inner.txt", "inner");
    fs::create_symlink(documents / "report.txt", documents / "link");

    const fs::path file = Trash::moveToTrash(documents / "report.txt");
    EXPECT_EQ(file, user.trashedFiles() / "report.txt");
    EXPECT_EQ(test::readFile(file), "report");
    EXPECT_FALSE(fs::exists(documents / "report.txt"));
    const std::string info = infoOf(file);
    EXPECT_TRUE(info.starts_with("[Trash Info]\nPath=")) << info;
    EXPECT_NE(info.find("/%E6%96%87%E6%A1%A3%202024/report.txt\n"), std::string::npos) << info;
    EXPECT_TRUE(std::regex_search(info, std::regex("\nDeletionDate=\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\n$"))) << info;

    const fs::path folder = Trash::moveToTrash(documents / "folder/");
    EXPECT_EQ(test::readFile(folder / "inner.txt"), "inner");

    // The link goes itself; what it pointed to stays where it is (now in the Trash).
    const fs::path link = Trash::moveToTrash(documents / "link");
    EXPECT_TRUE(fs::is_symlink(link));

    const auto mode = fs::status(user.data / "Trash").permissions();
    EXPECT_EQ(mode & fs::perms::all, fs::perms::owner_all);
}

TEST(Trash, ANameAlreadyInTheTrashGetsANumber)
{
    test::ScopedUserFolders user;
    std::vector<fs::path> trashed;
    for (const char* content : {"one", "two", "three"}) {
        test::writeFile(user.home / "notes.txt", content);
        trashed.push_back(Trash::moveToTrash(user.home / "notes.txt"));
    }
    EXPECT_EQ(trashed[0].filename(), "notes.txt");
    EXPECT_EQ(trashed[1].filename(), "notes.2.txt");
    EXPECT_EQ(trashed[2].filename(), "notes.3.txt");
    EXPECT_EQ(test::readFile(trashed[2]), "three");
    EXPECT_TRUE(fs::exists(user.data / "Trash/info/notes.3.txt.trashinfo"));
}

TEST(Trash, RefusesWhatIsMissingAndTheTrashItself)
{
    test::ScopedUserFolders user;
    test::writeFile(user.home / "kept.txt", "x");
    (void)Trash::moveToTrash(user.home / "kept.txt");
    const fs::path refused[] = {
        user.home / "absent",
        user.data / "Trash",
        user.data / "Trash/files/kept.txt",
        user.data,
        user.home,
        "/",
    };
    for (const fs::path& path : refused) {
        EXPECT_THROW((void)Trash::moveToTrash(path), fs::filesystem_error) << path;
    }
    EXPECT_TRUE(fs::exists(user.data / "Trash/files/kept.txt"));
    EXPECT_TRUE(fs::exists(user.data / "Trash/info/kept.txt.trashinfo"));
}

TEST(Trash, AnItemOnAnotherFileSystemGoesToThatFileSystemsTrash)
{
    test::ScopedUserFolders user;
    const fs::path other = "/dev/shm";
    struct stat home {};
    struct stat shared {};
    if (::stat(user.home.c_str(), &home) != 0 || ::stat(other.c_str(), &shared) != 0 || home.st_dev == shared.st_dev
        || ::access(other.c_str(), W_OK) != 0)
        GTEST_SKIP() << "no second writable file system at " << other;
    const std::string name = "tessra-trash-test-" + std::to_string(::getpid());
    test::writeFile(other / name, "elsewhere");

    const fs::path trashed = Trash::moveToTrash(other / name);
    const fs::path trash = other / (".Trash-" + std::to_string(::geteuid()));
    EXPECT_EQ(trashed, trash / "files" / name);
    EXPECT_EQ(test::readFile(trashed), "elsewhere");
    EXPECT_EQ(fs::status(trash).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_FALSE(fs::exists(user.data / "Trash/files" / name));
    fs::remove(trashed);
    fs::remove(trash / "info" / (name + ".trashinfo"));
}

} // namespace
} // namespace tessra
