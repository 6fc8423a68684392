#include "TessraBuiltins/SecurityFix/SecurityFixLaunch.h"

#include "TessraBuiltins/AppManager/AppManagerService.h"
#include "Platform/Seals/CodeSeal.h"
#include "TessraCore/Foundation/ManualMainQueue.h"
#include "TessraCore/Foundation/PluginLocalizationStore.h"
#include "tests/Support/Eventually.h"
#include "tests/Support/Quarantine.h"
#include "tests/Support/ScopedEnvironmentVariable.h"
#include "tests/Support/SealFixture.h"
#include "tests/Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

namespace tessra {
namespace {

namespace fs = std::filesystem;

/// `folder/Probe.app`: its executable leaves a mark when it runs.
struct ProbeApp {
    test::TemporaryDirectory folder;
    fs::path bundle = folder / "Probe.app";
    fs::path ran = folder / "ran";

    ProbeApp()
    {
        test::writeFile(bundle / "Contents/Info.plist",
                        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                        "<key>CFBundleExecutable</key><string>Probe</string></dict></plist>\n");
        test::writeFile(bundle / "Contents/MacOS/Probe", "#!/bin/sh\ntouch '" + ran.string() + "'\n");
        fs::permissions(bundle / "Contents/MacOS/Probe", fs::perms(0755));
        test::writeFile(bundle / "Contents/Resources/readme.txt", "hello");
    }

    void quarantine() const { test::setQuarantine(bundle); }
    [[nodiscard]] bool quarantined() const { return test::hasQuarantine(bundle); }
};

class SecurityFixLaunchTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_previousQueue = MainQueue::install(queue);
        PluginLocalizedMetadata texts;
        texts.strings = PluginLocalizedMetadata::TextMap {
            {"launch.repair.title", "要修复“%@”吗？"},
            {"launch.repair.message", "它被系统阻止了。"},
            {"launch.repair.confirm", "修复并打开"},
            {"action.cancel", "取消"},
        };
        PluginLocalizationStore::shared().registerTable({{"cn.tessra.plugin.securityfix", texts}}, "zh-Hans");
        SecurityFixLaunch::setConfirmer([this](const RepairPrompt& prompt, std::function<void(bool)> decide) {
            EXPECT_TRUE(queue->isMainThread()) << "the confirmer runs on the main thread";
            prompts.push_back(prompt);
            if (answer)
                decide(*answer);
        });
    }

    void TearDown() override
    {
        SecurityFixLaunch::setConfirmer({});
        MainQueue::install(m_previousQueue);
    }

    /// Opens `app`, recording the completion's calls.
    void open(const ProbeApp& app)
    {
        SecurityFixLaunch::open(app.bundle, "Probe", [this](std::optional<std::string> message) {
            EXPECT_TRUE(queue->isMainThread()) << "the completion runs on the main thread";
            completions.push_back(std::move(message));
        });
    }

    /// Drains the main queue until `condition` holds.
    template <class Condition>
    [[nodiscard]] bool drainUntil(Condition condition)
    {
        return test::eventually([&] {
            queue->drain();
            return condition();
        });
    }

    std::shared_ptr<ManualMainQueue> queue = std::make_shared<ManualMainQueue>();
    // A repair that needed administrator rights would be cancelled, never prompted.
    test::ScopedEnvironmentVariable noPrompt {"TESSRA_STANDIN_ADMIN", "cancel"};
    std::optional<bool> answer;
    std::vector<RepairPrompt> prompts;
    std::vector<std::optional<std::string>> completions;

private:
    std::shared_ptr<MainQueue> m_previousQueue;
};

TEST_F(SecurityFixLaunchTest, AnApplicationNothingBlocksOpensWithoutAsking)
{
    ProbeApp app;
    open(app);
    ASSERT_TRUE(drainUntil([&] { return !completions.empty(); }));
    EXPECT_EQ(completions, (std::vector<std::optional<std::string>> {std::nullopt}));
    EXPECT_TRUE(prompts.empty());
    EXPECT_TRUE(test::eventually([&] { return fs::exists(app.ran); }));
}

