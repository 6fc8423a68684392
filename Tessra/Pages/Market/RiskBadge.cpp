/*
 * Draws a permission risk as a small capsule whose tint and text share one colour. The colour and
 * the text key come from static mappings of the risk, which the constructor can use before any
 * member exists. `inColumn()` wraps a badge in a cell as wide as the widest badge, for rows that
 * stand below each other.
 */
#include "Tessra/Pages/Market/RiskBadge.h"

#include "InterfaceKit/TessraUICore/TessraAppearance.h"
#include "InterfaceKit/TessraUICore/TessraColors.h"
#include "InterfaceKit/TessraUICore/TessraFonts.h"
#include "InterfaceKit/TessraUICore/TessraGlassShape.h"
#include "InterfaceKit/TessraUICore/TessraText.h"
#include "TessraCore/Foundation/L10n.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace tessra {

RiskBadge::RiskBadge(PermissionRisk risk, QWidget* parent)
    : TessraGlassPanel(TessraGlassShape::capsule(), color(risk), false, parent),
      m_risk(risk),
      m_label(new TessraText(QString::fromStdString(L10n::string(textKey(risk))), this))
{
    setObjectName(QStringLiteral("riskBadge"));
    body()->setContentsMargins(6, 2, 6, 2);
    m_label->setObjectName(QStringLiteral("riskBadgeText"));
    m_label->setTextFont(TessraFonts::system(10, QFont::DemiBold));
    m_label->setColor(color(risk));
    m_label->setMaximumLines(1);
    body()->addWidget(m_label);
    // Fixed in both directions, so a layout does not stretch the capsule beyond its size hint.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QColor RiskBadge::color(PermissionRisk risk)
{
    const TessraColorScheme scheme = TessraAppearance::shared().scheme();
    switch (risk) {
    case PermissionRisk::low:
        return TessraColors::green(scheme);
    case PermissionRisk::medium:
        return TessraColors::orange(scheme);
    case PermissionRisk::high:
        return TessraColors::red(scheme);
    }
    // Reached only by a value outside the enumerators, which is shown as high risk; `textKey()`
    // falls back the same way, so colour and wording agree.
    return TessraColors::red(scheme);
}

const char* RiskBadge::textKey(PermissionRisk risk) noexcept
{
    switch (risk) {
    case PermissionRisk::low:
        return "risk.low";
    case PermissionRisk::medium:
        return "risk.medium";
    case PermissionRisk::high:
        return "risk.high";
    }
    return "risk.high";
}

QWidget* RiskBadge::inColumn(PermissionRisk risk)
{
    int widest = 0;
    // Measures a temporary badge per risk, since the widths depend on language and font. Widths of
    // 30, 52 and 34 give each cell 52, whichever risk it holds. A new risk level must be added to
    // this list.
    for (const PermissionRisk each : {PermissionRisk::low, PermissionRisk::medium, PermissionRisk::high})
        widest = std::max(widest, RiskBadge(each).sizeHint().width());
    auto* cell = new QWidget;
    cell->setObjectName(QStringLiteral("riskBadgeCell"));
    cell->setFixedWidth(widest);
    cell->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* line = new QHBoxLayout(cell);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(new RiskBadge(risk, cell), 0, Qt::AlignLeft | Qt::AlignTop);
    return cell;
}

} // namespace tessra
