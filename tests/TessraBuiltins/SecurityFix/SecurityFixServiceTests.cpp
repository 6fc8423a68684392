#include "TessraBuiltins/SecurityFix/SecurityFixService.h"

#include "TessraBuiltins/SecurityFix/SecurityFixError.h"
#include "tests/Support/Quarantine.h"
#include "tests/Support/RecordingWorkspace.h"
#include "tests/Support/ScopedEnvironmentVariable.h"
#include "tests/Support/TemporaryDirectory.h"
#include "tests/TessraBuiltins/SecurityFix/StandInTools.h"

#include <gtest/gtest.h>

namespace tessra {
namespace {

namespace fs = std::filesystem;

constexpr const char* kHostileName = "App 'q' \"d\" $(touch x) `touch y`.app";

using test::hasQuarantine;
using test::setQuarantine;

/// The message `work` throws as `SecurityFixError`; a failure when it throws nothing or another error.
template <class Work>
std::string securityFixMessage(Work work)
{
    try {
        work();
    } catch (const SecurityFixError& error) {
        return error.what();
    }
    ADD_FAILURE() << "no SecurityFixError";
    return {};
}

/// The state of the spctl stand-in in a folder of the test's own; administrator runs
/// go straight to the shell.
struct AssessmentState {
    test::TemporaryDirectory folder;
    test::ScopedEnvironmentVariable state {"TESSRA_STANDIN_STATE_DIR", (folder / "state").string()};
    test::ScopedEnvironmentVariable admin {"TESSRA_STANDIN_ADMIN", "direct"};
    test::ScopedWorkingDirectory workingDirectory {folder.path()};
};

TEST(SecurityFixStatus, AnySourceIsEnabledWhenTheToolSaysDisabled)
{
    const struct {
        const char* name;
        std::string script;
        bool enabled;
    } cases[] = {
        {"disabled", "echo 'assessments disabled'\n", true},
        {"enabled", "echo 'assessments enabled'\n", false},
        {"disabled in capitals on standard error, failing", "echo 'Assessments DISABLED' >&2\nexit 1\n", true},
        {"nothing said", "exit 0\n", false},
    };
    for (const auto& c : cases) {
        test::StandInTools tools;
        tools.script("spctl", "[ \"$*\" = --status ] || exit 9\n" + c.script);
        EXPECT_EQ(SecurityFixService::isAnySourceEnabled(tools.runner()), c.enabled) << c.name;
    }
    test::StandInTools empty;
    EXPECT_FALSE(SecurityFixService::isAnySourceEnabled(empty.runner())) << "a tool that cannot run";
}

TEST(SecurityFixStatus, TurnsTheAssessmentOffAndOnThroughTheAdministratorScript)
{
    AssessmentState state;
    // A tools folder whose name a shell would take apart: the script quotes the tool's path.
    test::StandInTools hostile("tools it's \"q\" $(touch y) \\ `touch z`");
    hostile.link("osascript");
    hostile.link("spctl");
    for (const ToolRunner& tools : {ToolRunner(), hostile.runner()}) {
        SCOPED_TRACE(tools.paths().toolsFolder().string());
        EXPECT_FALSE(SecurityFixService::isAnySourceEnabled(tools));
        SecurityFixService::setAnySourceEnabled(true, tools);
        EXPECT_TRUE(SecurityFixService::isAnySourceEnabled(tools));
        SecurityFixService::setAnySourceEnabled(true, tools);
        EXPECT_TRUE(SecurityFixService::isAnySourceEnabled(tools));
        SecurityFixService::setAnySourceEnabled(false, tools);
        EXPECT_FALSE(SecurityFixService::isAnySourceEnabled(tools));
    }
    for (const char* made : {"y", "z"})
        EXPECT_FALSE(fs::exists(state.folder / made)) << made;
}

TEST(SecurityFixStatus, AChangeWaitingForSettingsOrACancelledPromptFails)
{
    AssessmentState state;
    {
        test::ScopedEnvironmentVariable confirm("TESSRA_STANDIN_SPCTL_CONFIRM", "1");
        const std::string message = securityFixMessage([] { SecurityFixService::setAnySourceEnabled(true); });
        EXPECT_TRUE(SecurityFixService::needsSystemConfirmation(message)) << message;
        EXPECT_FALSE(SecurityFixService::isAnySourceEnabled());
    }
    test::ScopedEnvironmentVariable cancel("TESSRA_STANDIN_ADMIN", "cancel");
    for (const bool enabled : {true, false}) {
        EXPECT_EQ(securityFixMessage([&] { SecurityFixService::setAnySourceEnabled(enabled); }),
                  "execution error: User canceled. (-128)");
    }
    EXPECT_FALSE(SecurityFixService::isAnySourceEnabled());

    test::StandInTools silent;
    silent.script("osascript", "exit 1\n");
    EXPECT_EQ(securityFixMessage([&] { SecurityFixService::setAnySourceEnabled(true, silent.runner()); }), "操作失败");
}

TEST(SecurityFixStatus, RecognisesTheSystemsRequestForConfirmation)
{
    const struct {
        const char* message;
        bool expected;
    } cases[] = {
        {"Globally disabling the assessment system needs to be confirmed in System Settings.", true},
        {"NEEDS TO BE CONFIRMED IN SYSTEM SETTINGS", true},
        {"此更改需要在系统设置中确认。", true},
        {"needs to be confirmed in Settings", false},
        {"execution error: User canceled. (-128)", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SecurityFixService::needsSystemConfirmation(c.message), c.expected) << c.message;
}

TEST(SecurityFixStatus, OpensTheSecuritySettings)
{
    test::ScopedRecordingWorkspace workspace;
    SecurityFixService::openSecuritySettings();
    EXPECT_EQ(workspace.workspace->opened(),
              (std::vector<std::string> {"x-apple.systempreferences:com.apple.preference.security?Security"}));
}

/// A bundle with a name a shell would take apart, quarantined on itself and inside.
/// An administrator retry the test does not ask for is cancelled, never prompted.
struct QuarantinedBundle {
    test::TemporaryDirectory folder;
    test::ScopedEnvironmentVariable noPrompt {"TESSRA_STANDIN_ADMIN", "cancel"};
    fs::path bundle = folder / kHostileName;
    test::ScopedWorkingDirectory workingDirectory {folder.path()};

    QuarantinedBundle()
    {
        test::writeFile(bundle / "Contents/MacOS/App", "#!/bin/sh\n");
        setQuarantine(bundle);
        setQuarantine(bundle / "Contents/MacOS/App");
    }

    [[nodiscard]] bool cleared() const { return !hasQuarantine(bundle) && !hasQuarantine(bundle / "Contents/MacOS/App"); }
    [[nodiscard]] bool commandRan() const
    {
        return fs::exists(folder / "x") || fs::exists(folder / "y");
    }
};

/// A tools folder whose xattr refuses its first `refusals` calls, logging every call's
/// arguments, and otherwise hands over to the stand-in.
struct RefusingXattr {
    test::StandInTools tools;
    fs::path log = tools.folder / "calls.log";

    explicit RefusingXattr(int refusals)
    {
        tools.link("osascript");
        const fs::path count = tools.folder / "count";
        tools.script("xattr", "for argument in \"$@\"; do printf '%s\\n' \"$argument\" >> '" + log.string() + "'; done\n"
                                  "printf -- '--\\n' >> '" + log.string() + "'\n"
                                  "n=$(cat '" + count.string() + "' 2>/dev/null || echo 0)\n"
                                  "echo $((n + 1)) > '" + count.string() + "'\n"
                                  "if [ \"$n\" -lt " + std::to_string(refusals) + " ]; then\n"
                                  "  echo \"xattr: [Errno 13] Permission denied: '$4'\" >&2; exit 1\n"
                                  "fi\n"
                                  "exec '" + (ToolPaths::standardToolsFolder() / "xattr").string() + "' \"$@\"\n");
    }

    [[nodiscard]] std::string calls() const { return test::readFile(log); }
};

TEST(SecurityFixQuarantine, RemovesTheMarkDirectlyWithThePathAsOneArgument)
{
    QuarantinedBundle app;
    SecurityFixService::removeQuarantine(app.bundle.string());
    EXPECT_TRUE(app.cleared());
    EXPECT_FALSE(app.commandRan());

    // Nothing left to remove is no failure.
    SecurityFixService::removeQuarantine(app.bundle.string());
}

TEST(SecurityFixQuarantine, ARefusedRemovalIsRetriedWithAdministratorRights)
{
    QuarantinedBundle app;
    test::ScopedEnvironmentVariable admin("TESSRA_STANDIN_ADMIN", "direct");
    RefusingXattr xattr(1);

    SecurityFixService::removeQuarantine(kHostileName, xattr.tools.runner());

    EXPECT_TRUE(app.cleared());
    EXPECT_FALSE(app.commandRan());
    const std::string call = "-r\n-d\ncom.apple.quarantine\n" + app.bundle.string() + "\n--\n";
    EXPECT_EQ(xattr.calls(), call + call) << "the relative path is made absolute and reaches the tool unchanged";
}

TEST(SecurityFixQuarantine, FailuresCarryTheToolsMessage)
{
    QuarantinedBundle app;
    EXPECT_EQ(securityFixMessage([&] { SecurityFixService::removeQuarantine((app.folder / "Gone.app").string()); }),
              "应用不存在：" + (app.folder / "Gone.app").string());
    EXPECT_EQ(securityFixMessage([&] { SecurityFixService::removeQuarantine(""); }), "应用不存在：");
    {
        test::ScopedEnvironmentVariable admin("TESSRA_STANDIN_ADMIN", "direct");
        RefusingXattr xattr(2);
        const std::string message = securityFixMessage([&] { SecurityFixService::removeQuarantine(app.bundle, xattr.tools.runner()); });
        EXPECT_NE(message.find("Permission denied: '" + app.bundle.string() + "'"), std::string::npos) << message;
    }
    {
        test::ScopedEnvironmentVariable cancel("TESSRA_STANDIN_ADMIN", "cancel");
        RefusingXattr xattr(1);
        EXPECT_EQ(securityFixMessage([&] { SecurityFixService::removeQuarantine(app.bundle, xattr.tools.runner()); }),
                  "execution error: User canceled. (-128)");
    }
    test::StandInTools empty;
    EXPECT_FALSE(securityFixMessage([&] { SecurityFixService::removeQuarantine(app.bundle, empty.runner()); }).empty())
        << "a tool that cannot start";
    EXPECT_FALSE(app.cleared());
    EXPECT_FALSE(app.commandRan());
}

} // namespace
} // namespace tessra
