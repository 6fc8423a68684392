#include "InterfaceKit/TessraUICore/BannerView.h"
#include "InterfaceKit/TessraUICore/InfoTile.h"
#include "InterfaceKit/TessraUICore/PerceivedErrorCard.h"
#include "InterfaceKit/TessraUICore/PluginIconView.h"
#include "InterfaceKit/TessraUICore/StatusPill.h"
#include "InterfaceKit/TessraUICore/TessraBusyCard.h"
#include "InterfaceKit/TessraUICore/TessraEmptyState.h"
#include "InterfaceKit/TessraUICore/TessraGlassPanel.h"
#include "InterfaceKit/TessraUICore/TessraLinkButton.h"
#include "InterfaceKit/TessraUICore/TessraPlainSymbolButton.h"
#include "InterfaceKit/TessraUICore/TessraProgressSpinner.h"
#include "InterfaceKit/TessraUICore/TessraSettingsBlock.h"
#include "InterfaceKit/TessraUICore/TessraSettingsCard.h"
#include "InterfaceKit/TessraUICore/TessraSettingsRow.h"
#include "InterfaceKit/TessraUICore/TessraSymbolView.h"
#include "InterfaceKit/TessraUICore/TessraText.h"

#include "tests/InterfaceKit/KitTestSupport.h"
#include "tests/Support/ScopedEnvironmentVariable.h"
#include "tests/Support/TemporaryDirectory.h"

#include <QBuffer>
#include <QImageWriter>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <zlib.h>

