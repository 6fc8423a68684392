#pragma once

#include "Tessra/Pages/Common/ContentUnavailableView.h"
#include "Tessra/Window/DetailView.h"
#include "Tessra/Window/RootView.h"
#include "Tessra/Window/SheetSlot.h"
#include "Tessra/Window/SidebarFooter.h"
#include "Tessra/Window/SidebarRow.h"
#include "Tessra/Window/SidebarView.h"
#include "TessraCore/Foundation/NotificationCenter.h"
#include "TessraCore/Host/PluginRegistry.h"

#include "tests/Tessra/WindowSupport/WindowHarness.h"

#include <QDialog>
#include <QSplitter>

#include <optional>
#include <string>
#include <vector>

namespace tessra::test {

inline constexpr const char* kNotesID = "cn.example.notes";
inline constexpr const char* kTasksID = "cn.example.tasks";

/// The shell and account work behind the window's hooks, as the tests stage them: the
/// pending deep link, the update state, and the order in which the hooks were called.
struct StagedShell {
    std::optional<std::string> pendingDeepLink;
    bool updateAvailable = false;
    bool checking = false;
    bool updateSheetShown = false;
    /// The hooks' calls, in order: "refreshAccount", "checkForAppUpdate(false)", "takePendingDeepLink", ...
    std::vector<std::string> calls;
    /// Whether the model's refresh had ended when the account reload began.
    std::optional<bool> refreshEndedBeforeAccount;

    WindowHooks hooks(FakeServices* const* fake)
    {
        WindowHooks made;
        made.takePendingDeepLink = [this] {
            calls.push_back("takePendingDeepLink");
            return std::exchange(pendingDeepLink, std::nullopt);
        };
        made.refreshAccount = [this, fake](TessraAppModel& model, TessraAppModel::Completion done) {
            calls.push_back("refreshAccount");
            refreshEndedBeforeAccount = !model.isRefreshing() && (*fake)->count("checkForUpdates") == 1;
            done();
        };
        made.checkForAppUpdate = [this](TessraAppModel&, bool userInitiated, TessraAppModel::Completion done) {
            calls.push_back(userInitiated ? "checkForAppUpdate(true)" : "checkForAppUpdate(false)");
            done();
        };
        made.appUpdateAvailable = [this](const TessraAppModel&) { return updateAvailable; };
        made.appUpdateChecking = [this](const TessraAppModel&) { return checking; };
        made.showsAppUpdateSheet = [this](const TessraAppModel&) { return updateSheetShown; };
        made.setShowsAppUpdateSheet = [this](TessraAppModel&, bool shown) { updateSheetShown = shown; };
        return made;
    }
};

/// The root view over fake services in a plain top-level window.
class RootViewTest : public WindowTest {
protected:
    explicit RootViewTest(bool privateServer = false) : WindowTest(privateServer) {}

    /// Seeds the services the model is made over (before it is made).
    std::function<void(FakeServices&)> seed = [](FakeServices& fake) {
        fake.setInstalled({fakeInstallation(kNotesID, "Notes"), fakeInstallation(kTasksID, "Tasks")});
        fake.setNavigationEntries({fakeNavigationEntry(kNotesID, "Notes", "note.text"),
                                       fakeNavigationEntry(kTasksID, "Tasks")});
        fake.setCatalog({fakeCatalogEntry(kNotesID, "Notes"), fakeCatalogEntry("cn.example.clock", "Clock")});
    };
    StagedShell shell;
    FakeServices* services = nullptr;
    RootView* root = nullptr;

    /// Makes the root view over the fake model and the staged shell, not shown yet.
    RootView* makeRoot()
    {
        root = new RootView(
            [this] {
                FakeModel made = makeModel(seed);
                services = made.services;
                return std::move(made.model);
            },
            shell.hooks(&services), WindowPages::placeholders(), WindowSheets::placeholders());
        return root;
    }

    /// Makes the root view, hosts it in a window and shows it.
    RootView& show(QSize size = {1180, 760})
    {
        QWidget& window = showInWindow(makeRoot(), size);
        m_window = &window;
        return *root;
    }
    [[nodiscard]] QWidget& window() const { return *m_window; }
    [[nodiscard]] TessraAppModel& model() const { return *root->model(); }

    /// Shows the view and waits for its start-up task to end.
    RootView& showAndSettle(QSize size = {1180, 760})
    {
        show(size);
        bool finished = false;
        QObject::connect(root, &RootView::startupFinished, [&finished] { finished = true; });
        EXPECT_TRUE(handleEventsUntil([&] { return finished; })) << "the start-up task never ended";
        return *root;
    }

    [[nodiscard]] std::vector<std::string> toolRowTitles() const
    {
        std::vector<std::string> titles;
        for (SidebarRow* row : root->sidebar()->toolRows())
            titles.push_back(row->title().toStdString());
        return titles;
    }
    [[nodiscard]] SidebarRow* row(const QString& name) const
    {
        return root->sidebar()->findChild<SidebarRow*>(QStringLiteral("sidebarRow.") + name);
    }
    /// The title of the page the detail column shows (every page is a placeholder here).
    [[nodiscard]] QString pageTitle() const
    {
        auto* page = qobject_cast<ContentUnavailableView*>(root->detail()->page());
        return page ? page->title() : QString();
    }

    static void postOnWorker(std::string_view name)
    {
        std::thread poster([name = std::string(name)] { NotificationCenter::defaultCenter().post(name); });
        poster.join();
    }

private:
    QWidget* m_window = nullptr;
};

/// The same on an X server of the test's own, for clicks through the server.
class RootViewOnPrivateServerTest : public RootViewTest {
protected:
    RootViewOnPrivateServerTest() : RootViewTest(true) {}
};

} // namespace tessra::test
