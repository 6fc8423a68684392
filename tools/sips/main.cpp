// Stand-in for the system's sips, in two forms:
//   sips -z <height> <width> <image> --out <file>
//       scales the image to height × width pixels and writes it in the image's own format;
//   sips -s format icns <image> --out <file>
//       writes an .icns file holding the image as one square PNG of the nearest icon size
//       (16 to 1024 pixels), the picture kept in proportion and centred.
// Images are read with Qt's decoders (PNG, JPEG, …). Anything else, an unreadable image
// included, is one line on standard error and status 1.
#include "tools/iconutil/IcnsWriter.h"

#include "TessraCore/Foundation/JSONCoding.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kLargestSide = 16384;
constexpr int kLargestIconSide = 1024;

int fail(const std::string& reason)
{
    std::fprintf(stderr, "sips: %s\n", reason.c_str());
    return 1;
}

std::optional<int> side(std::string_view text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > kLargestSide)
        return std::nullopt;
    return value;
}

struct ReadImage {
    QImage image;
    QByteArray format;
};

std::optional<ReadImage> readImage(const fs::path& source)
{
    QImageReader reader(QString::fromStdString(source.string()));
    const QByteArray format = reader.format();
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    return ReadImage {std::move(image), format};
}

std::string encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format))
        throw std::runtime_error(std::string("the image cannot be written as ") + format);
    return bytes.toStdString();
}

int resample(int height, int width, const fs::path& source, const fs::path& target)
{
    const auto read = readImage(source);
    if (!read)
        return fail(source.string() + ": not a readable image");
    const QImage scaled = read->image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    tessra::JSONCoding::writeData(encoded(scaled, read->format.constData()), target);
    return 0;
}

int iconSide(const QImage& image)
{
    const int longest = std::max(image.width(), image.height());
    int side = 16;
    while (side < longest && side < kLargestIconSide)
        side *= 2;
    return side;
}

int convertToIcns(const fs::path& source, const fs::path& target)
{
    const auto read = readImage(source);
    if (!read)
        return fail(source.string() + ": not a readable image");
    const int sideLength = iconSide(read->image);
    QImage square(sideLength, sideLength, QImage::Format_ARGB32_Premultiplied);
    square.fill(Qt::transparent);
    {
        const QImage fitted = read->image.scaled(sideLength, sideLength, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        QPainter painter(&square);
        painter.drawImage((sideLength - fitted.width()) / 2, (sideLength - fitted.height()) / 2, fitted);
    }
    const auto type = iconutil::typeForSide(sideLength);
    tessra::JSONCoding::writeData(iconutil::icnsFile({{*type, encoded(square, "PNG")}}), target);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    try {
        if (arguments.size() == 6 && arguments[0] == "-z" && arguments[4] == "--out" && !arguments[3].empty()
            && !arguments[5].empty()) {
            const auto height = side(arguments[1]);
            const auto width = side(arguments[2]);
            if (!height || !width)
                return fail("-z takes two pixel sizes from 1 to " + std::to_string(kLargestSide));
            return resample(*height, *width, fs::path(arguments[3]), fs::path(arguments[5]));
        }
        if (arguments.size() == 6 && arguments[0] == "-s" && arguments[1] == "format" && arguments[2] == "icns"
            && arguments[4] == "--out" && !arguments[3].empty() && !arguments[5].empty())
            return convertToIcns(fs::path(arguments[3]), fs::path(arguments[5]));
    } catch (const std::exception& failure) {
        return fail(failure.what());
    }
    return fail("unsupported arguments: only -z <height> <width> <image> --out <file> and "
                "-s format icns <image> --out <file> are available");
}