TEST_F(SecurityFixLaunchTest, AQuarantinedOrDamagedApplicationIsRepairedOnlyWhenTheUserAgrees)
{
    const struct {
        const char* name;
        std::function<void(const ProbeApp&)> block;
    } cases[] = {
        {"quarantined", [](const ProbeApp& app) { app.quarantine(); }},
        {"damaged",
         [](const ProbeApp& app) {
             CodeSeal::sealAdHoc(app.bundle, "cn.tessra.test.probe");
             test::writeFile(app.bundle / "Contents/Resources/readme.txt", "changed");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            ProbeApp declined;
            c.block(declined);
            prompts.clear();
            completions.clear();
            answer = false;
            open(declined);
            ASSERT_TRUE(drainUntil([&] { return !prompts.empty(); }));
            EXPECT_EQ(prompts.front(), (RepairPrompt {"要修复“Probe”吗？", "它被系统阻止了。", "修复并打开", "取消"}));
            // Declining submits nothing more: once the queue is drained nothing can still call back.
            queue->drain();
            EXPECT_TRUE(completions.empty());
            EXPECT_FALSE(fs::exists(declined.ran));
        }
        ProbeApp accepted;
        c.block(accepted);
        const bool wasQuarantined = accepted.quarantined();
        prompts.clear();
        completions.clear();
        answer = true;
        open(accepted);
        ASSERT_TRUE(drainUntil([&] { return !completions.empty(); }));
        EXPECT_EQ(prompts.size(), 1u);
        EXPECT_EQ(completions, (std::vector<std::optional<std::string>> {std::nullopt}));
        EXPECT_FALSE(accepted.quarantined()) << "quarantined before: " << wasQuarantined;
        EXPECT_TRUE(test::eventually([&] { return fs::exists(accepted.ran); }));
    }
}

TEST_F(SecurityFixLaunchTest, ABundleReachedThroughALinkIsRepairedWhereItLies)
{
    ProbeApp app;
    app.quarantine();
    const fs::path link = app.folder / "Link.app";
    fs::create_directory_symlink(app.bundle, link);
    answer = true;
    SecurityFixLaunch::open(link, "Probe", [this](std::optional<std::string> message) { completions.push_back(std::move(message)); });
    ASSERT_TRUE(drainUntil([&] { return !completions.empty(); }));
    EXPECT_EQ(prompts.size(), 1u);
    EXPECT_EQ(completions.front(), std::nullopt);
    EXPECT_FALSE(app.quarantined()) << "the bundle the link leads to is repaired";
    EXPECT_TRUE(test::eventually([&] { return fs::exists(app.ran); }));

    // Once repaired, the next opening asks nothing.
    fs::remove(app.ran);
    completions.clear();
    SecurityFixLaunch::open(link, "Probe", [this](std::optional<std::string> message) { completions.push_back(std::move(message)); });
    ASSERT_TRUE(drainUntil([&] { return !completions.empty(); }));
    EXPECT_EQ(prompts.size(), 1u);
    EXPECT_TRUE(test::eventually([&] { return fs::exists(app.ran); }));
}

TEST_F(SecurityFixLaunchTest, ATeamNoAnchorVouchesForIsJudgedByItsContents)
{
    const test::SealFixture team;
    ProbeApp app;
    CodeSeal::sealForTeam(app.bundle, "cn.tessra.test.probe", team.signerKey, team.certificate);
    answer = false;

    open(app);
    ASSERT_TRUE(drainUntil([&] { return !completions.empty(); }));
    EXPECT_TRUE(prompts.empty()) << "intact: nothing to repair";
    EXPECT_TRUE(test::eventually([&] { return fs::exists(app.ran); }));

    fs::remove(app.ran);
    test::writeFile(app.bundle / "Contents/Resources/readme.txt", "changed");
    completions.clear();
    open(app);
    ASSERT_TRUE(drainUntil([&] { return !prompts.empty(); }));
    queue->drain();
    EXPECT_TRUE(completions.empty());
    EXPECT_FALSE(fs::exists(app.ran));
}

TEST_F(SecurityFixLaunchTest, WithoutAConfirmerARepairIsDeclined)
{
    SecurityFixLaunch::setConfirmer({});
    ProbeApp app;
    app.quarantine();
    std::atomic<bool> called = false;
    SecurityFixLaunch::open(app.bundle, "Probe", [&](std::optional<std::string>) { called = true; });
    // The check runs on the pool; the declined offer is the last work it posts.
    ASSERT_TRUE(test::eventually([&] { return queue->drain() > 0; }));
    queue->drain();
    EXPECT_FALSE(called);
    EXPECT_TRUE(app.quarantined());
    EXPECT_FALSE(fs::exists(app.ran));
}

TEST_F(SecurityFixLaunchTest, AnApplicationThatCannotOpenReportsTheToolsMessage)
{
    ProbeApp app;
    fs::remove(app.bundle / "Contents/MacOS/Probe");
    fs::remove(app.bundle / "Contents/Info.plist");
    open(app);
    ASSERT_TRUE(drainUntil([&] { return !completions.empty(); }));
    ASSERT_TRUE(completions.front());
    EXPECT_TRUE(completions.front()->starts_with("open: ")) << *completions.front();
}

TEST_F(SecurityFixLaunchTest, TheApplicationManagerOpensThroughTheRepairOffer)
{
    ProbeApp app;
    app.quarantine();
    answer = true;
    const ManagedApplication application {"Probe", "cn.tessra.test.probe", "1.0", app.bundle.string(), std::nullopt, false};
    AppManagerService::open(application, [this](std::optional<std::string> message) { completions.push_back(std::move(message)); });
    ASSERT_TRUE(drainUntil([&] { return !completions.empty(); }));
    EXPECT_EQ(prompts.size(), 1u);
    EXPECT_EQ(completions.front(), std::nullopt);
    EXPECT_FALSE(app.quarantined());
    EXPECT_TRUE(test::eventually([&] { return fs::exists(app.ran); }));
}

} // namespace
} // namespace tessra
