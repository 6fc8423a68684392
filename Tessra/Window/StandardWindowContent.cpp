/*
 * Fills the window's three tables of functions with ones that reach the real model, pages and
 * sheets, and gives all three to one root view. The lambdas take the model as an argument instead
 * of holding it, so a table can be built before any model exists. The one piece of state made here
 * is the market layout, shared by the successive market pages of one table.
 */
#include "Tessra/Window/StandardWindowContent.h"

#include "Tessra/Pages/Account/AccountPage.h"
#include "Tessra/Pages/Home/HomePage.h"
#include "Tessra/Pages/Manager/ManagerPage.h"
#include "Tessra/Pages/Market/InstallSheet.h"
#include "Tessra/Pages/Market/MarketPage.h"
#include "Tessra/Pages/Market/PermissionSheet.h"
#include "Tessra/Pages/Tool/LogsSheet.h"
#include "Tessra/Pages/Tool/ToolPage.h"
#include "Tessra/Pages/Update/AppUpdateSheet.h"
#include "Tessra/Shell/PendingDeepLink.h"
#include "Tessra/Window/RootView.h"

#include <memory>

namespace tessra::StandardWindowContent {

WindowHooks hooks()
{
    // The functions returning a flag only read the model, so a caller has to ask again to see a
    // change.
    WindowHooks made;
    made.takePendingDeepLink = [] { return PendingDeepLink::take(); };
    made.refreshAccount = [](TessraAppModel& model, TessraAppModel::Completion done) {
        model.refreshAccount(std::move(done));
    };
    made.checkForAppUpdate = [](TessraAppModel& model, bool userInitiated, TessraAppModel::Completion done) {
        model.checkForAppUpdate(userInitiated, std::move(done));
    };
    // The model keeps a found release as an optional, so its mere presence is the answer.
    made.appUpdateAvailable = [](const TessraAppModel& model) { return model.appUpdate().has_value(); };
    made.appUpdateChecking = [](const TessraAppModel& model) {
        return model.appUpdatePhase().kind == AppUpdatePhase::Kind::checking;
    };
    made.showsAppUpdateSheet = [](const TessraAppModel& model) { return model.showAppUpdateSheet(); };
    made.setShowsAppUpdateSheet = [](TessraAppModel& model, bool shown) { model.setShowAppUpdateSheet(shown); };
    return made;
}

WindowPages pages()
{
    // All five members are replaced below. Starting from the placeholders means that a member
    // added to both the struct and placeholders() is callable before it has a real page.
    WindowPages made = WindowPages::placeholders();
    made.home = [](TessraAppModel& model) -> QWidget* { return new HomePage(&model); };
    // The market's layout choice lives as long as the window, across the pages made.
    auto marketLayout = std::make_shared<MarketPage::Layout>(MarketPage::Layout::grid);
    // The pointer is captured by value, so copies of this function share one layout. The first
    // page starts as grid, and a page made after another choice starts with that choice.
    made.market = [marketLayout](TessraAppModel& model) -> QWidget* {
        auto* page = new MarketPage(&model, *marketLayout);
        // With the page as context object, the connection ends when the page is destroyed.
        QObject::connect(page, &MarketPage::marketLayoutChosen, page,
                         [marketLayout](MarketPage::Layout chosen) { *marketLayout = chosen; });
        return page;
    };
    made.manager = [](TessraAppModel& model) -> QWidget* { return new ManagerPage(&model); };
    made.account = [](TessraAppModel& model) -> QWidget* { return new AccountPage(&model); };
    made.tool = [](TessraAppModel& model, const std::string& pluginID) -> QWidget* {
        return new ToolPage(&model, pluginID);
    };
    return made;
}

WindowSheets sheets()
{
    WindowSheets made = WindowSheets::placeholders();
    made.install = [](TessraAppModel& model, const std::string& pluginID, QWidget* window) -> QDialog* {
        // The sheet takes a request, so the bare plug-in id is wrapped in one here.
        return new InstallSheet(&model, TessraAppModel::InstallRequest{pluginID}, window);
    };
    made.permission = [](TessraAppModel& model, const TessraAppModel::PermissionRequest& request,
                         QWidget* window) -> QDialog* { return new PermissionSheet(&model, request, window); };
    made.logs = [](TessraAppModel& model, const PluginInstallation& plugin, QWidget* window) -> QDialog* {
        return new LogsSheet(&model, plugin, window);
    };
    made.appUpdate = [](TessraAppModel& model, QWidget* window) -> QDialog* { return new AppUpdateSheet(&model, window); };
    return made;
}

RootView* makeRootView(QWidget* parent)
{
    // The model is passed as a function that makes it, so none is created until the root view
    // calls that function, and the caller receives sole ownership.
    return new RootView([] { return std::make_unique<TessraAppModel>(); }, hooks(), pages(), sheets(), parent);
}

} // namespace tessra::StandardWindowContent
