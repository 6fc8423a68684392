/*
 * Checks how an item is shown to the user: FileManagerReveal asks the file manager on the session
 * bus, and if that fails passes the item's folder to a callback. The fixture records both
 * outcomes, what the fake manager was asked to show and which folders were opened, so a test can
 * see that one happened and the other did not. The tests handle events until the outcome is there.
 * The last test goes through QtWorkspace, also from a second thread.
 */
#include "Platform/Qt/FileManagerReveal.h"
#include "Platform/Qt/QtMainQueue.h"
#include "Platform/Qt/QtWorkspace.h"
#include "tests/Support/CoreApplication.h"
#include "tests/Support/FakeFileManager.h"
#include "tests/Support/PrivateSessionBus.h"
#include "tests/Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <optional>
#include <thread>
#include <vector>

namespace tessra {
namespace {

namespace fs = std::filesystem;

/// A bus with, optionally, a file manager on its own connection; and what the reveal
/// opened instead.
struct RevealFixture {
    // Members are built in this order and destroyed in reverse: the application comes before the
    // bus, and the bus before the manager, which connects to its address.
    test::CoreApplication application;
    test::PrivateSessionBus bus;
    test::TemporaryDirectory folder;
    std::optional<test::FakeFileManager> manager;
    std::vector<fs::path> opened;

    // Three cases: std::nullopt puts no file manager on the bus, false one that shows items, and
    // true one that refuses.
    explicit RevealFixture(std::optional<bool> refuses)
    {
        if (refuses)
            manager.emplace(bus.address(), *refuses);
    }

    // The callback keeps a pointer to this fixture, so the fixture must outlive any request still
    // waiting for its answer.
    [[nodiscard]] FileManagerReveal reveal()
    {
        return FileManagerReveal(bus.connection(), [this](const fs::path& shownFolder) { opened.push_back(shownFolder); });
    }
};

TEST(FileManagerReveal, AsksTheFileManagerToShowTheItem)
{
    RevealFixture fixture(false);
    const fs::path item = fixture.folder / "我的 应用.app";
    fs::create_directories(item);
    // The FileManagerReveal is a temporary that ends with this statement, so a request still under
    // way has to finish without it.
    fixture.reveal().reveal(item);
    ASSERT_TRUE(test::eventuallyHandlingEvents([&] { return !fixture.manager->shown().empty(); }))
        << "the folder was opened instead: " << testing::PrintToString(fixture.opened);
    // The item is sent as a file URI with its UTF-8 bytes escaped: 我 becomes %E6%88%91 and the
    // space %20. The folder's path is put in as it is, so it must hold nothing that needs
    // escaping.
    const std::string expected = "file://" + fixture.folder.path().string() + "/%E6%88%91%E7%9A%84%20%E5%BA%94%E7%94%A8.app";
    const std::vector<QStringList> shown = fixture.manager->shown();
    ASSERT_EQ(shown.front().size(), 1);
    EXPECT_EQ(shown.front().front().toStdString(), expected);
    EXPECT_TRUE(fixture.opened.empty());
}

TEST(FileManagerReveal, OpensTheFolderHoldingTheItemWhenTheFileManagerFails)
{
    for (const std::optional<bool> refuses : {std::optional<bool>(), std::optional<bool>(true)}) {
        SCOPED_TRACE(refuses ? "the file manager refuses" : "no file manager");
        RevealFixture fixture(refuses);
        const fs::path item = fixture.folder / "run-me.sh";
        test::writeFile(item, "#!/bin/sh\n");
        fixture.reveal().reveal(item);
        ASSERT_TRUE(test::eventuallyHandlingEvents([&] { return !fixture.opened.empty(); }));
        EXPECT_EQ(fixture.opened, std::vector<fs::path> {fixture.folder.path()}) << "never the item itself";
    }
}

TEST(FileManagerReveal, OpensNothingWhenTheFolderIsGone)
{
    RevealFixture fixture(std::nullopt);
    const fs::path item = fixture.folder / "gone/item";
    bool answered = false;
    // This request has a callback of its own, so that `answered` tells it apart from the second
    // request, which adds to the same list.
    FileManagerReveal(fixture.bus.connection(), [&](const fs::path& shownFolder) {
        answered = true;
        fixture.opened.push_back(shownFolder);
    }).reveal(item);
    // An item beside it shows the error answer has been handled by then.
    const fs::path present = fixture.folder / "present";
    test::writeFile(present, "");
    fixture.reveal().reveal(present);
    ASSERT_TRUE(test::eventuallyHandlingEvents([&] { return !fixture.opened.empty(); }));
    EXPECT_FALSE(answered);
    EXPECT_EQ(fixture.opened, std::vector<fs::path> {fixture.folder.path()});
}

TEST(QtWorkspace, RevealsThroughTheFileManagerAlsoWhenCalledOffTheMainThread)
{
    RevealFixture fixture(false);
    const auto previous = MainQueue::install(std::make_shared<QtMainQueue>());
    QtWorkspace workspace(fixture.reveal(), UrlOpener(fixture.folder.path() / "Tessra.app"));
    const fs::path first = fixture.folder / "First.app";
    const fs::path second = fixture.folder / "Second.app";
    fs::create_directories(first);
    fs::create_directories(second);
    workspace.reveal(first);
    // The main thread waits in join and handles no events, so a reveal that waited for the main
    // thread would never return.
    std::thread([&] { workspace.reveal(second); }).join();
    const bool bothShown = test::eventuallyHandlingEvents([&] { return fixture.manager->shown().size() == 2; });
    // Put back before the ASSERT, which leaves the test at once when it fails.
    MainQueue::install(previous);
    ASSERT_TRUE(bothShown);
    const std::vector<QStringList> shown = fixture.manager->shown();
    EXPECT_EQ(shown[0], QStringList{QStringLiteral("file://") + QString::fromStdString(first.string())});
    EXPECT_EQ(shown[1], QStringList{QStringLiteral("file://") + QString::fromStdString(second.string())});
    EXPECT_TRUE(fixture.opened.empty());
}

} // namespace
} // namespace tessra
