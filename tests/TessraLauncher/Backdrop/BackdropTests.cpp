#include "tests/Tessra/WindowSupport/WindowHarness.h"

#include "InterfaceKit/TessraUICore/TessraAppearance.h"
#include "Platform/Qt/DesktopPictureSource.h"
#include "Platform/Qt/SystemDesktopPictureSource.h"
#include "TessraBuiltins/Catalog/TessraBuiltins.h"
#include "TessraBuiltins/MultiApp/Service/MultiAppService.h"
#include "TessraCore/Foundation/PluginLocalizationStore.h"
#include "TessraCore/Foundation/PluginPaths.h"
#include "TessraLauncher/Model/LauncherModel.h"
#include "TessraLauncher/View/BackdropBlur.h"
#include "TessraLauncher/View/BackdropRenderer.h"
#include "TessraLauncher/View/LauncherBackdrop.h"
#include "TessraLauncher/View/LauncherView.h"
#include "TessraLauncher/Window/LauncherWindow.h"
#include "TessraLauncher/Window/LauncherWindowController.h"

#include "tests/Support/ScopedEnvironmentVariable.h"
#include "tests/Support/ScopedUserFolders.h"

#include <QFile>
#include <QPainter>

#include <filesystem>
#include <set>

namespace tessra::test {
namespace {

namespace fs = std::filesystem;

const QColor kLeft(200, 40, 40);
const QColor kRight(30, 60, 210);

/// A picture source the test sets; a change is announced as the desktop would.
class FakePictureSource final : public DesktopPictureSource {
public:
    std::string pictureLocation() override { return location; }
    void refresh() override { ++refreshes; }
    void set(std::string value)
    {
        location = std::move(value);
        emit changed();
    }

    std::string location;
    int refreshes = 0;
};

/// A picture of `size` whose left half is `kLeft` and right half `kRight`.
QImage twoHalves(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, size.width() / 2, size.height(), kLeft);
    painter.fillRect(size.width() / 2, 0, size.width() - size.width() / 2, size.height(), kRight);
    return image;
}

fs::path writePng(const fs::path& path, QSize size)
{
    fs::create_directories(path.parent_path());
    EXPECT_TRUE(twoHalves(size).save(QString::fromStdString(path.string()), "PNG"));
    return path;
}

fs::path writeSvg(const fs::path& path)
{
    fs::create_directories(path.parent_path());
    QFile file(QString::fromStdString(path.string()));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"160\" height=\"90\">"
                              "<rect width=\"80\" height=\"90\" fill=\"%1\"/>"
                              "<rect x=\"80\" width=\"80\" height=\"90\" fill=\"%2\"/></svg>")
                   .arg(kLeft.name(), kRight.name())
                   .toUtf8());
    return path;
}

/// Whether `actual` is within `tolerance` of `expected` in every channel.
bool near(QColor actual, QColor expected, int tolerance = 3)
{
    return std::abs(actual.red() - expected.red()) <= tolerance && std::abs(actual.green() - expected.green()) <= tolerance &&
           std::abs(actual.blue() - expected.blue()) <= tolerance;
}

std::string describe(QColor color)
{
    return color.name().toStdString();
}

TEST(BackdropRendererTest, TargetSizeAndSigmaFollowTheViewsPixels)
{
    struct Case {
        QSizeF pixels;
        QSize target;
        double sigma;
    };
    const std::vector<Case> cases{
        {LauncherBackdrop::pixelSize({1440, 900}, 2.0), {1600, 1000}, 28.8},
        {{1000, 600}, {1000, 600}, 18},
        {{1600, 1600}, {1600, 1600}, 28.8},
        {{3200, 1001}, {1600, 501}, 28.8}, // 500.5: the half goes away from zero
        {{900, 3200}, {450, 1600}, 18},
        {{2, 2}, {2, 2}, 18},
        {{1, 600}, {}, 0},
        {{600, 0.5}, {}, 0},
    };
    for (const auto& [pixels, target, sigma] : cases) {
        EXPECT_EQ(BackdropRenderer::targetSize(pixels), target) << pixels.width() << "x" << pixels.height();
        if (target.isValid()) {
            EXPECT_NEAR(BackdropRenderer::sigma(target.width()), sigma, 1e-9) << target.width();
        }
    }
    EXPECT_EQ(LauncherBackdrop::pixelSize({0.5, 300}, 2.0), QSizeF(2, 600)) << "a side counts at least one point";
}

