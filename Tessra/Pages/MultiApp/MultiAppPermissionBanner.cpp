/*
 * Shows a card with a title, a column of permission rows and a grant button, and refills the
 * column when a different list comes in. The constructor builds the fixed frame once;
 * setDeclarations then keeps a copy of the list, clears the column and has makeRow build one row
 * for each declaration. A click on the button leaves as grantRequested, and nothing here changes
 * the list in answer: the rows stay until setDeclarations gets another list.
 */
#include "Tessra/Pages/MultiApp/MultiAppPermissionBanner.h"

#include "InterfaceKit/TessraUICore/TessraAppearance.h"
#include "InterfaceKit/TessraUICore/TessraCard.h"
#include "InterfaceKit/TessraUICore/TessraColors.h"
#include "InterfaceKit/TessraUICore/TessraFonts.h"
#include "InterfaceKit/TessraUICore/TessraGlassButton.h"
#include "InterfaceKit/TessraUICore/TessraSymbolView.h"
#include "InterfaceKit/TessraUICore/TessraText.h"
#include "Tessra/Pages/Market/PermissionText.h"
#include "Tessra/Pages/Market/RiskBadge.h"
#include "Tessra/Pages/MultiApp/MultiAppText.h"
#include "TessraBuiltins/Catalog/MultiAppPlugin.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tessra {
namespace {

constexpr int kPadding = 16;
constexpr int kCornerRadius = 12;
constexpr int kRowSpacing = 14;
constexpr int kColumnSpacing = 8;
constexpr int kEntrySpacing = 8;
constexpr int kNameSpacing = 2;
constexpr int kSymbolSize = 22;
constexpr int kNameSize = 13;

} // namespace

// The row layout and the button start without a parent. The layout gets its owner when it is added
// to the column, and the button when it is given the card.
MultiAppPermissionBanner::MultiAppPermissionBanner(QWidget* parent)
    : QWidget(parent), m_rows(new QVBoxLayout),
      m_grant(new TessraGlassButton(MultiAppText::string("action.grant"), TessraColors::accent(), std::nullopt))
{
    setObjectName(QStringLiteral("multiApp.permissionBanner"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new TessraCard(kPadding, kCornerRadius, TessraColors::orange(TessraAppearance::shared().scheme()),
                                false, this);
    outer->addWidget(card);

    auto* row = new QHBoxLayout;
    row->setSpacing(kRowSpacing);
    row->addWidget(new TessraSymbolView(QStringLiteral("lock.shield"), kSymbolSize, &TessraColors::orange, card), 0,
                   Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(kColumnSpacing);
    auto* title = new TessraText(MultiAppText::string("permission.required"), card);
    title->setObjectName(QStringLiteral("multiApp.permissionTitle"));
    title->setTextFont(TessraFonts::headline());
    column->addWidget(title);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(kColumnSpacing);
    column->addLayout(m_rows);
    row->addLayout(column, 1);
    // setDeclarations finds the card again through this parent, so the button must stay a direct
    // child of the card.
    m_grant->setParent(card);
    m_grant->setObjectName(QStringLiteral("multiApp.grant"));
    row->addWidget(m_grant, 0, Qt::AlignTop);
    card->body()->addLayout(row);

    connect(m_grant, &QAbstractButton::clicked, this, &MultiAppPermissionBanner::grantRequested);
}

void MultiAppPermissionBanner::setDeclarations(const std::vector<PluginPermissionDeclaration>& declarations)
{
    // The count is compared as well, so an equal list returns early only while the column holds as
    // many rows as the list has entries. On a new banner both are empty, and an empty list returns
    // here.
    if (declarations == m_declarations && m_rows->count() == static_cast<int>(declarations.size()))
        return;
    m_declarations = declarations;
    // takeAt gives null once the column is empty, which ends the loop. It also hands over the
    // item, and deleting a layout item does not delete its widget, so both are deleted, the widget
    // first because it is reached through the item.
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    auto* card = m_grant->parentWidget();
    for (const PluginPermissionDeclaration& declaration : m_declarations)
        m_rows->addWidget(makeRow(declaration, card));
}

// Puts the risk badge beside the name, with the reason below the name. The text widgets have the
// entry as parent, so deleting the entry in setDeclarations removes them too.
QWidget* MultiAppPermissionBanner::makeRow(const PluginPermissionDeclaration& declaration, QWidget* parent) const
{
    auto* entry = new QWidget(parent);
    entry->setObjectName(QStringLiteral("multiApp.permission.") + QString::fromStdString(declaration.id));
    auto* row = new QHBoxLayout(entry);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kEntrySpacing);
    row->addWidget(RiskBadge::inColumn(declaration.risk), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(kNameSpacing);
    auto* name = new TessraText(QString::fromStdString(PermissionText::capabilityName(declaration.id)), entry);
    name->setObjectName(QStringLiteral("multiApp.permissionName"));
    name->setTextFont(TessraFonts::system(kNameSize, QFont::DemiBold));
    texts->addWidget(name);
    auto* reason = new TessraText(
        QString::fromStdString(PermissionText::reason(declaration, MultiAppPlugin::pluginID)), entry);
    reason->setObjectName(QStringLiteral("multiApp.permissionReason"));
    reason->setTextFont(TessraFonts::caption());
    reason->setTone(TessraTextTone::secondary);
    texts->addWidget(reason);
    row->addLayout(texts, 1);
    return entry;
}

} // namespace tessra
