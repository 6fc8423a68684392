#pragma once

#include "Platform/Qt/LauncherSettings.h"
#include "Tessra/Pages/LauncherSettings/LauncherDockDialog.h"
#include "Tessra/Shortcut/HotKeyManager.h"
#include "TessraCore/Foundation/NotificationObserver.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <exception>
#include <memory>
#include <optional>

class QAbstractButton;
class QSlider;

namespace tessra {

class DockIntegration;
class LauncherShortcutPicker;
class PageToolbar;
class TessraAppModel;
class TessraGlassSegmentedControl;
class TessraText;
class TessraToastCenter;

/// The launchpad plug-in's page: the launcher's global shortcut, the Dock's Launchpad
/// tile, the launcher's icon size and its grouping. The shortcut goes through the hot-key
/// manager, the icon size and grouping into the launcher's settings file, the Dock
/// preference into the program's own settings; each change the launcher must follow is
/// announced with the launcher's config-changed notification. The Dock calls wait for
/// their turn on the program's Dock queue on the worker pool, never on the main thread.
class LauncherSettingsPage final : public QWidget {
    Q_OBJECT

public:
    static constexpr int kLabelWidth = 88;
    static constexpr int kSliderWidth = 240;
    static constexpr int kSizeSteps = 8;
    static constexpr int kSizeStep = 8;

    /// `toolbar` receives the page's button; without one the page makes its own. `dock`
    /// null: the program's (`ProgramDock::shared()`).
    LauncherSettingsPage(TessraAppModel* model, PageToolbar* toolbar, HotKeyManager& hotKeys = HotKeyManager::shared(),
                         std::shared_ptr<DockIntegration> dock = nullptr, QWidget* parent = nullptr);
    ~LauncherSettingsPage() override;

    /// The icon size of a slider position, and the position nearest a size.
    [[nodiscard]] static int iconSizeAt(int index) noexcept;
    [[nodiscard]] static int indexNearest(double size) noexcept;

    /// Reads the shortcut, icon size, grouping and Dock state again into the widgets,
    /// changing nothing; the note stays.
    void reloadState();

    [[nodiscard]] const std::optional<QString>& statusMessage() const noexcept { return m_statusMessage; }
    [[nodiscard]] bool dockReplaced() const noexcept { return m_dockReplaced; }
    /// A Dock read or change is on its way.
    [[nodiscard]] bool isDockBusy() const noexcept { return m_dockWork > 0; }
    /// The Dock question while it is open.
    [[nodiscard]] LauncherDockDialog* dockDialog() const noexcept { return m_dialog.data(); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    [[nodiscard]] QWidget* makeShortcutSection();
    [[nodiscard]] QWidget* makeDockSection();
    [[nodiscard]] QWidget* makeIconSizeSection();
    [[nodiscard]] QWidget* makeGroupingSection();
    void addToolbarButton(PageToolbar& toolbar);
    void observeNotifications();

    void applyShortcut(HotKeyManager::Shortcut requested);
    void showNote();
    void storeIconSize(double size);
    void showIconSize(double size);
    void changeGrouping(LauncherSettings::GroupingMode mode);
    void askDockAction();
    void performDockAction(LauncherDockDialog::Action action);
    void dockActionFinished(LauncherDockDialog::Action action, std::exception_ptr failure, bool replaced);
    /// Reads the Dock state off the main thread.
    void reloadDockState();
    void showDockState();
    void setDockWorking(bool starting);

    QPointer<TessraToastCenter> m_toasts;
    HotKeyManager& m_hotKeys;
    const std::shared_ptr<DockIntegration> m_dock;

    std::optional<QString> m_statusMessage;
    double m_iconSize = LauncherSettings::kDefaultIconSize;
    LauncherSettings::GroupingMode m_groupingMode = LauncherSettings::GroupingMode::custom;
    bool m_dockReplaced = false;
    int m_dockWork = 0;
    /// Counts the starts and ends of Dock changes, so a read that overlapped one is dropped.
    int m_dockChanges = 0;
    QPointer<LauncherDockDialog> m_dialog;

    LauncherShortcutPicker* m_picker = nullptr;
    TessraText* m_note = nullptr;
    TessraText* m_dockStatus = nullptr;
    QAbstractButton* m_dockButton = nullptr;
    QSlider* m_slider = nullptr;
    TessraText* m_sizeValue = nullptr;
    TessraGlassSegmentedControl* m_grouping = nullptr;

    NotificationObserver m_configObserver;
    NotificationObserver m_registryObserver;
};

} // namespace tessra
