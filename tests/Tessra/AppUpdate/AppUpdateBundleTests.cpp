/*
 * Runs a driver program from a bundle laid out in a temporary folder and judges it from outside:
 * by its standard output, the bundle's version file, the log, a marker file the new program writes
 * and a file manager on a private bus. The fixture writes the bundle, sealed image and release
 * record first, because the child process takes its environment and its answers from them once
 * started. One test leaves out the team and expects the image to be shown for installing by hand.
 * The other passes the team and expects the bundle replaced and the new program started.
 */
#include "Platform/Crypto/Base64.h"
#include "Platform/Seals/CodeSeal.h"
#include "Platform/ToolPaths.h"
#include "TessraCore/Foundation/L10n.h"
#include "TessraCore/Foundation/TessraBuildInfo.h"
#include "TessraCore/Package/Hashing.h"

#include "tests/Support/CoreApplication.h"
#include "tests/Support/ImageFixture.h"
#include "tests/Support/LoopbackServer.h"
#include "tests/Support/PrivateSessionBus.h"
#include "tests/Support/ScopedEnvironmentVariable.h"
#include "tests/Support/SealFixture.h"
#include "tests/Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <QDBusConnection>
#include <QDBusError>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QUrl>

#include <filesystem>
#include <map>

namespace tessra::test {
namespace {

namespace fs = std::filesystem;

/// A file manager on the bus that writes down what it was asked to show.
class FakeFileManager final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    // One entry for each call, holding that call's URIs.
    std::vector<QStringList> shown;

public slots:
    // Runs when this thread handles its events, so a test has to keep the event loop turning while
    // it waits for an entry.
    void ShowItems(const QStringList& uris, const QString&) { shown.push_back(uris); }
};

// Writes the version twice: into the property list, and into a plain text file that
// bundleVersion() reads back without parsing XML. The values go into the XML unescaped, so they
// must not contain characters such as & or <.
void writeInformation(const fs::path& bundle, const std::string& version, const std::string& build)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>";
    const std::map<std::string, std::string> values{{"CFBundleIdentifier", "cn.tessra.tessra"},
                                                    {"CFBundleShortVersionString", version},
                                                    {"CFBundleVersion", build},
                                                    {"CFBundleExecutable", "Tessra"}};
    for (const auto& [key, value] : values)
        text += "<key>" + key + "</key><string>" + value + "</string>";
    writeFile(bundle / "Contents/Info.plist", text + "</dict></plist>\n");
    writeFile(bundle / "Contents/Resources/version.txt", version);
}

/// The driver as the running program 1.0.0 (build 1) in `Applications/Tessra.app`, and a
/// release 2.0.0 (build 2) on the loopback server whose image holds a program that
/// reports its start, sealed by the test's team.
struct BundledProgram {
    // Members are initialised in this order: the paths and variables below are built from the
    // folder, and the API variable from the server's address, so both have to come first.
    TemporaryDirectory folder;
    SealFixture seal;
    LoopbackServer server;
    fs::path bundle = folder / "Applications/Tessra.app";
    fs::path marker = folder / "marker";
    // start() copies this process's environment into the child, which is how these four settings
    // reach the driver.
    ScopedEnvironmentVariable cache{"XDG_CACHE_HOME", (folder / "cache").string()};
    ScopedEnvironmentVariable data{"TESSRA_HOME", (folder / "data").string()};
    ScopedEnvironmentVariable api{"TESSRA_API_BASE", server.baseURL()};
    ScopedEnvironmentVariable markerVariable{"TESSRA_TEST_MARKER", marker.string()};

