/*
 * Turns icon bytes into a picture, or paints a symbol on a glass tile when there is none. The
 * constructor decodes at once through decode, which first asks a process-wide cache keyed by the
 * bytes and otherwise runs decodeBytes and offers the result to the cache. decodeBytes checks the
 * format, then the dimensions, and only then decodes pixels; a refusal gives a Decoding value and
 * a null image. Painting looks at the image alone, so the reason for a failure does not change
 * what is drawn.
 */
#include "InterfaceKit/TessraUICore/PluginIconView.h"

#include "InterfaceKit/TessraUICore/IcnsPictures.h"
#include "InterfaceKit/TessraUICore/TessraAppearance.h"
#include "InterfaceKit/TessraUICore/TessraGlassSurface.h"
#include "InterfaceKit/TessraUICore/TessraSymbols.h"

#include <QBuffer>
#include <QCache>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>

#include <array>
#include <mutex>
#include <new>
#include <optional>

namespace tessra {
namespace {

/// The raster formats an icon may have, as Qt's image readers name them.
constexpr std::array<const char*, 6> kAllowedFormats = {"png", "jpeg", "jpg", "icns", "tiff", "webp"};

// Lower-casing the name makes the match independent of the case in which a reader plugin reports
// its format.
bool isAllowedFormat(const QByteArray& format)
{
    const QByteArray lower = format.toLower();
    for (const char* allowed : kAllowedFormats) {
        if (lower == allowed)
            return true;
    }
    return false;
}

/// The bytes of an image's allocation at the limit: 4096 × 4096 pixels of up to 8 bytes
/// (16-bit channels), in the MiB Qt's readers count.
constexpr int kAllocationLimitMiB = int(qint64(PluginIconView::kMaximumSide) * PluginIconView::kMaximumSide * 8 / (1024 * 1024));

/// Decodes present bytes: only the formats above, within the size limits.
PluginIconView::Result decodeBytes(const QByteArray& iconData)
{
    using Decoding = PluginIconView::Decoding;
    constexpr int kMaximumSide = PluginIconView::kMaximumSide;
    // The reader holds a pointer to this buffer, so the buffer is declared first and outlives it.
    QBuffer buffer;
    buffer.setData(iconData);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The bytes say what they are; no file name or claimed type is trusted.
    reader.setDecideFormatFromContent(true);
    const QByteArray format = reader.format();
    // An empty format means that no installed reader recognised the content; a recognised format
    // outside the list is reported separately as formatRefused.
    if (format.isEmpty())
        return {Decoding::notAPicture, {}};
    if (!isAllowedFormat(format))
        return {Decoding::formatRefused, {}};
    if (format.toLower() == "icns") {
        // An ICNS file can hold several pictures, so the largest side among them decides. No value
        // means damaged; 4096 passes and 4097 is too large.
        const std::optional<quint32> side = IcnsPictures::largestPngSide(iconData);
        if (!side)
            return {Decoding::damaged, {}};
        if (*side > quint32(kMaximumSide))
            return {Decoding::tooLarge, {}};
    } else {
        // Asks for the dimensions before any pixels are decoded. A picture without a usable size
        // is refused as damaged, since the limit could not be checked. Both sides must fit: 4096 ×
        // 4096 passes, 100 × 4097 does not.
        const QSize declared = reader.size();
        if (!declared.isValid() || declared.isEmpty())
            return {Decoding::damaged, {}};
        if (declared.width() > kMaximumSide || declared.height() > kMaximumSide)
            return {Decoding::tooLarge, {}};
    }
    // The limit is shared by every reader, so those nested in others (a PNG inside an
    // ICNS) keep to it too.
    QImageReader::setAllocationLimit(kAllocationLimitMiB);
    // Running out of memory while decoding is reported like a null image, so the exception does
    // not escape into a widget's constructor.
    try {
        QImage image = reader.read();
        if (image.isNull())
            return {Decoding::damaged, {}};
        return {Decoding::decoded, std::move(image)};
    } catch (const std::bad_alloc&) {
        return {Decoding::damaged, {}};
    }
}

/// The pictures decoded last, by their bytes: the sidebar and the home page show the same
/// icons, and each would decode them again. Bounded by the decoded images' size.
class DecodedPictures final {
public:
    std::optional<PluginIconView::Result> find(const QByteArray& bytes)
    {
        // Even a lookup needs the exclusive lock, because QCache::object also updates the order in
        // which entries are evicted.
        const std::lock_guard lock(m_mutex);
        // Returns a copy made under the lock: the cache owns the entry and a later insert may
        // delete it. The copy is cheap, as QImage shares its pixels.
        if (const PluginIconView::Result* found = m_cache.object(bytes))
            return *found;
        return std::nullopt;
    }