namespace tessra {
namespace {

[[maybe_unused]] const auto* const offscreen = ::testing::AddGlobalTestEnvironment(new test::OffscreenApplication(&TessraStyle::install));

using Decoding = PluginIconView::Decoding;
using test::grabImage;

QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    return writer.write(image) ? bytes : QByteArray();
}

QImage solid(QSize size, QColor color)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

void appendBigEndian(QByteArray& bytes, quint32 value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.append(char((value >> shift) & 0xff));
}

void appendChunk(QByteArray& bytes, const char* type, const QByteArray& data)
{
    appendBigEndian(bytes, quint32(data.size()));
    QByteArray typed(type, 4);
    typed.append(data);
    bytes.append(typed);
    appendBigEndian(bytes, quint32(crc32(0, reinterpret_cast<const Bytef*>(typed.constData()), uInt(typed.size()))));
}

/// A PNG whose header declares `width` × `height` RGBA pixels, with a few bytes of pixel data.
QByteArray declaredPng(quint32 width, quint32 height)
{
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray header;
    appendBigEndian(header, width);
    appendBigEndian(header, height);
    header.append("\x08\x06\x00\x00\x00", 5); // 8 bits, RGBA, deflate, no filter, no interlace
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", qCompress(QByteArray(16, '\0')).mid(4)); // a zlib stream of 16 zero bytes
    appendChunk(png, "IEND", {});
    return png;
}

/// An ICNS file holding one PNG entry (type "ic10").
QByteArray icnsWith(const QByteArray& png)
{
    QByteArray icns("icns");
    appendBigEndian(icns, quint32(8 + 8 + png.size()));
    icns.append("ic10");
    appendBigEndian(icns, quint32(8 + png.size()));
    icns.append(png);
    return icns;
}

/// An ICNS block: its type, its length and `data`.
QByteArray icnsBlock(const char* type, const QByteArray& data)
{
    QByteArray block(type, 4);
    appendBigEndian(block, quint32(8 + data.size()));
    return block + data;
}

/// An ICNS file of `blocks`, its header declaring `declared` bytes (else the whole file).
QByteArray icnsOf(const QByteArray& blocks, std::optional<quint32> declared = std::nullopt)
{
    QByteArray icns("icns");
    appendBigEndian(icns, declared.value_or(quint32(8 + blocks.size())));
    return icns + blocks;
}

/// A table of contents listing entries of `type` with `lengths` (block lengths, headers included).
QByteArray tableOfContents(const char* type, const std::vector<quint32>& lengths)
{
    QByteArray entries;
    for (const quint32 length : lengths) {
        entries.append(type, 4);
        appendBigEndian(entries, length);
    }
    return icnsBlock("TOC ", entries);
}

struct IconCase {
    const char* name;
    std::optional<QByteArray> bytes;
    Decoding expected;
};

class CardTest : public test::KitTest {
protected:
    test::Holder holder;
};

TEST_F(CardTest, IconBytesAreDecodedOnlyAsSmallRasterPictures)
{
    const QImage picture = solid({32, 32}, Qt::red);
    std::vector<IconCase> cases = {
        {"PNG", encoded(picture, "png"), Decoding::decoded},
        {"JPEG", encoded(picture, "jpeg"), Decoding::decoded},
        {"TIFF", encoded(picture, "tiff"), Decoding::decoded},
        {"WebP", encoded(picture, "webp"), Decoding::decoded},
        {"a wide PNG at the limit", encoded(solid({4096, 1}, Qt::red), "png"), Decoding::decoded},
        {"a PNG one pixel over the limit", encoded(solid({4097, 1}, Qt::red), "png"), Decoding::tooLarge},
        {"a PNG declaring 2.4 GB of pixels", declaredPng(40000, 15000), Decoding::tooLarge},
        // Beyond the PNG format's own limits the reader cannot even tell a size.
        {"a PNG declaring 2 billion pixels a side", declaredPng(0x7fffffff, 0x7fffffff), Decoding::damaged},
        {"ICNS with a PNG entry", icnsWith(encoded(picture, "png")), Decoding::decoded},
        {"ICNS with a PNG entry declaring 2.4 GB", icnsWith(declaredPng(40000, 15000)), Decoding::tooLarge},
        {"ICNS with a broken entry length", icnsWith(encoded(picture, "png")).replace(12, 4, QByteArray("\x7f\0\0\0", 4)),
         Decoding::damaged},
        {"SVG", QByteArray("<?xml version=\"1.0\"?><svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\">"
                           "<rect width=\"64\" height=\"64\" fill=\"red\"/></svg>"),
         Decoding::notAPicture},
        {"GIF", encoded(picture, "gif").isEmpty() ? QByteArray("GIF89a\x01\x00\x01\x00\x00\x00\x00;", 14) : encoded(picture, "gif"),
         Decoding::formatRefused},
        {"BMP", encoded(picture, "bmp"), Decoding::formatRefused},
        {"text", QByteArray("not a picture at all"), Decoding::notAPicture},
        {"a cut-off PNG", encoded(picture, "png").left(60), Decoding::damaged},
        {"no data", std::nullopt, Decoding::noData},
        {"empty data", QByteArray(), Decoding::noData},
    };
    const QByteArray icns = encoded(picture, "icns");
    if (!icns.isEmpty())
        cases.push_back({"ICNS", icns, Decoding::decoded});
    for (const IconCase& icon : cases) {
        SCOPED_TRACE(icon.name);
        const PluginIconView::Result result = PluginIconView::decode(icon.bytes);
        if (icon.expected == Decoding::notAPicture) // an SVG engine, if ever installed, would name it: still refused
            EXPECT_TRUE(result.decoding == Decoding::notAPicture || result.decoding == Decoding::formatRefused);
        else
            EXPECT_EQ(result.decoding, icon.expected);
        EXPECT_EQ(result.image.isNull(), result.decoding != Decoding::decoded);
        auto* view = holder.make<PluginIconView>(icon.bytes, QStringLiteral("puzzlepiece.extension"), 40, Qt::blue);
        EXPECT_EQ(view->isShowingPicture(), icon.expected == Decoding::decoded);
    }
}

TEST_F(CardTest, TheSameBytesDecodeToTheSamePictureEveryTimeAndOtherBytesToTheirOwn)
{
    const QByteArray red = encoded(solid({32, 32}, Qt::red), "png");
    const QByteArray green = encoded(solid({32, 32}, Qt::green), "png");
    const QByteArray cut = red.left(60);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const PluginIconView::Result first = PluginIconView::decode(red);
        const PluginIconView::Result second = PluginIconView::decode(green);
        ASSERT_EQ(first.decoding, Decoding::decoded);
        ASSERT_EQ(second.decoding, Decoding::decoded);
        EXPECT_EQ(first.image.pixelColor(5, 5), QColor(Qt::red));
        EXPECT_EQ(second.image.pixelColor(5, 5), QColor(Qt::green));
        EXPECT_EQ(PluginIconView::decode(cut).decoding, Decoding::damaged) << "a damaged picture stays damaged";
    }
}

