#pragma once

#include "Tessra/Model/TessraAppModel.h"
#include "Tessra/Shell/PendingDeepLink.h"
#include "Tessra/Window/WindowHooks.h"
#include "Tessra/Window/WindowPages.h"
#include "Tessra/Window/WindowSheets.h"
#include "TessraCore/Foundation/NotificationObserver.h"

#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>
#include <string_view>

class QSplitter;

namespace tessra {

class DetailView;
class SheetSlot;
class SidebarView;

/// The whole content of the main window: the sidebar and the detail column side by side,
/// the program's one model, the start-up work, the registry-change and deep-link
/// observers, and the four model-driven sheets. The main window takes it as its central
/// widget once and keeps it (made by StandardWindowContent); every page gets the model from here.
///
/// The model is made when the view is first shown, on the main thread, before the
/// sidebar and the first page are built: the container's start-up load has run and the
/// plug-ins are active when the first page is drawn. Then, once, right after the first
/// frame, the start-up task runs `refresh(false)`, the account reload, the automatic
/// update check and the pending deep link, each after the one before has ended. Main
/// thread only.
class RootView final : public QWidget {
    Q_OBJECT

public:
    using ModelFactory = std::function<std::unique_ptr<TessraAppModel>()>;

    static constexpr int kSidebarMinimumWidth = 230;
    static constexpr int kSidebarIdealWidth = 255;
    static constexpr int kSidebarMaximumWidth = 310;
    static constexpr QSize kMinimumSize{1080, 700};
    /// Posted by the shell after it stored a plug-in deep link.
    static constexpr std::string_view deepLinkNotification = PendingDeepLink::kNotification;

    RootView(ModelFactory makeModel, WindowHooks hooks, WindowPages pages, WindowSheets sheets,
             QWidget* parent = nullptr);
    ~RootView() override;

    /// The model; null until the view was first shown.
    [[nodiscard]] TessraAppModel* model() const noexcept { return m_model.get(); }
    [[nodiscard]] SidebarView* sidebar() const noexcept { return m_sidebar; }
    [[nodiscard]] DetailView* detail() const noexcept { return m_detail; }
    [[nodiscard]] QSplitter* splitView() const noexcept { return m_split; }
    [[nodiscard]] SheetSlot* installSheet() const noexcept { return m_installSheet; }
    [[nodiscard]] SheetSlot* permissionSheet() const noexcept { return m_permissionSheet; }
    [[nodiscard]] SheetSlot* logsSheet() const noexcept { return m_logsSheet; }
    [[nodiscard]] SheetSlot* appUpdateSheet() const noexcept { return m_appUpdateSheet; }

    /// Reads the program-update state of the hooks again (footer and update sheet). It
    /// runs on each of the model's update-state signals; work behind the hooks that keeps
    /// its state elsewhere calls it after each change.
    void appUpdateStateChanged();

signals:
    /// The model exists and the columns are built.
    void modelReady();
    /// The start-up task has run its last step.
    void startupFinished();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// How long the start-up task waits for the first paint at most.
    static constexpr std::chrono::milliseconds kStartupFallbackDelay{500};

    void makeModel();
    void makeColumns();
    void makeSheets();
    void observe();
    void runStartup();
    void registryChanged();
    void deepLinkArrived();

    const ModelFactory m_makeModel;
    const WindowHooks m_hooks;
    const WindowPages m_pages;
    const WindowSheets m_sheets;
    std::unique_ptr<TessraAppModel> m_model;
    QSplitter* m_split = nullptr;
    SidebarView* m_sidebar = nullptr;
    DetailView* m_detail = nullptr;
    SheetSlot* m_installSheet = nullptr;
    SheetSlot* m_permissionSheet = nullptr;
    SheetSlot* m_logsSheet = nullptr;
    SheetSlot* m_appUpdateSheet = nullptr;
    NotificationObserver m_registryObserver;
    NotificationObserver m_deepLinkObserver;
    bool m_startupRan = false;
};

} // namespace tessra
