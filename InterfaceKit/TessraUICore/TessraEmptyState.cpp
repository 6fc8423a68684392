/*
 * Builds a column of disc, heading, message and optional actions inside a glass panel, all in the
 * constructor; no other code here changes it later. Each piece has the panel or the disc as its Qt
 * parent, so everything is destroyed along with this widget.
 */
#include "InterfaceKit/TessraUICore/TessraEmptyState.h"

#include "InterfaceKit/TessraUICore/TessraColors.h"
#include "InterfaceKit/TessraUICore/TessraFonts.h"
#include "InterfaceKit/TessraUICore/TessraGlassCapsule.h"
#include "InterfaceKit/TessraUICore/TessraSymbolView.h"
#include "InterfaceKit/TessraUICore/TessraText.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tessra {

TessraEmptyState::TessraEmptyState(const QString& title, const QString& systemImage, const QString& message,
                                   QWidget* actions, QWidget* parent)
    : QWidget(parent), m_panel(new TessraGlassPanel(16, std::nullopt, false, this))
{
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_panel->setObjectName(QStringLiteral("emptyStatePanel"));
    // The panel grows with the page up to this cap: a page 500 wide is filled, while one 1000 wide
    // leaves 320 over beside the panel.
    m_panel->setMaximumWidth(kMaximumWidth);
    m_panel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    outer->addWidget(m_panel);

    QVBoxLayout* column = m_panel->body();
    column->setContentsMargins(24, 22, 24, 22);
    column->setSpacing(10);

    auto* disc = new TessraGlassCapsule(std::nullopt, false, m_panel);
    // Equal sides make the capsule a circle, since its radius is half the height: 24 here.
    disc->setFixedSize(48, 48);
    disc->body()->addWidget(new TessraSymbolView(systemImage, 22, &TessraColors::secondaryText, disc), 0, Qt::AlignCenter);
    column->addWidget(disc, 0, Qt::AlignHCenter);

    auto* heading = new TessraText(title, m_panel);
    heading->setObjectName(QStringLiteral("emptyStateTitle"));
    heading->setTextFont(TessraFonts::system(15, QFont::DemiBold));
    heading->setAlignment(Qt::AlignHCenter);
    column->addWidget(heading);

    auto* body = new TessraText(message, m_panel);
    body->setObjectName(QStringLiteral("emptyStateMessage"));
    body->setTextFont(TessraFonts::system(12));
    body->setTone(TessraTextTone::secondary);
    body->setAlignment(Qt::AlignHCenter);
    column->addWidget(body);

    if (actions != nullptr) {
        // From here on the panel owns the caller's widget and deletes it when it goes itself.
        actions->setParent(m_panel);
        column->addWidget(actions, 0, Qt::AlignHCenter);
    }
}

} // namespace tessra
