/*
 * Builds the whole tile in the constructor: a heading row with symbol and title, the value label
 * beneath it, then a stretch. The glass panel itself gets no tint; the given colour goes to the
 * symbol alone.
 */
#include "InterfaceKit/TessraUICore/InfoTile.h"

#include "InterfaceKit/TessraUICore/TessraColors.h"
#include "InterfaceKit/TessraUICore/TessraFonts.h"
#include "InterfaceKit/TessraUICore/TessraSymbolView.h"
#include "InterfaceKit/TessraUICore/TessraText.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tessra {

InfoTile::InfoTile(const QString& title, const QString& value, const QString& systemImage, const QColor& tint,
                   QWidget* parent)
    : TessraGlassPanel(12, std::nullopt, false, parent), m_value(new TessraText(value, this))
{
    body()->setContentsMargins(14, 14, 14, 14);
    body()->setSpacing(10);
    auto* heading = new QHBoxLayout;
    heading->setSpacing(6);
    // The colour function ignores the scheme it is passed, so the symbol keeps the caller's tint
    // in both light and dark.
    heading->addWidget(new TessraSymbolView(systemImage, 14, [tint](TessraColorScheme) { return tint; }, this));
    auto* titleLabel = new TessraText(title, this);
    titleLabel->setObjectName(QStringLiteral("infoTileTitle"));
    titleLabel->setTextFont(TessraFonts::system(12, QFont::Medium));
    titleLabel->setTone(TessraTextTone::secondary);
    titleLabel->setMaximumLines(1);
    heading->addWidget(titleLabel, 1);
    body()->addLayout(heading);

    m_value->setObjectName(QStringLiteral("infoTileValue"));
    m_value->setTextFont(TessraFonts::system(16, QFont::DemiBold));
    m_value->setMaximumLines(2);
    m_value->setMinimumScale(0.75);
    m_value->setSelectable(true);
    body()->addWidget(m_value);
    // Takes up spare height, so heading and value stay at the top when a layout makes the tile
    // taller than its content.
    body()->addStretch(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

} // namespace tessra
