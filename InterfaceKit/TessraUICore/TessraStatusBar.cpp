/*
 * Lays out the status text beside whatever callers add to the body, and paints the strip's
 * background under them. The colours are read at each paint, and a scheme change triggers a
 * repaint.
 */
#include "InterfaceKit/TessraUICore/TessraStatusBar.h"

#include "InterfaceKit/TessraUICore/TessraAppearance.h"
#include "InterfaceKit/TessraUICore/TessraColors.h"
#include "InterfaceKit/TessraUICore/TessraFonts.h"
#include "InterfaceKit/TessraUICore/TessraText.h"

#include <QHBoxLayout>
#include <QPainter>

namespace tessra {

TessraStatusBar::TessraStatusBar(QWidget* parent)
    : QWidget(parent), m_body(new QHBoxLayout(this)), m_text(new TessraText({}, this))
{
    m_body->setContentsMargins(22, 9, 22, 9);
    m_body->setSpacing(10);
    m_text->setObjectName(QStringLiteral("statusText"));
    m_text->setTextFont(TessraFonts::callout());
    m_text->setTone(TessraTextTone::secondary);
    m_text->setMaximumLines(1);
    m_body->addWidget(m_text, 1);
    // The text starts out empty, so it starts hidden too; setText keeps the two in step.
    m_text->hide();
    TessraAppearance::repaintOnChange(this);
}

void TessraStatusBar::setText(const QString& text)
{
    m_text->setText(text);
    m_text->setHidden(text.isEmpty());
}

void TessraStatusBar::paintEvent(QPaintEvent*)
{
    const TessraColorScheme scheme = TessraAppearance::shared().scheme();
    QPainter painter(this);
    painter.fillRect(rect(), TessraColors::material(scheme));
    // Painted after the material, over its topmost row of pixels, so the fill does not cover the
    // line.
    painter.fillRect(QRect(0, 0, width(), 1), TessraColors::separator(scheme));
}

} // namespace tessra
