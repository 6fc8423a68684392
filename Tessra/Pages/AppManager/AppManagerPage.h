#pragma once

#include "Tessra/Pages/AppManager/AppManagerCalls.h"
#include "Tessra/Pages/AppManager/AppManagerListing.h"
#include "TessraBuiltins/AppManager/ManagedApplication.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

class QAbstractButton;
class QLineEdit;

namespace tessra {

class AppManagerDetailSheet;
class AppManagerRow;
class LazyCardGrid;
class PageToolbar;
class TessraAppModel;
class TessraToastCenter;

/// The application manager's page: the installed applications as a grid of cards with
/// their icons, names, versions and sizes; a search by name or bundle identifier, the
/// system's own applications on request, an order by size, and per application open,
/// show in the file manager, details and move to the Trash. Each time the page is shown
/// it scans again; the scan and the size measurements (four at once) run on the worker
/// pool. Its controls go into the tool page's toolbar.
class AppManagerPage final : public QWidget {
    Q_OBJECT

public:
    static constexpr int kMinimumColumnWidth = 300;
    static constexpr int kGridSpacing = 12;
    static constexpr int kSizesAtOnce = 4;

    /// `toolbar` receives the page's controls; without one the page makes its own.
    AppManagerPage(TessraAppModel* model, PageToolbar* toolbar, AppManagerCalls calls = AppManagerCalls::standard(),
                   QWidget* parent = nullptr);

    /// Scans again, then measures every application found; dropped while a scan runs.
    void reload();

    [[nodiscard]] const std::vector<ManagedApplication>& apps() const noexcept { return m_apps; }
    [[nodiscard]] const std::vector<ManagedApplication>& displayedApps() const noexcept { return m_displayed; }
    [[nodiscard]] const AppManagerListing::Sizes& sizes() const noexcept { return m_sizes; }
    [[nodiscard]] bool isLoading() const noexcept { return m_isLoading; }
    [[nodiscard]] const std::optional<ManagedApplication>& pendingTrash() const noexcept { return m_pendingTrash; }
    /// The open detail sheet, else null.
    [[nodiscard]] AppManagerDetailSheet* detailSheet() const noexcept;
    [[nodiscard]] LazyCardGrid* cardGrid() const noexcept { return m_grid; }
    /// The card of the displayed application at `index` when it is built.
    [[nodiscard]] AppManagerRow* cardAt(int index) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void addToolbarControls(PageToolbar& toolbar);
    [[nodiscard]] QWidget* makeLoadingView();
    void setLoading(bool loading);
    void computeSizes(const std::vector<ManagedApplication>& applications);
    void sizeArrived(const std::string& path);
    /// Derives the displayed list again and shows the state that goes with it.
    void refreshList();
    void refreshCard(QWidget* card, int index);
    [[nodiscard]] std::optional<std::int64_t> sizeOf(const std::string& path) const;
    /// The icon of `path` at `side`: its picture once decoded, the type's icon until then.
    [[nodiscard]] QPixmap iconFor(const std::string& path, int side);
    void iconArrived(const std::string& path);
    void open(const ManagedApplication& app);
    void openDetail(const ManagedApplication& app);
    void askTrash(const ManagedApplication& app);
    void moveToTrash(const ManagedApplication& app, bool alsoClean);

    QPointer<TessraAppModel> m_model;
    QPointer<TessraToastCenter> m_toasts;
    const AppManagerCalls m_calls;

    std::vector<ManagedApplication> m_apps;
    AppManagerListing::Sizes m_sizes;
    std::string m_query;
    bool m_includeSystem = false;
    bool m_sortBySize = false;
    bool m_isLoading = false;
    QPointer<AppManagerDetailSheet> m_detail;
    std::optional<ManagedApplication> m_pendingTrash;
    std::vector<ManagedApplication> m_displayed;

    /// Decoded pictures by path (a null one when the file has none), and those on their way.
    std::map<std::string, QImage> m_icons;
    std::set<std::string> m_decoding;
    /// The type icons by path, looked up once each.
    std::map<std::string, QIcon> m_typeIcons;

    QLineEdit* m_search = nullptr;
    QAbstractButton* m_systemToggle = nullptr;
    QAbstractButton* m_sortToggle = nullptr;
    QAbstractButton* m_refresh = nullptr;
    QWidget* m_loadingView = nullptr;
    QWidget* m_emptyView = nullptr;
    QWidget* m_gridHolder = nullptr;
    LazyCardGrid* m_grid = nullptr;
    bool m_followsScrollArea = false;
};

} // namespace tessra
