/*
 * Builds the page's column once and fills it with cards made from the collected snapshot. The
 * constructor and the refresh button take the same two steps: collect into m_snapshot, then
 * rebuild the one content widget that holds the three cards.
 */
#include "Tessra/Pages/SystemInfo/SystemInfoPage.h"

#include "InterfaceKit/TessraUICore/TessraGlassIconButton.h"
#include "Tessra/Pages/Common/PageToolbar.h"
#include "Tessra/Pages/SystemInfo/SystemInfoCards.h"
#include "Tessra/Pages/SystemInfo/SystemInfoText.h"
#include "TessraBuiltins/SystemInfo/SystemInfoCollector.h"

#include <QVBoxLayout>

#include <utility>

namespace tessra {
namespace {

constexpr int kToolbarButtonSize = 28;

} // namespace

SystemInfoPage::SystemInfoPage(PageToolbar* toolbar, std::function<void()> openStorageCleaner, Collector collect,
                               QWidget* parent)
    : QWidget(parent), m_openStorageCleaner(std::move(openStorageCleaner)), m_collect(std::move(collect))
{
    // An empty std::function throws when called, so the default is set before the first collect
    // below.
    if (!m_collect)
        m_collect = [] { return SystemInfoCollector::collect(); };
    setObjectName(QStringLiteral("toolPage.builtin.systemInfo"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // From here on toolbar is the given one or the page's own, so the button can use it as its
    // parent.
    toolbar = PageToolbar::givenOrAdded(toolbar, *column);
    auto* refreshButton = new TessraGlassIconButton(QStringLiteral("arrow.clockwise"),
                                                    SystemInfoText::string("action.refresh.help"), kToolbarButtonSize, toolbar);
    refreshButton->setObjectName(QStringLiteral("systemInfo.refresh"));
    refreshButton->setAccessibleName(SystemInfoText::string("action.refresh"));
    toolbar->addTrailing(refreshButton);
    connect(refreshButton, &QAbstractButton::clicked, this, &SystemInfoPage::refresh);

    m_cards = new QVBoxLayout;
    m_cards->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_cards);
    m_snapshot = m_collect();
    rebuild();
}

void SystemInfoPage::refresh()
{
    m_snapshot = m_collect();
    rebuild();
}

void SystemInfoPage::rebuild()
{
    // The cards are built anew from the snapshot: every text getter is read again.
    delete m_content;
    // On the first call the pointer is null and the delete does nothing. Later it removes the old
    // cards with their container, which also leaves m_cards, so the layout holds one content
    // widget at a time. The refresh button sits in the toolbar and survives this.
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("systemInfo.cards"));
    auto* stack = new QVBoxLayout(m_content);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(16);
    stack->addWidget(SystemInfoCards::hero(m_snapshot, m_content));
    stack->addWidget(SystemInfoCards::overview(m_snapshot, m_openStorageCleaner, m_content));
    stack->addWidget(SystemInfoCards::details(m_snapshot, m_content));
    m_cards->addWidget(m_content);
}

} // namespace tessra
