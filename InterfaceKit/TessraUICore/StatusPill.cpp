/*
 * Puts a single line of text on a tinted capsule, and works out a pill's height without building
 * one.
 */
#include "InterfaceKit/TessraUICore/StatusPill.h"

#include "InterfaceKit/TessraUICore/TessraFonts.h"
#include "InterfaceKit/TessraUICore/TessraText.h"

#include <QFontMetrics>
#include <QVBoxLayout>

namespace tessra {
namespace {

// Shared by the label and standardHeight; a font changed in just one of them would make the
// heights disagree.
QFont textFont()
{
    return TessraFonts::system(11, QFont::Medium);
}

} // namespace

StatusPill::StatusPill(const QString& text, const QColor& color, QWidget* parent)
    : TessraGlassPanel(TessraGlassShape::capsule(), color, false, parent), m_label(new TessraText(text, this))
{
    body()->setContentsMargins(kHorizontalPadding, kVerticalPadding, kHorizontalPadding, kVerticalPadding);
    m_label->setObjectName(QStringLiteral("statusPillText"));
    m_label->setTextFont(textFont());
    m_label->setColor(color);
    m_label->setMaximumLines(1);
    body()->addWidget(m_label);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// Holds for one line of text, which the label's line limit ensures. A font height of 14 gives 14 +
// 2 × 3 = 20.
int StatusPill::standardHeight()
{
    return QFontMetrics(textFont()).height() + 2 * kVerticalPadding;
}

} // namespace tessra
