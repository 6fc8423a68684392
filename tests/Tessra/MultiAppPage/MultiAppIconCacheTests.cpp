/*
 * Checks that the shared icon cache answers at once with a type icon and reads the real picture in
 * the background, and how the icon view draws that picture. The fixture swaps in sources whose
 * reads block on a latch, so a test can look at the cache before, during and after a read. Colours
 * tell the answers apart: green is the type icon, red and blue are pictures.
 */
#include "tests/Tessra/MultiAppPage/MultiAppPageFixture.h"
#include "tests/Tessra/WindowSupport/RedArea.h"

#include "Tessra/Pages/MultiApp/MultiAppIconCache.h"
#include "Tessra/Pages/MultiApp/MultiAppIconView.h"

#include <QImage>
#include <QSignalSpy>

#include <atomic>
#include <map>

namespace tessra::test {
namespace {

/// A picture of `size` in one colour.
QImage picture(QSize size, const QColor& color)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

/// The process's icon cache over sources of the test's own: a type icon for every path
/// and the pictures of `pictures`, each read counted; reads wait on `gate`.
class MultiAppIcons : public WindowTest {
protected:
    MultiAppIcons() { useSources(); }
    ~MultiAppIcons() override
    {
        // Opened first so that a read still blocked on the latch can finish.
        gate->open();
        multiAppIconCache().setSources({});
    }

    void useSources()
    {
        // The reader copies the current latch pointer, so a new gate must be assigned before this
        // call, and a read already waiting keeps its old latch.
        multiAppIconCache().setSources({
            [this](const QString&) { return typeIcon; },
            [this, gate = gate](const QString& path, int side) -> std::optional<QImage> {
                ++reads;
                requestedSide = side;
                gate->wait();
                const auto found = pictures.find(path);
                std::optional<QImage> answer = found == pictures.end() ? std::nullopt : std::optional(found->second);
                // Counted just before the return, so a test that sees it knows the lookup is over,
                // not that the cache has the answer yet.
                ++answered;
                return answer;
            },
        });
    }

    /// The first pixel's colour of `icon` drawn at 16 × 16.
    static QColor colourOf(const QIcon& icon) { return icon.pixmap(16, 16).toImage().pixelColor(0, 0); }

    const QIcon typeIcon{QPixmap::fromImage(picture({16, 16}, Qt::green))};
    std::map<QString, QImage> pictures{{QStringLiteral("/Applications/Foo.app"), picture({128, 128}, Qt::red)}};
    std::shared_ptr<Latch> gate = std::make_shared<Latch>();
    // Atomic because the reader runs off the test's thread while the test polls these.
    std::atomic<int> reads = 0;
    std::atomic<int> answered = 0;
    std::atomic<int> requestedSide = 0;
};

TEST_F(MultiAppIcons, AMissAnswersTheTypeIconAndReadsTheFileOnceInTheBackground)
{
    MultiAppIconCache& cache = multiAppIconCache();
    QSignalSpy changed(&cache, &MultiAppIconCache::iconChanged);
    const struct {
        const char* path;
        QColor shown; // once the read is done
        int announced;
    } cases[] = {
        {"/Applications/Foo.app", Qt::red, 1},
        {"/Applications/NoPicture.app", Qt::green, 0},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.path);
        const QString path = QString::fromLatin1(item.path);
        // Each case on sources of its own, so its reads are its own.
        reads = 0;
        answered = 0;
        changed.clear();
        gate = std::make_shared<Latch>();
        useSources();
        for (int ask = 0; ask < 3; ++ask)
            EXPECT_EQ(colourOf(cache.icon(path)), QColor(Qt::green)) << "the type icon while the file is read";
        ASSERT_TRUE(handleEventsUntil([&] { return gate->hasWaiters(); }));
        gate->open();
        // For NoPicture.app the colour is green from the start, so only the answered count shows
        // that the read is over.
        ASSERT_TRUE(handleEventsUntil([&] { return answered == 1 && colourOf(cache.icon(path)) == item.shown; }));
        // The answer's handling on the main queue follows the read at once; a miss would read again.
        QTest::qWait(200);
        EXPECT_EQ(changed.count(), item.announced);
        if (item.announced > 0) {
            EXPECT_EQ(changed.front().front().toString(), path);
        }
        EXPECT_EQ(colourOf(cache.icon(path)), item.shown);
        EXPECT_EQ(reads, 1) << "one read per path, an answer without a picture kept too";
        EXPECT_EQ(requestedSide, MultiAppIconCache::kImageSide);
    }
}

TEST_F(MultiAppIcons, AnAnswerOfReplacedSourcesIsDropped)
{
    MultiAppIconCache& cache = multiAppIconCache();
    const QString path = QStringLiteral("/Applications/Foo.app");
    (void)cache.icon(path);
    ASSERT_TRUE(handleEventsUntil([&] { return gate->hasWaiters(); }));
    const std::shared_ptr<Latch> oldGate = gate;
    // The old read is held at its latch before it touches the map, so the map can be changed here.
    pictures[path] = picture({128, 128}, Qt::blue);
    gate = std::make_shared<Latch>();
    useSources();
    oldGate->open();
    QTest::qWait(100);
    // This ask also starts a read from the new sources, which stays blocked on the new gate, so an
    // answer other than green could only come from the old read.
    EXPECT_EQ(colourOf(cache.icon(path)), QColor(Qt::green)) << "the red of the old sources never arrives";
    ASSERT_TRUE(handleEventsUntil([&] { return gate->hasWaiters(); }));
    gate->open();
    EXPECT_TRUE(handleEventsUntil([&] { return colourOf(cache.icon(path)) == QColor(Qt::blue); }));
}

TEST_F(MultiAppIcons, TheViewFitsThePictureInItsSquareKeepingItsAspectAndCentred)
{
    // Left open for the whole test: the latch never closes again, so each read passes straight
    // through.
    gate->open();
    // A 200 × 100 picture in a side of 64 scales by 0.32 to 64 × 32 and leaves (64 - 32) / 2 = 16
    // above it; a 16 × 16 one is enlarged to fill the square.
    const struct {
        QSize picture;
        int side;
        QRect drawn;
    } cases[] = {
        {{200, 100}, 64, {0, 16, 64, 32}},
        {{100, 200}, 64, {16, 0, 32, 64}},
        {{16, 16}, 64, {0, 0, 64, 64}},
        {{128, 128}, 32, {0, 0, 32, 32}},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(testing::Message() << item.picture.width() << "x" << item.picture.height() << " at " << item.side);
        // The size and side make each path new to the cache, which would otherwise answer with
        // what it keeps for that path.
        const QString path = QStringLiteral("/Applications/%1x%2-%3.app")
                                 .arg(item.picture.width())
                                 .arg(item.picture.height())
                                 .arg(item.side);
        pictures[path] = picture(item.picture, Qt::red);
        auto* view = new MultiAppIconView(path, item.side);
        showInWindow(view, {item.side, item.side});
        ASSERT_TRUE(handleEventsUntil([&] { return redArea(*view) == item.drawn; })) << "drawn at "
            << redArea(*view).x() << "," << redArea(*view).y() << " " << redArea(*view).width() << "x"
            << redArea(*view).height();
        destroyWindows();
    }
}

} // namespace
} // namespace tessra::test