TEST(BackdropBlurTest, EdgesKeepTheirColourAndOnlyTheSeamBlends)
{
    const QImage blurred = BackdropBlur::gaussian(twoHalves({400, 200}), 18);
    ASSERT_EQ(blurred.size(), QSize(400, 200));
    for (const QPoint corner : {QPoint(0, 0), QPoint(0, 199), QPoint(60, 100)})
        EXPECT_TRUE(near(blurred.pixelColor(corner), kLeft, 1)) << describe(blurred.pixelColor(corner)) << " edges are clamped";
    for (const QPoint corner : {QPoint(399, 0), QPoint(399, 199), QPoint(340, 100)})
        EXPECT_TRUE(near(blurred.pixelColor(corner), kRight, 1)) << describe(blurred.pixelColor(corner));
    const QColor seam = blurred.pixelColor(200, 100);
    EXPECT_TRUE(near(seam, QColor((kLeft.red() + kRight.red()) / 2, (kLeft.green() + kRight.green()) / 2,
                                  (kLeft.blue() + kRight.blue()) / 2), 12))
        << describe(seam);
    EXPECT_FALSE(near(blurred.pixelColor(185, 100), kLeft, 10)) << "the blur reaches across the seam";
}

/// The launcher's window controller over a service in the test's home, shown on a private
/// X server, its backdrop fed by a source of the test's.
class LauncherBackdropTest : public WindowTest {
protected:
    LauncherBackdropTest()
        : WindowTest(true)
    {
        TessraBuiltins::registerBundledLocalizations(PluginLocalizationStore::shared());
        TessraAppearance::shared().setScheme(TessraColorScheme::light);
        controller.setReduceMotion([] { return true; });
        controller.setModel(std::make_unique<LauncherModel>(controller.service()));
    }

    LauncherView& view() { return *controller.view(); }
    LauncherBackdrop& backdrop() { return view().backdrop(); }

    /// Shows the launcher and hands its backdrop `source`.
    void showWith(const std::shared_ptr<FakePictureSource>& source)
    {
        controller.show();
        ASSERT_TRUE(handleEventsUntil([this] { return controller.isShown() && !controller.window()->isInTransition(); }));
        connect();
        backdrop().setSource(source);
    }
    void connect()
    {
        QObject::connect(&backdrop(), &LauncherBackdrop::loadFinished, &backdrop(), [this](int token) { finished.insert(token); });
    }
    /// Waits until the load of the current token has finished.
    bool settled()
    {
        return handleEventsUntil([this] { return finished.count(backdrop().loadToken()) > 0; });
    }
    QSize viewPixels() { return (QSizeF(view().size()) * view().window()->windowHandle()->devicePixelRatio()).toSize(); }
    std::string keyFor(const std::string& picture)
    {
        return picture + "|" + std::to_string(viewPixels().width()) + "x" + std::to_string(viewPixels().height());
    }
    /// The image's colour at the middle of its left and of its right edge.
    void expectHalves(const QImage& image)
    {
        ASSERT_FALSE(image.isNull());
        const QColor left = image.pixelColor(0, image.height() / 2);
        const QColor right = image.pixelColor(image.width() - 1, image.height() / 2);
        EXPECT_TRUE(near(left, kLeft)) << describe(left);
        EXPECT_TRUE(near(right, kRight)) << describe(right);
    }

    ScopedUserFolders folders;
    LauncherWindowController controller{std::make_shared<MultiAppService>(PluginPaths(dataRoot()))};
    std::set<int> finished;
};

TEST_F(LauncherBackdropTest, APngAnSvgAndAPanoramaShowBlurredBehindTheGrid)
{
    const fs::path png = writePng(folders.folder / "Pictures/my picture.png", {400, 300});
    const fs::path svg = writeSvg(folders.folder / "Pictures/debian.svg");
    // Covering the view would make it 80,000 pixels wide: only the part around the centre is scaled.
    const fs::path panorama = writePng(folders.folder / "Pictures/panorama.png", {2000, 20});
    struct Case {
        std::string location;
        fs::path picture;
    };
    const std::vector<Case> cases{
        {"file://" + (folders.folder / "Pictures/my%20picture.png").string(), png},
        {svg.string(), svg},
        {panorama.string(), panorama},
    };
    auto source = std::make_shared<FakePictureSource>();
    showWith(source);
    for (const auto& [location, picture] : cases) {
        source->set(location);
        ASSERT_TRUE(settled()) << location;
        EXPECT_EQ(backdrop().lastKey(), keyFor(picture.string()));
        EXPECT_EQ(backdrop().image().size(), BackdropRenderer::targetSize(QSizeF(viewPixels())));
        expectHalves(backdrop().image());
        // The view paints it (under the dimming) across the whole window.
        const QImage grab = view().grab().toImage();
        EXPECT_GT(grab.pixelColor(2, grab.height() / 2).red(), grab.pixelColor(2, grab.height() / 2).blue()) << location;
        EXPECT_GT(grab.pixelColor(grab.width() - 3, grab.height() / 2).blue(), grab.pixelColor(grab.width() - 3, grab.height() / 2).red());
    }
}

