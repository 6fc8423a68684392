#pragma once

#include <QWidget>

#include <filesystem>
#include <string>
#include <vector>

class QHBoxLayout;
class QLineEdit;

namespace tessra {

class PageToolbar;
class PluginRuntimeManager;

/// The page of a dynamic-library plug-in that brings its own interface: a row with the
/// plug-in's toolbar items and, when it takes searches, a search field, above the
/// plug-in's main view, or a fallback that says why there is none. Every call into the
/// plug-in goes through the runtime manager, on the main thread; the page owns the
/// views it gets, and objects that are not widgets are deleted where they arrive.
class NativePluginPage final : public QWidget {
    Q_OBJECT

public:
    /// At most this many toolbar items are asked for, whatever the plug-in reports.
    static constexpr int kMaximumToolbarItems = 64;

    /// Creates the main view at once; the toolbar is loaded when the page is first shown.
    /// The plug-in's toolbar items and the search field go to the trailing end of
    /// `toolbar`, which must live as long as the page; without one the page makes a row
    /// of its own.
    NativePluginPage(std::string pluginID, std::filesystem::path dataDir, PluginRuntimeManager& runtime,
                     PageToolbar* toolbar, QWidget* parent = nullptr);

    [[nodiscard]] const std::string& pluginID() const noexcept { return m_pluginID; }
    [[nodiscard]] const std::filesystem::path& dataDir() const noexcept { return m_dataDir; }
    /// The plug-in's toolbar views in toolbar order.
    [[nodiscard]] const std::vector<QWidget*>& toolbarItems() const noexcept { return m_toolbarItems; }
    [[nodiscard]] bool toolbarLoaded() const noexcept { return m_toolbarLoaded; }
    /// The search field; null when the plug-in takes no searches.
    [[nodiscard]] QLineEdit* searchField() const noexcept { return m_search; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    [[nodiscard]] QWidget* makeMainView();
    [[nodiscard]] QWidget* fallback(const QString& description);
    void loadToolbar();
    /// Adopts one object a toolbar entry returned; false for none or for a refused one.
    bool addToolbarItem(void* object);

    const std::string m_pluginID;
    const std::filesystem::path m_dataDir;
    PluginRuntimeManager& m_runtime;

    /// The plug-in's toolbar items, in the page's toolbar row before the search field.
    QWidget* const m_itemRow;
    QHBoxLayout* const m_items;
    QLineEdit* m_search = nullptr;
    std::vector<QWidget*> m_toolbarItems;
    bool m_toolbarLoaded = false;
};

} // namespace tessra
