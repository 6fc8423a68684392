/*
 * Lists the page's instances in a lazy one-column grid, with an empty state in its place when
 * there are none. The tab keeps no list of its own: a page signal runs `refresh`, which gives the
 * grid the count, and the grid calls back with an index to make or refill a row. A row's index is
 * therefore its position in `instances()`.
 */
#include "Tessra/Pages/MultiApp/MultiAppInstancesTab.h"

#include "InterfaceKit/TessraUICore/TessraColors.h"
#include "InterfaceKit/TessraUICore/TessraEmptyState.h"
#include "InterfaceKit/TessraUICore/TessraGlassButton.h"
#include "Tessra/Pages/Manager/LazyCardGrid.h"
#include "Tessra/Pages/MultiApp/MultiAppInstanceRow.h"
#include "Tessra/Pages/MultiApp/MultiAppRowParts.h"
#include "Tessra/Pages/MultiApp/MultiAppText.h"
#include "Tessra/Pages/MultiApp/MultiAppView.h"

#include <QVBoxLayout>

#include <algorithm>

namespace tessra {
namespace {

TessraGlassButton* goToLibraryButton()
{
    auto* button = new TessraGlassButton(MultiAppText::string("action.goToLibrary"), TessraColors::accent(), std::nullopt);
    button->setObjectName(QStringLiteral("multiApp.goToLibrary"));
    return button;
}

} // namespace

MultiAppInstancesTab::MultiAppInstancesTab(MultiAppView& page, QWidget* parent)
    : QWidget(parent), m_page(page),
      m_grid(new LazyCardGrid(LazyCardGrid::Metrics{.columns = 1,
                                                    .cardHeight = MultiAppRowParts::kRowHeight,
                                                    .columnSpacing = 0,
                                                    .rowSpacing = MultiAppRowParts::kRowSpacing},
                              [this](int index, QWidget* owner) { return makeRow(index, owner); },
                              [this](QWidget* card, int index) { refreshRow(card, index); }, this)),
      m_empty(new TessraEmptyState(MultiAppText::string("empty.instances.title"), QStringLiteral("square.on.square"),
                                   MultiAppText::string("empty.instances.message"), goToLibraryButton(), this))
{
    setObjectName(QStringLiteral("multiApp.tab.instances"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_grid->setObjectName(QStringLiteral("multiApp.instances.list"));
    m_grid->followScrollArea(page.scrollArea());
    column->addWidget(m_grid);
    m_empty->setObjectName(QStringLiteral("multiApp.instances.empty"));
    column->addWidget(m_empty);
    // The button went straight into the empty state with no member to keep it, so it is looked up
    // by the name `goToLibraryButton` gave it. Change both names together, or the lookup gives
    // null and the click leads nowhere.
    connect(m_empty->findChild<TessraGlassButton*>(QStringLiteral("multiApp.goToLibrary")), &QAbstractButton::clicked,
            this, [this] { m_page.setSelectedTab(MultiAppView::Tab::library); });

    // Each signal touches something a row shows: the lists its instance and the original's name,
    // the running states the state pill and button, busy and gates whether that button is enabled.
    connect(&page, &MultiAppView::listsChanged, this, &MultiAppInstancesTab::refresh);
    connect(&page, &MultiAppView::runningStatesChanged, this, &MultiAppInstancesTab::refresh);
    connect(&page, &MultiAppView::busyChanged, this, &MultiAppInstancesTab::refresh);
    connect(&page, &MultiAppView::gatesChanged, this, &MultiAppInstancesTab::refresh);
    refresh();
}

void MultiAppInstancesTab::refresh()
{
    const bool listed = !m_page.instances().empty();
    m_grid->setVisible(listed);
    m_empty->setVisible(!listed);
    m_grid->setCount(static_cast<int>(m_page.instances().size()));
}

QWidget* MultiAppInstancesTab::makeRow(int index, QWidget* parent)
{
    auto* row = new MultiAppInstanceRow(m_page, parent);
    refreshRow(row, index);
    return row;
}

void MultiAppInstancesTab::refreshRow(QWidget* card, int index)
{
    // `at` throws for an index outside the list, so the grid's count must follow `instances()`:
    // with three instances the valid indexes are 0 to 2.
    const MultiAppInstance& instance = m_page.instances().at(static_cast<std::size_t>(index));
    MultiAppInstanceRow::Facts facts;
    facts.running = m_page.runningIDs().contains(instance.id);
    const auto& applications = m_page.applications();
    const auto original = std::ranges::find(applications, instance.originalApplicationID, &MultiAppApplication::id);
    // No match leaves the name unset, and the row falls back to the bundle identifier.
    if (original != applications.end())
        facts.originalName = original->name;
    facts.startable = !m_page.busyMessage() && m_page.hasCapabilities({Capability::processExecute});
    // The cast is unchecked and relies on the grid passing back only widgets that `makeRow` made.
    static_cast<MultiAppInstanceRow*>(card)->show(instance, facts);
}

} // namespace tessra
