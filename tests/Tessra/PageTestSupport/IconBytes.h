#pragma once

// Icon bytes for page tests: a small picture that every icon view decodes.

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <string>

namespace tessra::test {

/// A red square as PNG bytes.
inline std::string pngBytes(int side = 16)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

} // namespace tessra::test
