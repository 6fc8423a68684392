#include "Platform/ToolRunner.h"
#include "tests/Support/ScopedEnvironmentVariable.h"
#include "tests/Support/TemporaryDirectory.h"
#include "tests/Support/UnprivilegedChild.h"

#include <gtest/gtest.h>

namespace tessra {
namespace {

namespace fs = std::filesystem;

ToolRunner::Result spctl(const std::string& option)
{
    return ToolRunner().run("/usr/sbin/spctl", {option});
}

struct StateFolder {
    test::TemporaryDirectory folder;
    fs::path state = folder / "state";
    test::ScopedEnvironmentVariable variable {"TESSRA_STANDIN_STATE_DIR", state.string()};
};

TEST(Spctl, KeepsTheAssessmentStateInItsStateFolder)
{
    StateFolder state;
    const struct {
        const char* option;
        const char* status;
    } steps[] = {
        {"--master-enable", "assessments enabled\n"},
        {"--master-disable", "assessments disabled\n"},
        {"--master-disable", "assessments disabled\n"},
        {"--master-enable", "assessments enabled\n"},
    };
    EXPECT_EQ(spctl("--status").standardOutput, "assessments enabled\n");
    for (const auto& step : steps) {
        const auto changed = spctl(step.option);
        EXPECT_EQ(changed.status, 0) << step.option << changed.standardError;
        const auto status = spctl("--status");
        EXPECT_EQ(status.status, 0);
        EXPECT_EQ(status.standardOutput, step.status) << step.option;
    }
}

TEST(Spctl, AskedToConfirmInSettingsItChangesNothing)
{
    StateFolder state;
    test::ScopedEnvironmentVariable confirm("TESSRA_STANDIN_SPCTL_CONFIRM", "1");
    const auto result = spctl("--master-disable");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.standardOutput,
              "Globally disabling the assessment system needs to be confirmed in System Settings.\n");
    EXPECT_EQ(spctl("--status").standardOutput, "assessments enabled\n");
    EXPECT_FALSE(fs::exists(state.state / "assessment-disabled"));
}

TEST(Spctl, ChangesNeedRootWithoutAStateFolderOfTheTests)
{
    test::ScopedEnvironmentVariable noState("TESSRA_STANDIN_STATE_DIR", std::nullopt);
    const fs::path tool = ToolRunner().paths().resolve("/usr/sbin/spctl");
    for (const char* option : {"--master-disable", "--master-enable"}) {
        const auto run = test::runUnprivileged(tool, {option});
        EXPECT_EQ(run.status, 1) << option;
        EXPECT_EQ(run.output, "This operation requires root.\n") << option;
    }
}

TEST(Spctl, OtherArgumentsFailLoudly)
{
    StateFolder state;
    const std::vector<std::string> cases[] = {{}, {"--assess", "/Applications/App.app"}, {"--status", "--verbose"}, {"--disable"}};
    for (const auto& arguments : cases) {
        const auto result = ToolRunner().run("/usr/sbin/spctl", arguments);
        EXPECT_EQ(result.status, 1) << testing::PrintToString(arguments);
        EXPECT_TRUE(result.standardError.starts_with("spctl: unsupported arguments")) << result.standardError;
    }
}

} // namespace
} // namespace tessra
