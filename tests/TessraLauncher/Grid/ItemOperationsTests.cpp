/*
 * Runs the launcher's item operations against a real MultiAppService in a scoped home and checks
 * the names, records and errors that come back. The fixture writes one Probe bundle to disk and
 * puts it into the model by hand. grant() settles which capabilities are held, create() starts a
 * creation and handles events until its completion has run, and instanceNames() reads the outcome
 * from the model. Completion and the model's reload arrive separately, so a test has to wait for
 * the reload before it looks at the items.
 */
#include "tests/Tessra/WindowSupport/WindowHarness.h"

#include "TessraBuiltins/Catalog/MultiAppPlugin.h"
#include "TessraBuiltins/Catalog/TessraBuiltins.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppError.h"
#include "TessraBuiltins/MultiApp/Service/MultiAppService.h"
#include "TessraCore/Foundation/PluginLocalizationStore.h"
#include "TessraCore/Foundation/PluginPaths.h"
#include "TessraCore/Foundation/TessraError.h"
#include "TessraCore/Host/PermissionManager.h"
#include "TessraLauncher/Model/LauncherItemOperations.h"
#include "TessraLauncher/Model/LauncherItems.h"
#include "TessraLauncher/Model/LauncherModel.h"

#include "tests/Support/BundleFixture.h"
#include "tests/Support/ScopedUserFolders.h"

#include <filesystem>

namespace tessra::test {
namespace {

namespace fs = std::filesystem;

/// A model over a service on the launcher's data root (the home's), with one startable
/// bundle Probe.app of its own identifier in ~/Applications.
class LauncherItemOperationsTest : public WindowTest {
protected:
    LauncherItemOperationsTest()
    {
        TessraBuiltins::registerBundledLocalizations(PluginLocalizationStore::shared());
        writeInfoPlist(bundle, {{"CFBundleExecutable", "run"}, {"CFBundleIdentifier", identifier}, {"CFBundleName", "Probe"},
                                {"CFBundleShortVersionString", "1.0"}, {"CFBundleVersion", "1"}});
        writeExecutable(bundle / "Contents/MacOS/run", "#!/bin/sh\nexit 0\n");
        // Filled by hand, so each test starts from exactly one application and no instances; the
        // third list is the one for instances.
        model.apply({{application()}, {}, {}});
    }

    DiscoveredApplication application() const { return {"Probe", identifier, identifier, bundle, false, false, {}}; }
    LauncherItem probe() const { return LauncherItems::application(application()); }
    void grant(const std::vector<std::string>& capabilities)
    {
        // This manager is not the service's own object. The two meet only through the data root,
        // so both have to be built from folders.dataRoot.
        PermissionManager(PluginPaths(folders.dataRoot)).grant(capabilities, std::string(MultiAppPlugin::pluginID));
    }
    /// Creates an instance of Probe named `name`; the completion's text.
    std::optional<std::string> create(const std::string& name)
    {
        // The flag is set here, before the operation starts, and the check after the wait shows
        // that the operation clears it on refusal as well as on success.
        model.setCreatingInstance(true);
        bool done = false;
        std::optional<std::string> message;
        // The outcome arrives through the captured locals, so they can be read only after the
        // wait. A null message means success; a text is the error's description.
        LauncherItemOperations::createInstance(model, probe(), name, MultiAppEngine::isolated, std::nullopt,
                                               [&](std::optional<std::string> text) {
                                                   message = std::move(text);
                                                   done = true;
                                               });
        EXPECT_TRUE(handleEventsUntil([&] { return done; }, 20000));
        EXPECT_FALSE(model.isCreatingInstance()) << "cleared in both outcomes";
        return message;
    }
    std::vector<std::string> instanceNames()
    {
        std::vector<std::string> names;
        for (const auto& item : model.items())
            if (item.kind == LauncherItem::Kind::instance)
                names.push_back(item.name);
        return names;
    }

