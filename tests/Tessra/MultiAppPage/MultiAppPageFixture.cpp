/*
 * Gives the page's tests a store, a running model and a shown page, all over one data folder, and
 * a latch to hold background work at a known point. The constructor makes the service on that
 * folder; a test writes its records, calls startModel, then grant and showPage, and waits with
 * settle. The destructor stops what ran and takes the windows down before the model.
 */
#include "tests/Tessra/MultiAppPage/MultiAppPageFixture.h"

#include "Tessra/Model/ContainerServices.h"
#include "TessraBuiltins/Catalog/MultiAppPlugin.h"
#include "TessraBuiltins/Catalog/TessraBuiltins.h"
#include "TessraCore/Foundation/HostEnvironment.h"
#include "TessraCore/Foundation/PluginLocalizationStore.h"
#include "TessraCore/Foundation/TessraBuildInfo.h"
#include "TessraCore/Host/BuiltinCatalog.h"
#include "TessraCore/Host/PermissionManager.h"

#include "tests/TessraBuiltins/MultiAppInstances/InstanceFixtures.h"

namespace tessra::test {

// Blocks until open is called. The count changes under the lock that the wait gives up, so
// hasWaiters is true only while a thread is really blocked; on an open latch this returns at once.
void Latch::wait()
{
    std::unique_lock lock(m_mutex);
    ++m_waiters;
    m_opened.wait(lock, [this] { return m_open; });
    --m_waiters;
}

void Latch::open()
{
    {
        // Set under the lock, so a waiter between its check and its sleep cannot miss the change.
        std::lock_guard lock(m_mutex);
        m_open = true;
    }
    m_opened.notify_all();
}

bool Latch::hasWaiters() const
{
    std::lock_guard lock(m_mutex);
    return m_waiters > 0;
}

MultiAppPageTest::MultiAppPageTest(bool privateServer) : WindowTest(privateServer)
{
    std::filesystem::create_directories(homeFolder() / "Applications");
    TessraBuiltins::registerBundledLocalizations(PluginLocalizationStore::shared());
    m_store = std::make_unique<MultiAppService>(PluginPaths(dataRoot()));
}

MultiAppPageTest::~MultiAppPageTest()
{
    // Whatever a test started ends with it.
    for (const MultiAppInstance& instance : m_store->instances()) {
        // An exception leaving a destructor would end the program, so a stop that fails is passed
        // over.
        try {
            (void)m_store->stopInstance(instance.id);
        } catch (const std::exception&) {
        }
    }
    // The page was given a raw pointer to the model, so it goes first.
    destroyWindows();
    model.reset();
    QApplication::processEvents();
}

TessraAppModel& MultiAppPageTest::startModel(std::vector<BuiltinPluginDescriptor> builtins)
{
    if (builtins.empty())
        builtins.push_back(MultiAppPlugin::descriptor());
    // builtins is captured by reference and moved from, so the factory has to run once, before
    // this method returns.
    model = std::make_unique<TessraAppModel>([&](const RepositoryConfig& defaultRepository) {
        auto container = std::make_unique<TessraServices>(
            PluginPaths(dataRoot()), HostEnvironment::current(std::string(TessraBuildInfo::version), false),
            BuiltinCatalog(std::move(builtins)), std::vector<RepositoryConfig>{defaultRepository});
        container->bootstrap();
        return std::make_unique<ContainerServices>(std::move(container));
    });
    return *model;
}

void MultiAppPageTest::grant(const std::vector<std::string>& capabilities) const
{
    (void)container().permissions().grant(capabilities, std::string(MultiAppPlugin::pluginID));
}

// Needs startModel first. The view returned goes with its window.
MultiAppView& MultiAppPageTest::showPage(QSize size)
{
    m_toolPage = new ToolPage(model.get(), std::string(MultiAppPlugin::pluginID));
    showInWindow(m_toolPage, size);
    auto* view = m_toolPage->findChild<MultiAppView*>();
    EXPECT_NE(view, nullptr);
    return *view;
}

std::filesystem::path MultiAppPageTest::application(const std::string& fileName, const std::string& identifier,
                                                    const std::string& name)
{
    // The last path is where the application writes when started: "Chrome.app" gives
    // "Chrome.app.started" in the home folder.
    return makeStartableApplication(homeFolder() / "Applications", fileName,
                                    {{"CFBundleIdentifier", identifier},
                                     {"CFBundleName", name},
                                     {"CFBundleShortVersionString", "1.0"}},
                                    homeFolder() / (fileName + ".started"));
}

bool MultiAppPageTest::settle(MultiAppView& view)
{
    // One quiet flag is not enough: the page counts as settled only when all four are quiet in the
    // same check.
    return handleEventsUntil([&view] {
        return !view.busyMessage() && !view.isScanning() && !view.isRefreshingRunning() && !view.isInspecting();
    });
}

std::string MultiAppPageTest::toastText(MultiAppView& view)
{
    const auto& toast = view.toasts().toast();
    return toast ? toast->text.toStdString() : std::string();
}

} // namespace tessra::test
