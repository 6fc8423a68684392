#include "Tessra/Pages/SecurityFix/SecurityFixDropArea.h"

#include "InterfaceKit/TessraUICore/TessraAppearance.h"
#include "InterfaceKit/TessraUICore/TessraColors.h"
#include "InterfaceKit/TessraUICore/TessraFonts.h"
#include "InterfaceKit/TessraUICore/TessraLinkButton.h"
#include "InterfaceKit/TessraUICore/TessraSymbolView.h"
#include "InterfaceKit/TessraUICore/TessraText.h"
#include "Tessra/Pages/SecurityFix/SecurityFixText.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <utility>

namespace tessra {
namespace {

constexpr qreal kCornerRadius = 12;

} // namespace

SecurityFixDropArea::SecurityFixDropArea(std::function<bool(const QMimeData&)> accept, QWidget* parent)
    : QWidget(parent)
    , m_accept(std::move(accept))
{
    setObjectName(QStringLiteral("securityFix.dropArea"));
    setAcceptDrops(true);
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(kMinimumHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 14, 12, 14);
    column->setSpacing(8);
    column->addStretch(1);
    column->addWidget(new TessraSymbolView(QStringLiteral("arrow.down.app"), 26,
                                           [](TessraColorScheme scheme) { return TessraColors::secondaryText(scheme); },
                                           this),
                      0, Qt::AlignHCenter);
    auto* hint = new TessraText(SecurityFixText::string("repair.dropHint"), this);
    hint->setTextFont(TessraFonts::callout());
    hint->setTone(TessraTextTone::secondary);
    hint->setAlignment(Qt::AlignHCenter);
    column->addWidget(hint, 0, Qt::AlignHCenter);
    auto* choose = new TessraLinkButton(SecurityFixText::string("repair.choose"), this);
    choose->setObjectName(QStringLiteral("securityFix.choose"));
    column->addWidget(choose, 0, Qt::AlignHCenter);
    column->addStretch(1);
    connect(choose, &QAbstractButton::clicked, this, &SecurityFixDropArea::chooseRequested);
}

void SecurityFixDropArea::paintEvent(QPaintEvent*)
{
    const TessraColorScheme scheme = TessraAppearance::shared().scheme();
    const QColor primary = TessraColors::primaryText(scheme);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The border is drawn inside the edge: its one-pixel line sits half a pixel in.
    const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath outline;
    outline.addRoundedRect(area, kCornerRadius, kCornerRadius);
    painter.fillPath(outline, TessraColors::withOpacity(primary, m_targeted ? 0.08 : 0.04));
    QPen border(m_targeted ? TessraColors::accent() : TessraColors::withOpacity(primary, 0.12), 1);
    border.setDashPattern({5, 4});
    border.setMiterLimit(10);
    painter.setPen(border);
    painter.drawPath(outline);
}

void SecurityFixDropArea::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit chooseRequested();
}

void SecurityFixDropArea::dragEnterEvent(QDragEnterEvent* event)
{
    if (!event->mimeData()->hasUrls()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    setTargeted(true);
}

void SecurityFixDropArea::dragLeaveEvent(QDragLeaveEvent* event)
{
    QWidget::dragLeaveEvent(event);
    setTargeted(false);
}

void SecurityFixDropArea::dropEvent(QDropEvent* event)
{
    setTargeted(false);
    if (m_accept(*event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void SecurityFixDropArea::setTargeted(bool targeted)
{
    m_targeted = targeted;
    update();
}

} // namespace tessra
