/*
 * Puts a toolbar over a scroll area whose content holds an empty state and the entry grid, of
 * which one is visible at a time. Two model signals drive two slots, one for the list and one for
 * the refresh button, and both slots also run at the end of construction so the page starts from
 * the model's present state. A choice on the layout switch passes through setMarketLayout to the
 * grid and is then announced by a signal.
 */
#include "Tessra/Pages/Market/MarketPage.h"

#include "InterfaceKit/TessraUICore/TessraGlassSegmentedControl.h"
#include "InterfaceKit/TessraUICore/TessraPlainSymbolButton.h"
#include "Tessra/Model/TessraAppModel.h"
#include "Tessra/Pages/Common/ContentUnavailableView.h"
#include "Tessra/Pages/Common/PageToolbar.h"
#include "Tessra/Pages/Market/MarketEntryGrid.h"
#include "Tessra/Pages/Market/MarketText.h"
#include "TessraCore/Foundation/L10n.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tessra {
namespace {

QWidget* makeEmptyState(QWidget* parent)
{
    auto* empty = new ContentUnavailableView(MarketText::host("market.empty.title"), QStringLiteral("shippingbox"),
                                             MarketText::host("market.empty.description"), parent);
    empty->setObjectName(QStringLiteral("marketEmpty"));
    empty->setFixedHeight(MarketPage::kEmptyHeight);
    return empty;
}

} // namespace

MarketPage::MarketPage(TessraAppModel* model, QWidget* parent) : MarketPage(model, Layout::grid, parent) {}

MarketPage::MarketPage(TessraAppModel* model, Layout layout, QWidget* parent)
    : QWidget(parent), m_model(model), m_layout(layout), m_scrollArea(new QScrollArea(this))
{
    setObjectName(QStringLiteral("marketPage"));
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    // Built first because it creates the switch and the refresh button, which showRefreshing needs
    // at the end of this constructor.
    page->addWidget(makeToolbar());

    m_scrollArea->setObjectName(QStringLiteral("marketScrollArea"));
    // The content follows the viewport's width, and from that width the grid derives its columns;
    // this is why no horizontal scroll bar is needed.
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->viewport()->setAutoFillBackground(false);
    page->addWidget(m_scrollArea, 1);

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("marketContent"));
    content->setAutoFillBackground(false);
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(kContentInset, kContentInset, kContentInset, kContentInset);
    stack->setSpacing(0);
    m_empty = makeEmptyState(content);
    stack->addWidget(m_empty);
    m_entries = new MarketEntryGrid(m_model, m_scrollArea, content);
    stack->addWidget(m_entries);
    // The empty state and the grid both have fixed heights, so the stretch takes the spare room
    // and keeps a short list at the top.
    stack->addStretch(1);
    m_scrollArea->setWidget(content);

    // The grid starts out with cards, so the list alone needs a call, made before the first
    // entries arrive to save building them twice.
    if (m_layout == Layout::list)
        m_entries->setStyle(MarketPluginView::Style::row);
    connect(m_model, &TessraAppModel::marketChanged, this, &MarketPage::showMarket);
    connect(m_model, &TessraAppModel::isRefreshingChanged, this, &MarketPage::showRefreshing);
    showMarket();
    showRefreshing();
}

void MarketPage::setMarketLayout(Layout layout)
{
    // Serves callers and the switch's own handler alike, so the switch is brought into line here
    // too. This method does not itself emit marketLayoutChosen; the handler does that.
    m_layout = layout;
    m_layoutSwitch->setSelection(static_cast<int>(layout));
    m_entries->setStyle(layout == Layout::grid ? MarketPluginView::Style::card : MarketPluginView::Style::row);
}

QWidget* MarketPage::makeToolbar()
{
    auto* toolbar = new PageToolbar(MarketText::host("market.title"), this);
    toolbar->setObjectName(QStringLiteral("marketToolbar"));

    m_layoutSwitch = new TessraGlassSegmentedControl(
        {{static_cast<int>(Layout::grid), MarketText::host("market.layout.grid"), QStringLiteral("square.grid.2x2")},
         {static_cast<int>(Layout::list), MarketText::host("market.layout.list"), QStringLiteral("list.bullet")}},
        static_cast<int>(m_layout), false, toolbar);
    m_layoutSwitch->setObjectName(QStringLiteral("layoutSwitch"));
    m_layoutSwitch->setToolTip(MarketText::host("market.layout.title"));
    m_layoutSwitch->setAccessibleName(MarketText::host("market.layout.title"));
    m_layoutSwitch->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(m_layoutSwitch, &TessraGlassSegmentedControl::selectionChanged, this,
            [this](const QVariant& value) {
                // The segments carry the enum's integer values, so the cast restores the layout.
                // It is applied before the signal, so a listener that asks marketLayout() gets the
                // new one.
                setMarketLayout(static_cast<Layout>(value.toInt()));
                emit marketLayoutChosen(m_layout);
            });

    m_refreshButton = new TessraPlainSymbolButton(QStringLiteral("arrow.clockwise"), 16, toolbar);
    m_refreshButton->setObjectName(QStringLiteral("refreshButton"));
    m_refreshButton->setToolTip(MarketText::host("action.refresh"));
    m_refreshButton->setAccessibleName(MarketText::host("action.refresh"));
    connect(m_refreshButton, &QAbstractButton::clicked, this, [this] { m_model->refresh(true); });

    toolbar->addTrailing(m_layoutSwitch);
    toolbar->addTrailing(m_refreshButton);
    return toolbar;
}

void MarketPage::showMarket()
{
    const bool empty = m_model->market().empty();
    // Visibility goes first: the grid builds nothing while hidden, so entries handed over earlier
    // would not be laid out by that call. An empty market is handed over as well, which makes the
    // hidden grid release its widgets.
    m_empty->setVisible(empty);
    m_entries->setVisible(!empty);
    m_entries->setEntries(m_model->market());
}

void MarketPage::showRefreshing()
{
    m_refreshButton->setEnabled(!m_model->isRefreshing());
}

} // namespace tessra
