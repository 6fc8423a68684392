/*
 * Builds and tears down a model over the real container for each test and lets the test wait for
 * its asynchronous work. `start` writes the repository list and hands over to `startFresh`, which
 * wraps the container in a recorder sharing the fixture's probe and then attaches the observers
 * that collect toasts. Waiting goes through `becomes`, which handles events so that continuations
 * queued for the main thread can run. `stop` opens the probe's gates before it waits and destroys
 * the model, and the previous main queue returns only after that.
 */
#include "tests/Tessra/Model/ModelFixture.h"

#include "Platform/Qt/QtMainQueue.h"
#include "Tessra/Model/ContainerServices.h"
#include "TessraCore/Repository/RepositoryConfigStore.h"

#include "tests/TessraCore/Services/RepositoryFixture.h"

namespace tessra::test {

// The ID and risk are fixed but the reason is the caller's, so two versions of a plug-in can
// declare the same permission with different texts.
PluginPermissionDeclaration filesRead(std::string reason)
{
    return {.id = "files.user-selected.read", .reason = std::move(reason), .risk = PermissionRisk::medium};
}

PluginPermissionDeclaration hostsRead(std::string reason)
{
    return {.id = "hosts.read", .reason = std::move(reason), .risk = PermissionRisk::medium};
}

namespace {

// Replaces the whole permission list of the ui-schema manifest, so an empty argument means that
// the plug-in declares none.
PluginManifest testManifest(std::string_view id, std::string name, std::string version,
                            std::vector<PluginPermissionDeclaration> permissions)
{
    PluginManifest manifest = uiSchemaManifest(std::string(id), std::move(name), std::move(version));
    manifest.permissions = std::move(permissions);
    return manifest;
}

} // namespace

PluginManifest notesManifest(std::string version, std::vector<PluginPermissionDeclaration> permissions)
{
    return testManifest(kNotesID, "Notes", std::move(version), std::move(permissions));
}

PluginManifest tasksManifest(std::string version, std::vector<PluginPermissionDeclaration> permissions)
{
    return testManifest(kTasksID, "Tasks", std::move(version), std::move(permissions));
}

// `application` is declared before `m_previousQueue`, so the Qt application exists by the time the
// Qt queue is installed.
ModelTest::ModelTest() : m_previousQueue(MainQueue::install(std::make_shared<QtMainQueue>())) {}

void ModelTest::TearDown()
{
    stop();
    MainQueue::install(m_previousQueue);
}

TessraAppModel& ModelTest::start(const std::vector<RepositoryConfig>& seed)
{
    // Has to be on disk before the model is created, in the data root that TESSRA_HOME names.
    RepositoryConfigStore(paths(), {}).save(seed);
    return startFresh();
}

TessraAppModel& ModelTest::startFresh()
{
    // A second start should follow `stop`: the new model is built before the assignment destroys
    // the old one, so the two would otherwise overlap.
    appModel = std::make_unique<TessraAppModel>([this](const RepositoryConfig& defaultRepository) {
        factoryThread = std::this_thread::get_id();
        return std::make_unique<RecordingServices>(ContainerServices::start(defaultRepository), probe);
    });
    m_creationCalls = probe->calls().size();
    watch(*appModel);
    return *appModel;
}

void ModelTest::stop()
{
    // A call still held at a gate would keep its operation busy, and the wait below could not
    // succeed. Calling `stop` twice does no harm, since the second call finds no model.
    probe->openAll();
    if (appModel) {
        EXPECT_TRUE(settles());
    }
    appModel.reset();
    QCoreApplication::processEvents();
}

void ModelTest::watch(TessraAppModel& watched)
{
    const auto onMainThread = [this] {
        if (std::this_thread::get_id() != m_mainThread)
            m_signalledOffMainThread = true;
    };
    // The braced list needs signals of one type; a signal with other parameters needs a connection
    // of its own.
    for (const auto signal : {&TessraAppModel::selectionChanged, &TessraAppModel::installedChanged,
                              &TessraAppModel::navigationEntriesChanged, &TessraAppModel::marketChanged,
                              &TessraAppModel::iconsChanged, &TessraAppModel::updatesChanged,
                              &TessraAppModel::busyChanged, &TessraAppModel::progressChanged,
                              &TessraAppModel::isRefreshingChanged, &TessraAppModel::permissionRequestChanged,
                              &TessraAppModel::logPluginChanged, &TessraAppModel::installRequestChanged,
                              &TessraAppModel::accountUserChanged})
        QObject::connect(&watched, signal, &watched, onMainThread);
    TessraToastCenter& toasts = watched.toasts();
    QObject::connect(&toasts, &TessraToastCenter::toastChanged, &watched, [this, &toasts] {
        if (std::this_thread::get_id() != m_mainThread)
            m_signalledOffMainThread = true;
        // Keeps a history, as the centre holds just the current toast. A change that leaves no
        // toast adds no entry.
        if (toasts.toast())
            m_toasts.push_back({toasts.toast()->style, toasts.toast()->text.toStdString()});
    });
}

// The completion may be called inside `operation` or later from an event; the flag covers both.
// True says that the operation ended, not that it succeeded.
bool ModelTest::finishes(const std::function<void(TessraAppModel::Completion)>& operation)
{
    bool finished = false;
    operation([&finished] { finished = true; });
    return becomes([&finished] { return finished; });
}

bool ModelTest::becomes(const std::function<bool()>& condition)
{
    return eventuallyHandlingEvents(condition);
}

bool ModelTest::settles()
{
    return becomes([this] { return appModel->busy().empty() && !appModel->isRefreshing(); });
}

// The second check is needed because a failed install also calls its completion. A failed ASSERT
// here leaves only this helper, and the calling test goes on.
void ModelTest::installApproved(std::string_view pluginID, const std::optional<std::string>& version)
{
    ASSERT_TRUE(finishes([&](auto done) { appModel->install(std::string(pluginID), version, true, std::move(done)); }));
    ASSERT_TRUE(appModel->installation(pluginID)) << "the set-up install failed";
}

// Drops the leading calls counted in `startFresh`: with 3 made during creation and 10 in all, the
// last 7 remain.
std::vector<ServiceProbe::Call> ModelTest::callsAfterCreation() const
{
    std::vector<ServiceProbe::Call> calls = probe->calls();
    calls.erase(calls.begin(), calls.begin() + static_cast<std::ptrdiff_t>(m_creationCalls));
    return calls;
}

} // namespace tessra::test
