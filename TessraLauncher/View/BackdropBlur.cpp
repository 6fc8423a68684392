/*
 * Approximates a Gaussian with three running box averages along the rows and then three down the
 * columns, so the cost per pixel does not grow with the sigma. boxWidths turns the sigma into
 * three odd widths, and gaussian hands half of each, as a radius, to the two box passes. reach
 * adds up the same radii, which tells a caller how much margin around a region its blurred pixels
 * depend on. Two images of one size and format take turns as source and target, because the
 * vertical pass still reads rows above the one it writes.
 */
#include "TessraLauncher/View/BackdropBlur.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace tessra {
namespace {

constexpr int kChannels = 4;
constexpr int kShift = 24;

/// Multiplying a sum of `width` values by this and shifting by `kShift` divides it, rounded.
std::uint64_t reciprocal(int width)
{
    // For a width of 3 the factor is 5592405. A sum of 30 times that, plus half of 2^24 and
    // shifted by 24, gives 10.
    return static_cast<std::uint64_t>(std::llround(static_cast<double>(1ULL << kShift) / width));
}

std::uint8_t average(std::uint64_t sum, std::uint64_t factor)
{
    // The added half makes the shift round to the nearest value instead of down; the cap keeps a
    // result above 255 from wrapping round in the narrowing cast.
    return static_cast<std::uint8_t>(std::min<std::uint64_t>(255, (sum * factor + (1ULL << (kShift - 1))) >> kShift));
}

/// One box of `radius` along each row, from `source` into `target` (same size). Each row
/// is first copied with its edge pixels repeated `radius` + 1 times on either side.
void horizontalBox(const QImage& source, QImage& target, int radius)
{
    const int width = source.width();
    const std::uint64_t factor = reciprocal(2 * radius + 1);
    // One pixel more than the radius, because the window also slides after the last output: its
    // entering pixel is then pad + width + radius, exactly the last one in the padded row.
    const int pad = radius + 1;
    std::vector<std::uint8_t> padded(static_cast<std::size_t>(width + 2 * pad) * kChannels);
    for (int y = 0; y < source.height(); ++y) {
        const std::uint8_t* in = source.constScanLine(y);
        std::uint8_t* row = padded.data();
        for (int x = 0; x < pad; ++x) {
            std::copy_n(in, kChannels, row + x * kChannels);
            std::copy_n(in + (width - 1) * kChannels, kChannels, row + (pad + width + x) * kChannels);
        }
        std::copy_n(in, width * kChannels, row + pad * kChannels);
        std::uint8_t* out = target.scanLine(y);
        std::array<std::uint32_t, kChannels> sum{};
        // The window of the first pixel: pad - radius … pad + radius.
        for (int x = pad - radius; x <= pad + radius; ++x)
            for (int channel = 0; channel < kChannels; ++channel)
                sum[channel] += row[x * kChannels + channel];
        // Each output is written before the window slides, so at the top of the loop the sum
        // covers x - radius to x + radius. One pixel enters and one leaves, whatever the radius.
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* entering = row + (pad + x + radius + 1) * kChannels;
            const std::uint8_t* leaving = row + (pad + x - radius) * kChannels;
            for (int channel = 0; channel < kChannels; ++channel) {
                out[x * kChannels + channel] = average(sum[channel], factor);
                sum[channel] += entering[channel];
                sum[channel] -= leaving[channel];
            }
        }
    }
}

/// One box of `radius` down each column, from `source` into `target`, a row at a time.
void verticalBox(const QImage& source, QImage& target, int radius)
{
    const int height = source.height();
    const int values = source.width() * kChannels;
    const std::uint64_t factor = reciprocal(2 * radius + 1);
    // Clamping the row number does the work of the padding in the horizontal pass: rows above the
    // first or below the last read as the edge row.
    const auto row = [&](int y) { return source.constScanLine(std::clamp(y, 0, height - 1)); };
    std::vector<std::uint32_t> sums(static_cast<std::size_t>(values));
    // The window of row 0 starts at -radius, and those rows all clamp to row 0, hence radius + 1
    // times its values. With a radius of 2 that is three times row 0, and the next loop adds rows
    // 1 and 2 to make five.
    for (int index = 0; index < values; ++index)
        sums[index] = static_cast<std::uint32_t>(radius + 1) * row(0)[index];
    for (int y = 1; y <= radius; ++y) {
        const std::uint8_t* in = row(y);
        for (int index = 0; index < values; ++index)
            sums[index] += in[index];
    }
    for (int y = 0; y < height; ++y) {
        std::uint8_t* out = target.scanLine(y);
        const std::uint8_t* entering = row(y + radius + 1);
        const std::uint8_t* leaving = row(y - radius);
        for (int index = 0; index < values; ++index) {
            out[index] = average(sums[index], factor);
            sums[index] += entering[index];
            sums[index] -= leaving[index];
        }
    }
}

} // namespace

std::array<int, 3> BackdropBlur::boxWidths(double sigma)
{
    // Three boxes whose variances add up to sigma²: the lighter ones first.
    constexpr int boxes = 3;
    const double variance = sigma * sigma;
    // A sigma of 18 gives the root of 1297, about 36.01, so 36, made odd as 35. The ideal count of
    // the narrower box is then 1.5, rounded to 2, and the widths are 35, 35 and 37.
    int lower = static_cast<int>(std::floor(std::sqrt(12 * variance / boxes + 1)));
    // An odd box has a centre pixel, so the average does not shift the picture, and width / 2
    // gives a radius whose 2 * radius + 1 is the width again.
    if (lower % 2 == 0)
        --lower;
    lower = std::max(lower, 1);
    const int upper = lower + 2;
    const double ideal = (12 * variance - boxes * lower * lower - 4 * boxes * lower - 3 * boxes) / (-4.0 * lower - 4);
    const int lowerCount = static_cast<int>(std::lround(ideal));
    std::array<int, 3> widths{};
    for (int index = 0; index < boxes; ++index)
        widths[index] = index < lowerCount ? lower : upper;
    return widths;
}

int BackdropBlur::reach(double sigma)
{
    int reach = 0;
    // For the widths 35, 35 and 37 this is 17 + 17 + 18 = 52 pixels.
    for (const int width : boxWidths(sigma))
        reach += width / 2;
    return reach;
}

QImage BackdropBlur::gaussian(const QImage& image, double sigma)
{
    // Premultiplied colour lets transparent pixels weigh nothing in the averages, and its four
    // bytes per pixel match kChannels. The result may share its pixels with the caller's image;
    // scanLine detaches before writing, so that image stays as it was.
    QImage front = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (front.isNull() || sigma <= 0)
        return front;
    QImage back(front.size(), QImage::Format_ARGB32_Premultiplied);
    const std::array<int, 3> widths = boxWidths(sigma);
    for (const int width : widths) {
        horizontalBox(front, back, width / 2);
        // After each swap front holds the newest result, so the next pass reads it and the return
        // needs no count of the passes.
        std::swap(front, back);
    }
    for (const int width : widths) {
        verticalBox(front, back, width / 2);
        std::swap(front, back);
    }
    return front;
}

} // namespace tessra
