#pragma once

#include <QImage>
#include <QSize>
#include <QSizeF>

#include <filesystem>
#include <string>

namespace tessra {

/// Makes the launcher's backdrop from a picture file: scaled to cover the target size,
/// edge-clamped, blurred and cropped about the centre; the last six results stay in
/// `BackdropImageCache::shared()`. Any thread; the cache's lock is never held while
/// decoding or blurring.
struct BackdropRenderer final {
    BackdropRenderer() = delete;

    static constexpr double kMaximumSide = 1600;

    /// `pixels` reduced so that its longer side is at most 1600 (each side rounded, halves
    /// away from zero, at least 1); invalid when a side is not above 1.
    [[nodiscard]] static QSize targetSize(QSizeF pixels);
    /// The blur's sigma for a target `width`: max(0.018 × width, 18).
    [[nodiscard]] static double sigma(int width);
    /// The cache's key: the path, "|", the target width, "x", the target height.
    [[nodiscard]] static std::string cacheKey(const std::filesystem::path& picture, QSize target);

    /// The blurred picture of `picture` for a view of `pixels`, of `targetSize(pixels)`;
    /// from the cache when it holds it. Null when the size is too small or the file cannot
    /// be decoded (a failure is not cached).
    [[nodiscard]] static QImage blurredImage(const std::filesystem::path& picture, QSizeF pixels);
};

} // namespace tessra
