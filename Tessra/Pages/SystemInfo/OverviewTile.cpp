/*
 * Lays out one figure as a column of header, value and detail line, followed by a usage bar or a
 * small gap. The constructor builds the whole look from its Content and keeps the action. The two
 * mouse handlers then turn a left press and a left release inside the rectangle into one call of
 * that action, with m_pressed carrying the state between them.
 */
#include "Tessra/Pages/SystemInfo/OverviewTile.h"

#include "InterfaceKit/TessraUICore/TessraFonts.h"
#include "InterfaceKit/TessraUICore/TessraSymbolView.h"
#include "InterfaceKit/TessraUICore/TessraText.h"
#include "Tessra/Pages/SystemInfo/UsageBar.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace tessra {

// The action is moved into m_action, so the body tests m_action and no longer content.action.
OverviewTile::OverviewTile(Content content, QWidget* parent)
    : QWidget(parent), m_symbol(content.symbol), m_action(std::move(content.action))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(7);

    auto* header = new QHBoxLayout;
    header->setSpacing(5);
    // The lambda captures its own copy, because content is gone once the constructor returns.
    const QColor tint = content.tint;
    auto* icon = new TessraSymbolView(content.symbol, 11, [tint](TessraColorScheme) { return tint; }, this);
    icon->setObjectName(QStringLiteral("tileSymbol"));
    header->addWidget(icon, 0, Qt::AlignVCenter);
    auto* title = new TessraText(content.title, this);
    title->setObjectName(QStringLiteral("tileTitle"));
    title->setTextFont(TessraFonts::system(11));
    title->setTone(TessraTextTone::secondary);
    title->setMaximumLines(1);
    header->addWidget(title, 1, Qt::AlignVCenter);
    column->addLayout(header);

    m_value = new TessraText(content.value, this);
    m_value->setObjectName(QStringLiteral("tileValue"));
    m_value->setTextFont(TessraFonts::system(21, QFont::DemiBold));
    m_value->setMaximumLines(1);
    column->addWidget(m_value);

    m_detail = new TessraText(content.detail, this);
    m_detail->setObjectName(QStringLiteral("tileDetail"));
    m_detail->setTextFont(TessraFonts::system(11));
    m_detail->setTone(TessraTextTone::tertiary);
    m_detail->setMaximumLines(1);
    column->addWidget(m_detail);

    // The test is for presence, so a fraction of 0.0 still gets a bar.
    if (content.fraction) {
        m_bar = new UsageBar(*content.fraction, content.tint, this);
        m_bar->setObjectName(QStringLiteral("usageBar"));
        column->addWidget(m_bar);
    } else {
        column->addSpacing(4);
    }
    column->addStretch(1);

    if (m_action) {
        setToolTip(content.help);
        setCursor(Qt::PointingHandCursor);
    }
}

void OverviewTile::mousePressEvent(QMouseEvent* event)
{
    // Stays false without an action, so a release never calls an empty function, which would
    // throw.
    m_pressed = m_action && event->button() == Qt::LeftButton;
    QWidget::mousePressEvent(event);
}

void OverviewTile::mouseReleaseEvent(QMouseEvent* event)
{
    // The whole rectangle is the hit area, the labels' empty room included.
    const bool clicked = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    // Cleared before the action runs and on any button's release, so each click needs its own
    // press.
    m_pressed = false;
    if (clicked)
        m_action();
    else
        QWidget::mouseReleaseEvent(event);
}

} // namespace tessra
