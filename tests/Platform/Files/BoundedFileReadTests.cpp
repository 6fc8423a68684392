#include "Platform/Files/BoundedFileRead.h"

#include "tests/Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace tessra::test {
namespace {

namespace fs = std::filesystem;

TEST(BoundedFileRead, ReadsOnlyRegularFilesUpToTheLimit)
{
    const TemporaryDirectory folder;
    writeFile(folder / "four", "1234");
    writeFile(folder / "empty", "");
    fs::create_directory(folder / "folder");
    fs::create_symlink(folder / "four", folder / "link");
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);

    EXPECT_EQ(readFileUpTo(folder / "four", 4), "1234");
    EXPECT_EQ(readFileUpTo(folder / "link", 4), "1234");
    EXPECT_EQ(readFileUpTo(folder / "empty", 0), "");
    EXPECT_FALSE(readFileUpTo(folder / "four", 3)) << "one byte over the limit";
    EXPECT_FALSE(readFileUpTo(folder / "missing", 100));
    EXPECT_FALSE(readFileUpTo(folder / "folder", 100));
    EXPECT_FALSE(readFileUpTo(folder / "fifo", 100)) << "a FIFO is no file and must not block";
}

} // namespace
} // namespace tessra::test