TEST_F(CardTest, AnIcnsIsJudgedByEveryPictureItsReaderWouldFindAndByLengthsThatFitTheFile)
{
    const QByteArray small = encoded(solid({32, 32}, Qt::red), "png");
    QImage wideImage(16000, 1000, QImage::Format_Mono);
    wideImage.fill(0);
    const QByteArray wide = encoded(wideImage, "png"); // a real picture, a few kilobytes
    ASSERT_FALSE(wide.isEmpty());
    const QByteArray smallEntry = icnsBlock("ic10", small);
    const QByteArray wideEntry = icnsBlock("ic10", wide);
    QByteArray overlong = smallEntry;
    overlong.replace(4, 4, QByteArray::fromHex(QByteArray::number(smallEntry.size() + 1, 16).rightJustified(8, '0')));
    const std::vector<IconCase> cases = {
        {"a table of contents as writers lay it out", icnsOf(tableOfContents("ic10", {quint32(smallEntry.size())}) + smallEntry),
         Decoding::decoded},
        // The reader would allocate the listed 2 GiB in one call.
        {"a table of contents listing more than the file holds",
         icnsOf(tableOfContents("ic10", {0x80000000u}) + smallEntry), Decoding::damaged},
        {"a table of contents listing an entry shorter than its header",
         icnsOf(tableOfContents("ic10", {4}) + smallEntry), Decoding::damaged},
        {"a small PNG inside a variant container", icnsOf(icnsBlock("tile", smallEntry)), Decoding::decoded},
        {"a large PNG inside a variant container", icnsOf(icnsBlock("tile", wideEntry)), Decoding::tooLarge},
        {"a container entry longer than its container", icnsOf(icnsBlock("tile", overlong)), Decoding::damaged},
        {"a large PNG after a header declaring a short length", icnsOf(wideEntry, 8), Decoding::tooLarge},
        // The block walk skips a colour table; the table of contents still points into it.
        {"a large PNG the table of contents finds in a skipped block",
         icnsOf(tableOfContents("ic10", {quint32(wideEntry.size())}) + icnsBlock("clut", wide)), Decoding::tooLarge},
        {"a header declaring more than the file holds", icnsOf(smallEntry, quint32(8 + smallEntry.size() + 1)),
         Decoding::damaged},
    };
    for (const IconCase& icon : cases) {
        SCOPED_TRACE(icon.name);
        const PluginIconView::Result result = PluginIconView::decode(icon.bytes);
        EXPECT_EQ(result.decoding, icon.expected);
        if (icon.expected == Decoding::decoded)
            EXPECT_EQ(result.image.size(), QSize(32, 32));
    }
}

TEST_F(CardTest, AFallbackIconIsTheTintedSymbolOnARoundedTileAndAPictureHasNoTile)
{
    auto* fallback = holder.make<PluginIconView>(std::nullopt, QStringLiteral("puzzlepiece.extension"), 40, QColor(0, 0, 255));
    EXPECT_DOUBLE_EQ(fallback->symbolSize(), 16.8);
    EXPECT_DOUBLE_EQ(fallback->cornerRadius(), 10.4);
    const QImage tile = grabImage(*fallback, {40, 40});
    EXPECT_EQ(qAlpha(tile.pixel(1, 1)), 0) << "outside the rounded corner";
    EXPECT_GT(qAlpha(tile.pixel(4, 4)), 0);
    const QColor centre = tile.pixelColor(20, 20);
    bool tinted = false;
    for (int y = 10; y < 30 && !tinted; ++y)
        for (int x = 10; x < 30 && !tinted; ++x)
            tinted = tile.pixelColor(x, y).blue() > 200 && tile.pixelColor(x, y).red() < 60;
    EXPECT_TRUE(tinted) << "the symbol is drawn in the tint";
    (void)centre;

    auto* picture = holder.make<PluginIconView>(encoded(solid({64, 64}, Qt::red), "png"), QStringLiteral("puzzlepiece.extension"),
                                                40, QColor(0, 0, 255));
    const QImage shown = grabImage(*picture, {40, 40});
    EXPECT_EQ(shown.pixel(0, 0), qRgb(255, 0, 0)) << "no tile and no rounding";
    EXPECT_EQ(shown.pixel(39, 39), qRgb(255, 0, 0));
}

