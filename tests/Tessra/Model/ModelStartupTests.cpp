// Creation of the model as the program does it: the container made and started on the
// main thread, the default repository written over whatever the file held, "mock" gone.
#include "tests/Tessra/Model/ModelFixture.h"

#include "TessraBuiltins/Catalog/TessraBuiltins.h"
#include "TessraCore/Host/BuiltinCatalog.h"
#include "TessraCore/Host/PluginRegistry.h"
#include "TessraCore/Host/PluginRuntimeManager.h"
#include "TessraCore/Host/TessraServices.h"
#include "TessraCore/Repository/RepositoryConfigStore.h"
#include "TessraCore/Repository/RepositoryService.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tessra::test {
namespace {

using StartupTest = ModelTest;

// Tells whether a record with this id is among the installed ones; an empty list gives false.
bool lists(const std::vector<PluginInstallation>& installed, std::string_view id)
{
    return std::ranges::any_of(installed, [id](const PluginInstallation& record) { return record.id() == id; });
}

TEST_F(StartupTest, PluginsAreActiveWhenCreationReturns)
{
    // The first run only installs Notes, so that the second start finds an installed plug-in which
    // is not one of the built-in ones.
    local.publish(notesManifest("1.0.0"));
    start();
    installApproved(kNotesID);
    stop();

    TessraAppModel& restarted = start();

    // Goes through the catalogue itself, so a built-in plug-in added later is checked without a
    // change here.
    for (const BuiltinPluginDescriptor& builtin : TessraBuiltins::makeCatalog().allDescriptors()) {
        EXPECT_TRUE(container().runtime().isActive(builtin.manifest.id)) << builtin.manifest.id;
        EXPECT_TRUE(lists(restarted.installed(), builtin.manifest.id)) << builtin.manifest.id;
    }
    EXPECT_TRUE(container().runtime().isActive(kNotesID));
    EXPECT_TRUE(restarted.installation(kNotesID));
    EXPECT_TRUE(restarted.navigationEntry(kNotesID));
    EXPECT_EQ(restarted.selection(), TessraAppModel::Selection{});
    // Creation by itself neither fills the market nor leaves a refresh running.
    EXPECT_TRUE(restarted.market().empty());
    EXPECT_FALSE(restarted.isRefreshing());
}

TEST_F(StartupTest, CreationRunsOnTheMainThread)
{
    start();

    EXPECT_EQ(factoryThread, mainThread());
    const std::vector<ServiceProbe::Call> calls = probe->calls();
    // Without a recorded call the loop below would pass having checked nothing.
    ASSERT_FALSE(calls.empty());
    for (const ServiceProbe::Call& call : calls)
        EXPECT_EQ(call.thread, mainThread()) << call.name;
}

TEST_F(StartupTest, TheDefaultRepositoryReplacesAHandEditedOneAndMockIsRemoved)
{
    // Differs from the default repository in every field except the id, so a field carried over
    // from the file would show in the comparison below.
    const RepositoryConfig handEdited{.id = "official",
                                      .name = "Mine",
                                      .kind = RepositoryKind::local,
                                      .location = "/somewhere/else",
                                      .trust = RepositoryTrust::official,
                                      .enabled = false};
    const RepositoryConfig mock{.id = "mock", .name = "Mock", .kind = RepositoryKind::local,
                                .location = "/mock", .trust = RepositoryTrust::developer, .enabled = true};

    start({handEdited, local.config(), mock});

    const RepositoryConfig expected = TessraAppModel::defaultRepository();
    EXPECT_EQ(expected.location, official.config().location);
    // The default takes the place of the entry with its id, here the first, while "mock" drops out
    // and the local repository stays untouched.
    const std::vector<RepositoryConfig> listed{expected, local.config()};
    EXPECT_EQ(container().repositories().repositories(), listed);
    // A second store opened on the same paths reads the file afresh, so this checks what was
    // written and not what the running container remembers.
    EXPECT_EQ(RepositoryConfigStore(paths(), {}).repositories(), listed) << "the file is written at once";
}

TEST_F(StartupTest, WithoutMockTheListIsNotRemovedFrom)
{
    start({local.config()});

    // The probe records a call before passing it on, so zero means that removal was never even
    // tried.
    EXPECT_EQ(probe->count("removeRepository"), 0);
    // With no entry of its id in the file, the default is added at the end; compare the test
    // above, where it keeps its place.
    const std::vector<RepositoryConfig> listed{local.config(), TessraAppModel::defaultRepository()};
    EXPECT_EQ(container().repositories().repositories(), listed);
}

TEST_F(StartupTest, AFirstStartListsTheDefaultRepositoryAlone)
{
    startFresh();

    const std::vector<RepositoryConfig> listed{TessraAppModel::defaultRepository()};
    EXPECT_EQ(container().repositories().repositories(), listed);
    EXPECT_EQ(RepositoryConfigStore(paths(), {}).repositories(), listed);
}

TEST_F(StartupTest, WorkUnderWayOutlivesTheModelWithoutEffect)
{
    local.publish(notesManifest("1.0.0"));
    TessraAppModel& model = start();
    // The gate has to be closed before the install begins, or the worker could be through before
    // the model is destroyed.
    probe->close("installFromRepository");
    bool finished = false;
    model.install(std::string(kNotesID), std::nullopt, false, [&finished] { finished = true; });
    // Makes sure that the worker is inside the call, held at its gate, before the model goes.
    ASSERT_TRUE(probe->awaitHeld("installFromRepository"));

    appModel.reset();
    probe->open("installFromRepository");

    // The install ends on its worker; its reports and its result find no model.
    ASSERT_TRUE(becomes([&] {
        const std::vector<std::string> reports = probe->reports();
        return !reports.empty() && reports.back() == "安装完成";
    }));
    // Gives a completion that was queued for the main thread several chances to run, so that a
    // wrong call would set the flag before it is checked.
    for (int round = 0; round < 10; ++round)
        QCoreApplication::processEvents();
    EXPECT_FALSE(finished);
    // A registry made anew from the paths finds the plug-in: the install itself was completed,
    // only its result went unheard.
    EXPECT_TRUE(PluginRegistry(paths()).isInstalled(kNotesID));
}

} // namespace
} // namespace tessra::test
