/*
 * Drives the update flow of the app model inside the test process, against a loopback server whose
 * answers are set before each step. A test calls start() first and findRelease() before an
 * install, because the install works on the release that the last check left in the model. Results
 * are read from the model's phase, its offered release, the toasts and the requests the server
 * saw. The test program runs outside a bundle, so even a good download ends in the failed phase.
 */
#include "TessraCore/Foundation/L10n.h"
#include "TessraCore/Foundation/TessraError.h"
#include "TessraCore/Package/Hashing.h"

#include "tests/Tessra/Account/AccountFixture.h"

#include <nlohmann/json.hpp>

#include <filesystem>

namespace tessra::test {
namespace {

using PhaseKind = AppUpdatePhase::Kind;

const std::string kReleasePath = "/v1/app/releases/latest";
const std::string kImagePath = "/files/Tessra-2.0.0.dmg";
// 65536 bytes that only have to match their size and digest, since no test here gets as far as
// opening the image.
const std::string kImage(64 * 1024, 'i');

/// A release newer than the test program (which runs outside a bundle: build 0).
nlohmann::json releaseRecord(std::int64_t build = 7, const std::string& minMacos = "14.0",
                             const std::string& digest = Hashing::sha256Hex(kImage))
{
    // Each parameter spoils one thing: build 0 is not newer, "99.0" is too new for the system, and
    // another digest fails verification. Size and path always fit kImage.
    return {{"version", "2.0.0"}, {"build", build}, {"channel", "stable"}, {"min_macos", minMacos},
            {"size_bytes", kImage.size()}, {"sha256", digest}, {"download_path", kImagePath}};
}

LoopbackAnswer releaseAnswer(const nlohmann::json& record)
{
    return LoopbackAnswer::json(200, record.dump());
}

class AppUpdateFlowTest : public AccountModelTest {
protected:
    // Starts the operation and waits for its completion. True means only that the completion was
    // called, not that the operation succeeded; a completion called before the operation returns
    // counts as well.
    [[nodiscard]] bool finishes(const std::function<void(TessraAppModel::Completion)>& operation)
    {
        bool finished = false;
        operation([&finished] { finished = true; });
        return becomes([&finished] { return finished; });
    }
    [[nodiscard]] bool check(bool userInitiated)
    {
        return finishes([&](auto done) { model->checkForAppUpdate(userInitiated, std::move(done)); });
    }
    [[nodiscard]] bool install()
    {
        return finishes([&](auto done) { model->installAppUpdate(std::move(done)); });
    }
    /// Offers `record` and checks, as the start-up does.
    void findRelease(const nlohmann::json& record = releaseRecord())
    {
        // The check reports only that it ended, so the release itself is asserted afterwards. The
        // answer stays on the server for later checks.
        server.answer(kReleasePath, releaseAnswer(record));
        ASSERT_TRUE(check(false));
        ASSERT_TRUE(model->appUpdate());
    }
    /// Every phase the model shows, from now on.
    void recordPhases()
    {
        // Call once per test, as a second connection would record each phase twice. The phase is
        // read when the signal arrives, and the list grows until a test clears it.
        QObject::connect(model.get(), &TessraAppModel::appUpdatePhaseChanged, model.get(),
                         [this] { phases.push_back(model->appUpdatePhase()); });
    }
    // The 7 is the default build of releaseRecord(); a record with another build would be saved
    // under another name.
    [[nodiscard]] std::filesystem::path image() const { return home / "data/Downloads/Tessra-2.0.0-7.dmg"; }

