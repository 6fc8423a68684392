/*
 * Fills the glass panel's body with blocks and dividers in the order they are added.
 */
#include "InterfaceKit/TessraUICore/TessraSettingsCard.h"

#include "InterfaceKit/TessraUICore/TessraDivider.h"

#include <QVBoxLayout>

namespace tessra {

TessraSettingsCard::TessraSettingsCard(QWidget* parent) : TessraGlassPanel(14, std::nullopt, false, parent)
{
    body()->setContentsMargins(16, 4, 16, 4);
    // Without spacing, dividers touch their neighbours; a TessraSettingsBlock brings its own 12
    // above and below.
    body()->setSpacing(0);
}

void TessraSettingsCard::addBlock(QWidget* block)
{
    body()->addWidget(block);
}

void TessraSettingsCard::addDivider()
{
    body()->addWidget(new TessraDivider(this));
}

} // namespace tessra
