#include "Tessra/Pages/Common/TitleLineLayout.h"

#include "InterfaceKit/TessraUICore/StatusPill.h"
#include "InterfaceKit/TessraUICore/TessraText.h"

namespace tessra {

TitleLineLayout::TitleLineLayout(TessraText* name, QWidget* parent) : QHBoxLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
    setSpacing(kSpacing);
    addStrut(StatusPill::standardHeight());
    // Preferred, not ignored: the name asks for its own width but can give it all up,
    // while the pills (fixed) never give up any.
    name->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    name->setMaximumLines(1);
    addWidget(name, 0, Qt::AlignVCenter);
    // Takes the room the name and the pills leave, and only that.
    addStretch(1);
}

void TitleLineLayout::addPill(StatusPill* pill)
{
    insertWidget(count() - 1, pill, 0, Qt::AlignVCenter);
}

} // namespace tessra