TEST_F(CardTest, IconFilesAreReadWithTheSameRules)
{
    test::TemporaryDirectory folder;
    const QByteArray png = encoded(solid({16, 16}, Qt::green), "png");
    test::writeFile(folder / "icon.png", std::string(png.constData(), std::size_t(png.size())));
    test::writeFile(folder / "icon.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>");
    const std::pair<std::filesystem::path, bool> cases[] = {
        {folder / "icon.png", true},
        {folder / "icon.svg", false},
        {folder / "missing.png", false},
    };
    for (const auto& [file, shows] : cases) {
        std::unique_ptr<PluginIconView> view(PluginIconView::fromFile(file, QStringLiteral("shippingbox"), 32, Qt::red));
        EXPECT_EQ(view->isShowingPicture(), shows) << file;
    }
}

TEST_F(CardTest, TheErrorCardLooksUpItsTwoTextsInTheHostTables)
{
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"en", "Plug-in runtime error", "View Logs"},
        {"zh_CN", "插件运行异常", "查看日志"},
    };
    for (const auto& [language, heading, button] : cases) {
        SCOPED_TRACE(language);
        test::ScopedEnvironmentVariable preferred("LANGUAGE", std::string(language));
        PerceivedErrorCard card(QStringLiteral("tessra_plugin_make_view returned no view <b>(1.4.2)</b>"));
        EXPECT_EQ(card.heading()->fullText(), QString::fromUtf8(heading));
        EXPECT_EQ(card.showLogsButton()->text(), QString::fromUtf8(button));
        EXPECT_EQ(card.message()->textFormat(), Qt::PlainText);
        EXPECT_TRUE(card.message()->textInteractionFlags() & Qt::TextSelectableByMouse);
        auto* symbol = card.findChild<TessraSymbolView*>(QStringLiteral("errorSymbol"));
        ASSERT_NE(symbol, nullptr);
        EXPECT_EQ(symbol->systemName(), QStringLiteral("exclamationmark.triangle.fill"));
        card.resize(560, card.sizeHint().height());
        test::saveScreenshot(card, "perceived-error-card");
    }
}

TEST_F(CardTest, TheErrorCardsLinkAsksForTheLogs)
{
    auto* card = holder.make<PerceivedErrorCard>(QStringLiteral("failed"));
    card->resize(400, card->sizeHint().height());
    card->layout()->activate();
    QSignalSpy requests(card, &PerceivedErrorCard::showLogsRequested);
    QTest::mouseClick(card->showLogsButton(), Qt::LeftButton, {}, card->showLogsButton()->rect().center());
    EXPECT_EQ(requests.count(), 1);
}

TEST_F(CardTest, ABannerShowsItsKindAndOnlyAsksToBeDismissed)
{
    const std::pair<bool, const char*> cases[] = {{false, "checkmark.circle.fill"}, {true, "xmark.octagon.fill"}};
    for (const auto& [isError, symbolName] : cases) {
        SCOPED_TRACE(symbolName);
        auto* banner = holder.make<BannerView>(QStringLiteral("Repository added"), isError);
        banner->resize(500, banner->sizeHint().height());
        EXPECT_EQ(banner->symbol()->systemName(), QString::fromLatin1(symbolName));
        QSignalSpy dismissals(banner, &BannerView::dismissRequested);
        auto* close = banner->findChild<TessraPlainSymbolButton*>(QStringLiteral("bannerClose"));
        ASSERT_NE(close, nullptr);
        banner->layout()->activate();
        banner->panel()->layout()->activate();
        QTest::mouseClick(close, Qt::LeftButton, {}, close->rect().center());
        EXPECT_EQ(dismissals.count(), 1);
        EXPECT_FALSE(banner->isHidden()) << "the caller removes the banner";
        EXPECT_EQ(banner->panel()->geometry().topLeft(), QPoint(20, 12));
    }
}

