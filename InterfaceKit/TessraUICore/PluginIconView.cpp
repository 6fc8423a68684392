#include "InterfaceKit/TessraUICore/PluginIconView.h"

#include "InterfaceKit/TessraUICore/TessraAppearance.h"
#include "InterfaceKit/TessraUICore/TessraGlassSurface.h"
#include "InterfaceKit/TessraUICore/TessraSymbols.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>

#include <array>

namespace tessra {
namespace {

/// The raster formats an icon may have, as Qt's image readers name them.
constexpr std::array<const char*, 6> kAllowedFormats = {"png", "jpeg", "jpg", "icns", "tiff", "webp"};

bool isAllowedFormat(const QByteArray& format)
{
    const QByteArray lower = format.toLower();
    for (const char* allowed : kAllowedFormats) {
        if (lower == allowed)
            return true;
    }
    return false;
}

quint32 bigEndian32(const QByteArray& bytes, qsizetype offset)
{
    quint32 value = 0;
    for (qsizetype index = 0; index < 4; ++index)
        value = (value << 8) | quint8(bytes[offset + index]);
    return value;
}

/// The longest side declared by the PNG pictures inside an ICNS file (its other
/// entry types have fixed sizes of at most 1024); none when the file is malformed.
/// Qt's ICNS reader reports no size before decoding, and it decodes embedded PNGs whole.
std::optional<quint32> largestEmbeddedPngSide(const QByteArray& icns)
{
    static const QByteArray pngSignature("\x89PNG\r\n\x1a\n", 8);
    constexpr qsizetype kEntryHeader = 8;
    if (icns.size() < kEntryHeader || !icns.startsWith("icns"))
        return std::nullopt;
    const qsizetype end = std::min<qsizetype>(icns.size(), bigEndian32(icns, 4));
    quint32 largest = 0;
    for (qsizetype offset = kEntryHeader; offset + kEntryHeader <= end;) {
        const qsizetype length = bigEndian32(icns, offset + 4);
        if (length < kEntryHeader || length > end - offset)
            return std::nullopt;
        const QByteArray payload = icns.mid(offset + kEntryHeader, length - kEntryHeader);
        if (payload.startsWith(pngSignature)) {
            if (payload.size() < 24)
                return std::nullopt;
            largest = std::max({largest, bigEndian32(payload, 16), bigEndian32(payload, 20)});
        }
        offset += length;
    }
    return largest;
}

} // namespace

PluginIconView::PluginIconView(std::optional<QByteArray> iconData, const QString& systemName, int size,
                               const QColor& tint, QWidget* parent)
    : QWidget(parent), m_systemName(systemName), m_size(size), m_tint(tint)
{
    Result result = decode(iconData);
    m_decoding = result.decoding;
    m_image = std::move(result.image);
    setFixedSize(size, size);
    TessraAppearance::repaintOnChange(this);
}

PluginIconView* PluginIconView::fromFile(const std::filesystem::path& file, const QString& systemName, int size,
                                         const QColor& tint, QWidget* parent)
{
    std::optional<QByteArray> bytes;
    QFile input(QString::fromStdString(file.string()));
    if (input.open(QIODevice::ReadOnly) && input.size() <= kMaximumFileBytes)
        bytes = input.read(kMaximumFileBytes + 1);
    if (bytes && bytes->size() > kMaximumFileBytes)
        bytes.reset();
    return new PluginIconView(std::move(bytes), systemName, size, tint, parent);
}

PluginIconView::Result PluginIconView::decode(const std::optional<QByteArray>& iconData)
{
    if (!iconData || iconData->isEmpty())
        return {Decoding::noData, {}};
    QBuffer buffer;
    buffer.setData(*iconData);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The bytes say what they are; no file name or claimed type is trusted.
    reader.setDecideFormatFromContent(true);
    const QByteArray format = reader.format();
    if (format.isEmpty())
        return {Decoding::notAPicture, {}};
    if (!isAllowedFormat(format))
        return {Decoding::formatRefused, {}};
    if (format.toLower() == "icns") {
        const std::optional<quint32> side = largestEmbeddedPngSide(*iconData);
        if (!side)
            return {Decoding::damaged, {}};
        if (*side > quint32(kMaximumSide))
            return {Decoding::tooLarge, {}};
    } else {
        const QSize declared = reader.size();
        if (!declared.isValid() || declared.isEmpty())
            return {Decoding::damaged, {}};
        if (declared.width() > kMaximumSide || declared.height() > kMaximumSide)
            return {Decoding::tooLarge, {}};
    }
    QImage image = reader.read();
    if (image.isNull())
        return {Decoding::damaged, {}};
    return {Decoding::decoded, std::move(image)};
}

void PluginIconView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF square(0, 0, m_size, m_size);
    if (!m_image.isNull()) {
        const QSizeF fitted = QSizeF(m_image.size()).scaled(square.size(), Qt::KeepAspectRatio);
        const QRectF target(square.center().x() - fitted.width() / 2, square.center().y() - fitted.height() / 2,
                            fitted.width(), fitted.height());
        painter.drawImage(target, m_image);
        return;
    }
    const TessraGlassShape tile = TessraGlassShape::rounded(cornerRadius());
    TessraGlassSurface::paintPanel(painter, square, tile, m_tint, TessraAppearance::shared().scheme(), 0);
    TessraSymbols::paint(painter, square, m_systemName, qRound(symbolSize()), m_tint, devicePixelRatioF());
}

} // namespace tessra
