#pragma once

#include "TessraBuiltins/MultiApp/Records/MultiAppApplication.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppInstance.h"

#include <QString>
#include <QWidget>

#include <vector>

namespace tessra {

class LazyCardGrid;
class MultiAppView;
class TessraBusyCard;
class TessraEmptyState;
class TessraGlassButton;

/// The library tab of the multi-app page: the scanned applications, searched by the
/// toolbar's field, with a busy card while the first scan runs and an empty state with
/// the scan button while none is known. Made when the tab is selected; it reads the
/// page's state and forwards its actions to the page.
class MultiAppLibraryTab final : public QWidget {
    Q_OBJECT

public:
    explicit MultiAppLibraryTab(MultiAppView& page, QWidget* parent = nullptr);

    /// `applications` without the instances' Launchpad applets (their bundle identifier's
    /// prefix in any case), then, when the trimmed search text is not empty, those whose
    /// name, else whose bundle identifier, holds it in any case.
    [[nodiscard]] static std::vector<MultiAppApplication> filteredApplications(
        const std::vector<MultiAppApplication>& applications, const QString& searchText);
    /// The instances made from `application`: matched by its id or its bundle identifier.
    [[nodiscard]] static int instanceCount(const MultiAppApplication& application,
                                           const std::vector<MultiAppInstance>& instances);

    /// The applications the list shows now.
    [[nodiscard]] const std::vector<MultiAppApplication>& shown() const noexcept { return m_shown; }

private:
    void refresh();
    void refreshScanButton();
    [[nodiscard]] QWidget* makeRow(int index, QWidget* parent);
    void refreshRow(QWidget* card, int index);

    MultiAppView& m_page;
    TessraBusyCard* const m_busy;
    LazyCardGrid* const m_grid;
    TessraGlassButton* const m_scan;
    TessraEmptyState* const m_empty;
    std::vector<MultiAppApplication> m_shown;
};

} // namespace tessra
