#include "InterfaceKit/TessraUICore/StatusPill.h"

#include "InterfaceKit/TessraUICore/TessraFonts.h"
#include "InterfaceKit/TessraUICore/TessraText.h"

#include <QVBoxLayout>

namespace tessra {

StatusPill::StatusPill(const QString& text, const QColor& color, QWidget* parent)
    : TessraGlassPanel(TessraGlassShape::capsule(), color, false, parent), m_label(new TessraText(text, this))
{
    body()->setContentsMargins(8, 3, 8, 3);
    m_label->setObjectName(QStringLiteral("statusPillText"));
    m_label->setTextFont(TessraFonts::system(11, QFont::Medium));
    m_label->setColor(color);
    m_label->setMaximumLines(1);
    body()->addWidget(m_label);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

} // namespace tessra
