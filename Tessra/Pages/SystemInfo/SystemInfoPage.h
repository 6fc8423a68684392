#pragma once

#include "TessraBuiltins/SystemInfo/SystemInfoSnapshot.h"

#include <QWidget>

#include <functional>

class QAbstractButton;
class QVBoxLayout;

namespace tessra {

class PageToolbar;

/// The system information page: this machine as a hero card, an overview of storage,
/// memory, uptime and battery, and the details of system, device, network and display.
/// It collects once when made and again on the toolbar's refresh, both on the main
/// thread; nothing refreshes by itself. Clicking the storage tile opens the storage cleaner.
class SystemInfoPage final : public QWidget {
    Q_OBJECT

public:
    using Collector = std::function<SystemInfoSnapshot()>;

    /// `toolbar` receives the refresh button; without one the page makes its own. An empty
    /// `collect` is `SystemInfoCollector::collect()`.
    SystemInfoPage(PageToolbar* toolbar, std::function<void()> openStorageCleaner, Collector collect = {},
                   QWidget* parent = nullptr);

    [[nodiscard]] const SystemInfoSnapshot& snapshot() const noexcept { return m_snapshot; }

    /// Collects again and shows the new snapshot.
    void refresh();

private:
    void rebuild();

    std::function<void()> m_openStorageCleaner;
    Collector m_collect;
    SystemInfoSnapshot m_snapshot;
    QVBoxLayout* m_cards = nullptr;
    QWidget* m_content = nullptr;
};

} // namespace tessra