TEST_F(CardTest, ASettingsRowTitleTakesExactlyItsLabelWidth)
{
    for (const QString& title : {QStringLiteral("Key"), QStringLiteral("A much longer title than the column")}) {
        auto* row = holder.make<TessraSettingsRow>(title, 88, new QWidget);
        row->content()->setFixedSize(120, 20);
        grabImage(*row, {500, row->sizeHint().height()});
        EXPECT_EQ(row->titleLabel()->width(), 88);
        EXPECT_EQ(row->titleLabel()->x(), 0);
        EXPECT_EQ(row->content()->x(), 88 + 16);
    }
}

TEST_F(CardTest, ASettingsCardPadsItsBlocks)
{
    auto* card = holder.make<TessraSettingsCard>();
    auto* block = new TessraSettingsBlock;
    auto* content = new QWidget;
    content->setFixedHeight(20);
    block->add(content);
    card->addBlock(block);
    grabImage(*card, {400, card->sizeHint().height()});
    EXPECT_EQ(block->geometry(), QRect(16, 4, 400 - 32, 12 + 20 + 12));
    EXPECT_EQ(content->geometry().top(), 12);
}

TEST_F(CardTest, AnEmptyStateIsAtMost680WideAndCentred)
{
    const std::pair<int, QRect> cases[] = {
        {1000, QRect(160, 0, 680, 0)},
        {500, QRect(0, 0, 500, 0)},
    };
    for (const auto& [containerWidth, expected] : cases) {
        auto* state = holder.make<TessraEmptyState>(QStringLiteral("Nothing here"), QStringLiteral("tray"),
                                                    QStringLiteral("Plug-ins you install show up here."));
        grabImage(*state, {containerWidth, state->sizeHint().height()});
        EXPECT_EQ(state->panel()->x(), expected.x()) << containerWidth;
        EXPECT_EQ(state->panel()->width(), expected.width()) << containerWidth;
    }
}

TEST_F(CardTest, AnInfoTileValueShrinksToThreeQuartersBeforeItIsCutShort)
{
    struct ValueCase {
        QString value;
        int smallest;
        int largest;
    };
    const ValueCase cases[] = {
        {QStringLiteral("16 GB"), 16, 16},
        {QStringLiteral("3 days 4 hours 12 minutes since the restart after the last system update was installed"), 12, 15},
    };
    for (const ValueCase& value : cases) {
        auto* tile = holder.make<InfoTile>(QStringLiteral("Uptime"), value.value, QStringLiteral("clock"), Qt::green);
        grabImage(*tile, {220, 140});
        TessraText* label = tile->valueLabel();
        EXPECT_GE(label->font().pixelSize(), value.smallest);
        EXPECT_LE(label->font().pixelSize(), value.largest);
        EXPECT_LE(label->heightForWidth(label->width()), 2 * label->fontMetrics().lineSpacing() + 2) << "at most two lines";
        EXPECT_TRUE(label->textInteractionFlags() & Qt::TextSelectableByMouse);
    }
}

TEST_F(CardTest, AStatusPillIsTheTextInItsColourOnAMatchingCapsule)
{
    auto* pill = holder.make<StatusPill>(QStringLiteral("Enabled"), QColor(0, 160, 0));
    const QImage image = grabImage(*pill, pill->sizeHint());
    EXPECT_EQ(pill->label()->palette().color(QPalette::WindowText), QColor(0, 160, 0));
    EXPECT_EQ(pill->label()->font().pixelSize(), 11);
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << "capsule ends";
    const QRgb inside = image.pixel(image.width() / 2, 1);
    EXPECT_GT(qGreen(inside), qRed(inside)) << "tinted glass";
}

TEST_F(CardTest, ABusyCardSpinsBesideItsText)
{
    auto* card = holder.make<TessraBusyCard>(QStringLiteral("Loading…"));
    grabImage(*card, {300, card->sizeHint().height()});
    auto* spinner = card->findChild<TessraProgressSpinner*>(QStringLiteral("busySpinner"));
    auto* text = card->findChild<TessraText*>(QStringLiteral("busyText"));
    ASSERT_NE(spinner, nullptr);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(spinner->x(), 16);
    EXPECT_EQ(text->x(), 16 + spinner->width() + 10);
    EXPECT_EQ(text->fullText(), QStringLiteral("Loading…"));
}

} // namespace
} // namespace tessra