TEST_F(LauncherBackdropTest, ARemotePictureLeavesTheWindowColour)
{
    auto source = std::make_shared<FakePictureSource>();
    source->location = writePng(folders.folder / "Pictures/local.png", {400, 300}).string();
    showWith(source);
    ASSERT_TRUE(settled());
    ASSERT_FALSE(backdrop().image().isNull());

    source->set("https://example.com/wallpaper.png");
    ASSERT_TRUE(settled());
    EXPECT_EQ(backdrop().lastKey(), keyFor("none"));
    EXPECT_TRUE(backdrop().image().isNull()) << "nothing is fetched, and the shown picture goes";
    // The window's colour under the light dimming's top stop (white at 0.5).
    QImage expected(1, 1, QImage::Format_RGB32);
    QPainter painter(&expected);
    painter.fillRect(expected.rect(), view().palette().color(QPalette::Window));
    painter.fillRect(expected.rect(), QColor(255, 255, 255, 128));
    painter.end();
    const QColor corner = view().grab().toImage().pixelColor(0, 0);
    EXPECT_TRUE(near(corner, expected.pixelColor(0, 0), 2)) << describe(corner) << " vs " << describe(expected.pixelColor(0, 0));
}

TEST_F(LauncherBackdropTest, OnlyTheLastStartedLoadReachesTheView)
{
    // A large picture, slow to decode and blur, then at once a small one.
    QImage largePicture(2400, 1600, QImage::Format_RGB32);
    largePicture.fill(QColor(20, 200, 20));
    const fs::path large = folders.folder / "Pictures/large.png";
    fs::create_directories(large.parent_path());
    ASSERT_TRUE(largePicture.save(QString::fromStdString(large.string()), "PNG"));
    const fs::path small = writeSvg(folders.folder / "Pictures/small.svg");
    auto source = std::make_shared<FakePictureSource>();
    source->location = large.string();
    showWith(source);
    const int first = backdrop().loadToken();
    source->set(small.string());
    const int second = backdrop().loadToken();
    ASSERT_GT(second, first);
    ASSERT_TRUE(handleEventsUntil([&] { return finished.count(first) && finished.count(second); }));
    EXPECT_EQ(backdrop().lastKey(), keyFor(small.string()));
    expectHalves(backdrop().image());
}

TEST_F(LauncherBackdropTest, ShowingAgainForcesAReloadThatTheCacheAnswers)
{
    const fs::path png = writePng(folders.folder / "Pictures/cached.png", {400, 300});
    auto source = std::make_shared<FakePictureSource>();
    source->location = png.string();
    showWith(source);
    ASSERT_TRUE(settled());
    const QImage shown = backdrop().image();
    ASSERT_FALSE(shown.isNull());
    controller.hide();
    ASSERT_TRUE(handleEventsUntil([this] { return !controller.window()->isVisible(); }));
    fs::remove(png); // only the cache can answer now
    const int before = backdrop().loadToken();
    const int refreshes = source->refreshes;

    controller.show();
    ASSERT_TRUE(handleEventsUntil([this] { return controller.isShown(); }));
    EXPECT_GT(backdrop().loadToken(), before) << "the same key loads again when shown";
    EXPECT_GT(source->refreshes, refreshes) << "the setting is read again at every show";
    ASSERT_TRUE(settled());
    EXPECT_EQ(backdrop().lastKey(), keyFor(png.string()));
    EXPECT_EQ(backdrop().image().cacheKey(), shown.cacheKey()) << "the cached image itself";
}

TEST_F(LauncherBackdropTest, TheSeventhKeyEvictsTheFirstAndFailuresAreNotCached)
{
    const fs::path png = writePng(folders.folder / "Pictures/sizes.png", {400, 300});
    std::vector<QImage> images;
    for (int index = 0; index < 7; ++index)
        images.push_back(BackdropRenderer::blurredImage(png, QSizeF(300 + index, 200)));
    for (const QImage& image : images)
        ASSERT_FALSE(image.isNull());
    fs::remove(png);
    EXPECT_TRUE(BackdropRenderer::blurredImage(png, QSizeF(300, 200)).isNull()) << "the first key was evicted";
    for (int index = 2; index < 7; ++index)
        EXPECT_EQ(BackdropRenderer::blurredImage(png, QSizeF(300 + index, 200)).cacheKey(), images[index].cacheKey()) << index;

    const fs::path broken = folders.folder / "Pictures/broken.png";
    writeFile(broken, "not a picture");
    EXPECT_TRUE(BackdropRenderer::blurredImage(broken, QSizeF(300, 200)).isNull());
    writePng(broken, {400, 300});
    EXPECT_FALSE(BackdropRenderer::blurredImage(broken, QSizeF(300, 200)).isNull()) << "a failure was not kept";
}

