/*
 * Checks the widgets and helpers that pages share, mostly by placing them in a real window and
 * reading back geometry, text and signals. Two plain tests call the column arithmetic and the date
 * formatting directly; the rest use the window fixture, because layout, focus and clicks need
 * running widgets. Expected positions are worked out by hand from the widths, gaps and minimum
 * sizes given in each test, so changing one of those numbers means recomputing the results below
 * it. The last test combines several parts in one column and saves a picture for each language.
 */
#include "InterfaceKit/TessraUICore/TessraFonts.h"
#include "InterfaceKit/TessraUICore/TessraText.h"
#include "Tessra/Pages/Common/AdaptiveGridLayout.h"
#include "Tessra/Pages/Common/ContentUnavailableView.h"
#include "Tessra/Pages/Common/ElidedLabel.h"
#include "Tessra/Pages/Common/PageDates.h"
#include "Tessra/Pages/Common/PageToolbar.h"
#include "Tessra/Pages/Common/SheetKeys.h"
#include "Tessra/Pages/Common/ToggleSwitch.h"
#include "Tessra/Pages/Manager/LazyCardGrid.h"

#include "tests/Tessra/WindowSupport/WindowHarness.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

namespace tessra::test {
namespace {

using PageCommonPartsTest = WindowTest;

TEST(AdaptiveGridColumns, FitAsManyColumnsOfTheMinimumWidthAsTheWidthHolds)
{
    struct Case {
        int width;
        int minimum;
        int spacing;
        int columns;
    };
    // The table follows from n columns needing n * minimum + (n - 1) * spacing pixels, so n is
    // (width + spacing) / (minimum + spacing) rounded down. For 474 that is 488 / 244 = 2, for 473
    // it is 487 / 244 = 1, and for 700 with a minimum of 336 it is 714 / 350 = 2.
    const Case cases[] = {
        {0, 230, 14, 1},     // never fewer than one
        {229, 230, 14, 1},   // narrower than one column still shows one
        {474, 230, 14, 2},   // exactly two columns and the gap
        {473, 230, 14, 1},   // a pixel short of two
        {1000, 230, 14, 4},  // the home page's grid in a wide window
        {1000, 336, 14, 2},  // the market's wider columns
        {700, 336, 14, 2},
        {685, 336, 14, 1},
        {100, 0, 0, 100},    // a zero minimum is treated as one pixel
    };
    for (const Case& test : cases) {
        EXPECT_EQ(AdaptiveGridLayout::columnCount(test.width, test.minimum, test.spacing), test.columns)
            << test.width << " wide, columns of at least " << test.minimum;
    }
}

TEST(PageDates, AbbreviatedDateAndShortTimeInTheLanguageAsked)
{
    // Noon on the 15th, so that every time zone shows the same day.
    const auto time = std::chrono::sys_days(std::chrono::year(2026) / 12 / 15) + std::chrono::hours(12);
    const QString english = PageDates::abbreviatedDateShortTime(time, "en");
    EXPECT_TRUE(english.contains(QStringLiteral("Dec 15, 2026"))) << english.toStdString();
    const QString chinese = PageDates::abbreviatedDateShortTime(time, "zh-Hans");
    EXPECT_TRUE(chinese.contains(QStringLiteral("2026年12月15日"))) << chinese.toStdString();
    // Looking for the colon alone keeps the check independent of the hour that is printed.
    EXPECT_NE(chinese.indexOf(QLatin1Char(':')), -1) << "the time is there";
    // A malformed language tag must still give some text; which language it falls back to is left
    // open here.
    EXPECT_FALSE(PageDates::abbreviatedDateShortTime(time, "not a tag!").isEmpty());
}

TEST_F(PageCommonPartsTest, AWidthFollowingCardGridTakesAsManyColumnsAsFit)
{
    auto* holder = new QWidget;
    // The metrics ask for one column but also give a minimum width. The three columns expected
    // below show that the minimum decides the count.
    auto* grid = new LazyCardGrid(
        LazyCardGrid::Metrics{.columns = 1, .minimumColumnWidth = 300, .cardHeight = 60, .columnSpacing = 12, .rowSpacing = 12},
        [](int, QWidget* parent) { return new QWidget(parent); }, [](QWidget*, int) {}, holder);
    grid->setCount(7);
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid);
    layout->addStretch(1);
    QWidget& window = showInWindow(holder, {950, 700});
    // The new width reaches the grid through events, so the geometry is read after the grid
    // reports it.
    ASSERT_TRUE(handleEventsUntil([&] { return grid->width() == 950; }));
    // (950 + 12) / (300 + 12) gives 3 columns, each (950 - 2 * 12) / 3 = 308 wide after rounding
    // down. Seven cards then need 3 rows with 2 gaps between them.
    EXPECT_EQ(grid->columnCount(), 3);
    EXPECT_EQ(grid->height(), 3 * 60 + 2 * 12);
    EXPECT_EQ(grid->cardAt(2)->geometry(), QRect(2 * (308 + 12), 0, 308, 60));
    window.resize(600, 700);
    ASSERT_TRUE(handleEventsUntil([&] { return grid->width() == 600; }));
    // Two columns would need 2 * 300 + 12 = 612 pixels, so 600 leaves one column as wide as the
    // grid. Seven rows have six gaps, and card 2 starts after two steps of 60 + 12.
    EXPECT_EQ(grid->columnCount(), 1);
    EXPECT_EQ(grid->height(), 7 * 60 + 6 * 12);
    EXPECT_EQ(grid->cardAt(2)->geometry(), QRect(0, 2 * 72, 600, 60));
}

TEST_F(PageCommonPartsTest, GridSharesTheWidthAndWrapsIntoRows)
{
    auto* page = new QWidget;
    auto* grid = new AdaptiveGridLayout(230, 14, page);
    std::vector<QWidget*> tiles;
    for (int index = 0; index < 5; ++index) {
        auto* tile = new QWidget(page);
        // The minimum heights run from 40 to 80, so the highest tile of a row, and not its first
        // one, has to set the row's height.
        tile->setMinimumHeight(40 + index * 10);
        tile->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        grid->addWidget(tile);
        tiles.push_back(tile);
    }
    page->setGeometry(0, 0, 1000, 600);
    // The layout is given its rectangle directly, so the geometry can be checked without showing
    // the page or running events.
    grid->setGeometry(QRect(0, 0, 1000, 600));

    // Four columns of (1000 - 3 * 14) / 4 = 239; the fifth tile starts the second row,
    // under the first row's highest tile (70).
    EXPECT_EQ(tiles[0]->geometry(), QRect(0, 0, 239, 70));
    EXPECT_EQ(tiles[3]->geometry().left(), 3 * (239 + 14));
    EXPECT_EQ(tiles[4]->geometry().topLeft(), QPoint(0, 70 + 14));
    // The first row is 70 high and the second holds just the fifth tile, with its 40 + 4 * 10 =
    // 80.
    EXPECT_EQ(grid->heightForWidth(1000), 70 + 14 + 80);
    // Hidden tiles take no place.
    tiles[1]->hide();
    // The rectangle is set again to lay the tiles out anew after the hiding; the third tile then
    // moves into the second column, at 253.
    grid->setGeometry(QRect(0, 0, 1000, 600));
    EXPECT_EQ(tiles[2]->geometry().left(), 239 + 14);
    // This page never goes into a window, so the test deletes it, and the tiles go with it as its
    // children.
    delete page;
}

TEST_F(PageCommonPartsTest, OutsideTextStaysPlainInEveryPart)
{
    // A label left to detect the format itself would take this string for rich text: it would show
    // the x in bold and try to load the image.
    const QString markup = QStringLiteral("<b>x</b><img src=\"file:///etc/hosts\">");
    auto* unavailable = new ContentUnavailableView(markup, QStringLiteral("puzzlepiece.extension"), markup);
    TessraText* elided = makeElidedLabel(markup, 2, TessraFonts::system(13));
    auto* toolbar = new PageToolbar(markup);
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->addWidget(toolbar);
    layout->addWidget(elided);
    layout->addWidget(unavailable);
    showInWindow(column, {700, 500});

    // The search goes through nested children too, so it also reaches labels that the parts create
    // inside themselves. Empty labels are skipped because they have no text that could be misread.
    for (auto* label : column->findChildren<QLabel*>()) {
        if (label->text().isEmpty())
            continue;
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();
    }
    // The getters must return the text exactly as it was given: escaping belongs to the tooltip
    // and must not leak into the stored value.
    EXPECT_EQ(unavailable->title(), markup);
    EXPECT_EQ(unavailable->description(), markup);
    EXPECT_EQ(toolbar->title(), markup);
    EXPECT_EQ(elided->fullText(), markup);
    // The tooltip is rich text of its own: the markup arrives there escaped.
    EXPECT_TRUE(elided->toolTip().contains(markup.toHtmlEscaped()));
    EXPECT_FALSE(elided->toolTip().contains(markup));
}

TEST_F(PageCommonPartsTest, ElidedLabelKeepsToItsLinesAndTheWholeTextInItsTooltip)
{
    // Twelve repetitions are far more than two lines of a window 300 pixels wide can hold, so the
    // label has to elide.
    const QString longText = QStringLiteral("A description of a plug-in that goes on and on ").repeated(12);
    TessraText* label = makeElidedLabel(longText, 2, TessraFonts::system(13));
    auto* holder = new QWidget;
    auto* layout = new QVBoxLayout(holder);
    layout->addWidget(label);
    layout->addStretch(1);
    showInWindow(holder, {300, 300});

    const int lineHeight = QFontMetrics(TessraFonts::system(13)).lineSpacing();
    // The height may exceed two line spacings by up to 4 pixels.
    EXPECT_LE(label->height(), 2 * lineHeight + 4);
    // The label's own text is the shortened one and carries the ellipsis character, while the
    // tooltip keeps the full text. The repeated string ends in a space, hence the trimming before
    // the comparison.
    EXPECT_TRUE(label->text().contains(QChar(0x2026))) << "the rest is elided";
    EXPECT_TRUE(label->toolTip().contains(longText.trimmed().toHtmlEscaped()));

    // Clearing the text has to clear the tooltip as well, or the label would go on showing the
    // earlier description on hover.
    setElidedText(*label, QString());
    EXPECT_TRUE(label->toolTip().isEmpty());
}

TEST_F(PageCommonPartsTest, ToolbarPutsLeadingControlsAfterTheTitleAndTrailingOnesAtTheEnd)
{
    auto* toolbar = new PageToolbar(QStringLiteral("Market"));
    auto* first = new QPushButton(QStringLiteral("first"));
    auto* second = new QPushButton(QStringLiteral("second"));
    auto* search = new QPushButton(QStringLiteral("search"));
    auto* refresh = new QPushButton(QStringLiteral("refresh"));
    // Leading and trailing controls are added alternately, so the order on screen must come from
    // the group first and from the order of adding within a group second.
    toolbar->addTrailing(search);
    toolbar->addLeading(first);
    toolbar->addTrailing(refresh);
    toolbar->addLeading(second);
    showInWindow(toolbar, {900, 60});

    const QWidget* title = toolbar->findChild<QWidget*>(QStringLiteral("pageToolbarTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_LT(title->geometry().right(), first->geometry().left());
    EXPECT_LT(first->geometry().right(), second->geometry().left());
    EXPECT_LT(second->geometry().right(), search->geometry().left());
    EXPECT_LT(search->geometry().right(), refresh->geometry().left());
    // QRect::right() is left + width - 1, so a button flush with the inset ends at width - inset -
    // 1. The bound allows one pixel less.
    EXPECT_GE(refresh->geometry().right(), toolbar->width() - PageToolbar::kHorizontalInset - 2);
}

TEST_F(PageCommonPartsTest, ToggleSwitchFlipsOnClickAndSpaceButNotWhenDisabled)
{
    auto* toggle = new ToggleSwitch;
    toggle->setAccessibleName(QStringLiteral("Enabled"));
    auto* holder = new QWidget;
    (new QHBoxLayout(holder))->addWidget(toggle);
    showInWindow(holder, {120, 60});
    QSignalSpy toggled(toggle, &QAbstractButton::toggled);

    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_TRUE(toggle->isChecked());
    // The space key reaches the switch as a key event, so it is given the focus first.
    toggle->setFocus();
    QTest::keyClick(toggle, Qt::Key_Space);
    EXPECT_FALSE(toggle->isChecked());
    ASSERT_EQ(toggled.count(), 2);

    // The spy has counted from the start, so a count still at 2 shows that the click on the
    // disabled switch emitted nothing.
    toggle->setEnabled(false);
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_FALSE(toggle->isChecked());
    EXPECT_EQ(toggled.count(), 2);
}

TEST_F(PageCommonPartsTest, SheetKeysGiveReturnToCancelOrToNoButton)
{
    struct Case {
        bool cancelIsDefault;
        bool rejectedByReturn;
    };
    // The first case gives Return to the cancel button, so the sheet is rejected. The second
    // leaves no default button, so Return does nothing.
    for (const Case test : {Case{true, true}, Case{false, false}}) {
        QDialog sheet;
        auto* confirm = new QPushButton(QStringLiteral("Install"), &sheet);
        auto* cancel = new QPushButton(QStringLiteral("Cancel"), &sheet);
        auto* row = new QHBoxLayout(&sheet);
        row->addWidget(cancel);
        row->addWidget(confirm);
        int confirmed = 0;
        QObject::connect(confirm, &QPushButton::clicked, [&] { ++confirmed; });
        if (test.cancelIsDefault)
            SheetKeys::makeCancelTheDefault(sheet, *cancel);
        else
            SheetKeys::makeNoButtonTheDefault(sheet);
        sheet.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
        confirm->setFocus(); // Return must not press the button that has the focus
        QSignalSpy rejected(&sheet, &QDialog::rejected);

        // The key goes to the dialog itself, which presses its default button if it has one. A
        // push button with autoDefault becomes the default when it gets the focus, so that
        // property must be off on the confirm button.
        QTest::keyClick(&sheet, Qt::Key_Return);
        EXPECT_EQ(confirmed, 0);
        EXPECT_EQ(rejected.count(), test.rejectedByReturn ? 1 : 0);
        EXPECT_FALSE(confirm->autoDefault());
        // Without a default button the sheet must still be closable from the keyboard. The count
        // was 0 after Return, so the 1 comes from Escape.
        if (!test.rejectedByReturn) {
            QTest::keyClick(&sheet, Qt::Key_Escape);
            EXPECT_EQ(rejected.count(), 1) << "Escape still closes the sheet";
        }
    }
}

TEST_F(PageCommonPartsTest, ScreenshotOfThePartsTogether)
{
    inEachLanguage([&](const std::string&) {
        auto* column = new QWidget;
        auto* layout = new QVBoxLayout(column);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* toolbar = new PageToolbar(QStringLiteral("Page title"));
        toolbar->addTrailing(new ToggleSwitch);
        layout->addWidget(toolbar);
        // The grid starts without a parent; setLayout() below hands it and its labels to the
        // holder widget.
        auto* grid = new AdaptiveGridLayout(230, 14);
        for (int index = 0; index < 5; ++index)
            grid->addWidget(makeElidedLabel(QStringLiteral("Tile %1 with a long name that is elided").arg(index), 2,
                                            TessraFonts::system(13)));
        auto* gridHolder = new QWidget;
        gridHolder->setLayout(grid);
        // The widget's own margins narrow the grid, so the tiles share 820 pixels less the inset
        // on both sides.
        gridHolder->setContentsMargins(PageToolbar::kHorizontalInset, 0, PageToolbar::kHorizontalInset, 0);
        layout->addWidget(gridHolder);
        layout->addWidget(new ContentUnavailableView(QStringLiteral("Nothing here"), QStringLiteral("tray"),
                                                     QStringLiteral("A description under the title.")));
        QWidget& window = showInWindow(column, {820, 520});
        // The picture is saved and not compared with another one, so the check covers the saving
        // and not the look.
        EXPECT_FALSE(saveScreenshot(window, "common-parts").isEmpty());
    });
}

} // namespace
} // namespace tessra::test