    // The order matters: the new tree is finished, then sealed, then packed into the image, and
    // only then are the size and digest taken.
    BundledProgram()
    {
        writeInformation(bundle, "1.0.0", "1");
        // copy_file does not create missing folders, so the target folder has to exist first.
        fs::create_directories(bundle / "Contents/MacOS");
        fs::copy_file(TESSRA_UPDATE_DRIVER, bundle / "Contents/MacOS/Tessra");
        fs::create_directories(bundle / "Contents/Resources/tools");
        for (const char* tool : {"hdiutil", "ditto", "xattr", "open"})
            fs::copy_file(ToolPaths().toolsFolder() / tool, bundle / "Contents/Resources/tools" / tool);

        const fs::path tree = folder / "image";
        const fs::path newApp = tree / "Tessra.app";
        writeInformation(newApp, "2.0.0", "2");
        // Each start appends a line such as "2.0.0 4711", where $$ is the shell's process id. The
        // newline comes last, so a reader can tell a finished line from one still being written.
        writeFile(newApp / "Contents/MacOS/Tessra", "#!/bin/sh\necho \"2.0.0 $$\" >> \"$TESSRA_TEST_MARKER\"\n");
        fs::permissions(newApp / "Contents/MacOS/Tessra", fs::perms(0755));
        // Sealed after the last write to the tree, so the seal covers the files exactly as the
        // image carries them.
        CodeSeal::sealForTeam(newApp, "cn.tessra.tessra", seal.signerKey, seal.certificate);
        const fs::path image = folder / "Tessra.dmg";
        writeImage(tree, image);
        // The same bytes are served, counted and hashed, which keeps the release record in
        // agreement with the download.
        const std::string bytes = readFile(image);
        server.answer("/files/Tessra.dmg", LoopbackAnswer::bytes(200, bytes));
        const nlohmann::json release{{"version", "2.0.0"}, {"build", 2}, {"channel", "stable"}, {"min_macos", "14.0"},
                                     {"size_bytes", bytes.size()}, {"sha256", Hashing::sha256Hex(bytes)},
                                     {"download_path", "/files/Tessra.dmg"}};
        server.answer("/v1/app/releases/latest", LoopbackAnswer::json(200, release.dump()));
    }

    /// Starts the program; with the test's team it may replace itself.
    void start(QProcess& process, bool withTeam, bool linger) const
    {
        QStringList arguments;
        if (withTeam) {
            // The team and its anchor are given together; the anchor is the raw public key in
            // Base64. The bundle above was sealed with signerKey and its certificate, not with the
            // anchor key itself.
            arguments << QStringLiteral("--team") << QString::fromStdString(seal.team) << QStringLiteral("--anchor")
                      << QString::fromStdString(Base64::encoded(seal.anchorKey.publicKey().rawRepresentation()));
        }
        if (linger)
            arguments << QStringLiteral("--linger");
        // Qt's one-time allocations at the program's end are no leak worth failing a sanitized build for.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        const QString sanitizer = environment.value(QStringLiteral("ASAN_OPTIONS"));
        // Options already set are kept: "abort_on_error=1" becomes
        // "abort_on_error=1:detect_leaks=0", and an empty value becomes just "detect_leaks=0".
        // Ours goes last so that it wins over an earlier detect_leaks.
        environment.insert(QStringLiteral("ASAN_OPTIONS"),
                           (sanitizer.isEmpty() ? QString() : sanitizer + QLatin1Char(':')) + QStringLiteral("detect_leaks=0"));
        process.setProcessEnvironment(environment);
        process.setProgram(QString::fromStdString((bundle / "Contents/MacOS/Tessra").string()));
        process.setArguments(arguments);
        process.start();
        // A failure here returns from start() only; the test body goes on to its own checks.
        ASSERT_TRUE(process.waitForStarted());
    }

    // Read from disk at each call, so the answer changes from 1.0.0 to 2.0.0 when the bundle is
    // swapped.
    [[nodiscard]] std::string bundleVersion() const { return readFile(bundle / "Contents/Resources/version.txt"); }
};

// Empties the process's buffer: a second call returns only what arrived since, so the tests call
// it once, after the process has ended.
std::string outputOf(QProcess& process)
{
    return process.readAllStandardOutput().toStdString();
}

