// Draws the built-in plug-ins' icons into the bundle's resources at build time:
// a rounded tile with a soft gradient and a white glyph, one per built-in tool.
#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QString>

#include <cstdio>
#include <functional>

namespace {

constexpr int kSize = 256;
constexpr qreal kCorner = 58;
constexpr qreal kStroke = 14;

using Glyph = std::function<void(QPainter&)>;

QPen glyphPen()
{
    QPen pen(Qt::white, kStroke);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

void systemInfo(QPainter& painter)
{
    painter.setPen(glyphPen());
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(128, 128), 70, 70);
    painter.drawLine(QPointF(128, 116), QPointF(128, 164));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPointF(128, 88), 10, 10);
}

void multiApp(QPainter& painter)
{
    painter.setPen(glyphPen());
    for (int layer = 2; layer >= 0; --layer) {
        const QRectF window(58 + layer * 24, 58 + layer * 24, 92, 76);
        painter.setBrush(layer == 0 ? QColor(255, 255, 255, 90) : QColor(255, 255, 255, 40));
        painter.drawRoundedRect(window, 14, 14);
    }
}

void launcher(QPainter& painter)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column)
            painter.drawRoundedRect(QRectF(62 + column * 48, 62 + row * 48, 36, 36), 10, 10);
    }
}

void securityFix(QPainter& painter)
{
    QPainterPath shield;
    shield.moveTo(128, 52);
    shield.lineTo(194, 76);
    shield.cubicTo(194, 140, 170, 180, 128, 204);
    shield.cubicTo(86, 180, 62, 140, 62, 76);
    shield.closeSubpath();
    painter.setPen(glyphPen());
    painter.setBrush(QColor(255, 255, 255, 50));
    painter.drawPath(shield);
    QPainterPath check;
    check.moveTo(100, 128);
    check.lineTo(120, 148);
    check.lineTo(158, 106);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(check);
}

void appManager(QPainter& painter)
{
    painter.setPen(glyphPen());
    painter.setBrush(QColor(255, 255, 255, 50));
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 2; ++column)
            painter.drawRoundedRect(QRectF(66 + column * 68, 66 + row * 68, 56, 56), 14, 14);
    }
}

void storageCleaner(QPainter& painter)
{
    painter.setPen(glyphPen());
    painter.setBrush(Qt::NoBrush);
    painter.drawLine(QPointF(70, 80), QPointF(186, 80));
    painter.drawLine(QPointF(108, 80), QPointF(112, 58));
    painter.drawLine(QPointF(112, 58), QPointF(144, 58));
    painter.drawLine(QPointF(144, 58), QPointF(148, 80));
    QPainterPath can;
    can.moveTo(84, 96);
    can.lineTo(94, 196);
    can.lineTo(162, 196);
    can.lineTo(172, 96);
    painter.drawPath(can);
    painter.drawLine(QPointF(114, 118), QPointF(116, 172));
    painter.drawLine(QPointF(142, 118), QPointF(140, 172));
}

bool drawIcon(const QString& file, QColor top, QColor bottom, const Glyph& glyph)
{
    QImage image(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient wash(0, 0, 0, kSize);
    wash.setColorAt(0, top);
    wash.setColorAt(1, bottom);
    painter.setPen(Qt::NoPen);
    painter.setBrush(wash);
    const QRectF tile(8, 8, kSize - 16, kSize - 16);
    painter.drawRoundedRect(tile, kCorner, kCorner);
    // The glass highlight along the tile's upper half.
    QLinearGradient highlight(0, 8, 0, kSize / 2.0);
    highlight.setColorAt(0, QColor(255, 255, 255, 70));
    highlight.setColorAt(1, QColor(255, 255, 255, 0));
    painter.setBrush(highlight);
    painter.drawRoundedRect(tile, kCorner, kCorner);
    glyph(painter);
    painter.end();
    return image.save(file, "PNG");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: tessra-builtin-icons <resources folder>\n");
        return 1;
    }
    // Only shapes are drawn into images: no application or display is needed.
    const QString folder = QString::fromLocal8Bit(argv[1]) + "/BuiltinIcon-";
    const bool written = drawIcon(folder + "SystemInfo.png", QColor(0x4f, 0x9c, 0xff), QColor(0x23, 0x5f, 0xd8), systemInfo)
        && drawIcon(folder + "MultiApp.png", QColor(0xa8, 0x7c, 0xff), QColor(0x6a, 0x3f, 0xd6), multiApp)
        && drawIcon(folder + "Launcher.png", QColor(0xff, 0x9f, 0x6b), QColor(0xf2, 0x4e, 0x7a), launcher)
        && drawIcon(folder + "SecurityFix.png", QColor(0x4c, 0xd9, 0x8a), QColor(0x18, 0x9a, 0x5c), securityFix)
        && drawIcon(folder + "AppManager.png", QColor(0x3f, 0xd0, 0xd8), QColor(0x16, 0x8c, 0xa8), appManager)
        && drawIcon(folder + "StorageCleaner.png", QColor(0xff, 0xc4, 0x4d), QColor(0xf0, 0x7a, 0x1e), storageCleaner);
    if (!written) {
        std::fprintf(stderr, "tessra-builtin-icons: cannot write the icons into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
