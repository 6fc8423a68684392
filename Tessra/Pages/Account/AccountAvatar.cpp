/*
 * Paints a round avatar of fixed size from back to front, gradient disc, then letter, then rim,
 * while a shadow effect set up once in the constructor supplies the glow.
 */
#include "Tessra/Pages/Account/AccountAvatar.h"

#include "InterfaceKit/TessraUICore/TessraFonts.h"

#include <QGraphicsDropShadowEffect>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace tessra {
namespace {

const QColor kPurple(0xAF, 0x52, 0xDE);
const QColor kBlue(0x00, 0x7A, 0xFF);

} // namespace

AccountAvatar::AccountAvatar(const QString& initial, QWidget* parent) : QWidget(parent), m_initial(initial)
{
    setFixedSize(kSide, kSide);
    auto* glow = new QGraphicsDropShadowEffect(this);
    QColor shadow = kPurple;
    shadow.setAlphaF(0.35);
    glow->setColor(shadow);
    glow->setBlurRadius(20);
    glow->setOffset(0, 4);
    setGraphicsEffect(glow);
    setAccessibleName(initial);
}

void AccountAvatar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF disc = QRectF(rect());
    QLinearGradient fill(disc.topLeft(), disc.bottomRight());
    fill.setColorAt(0, kPurple);
    fill.setColorAt(1, kBlue);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(disc);

    // The pen was switched off for the disc, and without a pen the text would not be drawn.
    painter.setPen(Qt::white);
    painter.setFont(TessraFonts::system(22, QFont::Bold));
    painter.drawText(disc, Qt::AlignCenter, m_initial);

    // The rim lies inside the disc.
    QColor rim = Qt::white;
    rim.setAlphaF(0.22);
    painter.setPen(QPen(rim, 1));
    // With the gradient brush still set, the rim's ellipse would be filled and paint over the
    // letter.
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(disc.adjusted(0.5, 0.5, -0.5, -0.5));
}

} // namespace tessra