TEST(AppUpdateInBundle, ABuildWithoutATeamShowsTheImageToInstallByHand)
{
    if (TessraBuildInfo::expectedTeamIdentifier())
        GTEST_SKIP() << "this build names the team its updates are sealed by";
    CoreApplication application;
    PrivateSessionBus bus;
    BundledProgram program;
    QDBusConnection managerConnection =
        QDBusConnection::connectToBus(QString::fromStdString(bus.address()), QStringLiteral("file-manager"));
    FakeFileManager manager;
    // The object is registered before the service name, so whoever sees the name on the bus finds
    // the object already answering.
    ASSERT_TRUE(managerConnection.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &manager,
                                                 QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(managerConnection.registerService(QStringLiteral("org.freedesktop.FileManager1")));

    QProcess process;
    program.start(process, false, false);
    ASSERT_TRUE(eventuallyHandlingEvents([&] { return !manager.shown.empty(); }));
    // The saved name is made of the version and the build, not of the served name Tessra.dmg.
    const fs::path image = program.folder / "data/Downloads/Tessra-2.0.0-2.dmg";
    EXPECT_EQ(manager.shown.front(),
              QStringList{QUrl::fromLocalFile(QString::fromStdString(image.string())).toString(QUrl::FullyEncoded)});
    EXPECT_TRUE(fs::exists(image));
    // Waiting after the kill lets the remaining output be collected before it is read.
    process.kill();
    process.waitForFinished();
    const std::string output = outputOf(process);
    // The phase says where the image was saved, whatever the file manager did.
    const std::string failure = L10n::format("appUpdate.manualInstall", {L10n::isolated(image.string())});
    // The space after "installing" belongs to the line even though that phase has no message.
    // Matching both lines as one string also proves that no other line came between them.
    EXPECT_NE(output.find("phase installing \nphase failed " + failure + "\n"), std::string::npos)
        << output;
    EXPECT_EQ(program.bundleVersion(), "1.0.0");
    const std::string log = readFile(program.folder / "data/Logs/tessra.log");
    // The log carries the path as it is, while the phase message above passes it through
    // L10n::isolated.
    EXPECT_NE(log.find("程序更新 2.0.0 已保存到 " + image.string() + "，需要手动安装"), std::string::npos)
        << "the outcome is logged: " << log;

    // Qt keeps a named connection until it is disconnected by name; letting the local handle go
    // out of scope would not close it.
    managerConnection.unregisterService(QStringLiteral("org.freedesktop.FileManager1"));
    QDBusConnection::disconnectFromBus(QStringLiteral("file-manager"));
}

TEST(AppUpdateInBundle, ASealedReleaseRestartsTheProgramEvenWhenItsTerminationHangs)
{
    // Each round builds its own fixture, since a finished update leaves the bundle at 2.0.0 with
    // nothing newer to install.
    for (const bool linger : {false, true}) {
        SCOPED_TRACE(linger ? "termination hangs" : "termination ends the program");
        CoreApplication application;
        BundledProgram program;
        QProcess process;
        program.start(process, true, linger);
        ASSERT_TRUE(process.waitForFinished(30000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        // Expected in both rounds: a termination that hangs must still end as a normal exit with
        // code 0.
        EXPECT_EQ(process.exitCode(), 0);
        const std::string output = outputOf(process);
        EXPECT_NE(output.find("phase installing \ntoast " + L10n::string("appUpdate.restarting") + "\nevent loop ended\n"),
                  std::string::npos)
            << output;
        // The relaunch script swaps the bundle once the program is gone and starts the new one.
        ASSERT_TRUE(eventually([&] { return fs::exists(program.marker) && readFile(program.marker).ends_with("\n"); }));
        // Only the start of the line is compared, as the process id after it differs from run to
        // run.
        EXPECT_TRUE(readFile(program.marker).starts_with("2.0.0 "));
        EXPECT_TRUE(eventually([&] { return program.bundleVersion() == "2.0.0"; }));
    }
}

} // namespace
} // namespace tessra::test

#include "AppUpdateBundleTests.moc"
