/*
 * Drives the log sheet against a real log file and checks which lines it shows, in what order, and
 * when. The tests put text into the file of the plug-in `kCommandsID`, either directly or through
 * the logging centre, then open a sheet and read the labels it made. Reading is asynchronous, so a
 * test has to turn the event loop until the sheet stops loading before it looks at lines. The
 * model must be started first, since both the log's path and the installation record come from it.
 */
#include "Tessra/Pages/Tool/LogsSheet.h"

#include "InterfaceKit/TessraUICore/TessraText.h"
#include "TessraCore/Foundation/L10n.h"
#include "TessraCore/Foundation/LoggingCenter.h"
#include "TessraCore/Host/PluginRegistry.h"

#include "tests/Tessra/ToolPages/ToolPageFixture.h"

#include <QTest>

#include <fstream>

namespace tessra::test {
namespace {

class LogsSheetTest : public ToolPageTest {
protected:
    /// The sheet, shown, once its first read has arrived (unless `waitForTheLines` is off).
    LogsSheet& showSheet(bool waitForTheLines = true)
    {
        // The installation is dereferenced unchecked, so `startModel` must have run: it registers
        // this plug-in in every model.
        auto* sheet = new LogsSheet(model.get(), *model->installation(kCommandsID));
        // Passing the sheet's own size keeps the window from resizing it, which the check for 760
        // by 500 relies on.
        showInWindow(sheet, sheet->size());
        if (waitForTheLines)
            EXPECT_TRUE(linesArrive(*sheet));
        return *sheet;
    }

    // A read that has not begun looks the same as one that has ended. Call this after something
    // has started a read: the constructor, a click on refresh or `reload`.
    static bool linesArrive(const LogsSheet& sheet)
    {
        return handleEventsUntil([&] { return !sheet.isLoading(); });
    }

