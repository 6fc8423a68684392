#include "TessraLauncher/View/BackdropRenderer.h"

#include "TessraLauncher/View/BackdropBlur.h"
#include "TessraLauncher/View/BackdropImageCache.h"

#include <QImageReader>
#include <QRectF>

#include <algorithm>
#include <cmath>

namespace tessra {
namespace {

/// Pictures whose covering size would exceed the target this many times are decoded
/// whole and only the part around the target is scaled (a panorama would be huge).
constexpr double kMaximumCoverRatio = 4;

/// The factor that makes `size` cover `target`.
double coverFactor(QSizeF size, QSize target)
{
    return std::max(target.width() / size.width(), target.height() / size.height());
}

/// The picture, decoded at its covering size where the format can (SVG draws there
/// sharply, JPEG decodes faster), else at its own.
QImage decode(const std::filesystem::path& picture, QSize target)
{
    QImageReader reader(QString::fromStdString(picture.string()));
    reader.setAutoTransform(true);
    const QSize original = reader.size();
    if (original.width() > 1 && original.height() > 1) {
        const double factor = coverFactor(original, target);
        const QSize cover(static_cast<int>(std::ceil(original.width() * factor)),
                          static_cast<int>(std::ceil(original.height() * factor)));
        if (static_cast<double>(cover.width()) * cover.height() <=
            kMaximumCoverRatio * target.width() * target.height())
            reader.setScaledSize(cover);
    }
    return reader.read();
}

/// The part of `image` scaled to cover `target` that the blur needs around the centred
/// target: the target and `margin` pixels on each side, as far as the scaled image goes.
/// `cropOrigin` receives where the target starts in that part.
QImage coveringPart(const QImage& image, QSize target, int margin, QPoint& cropOrigin)
{
    double factor = coverFactor(image.size(), target);
    if (factor <= 1 && factor > 0.99)
        factor = 1; // decoded at its covering size already (rounded up): the sliver more is cropped
    const QSizeF scaled(image.width() * factor, image.height() * factor);
    const QPointF origin((scaled.width() - target.width()) * 0.5, (scaled.height() - target.height()) * 0.5);
    const QRectF wanted = QRectF(origin, QSizeF(target)).adjusted(-margin, -margin, margin, margin);
    const QRect part = wanted.intersected(QRectF(QPointF(0, 0), scaled)).toAlignedRect().intersected(
        QRect(QPoint(0, 0), scaled.toSize().expandedTo(target)));
    cropOrigin = QPoint(static_cast<int>(std::lround(origin.x())) - part.x(), static_cast<int>(std::lround(origin.y())) - part.y());
    if (factor == 1)
        return image.copy(part);
    const QRect source = QRectF(part.x() / factor, part.y() / factor, part.width() / factor, part.height() / factor)
                             .toAlignedRect()
                             .intersected(image.rect());
    return image.copy(source).scaled(part.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

QSize BackdropRenderer::targetSize(QSizeF pixels)
{
    if (!(pixels.width() > 1) || !(pixels.height() > 1))
        return {};
    const double factor = std::min(1.0, kMaximumSide / std::max(pixels.width(), pixels.height()));
    return {std::max(1, static_cast<int>(std::lround(pixels.width() * factor))),
            std::max(1, static_cast<int>(std::lround(pixels.height() * factor)))};
}

double BackdropRenderer::sigma(int width)
{
    return std::max(0.018 * width, 18.0);
}

std::string BackdropRenderer::cacheKey(const std::filesystem::path& picture, QSize target)
{
    return picture.string() + "|" + std::to_string(target.width()) + "x" + std::to_string(target.height());
}

QImage BackdropRenderer::blurredImage(const std::filesystem::path& picture, QSizeF pixels)
{
    const QSize target = targetSize(pixels);
    if (!target.isValid())
        return {};
    const std::string key = cacheKey(picture, target);
    if (auto cached = BackdropImageCache::shared().find(key))
        return *cached;
    const QImage decoded = decode(picture, target);
    if (decoded.width() <= 1 || decoded.height() <= 1)
        return {};
    const double blurSigma = sigma(target.width());
    QPoint cropOrigin;
    const QImage part = coveringPart(decoded, target, BackdropBlur::reach(blurSigma) + 1, cropOrigin);
    if (part.isNull())
        return {};
    QImage blurred = BackdropBlur::gaussian(part, blurSigma).copy(QRect(cropOrigin, target));
    if (blurred.isNull())
        return {};
    BackdropImageCache::shared().insert(key, blurred);
    return blurred;
}

} // namespace tessra
