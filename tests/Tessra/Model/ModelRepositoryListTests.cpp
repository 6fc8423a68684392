// The repository list as a forced refresh sees it: edits of its file by hand, a file
// that does not decode, and repositories whose catalogue fails.
#include "tests/Tessra/Model/ModelFixture.h"

#include "TessraBuiltins/WindowErrorText.h"
#include "TessraCore/Foundation/JSONCoding.h"
#include "TessraCore/Foundation/TessraError.h"
#include "TessraCore/Host/TessraServices.h"
#include "TessraCore/Repository/RepositoryConfigurationFile.h"
#include "TessraCore/Repository/RepositoryService.h"

#include "tests/TessraCore/Services/RepositoryFixture.h"

#include <gtest/gtest.h>

#include <fstream>

namespace tessra::test {
namespace {
namespace fs = std::filesystem;

// The name is built from the id, so "gone" is shown as "gone name"; the log test below searches
// for exactly that text.
RepositoryConfig localRepository(std::string id, const fs::path& folder)
{
    return RepositoryConfig{.id = id, .name = id + " name", .kind = RepositoryKind::local,
                            .location = folder.string(), .trust = RepositoryTrust::developer, .enabled = true};
}

class RepositoryListTest : public ModelTest {
protected:
    RepositoryListTest()
    {
        // Each folder offers one plug-in that the other lacks, Tasks in extra and Notes in first,
        // so the ids in the market tell which repositories were read.
        writeCatalog(extra.path(), {catalogEntry({publish(extra.path(), tasksManifest("1.0.0"))})});
        writeCatalog(first.path(), {catalogEntry({publish(first.path(), notesManifest("1.0.0"))})});
    }

    // Keeps the market's own order, so the comparisons below check the order as well as the
    // content.
    [[nodiscard]] std::vector<std::string> marketIDs() const
    {
        std::vector<std::string> ids;
        for (const auto& entry : appModel->market())
            ids.push_back(entry.id());
        return ids;
    }

    /// Writes the list's file as a person editing it would.
    void editListFile(const std::string& bytes) const
    {
        // The stream is a temporary: it is flushed and closed at the end of this statement, so a
        // refresh that follows reads the whole text. Truncating leaves nothing of a longer earlier
        // list behind.
        std::ofstream(paths().repositoriesFile(), std::ios::binary | std::ios::trunc) << bytes;
    }

    // settles() runs only once finishes() has succeeded, and a failure of either gives false.
    bool refreshes(bool force)
    {
        return finishes([&](auto done) { appModel->refresh(force, std::move(done)); }) && settles();
    }

    TemporaryDirectory first;
    TemporaryDirectory extra;
};

TEST_F(RepositoryListTest, AForcedRefreshReadsTheListItsFileHoldsAfterAnEditByHand)
{
    start({localRepository("first", first.path())});
    ASSERT_TRUE(refreshes(false));
    ASSERT_EQ(marketIDs(), std::vector<std::string>{std::string(kNotesID)});

    // The edit starts from what the file holds now and adds one entry, so the entries already
    // listed stay as they were.
    auto file = JSONCoding::read<RepositoryConfigurationFile>(paths().repositoriesFile());
    file.repositories.push_back(localRepository("extra", extra.path()));
    editListFile(JSONCoding::encode(file, true));

    ASSERT_TRUE(refreshes(false));
    EXPECT_EQ(marketIDs().size(), 1U) << "only a forced refresh reads the file again";
    ASSERT_TRUE(refreshes(true));
    EXPECT_EQ(marketIDs(), (std::vector<std::string>{std::string(kNotesID), std::string(kTasksID)}));
    // The repository service must know the new entry too, not just the market made from it.
    ASSERT_TRUE(container().repositories().repository("extra").has_value());
}

TEST_F(RepositoryListTest, AListFileThatDoesNotDecodeKeepsTheListReadBeforeAndSaysSo)
{
    start({localRepository("first", first.path()), localRepository("extra", extra.path())});
    ASSERT_TRUE(refreshes(false));
    const auto before = marketIDs();
    ASSERT_EQ(before.size(), 2U);

    // The text breaks off inside the array, so it is not complete JSON and fails whatever its
    // schema version says.
    editListFile("{\"schemaVersion\": 1, \"repositories\": [");
    ASSERT_TRUE(refreshes(true));
    EXPECT_EQ(marketIDs(), before);
    EXPECT_EQ(container().repositories().repositories().size(), 3U) << "first, extra and the official one";
    // Has to stop the test when it fails, because back() on an empty vector is undefined.
    ASSERT_FALSE(toastsShown().empty());
    const ShownToast toast = toastsShown().back();
    EXPECT_EQ(toast.style, TessraToast::Style::error);
    // The expected text goes through the same describeForWindow() as an error in the window would,
    // so the test fixes the sentence and the path but not how they are wrapped.
    EXPECT_EQ(toast.text, describeForWindow(std::make_exception_ptr(TessraError::operationFailed(
                              "仓库配置文件无法解析，继续使用已载入的列表：" + paths().repositoriesFile().string()))));

    // The same damaged file is not reported again; an edit that decodes is read.
    const auto toastCount = toastsShown().size();
    ASSERT_TRUE(refreshes(true));
    EXPECT_EQ(toastsShown().size(), toastCount);
    // The mended list leaves out "first", so Notes has to go from the market while Tasks stays:
    // the new list replaces the old one and is not merged into it.
    RepositoryConfigurationFile mended{1, {localRepository("extra", extra.path())}};
    editListFile(JSONCoding::encode(mended, true));
    ASSERT_TRUE(refreshes(true));
    EXPECT_EQ(marketIDs(), std::vector<std::string>{std::string(kTasksID)});
}

TEST_F(RepositoryListTest, RepositoriesWhoseCatalogueFailsAreNamedWithTheMarketAndInTheLog)
{
    // Nothing here creates this folder, so the repository is listed and enabled but has no
    // catalogue to read.
    const fs::path missing = home / "no-such-repository";
    start({localRepository("first", first.path()), localRepository("gone", missing)});
    ASSERT_TRUE(refreshes(true));
    // One failing repository neither fails the refresh nor hides what the others offer.
    EXPECT_EQ(marketIDs(), std::vector<std::string>{std::string(kNotesID)});
    // Guards the two [0] accesses below, and shows that "first" and the default repository are not
    // counted as failures.
    ASSERT_EQ(appModel->repositoryFailures().size(), 1U);
    EXPECT_EQ(appModel->repositoryFailures()[0].repository.id, "gone");
    EXPECT_NE(appModel->repositoryFailures()[0].error, nullptr);

    stop(); // the log's lines are written
    std::ifstream log(paths().hostLogFile());
    // The parentheses around the first iterator keep this from being parsed as the declaration of
    // a function.
    const std::string lines((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(lines.find("仓库 gone name（gone）不可用："), std::string::npos) << lines;
}

} // namespace
} // namespace tessra::test
