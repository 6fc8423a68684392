/*
 * Lists the page's applications in a lazy one-column grid, filtered by the search text, with a
 * busy card or an empty state while the page has none. `refresh` copies the applications that pass
 * the filter into `m_shown` and gives the grid their number; the grid then asks for rows by index
 * into that copy. Clicks on a row go straight to the page. The scan button depends on a capability
 * alone and has its own refresh.
 */
#include "Tessra/Pages/MultiApp/MultiAppLibraryTab.h"

#include "InterfaceKit/TessraUICore/TessraBusyCard.h"
#include "InterfaceKit/TessraUICore/TessraColors.h"
#include "InterfaceKit/TessraUICore/TessraEmptyState.h"
#include "InterfaceKit/TessraUICore/TessraGlassButton.h"
#include "Tessra/Pages/Manager/LazyCardGrid.h"
#include "Tessra/Pages/MultiApp/MultiAppLibraryRow.h"
#include "Tessra/Pages/MultiApp/MultiAppRowParts.h"
#include "Tessra/Pages/MultiApp/MultiAppText.h"
#include "Tessra/Pages/MultiApp/MultiAppView.h"
#include "TessraBuiltins/MultiApp/Identity/InstanceApplet.h"
#include "TessraBuiltins/MultiApp/Service/MultiAppService.h"

#include <QVBoxLayout>

namespace tessra {
namespace {

// Both sides of each comparison are lowered, which makes the matching ignore case.
QString lowered(const std::string& text)
{
    return QString::fromStdString(text).toLower();
}

} // namespace

// Members are initialised in the order of their declaration, so `m_scan` has to be declared before
// `m_empty`, which takes it as an argument.
MultiAppLibraryTab::MultiAppLibraryTab(MultiAppView& page, QWidget* parent)
    : QWidget(parent), m_page(page), m_busy(new TessraBusyCard(MultiAppText::string("loading.scanning"), this)),
      m_grid(new LazyCardGrid(LazyCardGrid::Metrics{.columns = 1,
                                                    .cardHeight = MultiAppRowParts::kRowHeight,
                                                    .columnSpacing = 0,
                                                    .rowSpacing = MultiAppRowParts::kRowSpacing},
                              [this](int index, QWidget* owner) { return makeRow(index, owner); },
                              [this](QWidget* card, int index) { refreshRow(card, index); }, this)),
      m_scan(new TessraGlassButton(MultiAppText::string("action.scan"), TessraColors::accent(), std::nullopt)),
      m_empty(new TessraEmptyState(MultiAppText::string("empty.library.title"), QStringLiteral("square.grid.2x2"),
                                   MultiAppText::string("empty.library.message"), m_scan, this))
{
    setObjectName(QStringLiteral("multiApp.tab.library"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_busy->setObjectName(QStringLiteral("multiApp.library.busy"));
    column->addWidget(m_busy);
    m_grid->setObjectName(QStringLiteral("multiApp.library.list"));
    m_grid->followScrollArea(page.scrollArea());
    column->addWidget(m_grid);
    m_empty->setObjectName(QStringLiteral("multiApp.library.empty"));
    m_scan->setObjectName(QStringLiteral("multiApp.scan"));
    column->addWidget(m_empty);
    connect(m_scan, &QAbstractButton::clicked, &page, &MultiAppView::startScan);

    connect(&page, &MultiAppView::listsChanged, this, &MultiAppLibraryTab::refresh);
    connect(&page, &MultiAppView::busyChanged, this, &MultiAppLibraryTab::refresh);
    connect(&page, &MultiAppView::searchTextChanged, this, &MultiAppLibraryTab::refresh);
    connect(&page, &MultiAppView::gatesChanged, this, &MultiAppLibraryTab::refreshScanButton);
    refresh();
    refreshScanButton();
}

std::vector<MultiAppApplication> MultiAppLibraryTab::filteredApplications(
    const std::vector<MultiAppApplication>& applications, const QString& searchText)
{
    const QString prefix = QString::fromUtf8(InstanceApplet::kBundleIdentifierPrefix.data(),
                                             static_cast<qsizetype>(InstanceApplet::kBundleIdentifierPrefix.size()))
                               .toLower();
    // A search of blanks alone becomes empty and filters nothing; " Note " becomes "note" and
    // finds "Notes".
    const QString search = searchText.trimmed().toLower();
    std::vector<MultiAppApplication> kept;
    for (const MultiAppApplication& application : applications) {
        // Tested before the search, so no search text brings back an application with the applet
        // prefix.
        if (lowered(application.bundleIdentifier).startsWith(prefix))
            continue;
        if (!search.isEmpty() && !lowered(application.name).contains(search) &&
            !lowered(application.bundleIdentifier).contains(search))
            continue;
        kept.push_back(application);
    }
    return kept;
}

int MultiAppLibraryTab::instanceCount(const MultiAppApplication& application,
                                      const std::vector<MultiAppInstance>& instances)
{
    // Either the id or the bundle identifier is enough, and an instance that matches by both
    // counts once: of three instances, one matching by both, one by identifier only and one by
    // neither, the result is 2.
    return static_cast<int>(std::ranges::count_if(instances, [&application](const MultiAppInstance& instance) {
        return instance.originalApplicationID == application.id ||
               instance.originalBundleIdentifier == application.bundleIdentifier;
    }));
}

void MultiAppLibraryTab::refresh()
{
    // Judged by the page's whole list, not the filtered one: a search without a match leaves a
    // grid of no rows, not the empty state. A scan over a list that is already filled does not
    // bring up the busy card either.
    const bool listed = !m_page.applications().empty();
    m_busy->setVisible(!listed && m_page.isScanning());
    m_grid->setVisible(listed);
    m_empty->setVisible(!listed && !m_page.isScanning());
    // Set before the count, since the grid's callbacks read `m_shown` by index.
    m_shown = filteredApplications(m_page.applications(), m_page.searchText());
    m_grid->setCount(static_cast<int>(m_shown.size()));
}

void MultiAppLibraryTab::refreshScanButton()
{
    m_scan->setEnabled(m_page.hasCapabilities({Capability::applicationsInspect}));
}

QWidget* MultiAppLibraryTab::makeRow(int index, QWidget* parent)
{
    auto* row = new MultiAppLibraryRow(parent);
    // Connected here and not in `refreshRow`, which can run again on the same row: a second
    // connection would make one click act twice.
    connect(row, &MultiAppLibraryRow::diagnoseRequested, &m_page, &MultiAppView::diagnose);
    connect(row, &MultiAppLibraryRow::createRequested, &m_page, &MultiAppView::requestCreate);
    refreshRow(row, index);
    return row;
}

void MultiAppLibraryTab::refreshRow(QWidget* card, int index)
{
    const MultiAppApplication& application = m_shown.at(static_cast<std::size_t>(index));
    const auto& analyze = m_page.service()->functions().analyze;
    // Without an analyze function the row gets a default report; with one, the report is worked
    // out again at each refill.
    const MultiAppCompatibilityReport report = analyze ? analyze(application) : MultiAppCompatibilityReport{};
    static_cast<MultiAppLibraryRow*>(card)->show(application, report,
                                                 instanceCount(application, m_page.instances()));
}

} // namespace tessra