    // Members are built in the order they are declared: the bundle path and the service read their
    // folders from this one, and the model takes the service. Moving this member down would use it
    // before it exists.
    ScopedUserFolders folders;
    std::string identifier = uniqueBundleIdentifier("cn.tessra.test.probe");
    fs::path bundle = folders.home / "Applications/Probe.app";
    std::shared_ptr<MultiAppService> service = std::make_shared<MultiAppService>(PluginPaths(folders.dataRoot));
    LauncherModel model{service};
};

TEST_F(LauncherItemOperationsTest, CreationWithoutBothGrantsIsRefusedBeforeAnyInstanceFolder)
{
    // One of the two needed capabilities is given, so the error is expected to name only the other
    // one, applications.modify-copy.
    grant({"applications.inspect"});
    EXPECT_EQ(create("Probe"), TessraError::permissionDenied({"applications.modify-copy"}).description());
    // A missing Instances folder and an empty one both count as nothing created.
    EXPECT_FALSE(fs::exists(service->storageDirectory() / "Instances") &&
                 !fs::is_empty(service->storageDirectory() / "Instances"));
    EXPECT_TRUE(service->instances().empty());
}

TEST_F(LauncherItemOperationsTest, CreatedInstancesAppearAfterTheReloadNumberedPastTakenNames)
{
    grant(LauncherItemOperations::creationCapabilities());
    // An empty name falls back to the item's own, Probe. The second creation asks for Probe again,
    // which is now taken, and gets Probe 2.
    EXPECT_EQ(create(""), std::nullopt);
    ASSERT_TRUE(handleEventsUntil([&] { return !model.isLoading() && instanceNames().size() == 1; }));
    EXPECT_EQ(instanceNames(), (std::vector<std::string>{"Probe"})) << "the item's name for an empty request";
    EXPECT_EQ(create("Probe"), std::nullopt);
    ASSERT_TRUE(handleEventsUntil([&] { return !model.isLoading() && instanceNames().size() == 2; }));
    EXPECT_EQ(instanceNames(), (std::vector<std::string>{"Probe", "Probe 2"}));

    // Finds the first instance in the model. Its record has to carry the identifier the service
    // gave the instance, not the one of the application it was made from.
    const auto instance = std::ranges::find(model.items(), LauncherItem::Kind::instance, &LauncherItem::kind);
    const ManagedApplication record = LauncherItemOperations::managedApplication(model, *instance);
    EXPECT_EQ(record.name, instance->name);
    EXPECT_EQ(record.bundleIdentifier, service->instance(*instance->instanceID).instanceBundleIdentifier);
    EXPECT_FALSE(record.isSystem);
    // Suggestions count differently from creation: they try numbers from 1, so with Probe and
    // Probe 2 taken the first free name is Probe 1.
    EXPECT_EQ(LauncherItemOperations::suggestedInstanceName(model, probe()), "Probe 1");
}

TEST_F(LauncherItemOperationsTest, TheManagedRecordOfAnApplicationCarriesItsRealIdentifierOnly)
{
    // Mimics an application whose Info.plist declares no identifier: the path fills the key field
    // and the declared field is empty. The record must be filled from the declared one.
    DiscoveredApplication anonymous = application();
    anonymous.bundleIdentifier = bundle.string();
    anonymous.declaredBundleIdentifier.clear();
    const ManagedApplication record = LauncherItemOperations::managedApplication(model, LauncherItems::application(anonymous));
    EXPECT_EQ(record.bundleIdentifier, "") << "never the path that stands in for it";
    EXPECT_EQ(record.version, "");
    EXPECT_FALSE(record.lastModified.has_value());
    EXPECT_EQ(record.path, bundle.string());

    LauncherItem orphan = probe();
    // Only the kind changes, so the item claims to be an instance that the service never made. The
    // operation has to throw rather than return a half-filled record.
    orphan.kind = LauncherItem::Kind::instance;
    EXPECT_THROW((void)LauncherItemOperations::managedApplication(model, orphan), MultiAppError);

    // This instance goes into the model alone and the service is never told of it, so the
    // suggestion has to take the used names from the model. With Probe 1 taken, the next free
    // number is 2.
    MultiAppInstance named;
    named.id = Uuid::random();
    named.name = "Probe 1";
    named.applicationPath = FileUrl{bundle.string(), true};
    model.apply({{application()}, {}, {named}});
    EXPECT_EQ(LauncherItemOperations::suggestedInstanceName(model, probe()), "Probe 2");
}

} // namespace
} // namespace tessra::test
