#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QWidget>

namespace tessra::test {

/// The bounding box of the clearly red pixels of `widget`'s grab: where a test's red
/// picture was drawn.
inline QRect redArea(QWidget& widget)
{
    const QImage image = widget.grab().toImage();
    QRect area;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor color = image.pixelColor(x, y);
            if (color.red() > 200 && color.green() < 60 && color.blue() < 60)
                area |= QRect(x, y, 1, 1);
        }
    }
    return area;
}

} // namespace tessra::test