    std::vector<AppUpdatePhase> phases;
};

TEST_F(AppUpdateFlowTest, ACheckSetsTheReleaseAndOnlyACheckTheUserAskedForSaysSo)
{
    start();
    // The cases share one model and depend on their order: newer sets the release, 500 keeps it,
    // 404 clears it, newer sets it again, 503 keeps it and build 0 clears it.
    const struct {
        const char* what;
        LoopbackAnswer answer;
        bool userInitiated;
        bool offered;
        std::vector<ShownToast> toasts;
    } cases[] = {
        {"automatic, newer", releaseAnswer(releaseRecord()), false, true, {}},
        {"automatic, failing: the release stays", LoopbackAnswer::json(500, "{}"), false, true, {}},
        {"automatic, none: the release goes", LoopbackAnswer::bytes(404, ""), false, false, {}},
        {"asked, newer", releaseAnswer(releaseRecord()), true, true,
         {{TessraToast::Style::success, L10n::format("appUpdate.available", {L10n::isolated("2.0.0")})}}},
        {"asked, failing", LoopbackAnswer::json(503, "{}"), true, true,
         {{TessraToast::Style::error, TessraError::operationFailed("更新服务返回 HTTP 503").description()}}},
        {"asked, not newer", releaseAnswer(releaseRecord(0)), true, false,
         {{TessraToast::Style::info, L10n::string("appUpdate.latest")}}},
    };
    for (const auto& item : cases) {
        toasts.clear();
        server.answer(kReleasePath, item.answer);
        model->checkForAppUpdate(item.userInitiated);
        // The phase has changed by the time the call returns, so the wait for idle below cannot be
        // met by the idle from before the check.
        EXPECT_EQ(model->appUpdatePhase(), AppUpdatePhase::checking()) << item.what;
        ASSERT_TRUE(becomes([&] { return model->appUpdatePhase() == AppUpdatePhase::idle(); })) << item.what;
        EXPECT_EQ(model->appUpdate().has_value(), item.offered) << item.what;
        // The whole list is compared, so an unexpected toast from an automatic check fails too.
        EXPECT_EQ(toasts, item.toasts) << item.what;
    }
    // Requests are looked up by path alone, while the target also holds the query.
    EXPECT_EQ(server.requests(kReleasePath).back().target, kReleasePath + "?channel=stable");
}

TEST_F(AppUpdateFlowTest, InstallingDownloadsWithProgressAndEndsInTheOutcomeOrTheFailure)
{
    start();
    recordPhases();
    // Too new for this system: nothing is downloaded.
    findRelease(releaseRecord(7, "99.0"));
    ASSERT_TRUE(install());
    EXPECT_EQ(model->appUpdatePhase(), AppUpdatePhase::failed(L10n::format("appUpdate.minMacOS", {L10n::isolated("99.0")})));
    // The system version is judged before any request for the image goes out.
    EXPECT_TRUE(server.requests(kImagePath).empty());

    // A digest that does not match: failed, and the image is gone.
    findRelease(releaseRecord(7, "14.0", std::string(64, '0')));
    server.answer(kImagePath, LoopbackAnswer::bytes(200, kImage));
    ASSERT_TRUE(install());
    // The size in the record is right and only the digest is wrong, so this failure comes from the
    // digest comparison.
    EXPECT_EQ(model->appUpdatePhase(), AppUpdatePhase::failed(TessraError::verificationFailed("安装包 SHA-256 不匹配").description()));
    EXPECT_FALSE(std::filesystem::exists(image()));

    // From failed the whole flow runs again: a good image downloads with its progress,
    // and a program outside a bundle cannot install it.
    findRelease();
    // Cleared after the check, so the list begins with the install's own first phase.
    phases.clear();
    LoopbackAnswer pieces = LoopbackAnswer::bytes(200, kImage);
    // 65536 bytes in pieces of 8192 make eight pieces, sent with pauses so that progress can be
    // seen between the start and the end.
    pieces.pieceBytes = 8 * 1024;
    pieces.pieceInterval = std::chrono::milliseconds(5);
    server.answer(kImagePath, pieces);
    ASSERT_TRUE(install());
    EXPECT_EQ(model->appUpdatePhase(), AppUpdatePhase::failed(TessraError::operationFailed("当前运行环境不支持自动更新").description()));
    // The least that can pass: downloading at 0, one progress step, installing, failed.
    ASSERT_GE(phases.size(), 4U);
    EXPECT_EQ(phases.front(), AppUpdatePhase::downloading(0));
    EXPECT_EQ(phases[phases.size() - 2], AppUpdatePhase::installing());
    double last = 0;
    // Skips the first phase and the last two: with six phases it visits 1, 2 and 3. Adding 2 to
    // the index avoids the unsigned wrap that subtracting from a short list's size would cause.
    // Progress may repeat a value but not fall.
    for (std::size_t index = 1; index + 2 < phases.size(); ++index) {
        EXPECT_EQ(phases[index].kind, PhaseKind::downloading);
        EXPECT_GE(phases[index].progress, last);
        EXPECT_LE(phases[index].progress, 1.0);
        last = phases[index].progress;
    }
    EXPECT_GT(last, 0.0) << "progress reached the model";
    // A verified image stays on disk although installing failed, unlike the mismatched one above.
    EXPECT_TRUE(std::filesystem::exists(image()));
}

TEST_F(AppUpdateFlowTest, WhileAnUpdateRunsChecksAndInstallsDoNothing)
{
    start();
    findRelease();
    // Keeps the image request unanswered, so the model stays in the downloading phase while the
    // other calls are made.
    HeldAnswer held;
    server.answer(kImagePath, held.handler());
    model->installAppUpdate();
    ASSERT_TRUE(becomes([&] { return server.requests(kImagePath).size() == 1; }));
    EXPECT_EQ(model->appUpdatePhase().kind, PhaseKind::downloading);

    bool finished = false;
    model->installAppUpdate([&] { finished = true; });
    // Checked without waiting: an ignored call still has to call its completion, and before it
    // returns.
    EXPECT_TRUE(finished) << "a second press returns at once";
    finished = false;
    const std::size_t checks = server.requests(kReleasePath).size();
    // Asked for by the user, yet it neither reaches the server nor changes the phase.
    model->checkForAppUpdate(true, [&] { finished = true; });
    EXPECT_TRUE(finished);
    EXPECT_EQ(model->appUpdatePhase().kind, PhaseKind::downloading);

    held.give(LoopbackAnswer::json(500, "{}"));
    ASSERT_TRUE(becomes([&] { return model->appUpdatePhase().kind == PhaseKind::failed; }));
    // Counted after the download has ended, so a request merely put off by the ignored calls has
    // had until then to show up.
    EXPECT_EQ(server.requests(kImagePath).size(), 1U);
    EXPECT_EQ(server.requests(kReleasePath).size(), checks);
    EXPECT_FALSE(model->showAppUpdateSheet()) << "the flow never opens or closes the sheet";
}

} // namespace
} // namespace tessra::test
