// The launcher backdrop's blur of a 1,600 × 1,000 picture at its sigma of 28.8, against a
// plain copy of the same picture's pixels; and the whole backdrop of a 2,880 × 1,800 JPEG
// (decoding, scaling, blurring, cropping; a new size each time so the cache never answers)
// against decoding that file alone.

#include "TessraLauncher/View/BackdropBlur.h"
#include "TessraLauncher/View/BackdropRenderer.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QImageReader>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>

#include <filesystem>

namespace {

QImage picture(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, QColor(40, 90, 170));
    gradient.setColorAt(1, QColor(240, 170, 90));
    painter.fillRect(image.rect(), gradient);
    painter.setBrush(QColor(30, 60, 40));
    painter.drawEllipse(QPoint(size.width() / 3, size.height()), size.width() / 3, size.height() / 3);
    return image;
}

const std::filesystem::path& jpegFile()
{
    static QTemporaryDir folder;
    static const std::filesystem::path path = [] {
        const std::filesystem::path file = folder.filePath(QStringLiteral("picture.jpg")).toStdString();
        picture({2880, 1800}).save(QString::fromStdString(file.string()), "JPEG", 90);
        return file;
    }();
    return path;
}

void gaussian(benchmark::State& state)
{
    const QImage image = picture({1600, 1000}).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
        benchmark::DoNotOptimize(tessra::BackdropBlur::gaussian(image, tessra::BackdropRenderer::sigma(1600)));
}

void copyReference(benchmark::State& state)
{
    const QImage image = picture({1600, 1000}).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
        benchmark::DoNotOptimize(image.copy());
}

void backdropOfJpeg(benchmark::State& state)
{
    int height = 1800;
    for (auto _ : state)
        benchmark::DoNotOptimize(tessra::BackdropRenderer::blurredImage(jpegFile(), QSizeF(2880, ++height)));
}

void decodeReference(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(QImageReader(QString::fromStdString(jpegFile().string())).read());
}

BENCHMARK(gaussian)->Unit(benchmark::kMillisecond);
BENCHMARK(copyReference)->Unit(benchmark::kMillisecond);
BENCHMARK(backdropOfJpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(decodeReference)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