    void insert(const QByteArray& bytes, const PluginIconView::Result& result)
    {
        // Counts the key as well as the pixels, since the cache keeps both. Failed results have a
        // null image and cost just their bytes.
        const qsizetype cost = result.image.sizeInBytes() + bytes.size();
        // An entry above a quarter of the cache, 4 MiB, is not kept, so one picture cannot push
        // out most others. A 512 × 512 picture at 4 bytes a pixel takes 1 MiB and fits if its file
        // is small; at 1024 × 1024 the pixels alone take 4 MiB, so adding the bytes passes the
        // limit.
        if (cost > kMaximumCost / 4)
            return;
        const std::lock_guard lock(m_mutex);
        // The cache takes ownership of the new Result and replaces an entry with equal bytes, as
        // when two threads decode the same icon at once.
        m_cache.insert(bytes, new PluginIconView::Result(result), cost);
    }

private:
    static constexpr qsizetype kMaximumCost = 16 * 1024 * 1024;
    std::mutex m_mutex;
    QCache<QByteArray, PluginIconView::Result> m_cache{kMaximumCost};
};

DecodedPictures& decodedPictures()
{
    static DecodedPictures shared;
    return shared;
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
    // The fallback tile is drawn for the current scheme, so it has to be repainted when that
    // changes.
    TessraAppearance::repaintOnChange(this);
}

PluginIconView* PluginIconView::fromFile(const std::filesystem::path& file, const QString& systemName, int size,
                                         const QColor& tint, QWidget* parent)
{
    std::optional<QByteArray> bytes;
    QFile input(QString::fromStdString(file.string()));
    // A file that cannot be opened or is too large leaves the optional empty, which the
    // constructor turns into noData and the fallback symbol.
    if (input.open(QIODevice::ReadOnly) && input.size() <= kMaximumFileBytes)
        bytes = input.read(kMaximumFileBytes + 1);
    // The read asks for one byte more than the limit, so a file that grew after the size check
    // shows up here and is dropped instead of being decoded cut short.
    if (bytes && bytes->size() > kMaximumFileBytes)
        bytes.reset();
    return new PluginIconView(std::move(bytes), systemName, size, tint, parent);
}

PluginIconView::Result PluginIconView::decode(const std::optional<QByteArray>& iconData)
{
    if (!iconData || iconData->isEmpty())
        return {Decoding::noData, {}};
    if (std::optional<Result> known = decodedPictures().find(*iconData))
        return *std::move(known);
    Result result = decodeBytes(*iconData);
    // Failures are stored too, so a broken icon that is shown again is not decoded again while its
    // entry lasts.
    decodedPictures().insert(*iconData, result);
    return result;
}

PluginIconView::Result PluginIconView::decodeUncached(const std::optional<QByteArray>& iconData)
{
    if (!iconData || iconData->isEmpty())
        return {Decoding::noData, {}};
    return decodeBytes(*iconData);
}

void PluginIconView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF square(0, 0, m_size, m_size);
    if (!m_image.isNull()) {
        // Fits the picture into the square without distortion and centres it: 200 × 100 in a
        // 40-unit view becomes 40 × 20, starting at y = 20 - 10 = 10.
        const QSizeF fitted = QSizeF(m_image.size()).scaled(square.size(), Qt::KeepAspectRatio);
        const QRectF target(square.center().x() - fitted.width() / 2, square.center().y() - fitted.height() / 2,
                            fitted.width(), fitted.height());
        painter.drawImage(target, m_image);
        return;
    }
    // Reached without a picture. For a 40-unit view the corner radius is 10.4 and the symbol side
    // 16.8, rounded to 17.
    const TessraGlassShape tile = TessraGlassShape::rounded(cornerRadius());
    TessraGlassSurface::paintPanel(painter, square, tile, m_tint, TessraAppearance::shared().scheme(), 0);
    TessraSymbols::paint(painter, square, m_systemName, qRound(symbolSize()), m_tint, devicePixelRatioF());
}

} // namespace tessra