TEST_F(LauncherBackdropTest, AViewOfOnePointOrLessStartsNoLoad)
{
    // A view with no window: at scale 2.
    QWidget host;
    host.resize(1, 40);
    auto source = std::make_shared<FakePictureSource>();
    source->location = writePng(folders.folder / "Pictures/tiny.png", {400, 300}).string();
    LauncherBackdrop tiny(host, source);
    for (const QSize size : {QSize(1, 40), QSize(40, 1), QSize(1, 1)}) {
        host.resize(size);
        tiny.reload(true);
        EXPECT_EQ(tiny.loadToken(), 0) << size.width() << "x" << size.height();
        EXPECT_FALSE(tiny.lastKey());
    }
    host.resize(2, 3); // hidden, so no resize event: the reload a layout pass would ask for
    tiny.reload(false);
    EXPECT_EQ(tiny.loadToken(), 1);
    EXPECT_EQ(tiny.lastKey(), source->location + "|4x6");
    tiny.reload(false);
    EXPECT_EQ(tiny.loadToken(), 1) << "an unforced reload stops on an unchanged key";
    ASSERT_TRUE(handleEventsUntil([&] { return !tiny.image().isNull(); }));
    EXPECT_EQ(tiny.image().size(), QSize(4, 6));
}

TEST_F(LauncherBackdropTest, PlasmasWallpaperIsReadAndFollowedWhenItsFileChanges)
{
    const ScopedEnvironmentVariable desktop("XDG_CURRENT_DESKTOP", "KDE");
    const auto writeApplets = [](const std::string& image) {
        const fs::path file = SystemDesktopPictureSource::kdeAppletsFile();
        const fs::path written = file.string() + ".new";
        writeFile(written, "[Containments][1]\nlastScreen=0\n\n[Containments][1][Wallpaper][org.kde.image][General]\nImage=" +
                               image + "\n");
        fs::rename(written, file); // as KDE writes it
    };
    writeApplets("file:///pictures/first.png");
    SystemDesktopPictureSource source;
    int changes = 0;
    QObject::connect(&source, &DesktopPictureSource::changed, &source, [&] { ++changes; });
    ASSERT_TRUE(handleEventsUntil([&] { return changes == 1; }));
    EXPECT_EQ(source.pictureLocation(), "file:///pictures/first.png");
    EXPECT_EQ(source.picturePath(), fs::path("/pictures/first.png"));

    writeApplets("/pictures/second.png");
    ASSERT_TRUE(handleEventsUntil([&] { return changes == 2; })) << "the file's change is reported";
    EXPECT_EQ(source.pictureLocation(), "/pictures/second.png");
    source.refresh();
    QTest::qWait(200);
    EXPECT_EQ(changes, 2) << "an unchanged setting reports nothing";
}

TEST_F(LauncherBackdropTest, TheBackdropInEachLanguage)
{
    inEachLanguage([this](const std::string&) {
        LauncherWindowController shell{controller.service()};
        shell.setReduceMotion([] { return true; });
        shell.setModel(std::make_unique<LauncherModel>(shell.service()));
        std::vector<DiscoveredApplication> applications;
        for (int index = 0; index < 9; ++index) {
            const std::string name = "App " + std::to_string(index);
            applications.push_back({name, "com.example.app" + std::to_string(index), "com.example.app" + std::to_string(index),
                                    folders.folder / "Apps" / (name + ".app"), false, false, {}});
        }
        shell.model()->apply({applications, {}, {}});
        // A picture with shapes, so the blur shows.
        QImage picture(1200, 800, QImage::Format_RGB32);
        QPainter painter(&picture);
        QLinearGradient sky(0, 0, 0, 800);
        sky.setColorAt(0, QColor(40, 90, 170));
        sky.setColorAt(1, QColor(240, 170, 90));
        painter.fillRect(picture.rect(), sky);
        painter.setBrush(QColor(30, 60, 40));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPoint(300, 820), 500, 260);
        painter.drawEllipse(QPoint(950, 860), 420, 300);
        painter.setBrush(QColor(255, 240, 200));
        painter.drawEllipse(QPoint(850, 230), 70, 70);
        painter.end();
        const fs::path path = folders.folder / "Pictures/landscape.png";
        fs::create_directories(path.parent_path());
        ASSERT_TRUE(picture.save(QString::fromStdString(path.string())));
        auto source = std::make_shared<FakePictureSource>();
        source->location = "file://" + path.string();
        shell.show();
        ASSERT_TRUE(handleEventsUntil([&] { return shell.isShown(); }));
        LauncherBackdrop& shown = shell.view()->backdrop();
        shown.setSource(source);
        ASSERT_TRUE(handleEventsUntil([&] { return !shown.image().isNull(); }));
        QTest::qWait(300);
        saveScreenshot(*shell.window(), "launcher-backdrop");
        shell.hide();
    });
}

} // namespace
} // namespace tessra::test