    // Replaces the whole file. The stream is a temporary, so it is flushed and closed at the end
    // of the statement and a sheet made afterwards finds the full text. Binary mode keeps each
    // "\n" as one byte.
    void writeLog(const std::string& text)
    {
        const auto file = container().logging().logURL(kCommandsID);
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

    // Finds the labels by object name, in the order of the widget tree, which the tests take as
    // the order on screen. While the sheet loads or is empty the list is empty.
    static QStringList shownLines(const LogsSheet& sheet)
    {
        QStringList lines;
        for (const TessraText* line : sheet.findChildren<TessraText*>(QStringLiteral("logsSheet.line")))
            lines.push_back(line->fullText());
        return lines;
    }
};

TEST_F(LogsSheetTest, ShowsTheLast400NonEmptyLinesOldestFirstAsStored)
{
    startModel();
    std::string text;
    // Gives 998 numbered lines, and two more follow the loop, so 1000 count. The last 400 are 601
    // to 998 (398 lines) and the two errors. Six blank lines lie in that stretch, after 700, 800
    // and 900; if they counted, the first line shown would be 607.
    for (int line = 1; line <= 998; ++line) {
        text += "2026-12-29T10:00:00Z [INFO] line " + std::to_string(line) + "\n";
        if (line % 100 == 0)
            text += "\n\n";
    }
    text += "2026-12-29T10:00:01Z [ERROR] <b>same</b>\n2026-12-29T10:00:01Z [ERROR] <b>same</b>\n";
    writeLog(text);

    LogsSheet& sheet = showSheet();
    const QStringList lines = shownLines(sheet);
    ASSERT_EQ(lines.size(), LogsSheet::kLineCount);
    EXPECT_EQ(lines.front(), QStringLiteral("2026-12-29T10:00:00Z [INFO] line 601")) << "blank lines do not count";
    EXPECT_EQ(lines[lines.size() - 3], QStringLiteral("2026-12-29T10:00:00Z [INFO] line 998"));
    EXPECT_EQ(lines.back(), QStringLiteral("2026-12-29T10:00:01Z [ERROR] <b>same</b>"));
    EXPECT_EQ(lines[lines.size() - 2], lines.back()) << "identical lines are both shown";
    // With Qt's automatic format the `<b>` would be taken as markup and vanish from the line.
    EXPECT_EQ(sheet.findChildren<TessraText*>(QStringLiteral("logsSheet.line")).back()->textFormat(), Qt::PlainText);
    EXPECT_EQ(sheet.size(), QSize(760, 500));
}

TEST_F(LogsSheetTest, APluginThatNeverLoggedShowsTheEmptyTextUntilARefreshFindsALine)
{
    inEachLanguage([&](const std::string&) {
        // `startModel` builds the new model before its assignment drops the old one. The reset
        // keeps the two from existing at once.
        model.reset();
        startModel();
        // The pass for the previous language logged two lines for this plug-in, so each pass has
        // to begin with an empty log.
        container().logging().clear(kCommandsID);
        LogsSheet& sheet = showSheet();
        auto* title = child<TessraText>(sheet, QStringLiteral("logsSheet.title"));
        EXPECT_EQ(title->fullText().toStdString(), L10n::format("components.logs.title", {L10n::isolated("命令示例")}));
        auto* empty = child<TessraText>(sheet, QStringLiteral("logsSheet.empty"));
        ASSERT_NE(empty, nullptr);
        EXPECT_EQ(empty->fullText().toStdString(), L10n::string("components.logs.empty"));

        container().logging().log(LogLevel::info, "第一行日志", std::string(kCommandsID));
        container().logging().log(LogLevel::warn,
                                  "一行很长的日志，长到在日志表单的宽度里放不下，所以它会折行显示，而且依然可以选中复制："
                                  "/Users/example/Library/Application Support/Tessra/PluginData/cn.example.commands/cache/0001.json",
                                  std::string(kCommandsID));
        // The sheet reads the file, so both messages must have been written out before the
        // refresh.
        container().logging().flush();
        EXPECT_TRUE(shownLines(sheet).isEmpty()) << "the sheet does not follow the file";
        click(child<QAbstractButton>(sheet, QStringLiteral("logsSheet.refresh")));
        ASSERT_TRUE(linesArrive(sheet));
        const QStringList lines = shownLines(sheet);
        ASSERT_EQ(lines.size(), 2);
        EXPECT_TRUE(lines.front().endsWith(QStringLiteral("第一行日志")));
        EXPECT_EQ(sheet.findChild<TessraText*>(QStringLiteral("logsSheet.empty")), nullptr);
        saveScreenshot(sheet, "logs-sheet");

        click(child<QAbstractButton>(sheet, QStringLiteral("logsSheet.close")));
        EXPECT_TRUE(handleEventsUntil([&] { return !sheet.isVisible(); }));
        EXPECT_EQ(sheet.result(), QDialog::Rejected);
    });
}

TEST_F(LogsSheetTest, ALongLogIsReadOffTheMainThreadWhileTheSheetSaysItIsLoading)
{
    startModel();
    std::string text;
    const std::string line(120, 'x');
    // About 155 bytes a line, so roughly 3 MB in all, of which the sheet shows the last lines up
    // to number 19999.
    for (int index = 0; index < 20000; ++index)
        text += "2026-12-29T10:00:00Z [INFO] " + std::to_string(index) + " " + line + "\n";
    writeLog(text);

    inEachLanguage([&](const std::string&) {
        // Nothing runs on the main queue before the checks: the read cannot have arrived.
        auto* made = new LogsSheet(model.get(), *model->installation(kCommandsID));
        LogsSheet& sheet = *made;
        ASSERT_TRUE(sheet.isLoading()) << "the sheet does not read the file on the main thread";
        const auto* loading = sheet.findChild<TessraText*>(QStringLiteral("logsSheet.loading"));
        ASSERT_NE(loading, nullptr);
        EXPECT_EQ(loading->fullText().toStdString(), L10n::string("components.logs.loading"));
        EXPECT_TRUE(shownLines(sheet).isEmpty());
        const QString screenshots = QString::fromUtf8(TESSRA_BUILD_DIR) + QStringLiteral("/screenshots/");
        QDir().mkpath(screenshots);
        // `grab` paints the sheet while it is still hidden, so the picture needs no turn of the
        // event loop, which could bring the lines in.
        sheet.grab().save(screenshots + QString::fromStdString("logs-sheet-loading-" + currentScreenshotLanguage() + ".png"));
        showInWindow(made, made->size());

        // A refresh while the first read runs: only the newest read is shown, once.
        int shown = 0;
        // Connected before `reload`, so the answers of both reads would be counted if both were
        // shown.
        QObject::connect(&sheet, &LogsSheet::linesShown, &sheet, [&shown] { ++shown; });
        sheet.reload();
        ASSERT_TRUE(linesArrive(sheet));
        (void)handleEventsUntil([] { return false; }, 200);
        // The wait above has a condition that never holds, so it handles events for its full
        // limit. A late answer from the replaced read would arrive in that time and make this 2.
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(sheet.findChild<TessraText*>(QStringLiteral("logsSheet.loading")), nullptr);
        const QStringList lines = shownLines(sheet);
        ASSERT_EQ(lines.size(), LogsSheet::kLineCount);
        EXPECT_TRUE(lines.back().contains(QStringLiteral(" 19999 ")));
        // One model serves all languages here, so each pass removes its own windows instead of
        // resetting the model.
        destroyWindows();
    });
}

} // namespace
} // namespace tessra::test
