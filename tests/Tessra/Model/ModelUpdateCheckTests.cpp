// Checking one plug-in for an update: nothing newer is news, not a failure.
#include "tests/Tessra/Model/ModelFixture.h"

#include "TessraCore/Foundation/L10n.h"
#include "TessraCore/Foundation/TessraError.h"
#include "TessraCore/Host/PluginUpToDate.h"
#include "TessraCore/Host/TessraServices.h"
#include "TessraCore/Repository/RepositoryService.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tessra::test {
namespace {
namespace fs = std::filesystem;

using UpdateCheckTest = ModelTest;
using Style = TessraToast::Style;

TEST_F(UpdateCheckTest, AnUpdateThatFindsNothingNewerSaysThePluginIsUpToDate)
{
    // The repository offers just the version that is about to be installed, so the check succeeds
    // and finds nothing higher.
    local.publish(notesManifest("1.0.0"));
    TessraAppModel& model = start();
    installApproved(kNotesID);
    ASSERT_TRUE(settles());

    ASSERT_TRUE(finishes([&](auto done) { model.update(std::string(kNotesID), false, std::move(done)); }));
    ASSERT_TRUE(settles());
    // The style is part of the comparison: the same words shown as an error would fail.
    EXPECT_EQ(toastsShown().back(), (ShownToast{Style::info, L10n::format("app.banner.upToDate", {L10n::isolated("Notes")})}));
    EXPECT_EQ(model.installation(kNotesID)->activeVersion, "1.0.0");
    EXPECT_TRUE(fs::is_empty(paths().downloadsDirectory())) << "nothing is downloaded for it";

    // The container says so too, before any download, in the installer's words.
    try {
        static_cast<void>(container().updateFromRepository(std::string(kNotesID), false, {}));
        // Reached only when nothing was thrown. An exception of another type is not caught below
        // and fails the test as well.
        ADD_FAILURE() << "no refusal";
    } catch (const PluginUpToDate& upToDate) {
        EXPECT_EQ(upToDate.pluginID(), kNotesID);
        // The text names the offered version first and the current one second; here both are
        // 1.0.0, and an equal version is not an update.
        EXPECT_STREQ(upToDate.what(), "操作失败：1.0.0 不是高于当前版本 1.0.0 的更新");
    }
}

TEST_F(UpdateCheckTest, AnUpdateThatCannotLookStaysAnError)
{
    local.publish(notesManifest("1.0.0"));
    TessraAppModel& model = start();
    installApproved(kNotesID);
    ASSERT_TRUE(settles());
    // Removed through the container and not the model, so the forced refresh that follows is what
    // lets the model see that the source of Notes is gone.
    container().repositories().removeRepository(local.config().id);
    ASSERT_TRUE(finishes([&](auto done) { model.refresh(true, std::move(done)); }));

    ASSERT_TRUE(finishes([&](auto done) { model.update(std::string(kNotesID), false, std::move(done)); }));
    ASSERT_TRUE(settles());
    // Having no source to ask must not be mistaken for being up to date, which would be shown with
    // the info style.
    EXPECT_EQ(toastsShown().back().style, Style::error) << toastsShown().back().text;
}

} // namespace
} // namespace tessra::test
