#include "Platform/Qt/FileManagerReveal.h"
#include "tests/Support/CoreApplication.h"
#include "tests/Support/PrivateSessionBus.h"
#include "tests/Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <QDBusContext>
#include <QDBusMessage>
#include <QStringList>

#include <optional>
#include <vector>

namespace tessra {
namespace {

namespace fs = std::filesystem;

/// A file manager on the bus that writes down what it was asked to show, or refuses.
class FakeFileManager final : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    explicit FakeFileManager(bool refuses)
        : m_refuses(refuses)
    {
    }
    std::vector<QStringList> shown;

public slots:
    void ShowItems(const QStringList& uris, const QString&)
    {
        if (m_refuses) {
            sendErrorReply(QDBusError::Failed, QStringLiteral("cannot show"));
            return;
        }
        shown.push_back(uris);
    }

private:
    bool m_refuses;
};

/// A bus with, optionally, a file manager on its own connection; and what the reveal
/// opened instead.
struct RevealFixture {
    test::CoreApplication application;
    test::PrivateSessionBus bus;
    test::TemporaryDirectory folder;
    QDBusConnection managerConnection = QDBusConnection::connectToBus(QString::fromStdString(bus.address()), QStringLiteral("file-manager"));
    std::optional<FakeFileManager> manager;
    std::vector<fs::path> opened;

    explicit RevealFixture(std::optional<bool> refuses)
    {
        if (!refuses)
            return;
        manager.emplace(*refuses);
        managerConnection.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &*manager, QDBusConnection::ExportAllSlots);
        managerConnection.registerService(QStringLiteral("org.freedesktop.FileManager1"));
    }
    ~RevealFixture()
    {
        managerConnection.unregisterService(QStringLiteral("org.freedesktop.FileManager1"));
        QDBusConnection::disconnectFromBus(QStringLiteral("file-manager"));
    }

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
    fixture.reveal().reveal(item);
    ASSERT_TRUE(test::eventuallyHandlingEvents([&] { return !fixture.manager->shown.empty(); }));
    const std::string expected = "file://" + fixture.folder.path().string() + "/%E6%88%91%E7%9A%84%20%E5%BA%94%E7%94%A8.app";
    ASSERT_EQ(fixture.manager->shown.front().size(), 1);
    EXPECT_EQ(fixture.manager->shown.front().front().toStdString(), expected);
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

} // namespace
} // namespace tessra

#include "FileManagerRevealTests.moc"
