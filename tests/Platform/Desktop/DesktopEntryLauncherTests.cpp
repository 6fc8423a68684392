#include "Platform/Desktop/DesktopEntryLauncher.h"

#include "Platform/Desktop/DesktopEntryLaunchError.h"

#include "tests/Support/DesktopEntryFixture.h"
#include "tests/Support/Eventually.h"
#include "tests/Support/ZombieChildren.h"

#include <gtest/gtest.h>

namespace tessra {
namespace {

namespace fs = std::filesystem;

/// A program that writes its arguments, one a line, to `marker` (atomically, once done).
fs::path writeRecorder(const fs::path& folder, const fs::path& marker)
{
    const fs::path program = folder / "record-arguments";
    test::writeFile(program, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + marker.string() + ".part'\nmv '" +
                                 marker.string() + ".part' '" + marker.string() + "'\n");
    fs::permissions(program, fs::perms::owner_all);
    return program;
}

TEST(DesktopEntryLauncher, StartsTheProgramWithItsArgumentsTakenLiterally)
{
    test::DesktopEntryFixture desktop;
    const fs::path marker = desktop.system / "marker";
    const fs::path canary = desktop.system / "canary";
    const fs::path program = writeRecorder(desktop.system.path(), marker);
    const fs::path entry = test::DesktopEntryFixture::writeEntry(
        desktop.userApplications, "recorder.desktop",
        "Name=Recorder\nExec=" + program.string() + " \"$(touch " + canary.string() + ")\" \";\" `id` plain\n");

    DesktopEntryLauncher::launch(entry);

    ASSERT_TRUE(test::eventually([&] { return fs::exists(marker); }));
    EXPECT_EQ(test::readFile(marker), "$(touch " + canary.string() + ")\n;\n`id`\nplain\n");
    EXPECT_FALSE(fs::exists(canary)) << "no shell ever saw the arguments";
    EXPECT_TRUE(test::eventually([] { return test::zombieChildren() == 0; }, std::chrono::seconds(5)));
}

TEST(DesktopEntryLauncher, FailuresCarryTheirReason)
{
    test::DesktopEntryFixture desktop;
    const fs::path program = writeRecorder(desktop.system.path(), desktop.system / "marker");
    const fs::path missing = test::DesktopEntryFixture::writeEntry(
        desktop.userApplications, "missing.desktop", "Name=Missing\nExec=/nonexistent/tessra-program\n");
    const fs::path terminal = test::DesktopEntryFixture::writeEntry(
        desktop.userApplications, "terminal.desktop", "Name=Terminal\nTerminal=true\nExec=" + program.string() + "\n");

    try {
        DesktopEntryLauncher::launch(missing);
        ADD_FAILURE() << "an entry whose program is missing started";
    } catch (const DesktopEntryLaunchError& error) {
        EXPECT_NE(std::string(error.what()).find(missing.string()), std::string::npos) << error.what();
    }
    EXPECT_THROW(DesktopEntryLauncher::launch(desktop.userApplications / "gone.desktop"), DesktopEntryLaunchError);

    // No terminal on the search path: GIO's own text says so.
    test::ScopedEnvironmentVariable path {"PATH", desktop.system.path().string()};
    try {
        DesktopEntryLauncher::launch(terminal);
        ADD_FAILURE() << "a terminal entry started without a terminal";
    } catch (const DesktopEntryLaunchError& error) {
        EXPECT_NE(std::string(error.what()), "") << error.what();
        EXPECT_EQ(std::string(error.what()).find(terminal.string()), std::string::npos)
            << "the text is GIO's, not ours: " << error.what();
    }
    EXPECT_FALSE(fs::exists(desktop.system / "marker"));
}

/// Hands out numbered IDs and remembers what it was told.
class RecordingNotifier final : public DesktopEntryLauncher::StartupNotifier {
public:
    std::string begin(const DesktopEntryLauncher::Startup& startup) override
    {
        starts.push_back(startup);
        return "tessra-test-" + std::to_string(starts.size());
    }
    void cancel(const std::string& id) override { cancelled.push_back(id); }

    std::vector<DesktopEntryLauncher::Startup> starts;
    std::vector<std::string> cancelled;
};

TEST(DesktopEntryLauncher, AStartThatAsksForFeedbackGetsTheNotifiersID)
{
    test::DesktopEntryFixture desktop;
    const fs::path marker = desktop.system / "startup-id";
    const fs::path program = desktop.system / "report-startup";
    test::writeFile(program, "#!/bin/sh\nprintf '%s' \"$DESKTOP_STARTUP_ID\" > '" + marker.string() + ".part'\nmv '" +
                                 marker.string() + ".part' '" + marker.string() + "'\n");
    fs::permissions(program, fs::perms::owner_all);
    const fs::path asking = test::DesktopEntryFixture::writeEntry(
        desktop.userApplications, "asking.desktop",
        "Name=Asking\nIcon=utilities-terminal\nStartupNotify=true\nExec=" + program.string() + "\n");
    const fs::path quiet = test::DesktopEntryFixture::writeEntry(desktop.userApplications, "quiet.desktop",
                                                                 "Name=Quiet\nExec=" + program.string() + "\n");
    const auto notifier = std::make_shared<RecordingNotifier>();
    const auto previous = DesktopEntryLauncher::installStartupNotifier(notifier);
    const auto run = [&](const fs::path& entry, const DesktopEntryLauncher::Options& options) {
        fs::remove(marker);
        DesktopEntryLauncher::launch(entry, options);
        EXPECT_TRUE(test::eventually([&] { return fs::exists(marker); }));
        return test::readFile(marker);
    };

    EXPECT_EQ(run(asking, {}), "tessra-test-1");
    ASSERT_EQ(notifier->starts.size(), 1u);
    EXPECT_EQ(notifier->starts[0].name, "Asking");
    EXPECT_EQ(notifier->starts[0].icon, "utilities-terminal");
    EXPECT_EQ(notifier->starts[0].executable, program.string());
    EXPECT_EQ(notifier->starts[0].file, asking);
    EXPECT_EQ(run(quiet, {}), "") << "an entry that asks for no feedback gets none";
    EXPECT_EQ(run(asking, {.startupNotificationID = "given-id"}), "given-id");
    EXPECT_EQ(notifier->starts.size(), 1u) << "a given ID is not replaced";
    EXPECT_TRUE(notifier->cancelled.empty());
    DesktopEntryLauncher::installStartupNotifier(previous);
}

} // namespace
} // namespace tessra
