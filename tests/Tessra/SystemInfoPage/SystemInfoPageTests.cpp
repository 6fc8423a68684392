/*
 * Checks that the system information page turns a snapshot into the right tiles, rows, symbols and
 * fallbacks, in English and in Chinese. The fixture gives the page a collector that hands out
 * prepared snapshots in turn, so each refresh moves a test on to its next case. Other tests
 * collect from a small fixture root, from this machine or from the Qt screen. Values are read back
 * by object name, which makes the names of tiles, rows and groups part of what is tested.
 */
#include "InterfaceKit/TessraUICore/TessraText.h"
#include "Tessra/Model/TessraAppModel.h"
#include "Tessra/Pages/Common/PageToolbar.h"
#include "Tessra/Pages/SystemInfo/OverviewTile.h"
#include "Tessra/Pages/SystemInfo/SystemInfoPage.h"
#include "Tessra/Pages/SystemInfo/UsageBar.h"
#include "Tessra/Pages/Tool/BuiltinToolPages.h"
#include "TessraBuiltins/Catalog/SystemInfoPlugin.h"
#include "TessraBuiltins/Catalog/StorageCleanerPlugin.h"
#include "TessraBuiltins/Catalog/TessraBuiltins.h"
#include "TessraBuiltins/Qt/QtDisplaySource.h"
#include "TessraBuiltins/SystemInfo/SystemInfoCollector.h"
#include "TessraCore/Foundation/PluginLocalizationStore.h"

#include "tests/Support/ChineseText.h"
#include "tests/Support/ImageFixture.h"
#include "tests/Support/ScopedEnvironmentVariable.h"
#include "tests/Tessra/WindowSupport/ToolPageFrame.h"
#include "tests/Tessra/WindowSupport/WindowHarness.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QScrollArea>
#include <QThread>

#include <thread>

#include <unistd.h>
#include <cmath>
#include <limits>

namespace tessra::test {
namespace {

namespace fs = std::filesystem;

/// A snapshot with every field the page reads, as a laptop with one screen gives it.
SystemInfoSnapshot fullSnapshot()
{
    SystemInfoSnapshot snapshot;
    snapshot.hostname = "studio-host";
    snapshot.model = "ThinkPad X1 Carbon";
    snapshot.chip = "Intel(R) Core(TM) i7-1260P";
    snapshot.cpuCores = 16;
    // 16 GiB of memory with 4 GiB in use, which the memory tile shows as "25%".
    snapshot.physicalMemoryBytes = 16ULL << 30;
    snapshot.memoryUsedBytes = 4ULL << 30;
    snapshot.macOSName = "Debian GNU/Linux";
    snapshot.macOSVersion = "12";
    snapshot.kernelVersion = "6.1.0-18-amd64";
    snapshot.architecture = "x86_64";
    // One day, two hours, three minutes and four seconds.
    snapshot.uptimeSeconds = 93784;
    // 999 of 1000 bytes are used. That is 99.9 percent, a value that tells cutting off from
    // rounding.
    snapshot.diskTotalBytes = 1000;
    snapshot.diskFreeBytes = 1;
    snapshot.networkInterface = "wlan0";
    snapshot.primaryIPv4 = "192.168.2.10";
    snapshot.networkGateway = "192.168.2.1";
    snapshot.batteryPercent = 80;
    snapshot.batteryCharging = false;
    // The pixel size is twice the point size both ways, and the page derives its "2x" from that.
    snapshot.displayPointWidth = 1440;
    snapshot.displayPointHeight = 900;
    snapshot.displayPixelWidth = 2880;
    snapshot.displayPixelHeight = 1800;
    snapshot.displayRefreshRate = 60;
    snapshot.displayCount = 2;
    return snapshot;
}

// Owns the window and the collector's position in its list of snapshots. `page` and `window` are
// null until a page is opened and must not be used after destroyWindows().
class SystemInfoPageTest : public WindowTest {
protected:
    explicit SystemInfoPageTest(bool privateServer = false) : WindowTest(privateServer)
    {
        TessraBuiltins::registerBundledLocalizations(PluginLocalizationStore::shared());
    }

    FakeModel model = makeModel();
    SystemInfoPage* page = nullptr;
    QWidget* window = nullptr;
    // Counts the collector's calls and also picks the next snapshot. It is not set back when a
    // second page is opened, so tests that open several pages give each a single snapshot.
    int collections = 0;

    /// The page as the tool page holds it, its collector handing out `snapshots` in turn
    /// (the last one again once they run out).
    SystemInfoPage& openPage(std::vector<SystemInfoSnapshot> snapshots, QSize size = {1180, 900})
    {
        ToolPageFrame frame(QStringLiteral("System"));
        TessraAppModel* shown = model.model.get();
        // The second argument is what the storage tile runs: here it selects the storage cleaner
        // in the model, where a test can see it. The third is called once while the page is made
        // and once per refresh.
        page = new SystemInfoPage(
            frame.toolbar(),
            [shown] { shown->setSelection(TessraAppModel::Selection::tool(std::string(StorageCleanerPlugin::pluginID))); },
            [this, snapshots = std::move(snapshots)] {
                // With four snapshots, calls one to four give entries 0 to 3, and any later call
                // gives entry 3 again. The list must hold at least one snapshot, or there is
                // nothing to index.
                const std::size_t index = std::min<std::size_t>(static_cast<std::size_t>(collections), snapshots.size() - 1);
                ++collections;
                return snapshots[index];
            },
            frame.pageParent());
        window = &showInWindow(frame.place(page), size);
        return *page;
    }

    // Gives null when the page has no such tile, which is how a missing battery tile is checked.
    // tileValue() needs a tile that exists.
    OverviewTile* tile(const char* name) const { return page->findChild<OverviewTile*>(QString::fromLatin1(name)); }

    QString tileValue(const char* name) const { return tile(name)->valueLabel()->fullText(); }

    /// The value of the row named `key`, or "-" when the page shows no such row.
    QString rowValue(const char* key) const
    {
        auto* row = page->findChild<QWidget*>(QString::fromLatin1(key));
        if (row == nullptr)
            return QStringLiteral("-");
        return row->findChild<TessraText*>(QStringLiteral("rowValue"))->fullText();
    }

    /// The object names of the rows of a group, in order.
    QStringList rowsOf(const char* group) const
    {
        // Collects the value labels of the group and takes the name of each label's parent, so a
        // row counts only if its value label is its direct child.
        QStringList names;
        auto* box = page->findChild<QWidget*>(QString::fromLatin1(group));
        for (auto* value : box->findChildren<TessraText*>(QStringLiteral("rowValue")))
            names.push_back(value->parentWidget()->objectName());
        return names;
    }

    /// Collects again and lets the new cards take their places.
    void refresh()
    {
        // Handling events after the refresh lets the layout give the new widgets their sizes.
        // Tests that read just texts or symbols call the page's refresh directly.
        page->refresh();
        QApplication::processEvents();
    }

    QString text(const char* name) const
    {
        return page->findChild<TessraText*>(QString::fromLatin1(name))->fullText();
    }
};

TEST_F(SystemInfoPageTest, TheCardsShowEverySnapshotFieldWithItsFallbacks)
{
    // Takes away one optional field after another, which leads to two outcomes: some rows stay
    // with a substitute text, others vanish together with their label.
    SystemInfoSnapshot bare = fullSnapshot();
    bare.macOSName.clear();
    bare.architecture = "arm64";
    bare.networkInterface.reset();
    bare.primaryIPv4.reset();
    bare.networkGateway.reset();
    bare.displayCount.reset();
    bare.displayPixelWidth.reset();
    bare.displayRefreshRate.reset();
    bare.batteryPercent.reset();
    bare.batteryCharging.reset();
    bare.memoryUsedBytes.reset();
    SystemInfoSnapshot noDisplay = fullSnapshot();
    // The point width alone decides whether a display is shown. The screen count and pixel size
    // are still set in this snapshot, yet the group shrinks to one row.
    noDisplay.displayPointWidth.reset();
    noDisplay.architecture = "ARM64";
    SystemInfoSnapshot named = fullSnapshot();
    named.deviceName = "Studio Laptop";
    named.deviceGeneration = "Gen 10";

    // The order matters: the first snapshot is shown on opening, and each of the three refreshes
    // below moves on by one.
    openPage({fullSnapshot(), bare, noDisplay, named});

    // Everything present.
    EXPECT_EQ(text("hero.title"), "ThinkPad X1 Carbon");
    // Without a generation the widget is not made at all, rather than being left empty.
    EXPECT_EQ(page->findChild<QWidget*>(QStringLiteral("hero.generation")), nullptr);
    EXPECT_NE(page->findChild<QLabel*>(QStringLiteral("hero.placeholder")), nullptr);
    EXPECT_EQ(rowValue("row.system"), "Debian GNU/Linux");
    EXPECT_EQ(rowValue("row.architecture"), "x86_64") << "the architecture by its own name";
    EXPECT_EQ(rowsOf("group.network"), (QStringList{"row.interface", "row.ipv4", "row.gateway"}));
    EXPECT_EQ(rowValue("row.ipv4"), "192.168.2.10");
    EXPECT_EQ(rowsOf("group.display"), (QStringList{"row.displayCount", "row.resolution", "row.pixels", "row.refreshRate"}));
    EXPECT_EQ(rowValue("row.displayCount"), "2 台");
    EXPECT_EQ(rowValue("row.resolution"), "1440 × 900");
    EXPECT_EQ(rowValue("row.pixels"), "2880 × 1800 像素（2x）");
    EXPECT_EQ(rowValue("row.refreshRate"), "60 Hz");
    EXPECT_EQ(page->findChildren<OverviewTile*>().size(), 4);
    EXPECT_EQ(page->findChildren<QWidget*>(QStringLiteral("divider")).size(), 4) << "three between tiles, one in details";
    // 4 of 16 GiB.
    EXPECT_EQ(tileValue("overview.memory"), "25%");
    EXPECT_EQ(tileValue("overview.battery"), "80%");
    EXPECT_NE(page->findChild<QWidget*>(QStringLiteral("hero.cores"))->findChild<TessraText*>()->fullText(), QString());
    const auto* rowText = page->findChild<QWidget*>(QStringLiteral("row.kernel"))->findChild<TessraText*>(QStringLiteral("rowValue"));
    EXPECT_TRUE(rowText->textInteractionFlags() & Qt::TextSelectableByMouse) << "row values can be copied";

    // The fallbacks.
    page->refresh();
    // The system name is empty in this snapshot, and the page puts a fixed name in its place.
    EXPECT_EQ(rowValue("row.system"), "macOS");
    EXPECT_EQ(rowValue("row.architecture"), "arm64");
    // A missing gateway drops its row, while a missing interface or address keeps its row and says
    // that there is no connection.
    EXPECT_EQ(rowsOf("group.network"), (QStringList{"row.interface", "row.ipv4"}));
    EXPECT_EQ(rowValue("row.interface"), "未连接");
    EXPECT_EQ(rowValue("row.ipv4"), "未连接");
    EXPECT_EQ(rowsOf("group.display"), (QStringList{"row.displayCount", "row.resolution"}));
    // An unknown number of screens is shown as one, because the point size proves that there is a
    // screen.
    EXPECT_EQ(rowValue("row.displayCount"), "1 台");
    // The battery tile goes away and takes one divider with it: two between three tiles and one in
    // the details make three. The counts are read right after the refresh, so the old tiles must
    // no longer be children of the page.
    EXPECT_EQ(page->findChildren<OverviewTile*>().size(), 3);
    EXPECT_EQ(page->findChild<OverviewTile*>(QStringLiteral("overview.battery")), nullptr);
    EXPECT_EQ(page->findChildren<QWidget*>(QStringLiteral("divider")).size(), 3);
    EXPECT_EQ(tileValue("overview.memory"), "未知");
    // With the used amount unknown there is no fraction to draw, so the tile has no bar. The total
    // is still known and stays in the detail text.
    EXPECT_EQ(tile("overview.memory")->bar(), nullptr);
    EXPECT_EQ(tile("overview.memory")->detailLabel()->fullText(), "未知 / 16 GB");

    page->refresh();
    EXPECT_EQ(rowsOf("group.display"), QStringList{"row.display"});
    EXPECT_EQ(rowValue("row.display"), "未检测到");
    // The spelling of the architecture is passed through as it comes, capitals included.
    EXPECT_EQ(rowValue("row.architecture"), "ARM64");

    page->refresh();
    // A device name takes over the title, and the model moves to a place of its own below.
    EXPECT_EQ(text("hero.title"), "Studio Laptop");
    EXPECT_EQ(page->findChild<QWidget*>(QStringLiteral("hero.model"))->findChild<TessraText*>()->fullText(),
              "ThinkPad X1 Carbon");
    EXPECT_NE(page->findChild<QWidget*>(QStringLiteral("hero.generation")), nullptr);
    EXPECT_EQ(collections, 4) << "once when made, once per refresh";
}

TEST_F(SystemInfoPageTest, PercentsAreTruncatedInWholeNumbersAndBarsKeepAStub)
{
    // Percents are cut off, not rounded: 999 of 1000 gives "99%". They must be worked out in whole
    // numbers, since 29 of 100 computed in doubles would come out as 28. The largest 64-bit total
    // checks that multiplying by 100 does not overflow, and a total of zero that nothing is
    // divided by it.
    const struct {
        std::int64_t total;
        std::int64_t free;
        const char* storage;
        double fraction;
    } disks[] = {
        {0, 0, "0%", 0},
        {100, 200, "0%", 0}, // more free than total: nothing used
        {1000, 1, "99%", 0.999},
        {100, 71, "29%", 0.29}, // 0.29 × 100 in doubles is 28.999…
        {std::numeric_limits<std::int64_t>::max(), 0, "100%", 1},
    };
    std::vector<SystemInfoSnapshot> snapshots;
    for (const auto& disk : disks) {
        SystemInfoSnapshot snapshot = fullSnapshot();
        snapshot.diskTotalBytes = disk.total;
        snapshot.diskFreeBytes = disk.free;
        snapshots.push_back(snapshot);
    }
    openPage(snapshots);
    for (const auto& disk : disks) {
        SCOPED_TRACE(std::to_string(disk.total) + " / " + std::to_string(disk.free));
        EXPECT_EQ(tileValue("overview.storage"), disk.storage);
        const UsageBar* bar = tile("overview.storage")->bar();
        ASSERT_NE(bar, nullptr);
        // Makes sure the layout has run. On a bar without a real width, the stub and the fraction
        // could not be told apart.
        EXPECT_GT(bar->width(), 100);
        // The bar uses the exact fraction and not the cut-off percent, so 99.9 percent fills 0.999
        // of the width. An empty disk still gets the smallest fill.
        EXPECT_EQ(bar->fillWidth(), std::max<int>(UsageBar::kMinimumFill, std::lround(bar->width() * disk.fraction)))
            << "the bar keeps the fraction, the stub at least";
        // The fixture's refresh is needed here, because the next round measures the new bar's
        // width. After the last case it shows the last snapshot once more, which does no harm.
        refresh();
    }

    // More memory used than present stops at "100%". A total of zero and a missing used amount
    // both read as unknown.
    const struct {
        std::uint64_t physical;
        std::optional<std::uint64_t> used;
        const char* memory;
    } memories[] = {
        {100, 29, "29%"}, {100, 250, "100%"}, {0, 5, "未知"}, {100, std::nullopt, "未知"},
    };
    for (const auto& memory : memories) {
        SystemInfoSnapshot snapshot = fullSnapshot();
        snapshot.physicalMemoryBytes = memory.physical;
        snapshot.memoryUsedBytes = memory.used;
        // This page has no toolbar and is never shown. Its tiles are readable all the same, as the
        // constructor already collects and builds them.
        SystemInfoPage single(nullptr, {}, [snapshot] { return snapshot; });
        auto* memoryTile = single.findChild<OverviewTile*>(QStringLiteral("overview.memory"));
        EXPECT_EQ(memoryTile->valueLabel()->fullText(), memory.memory);
        // The bar exists exactly when a percent can be given.
        EXPECT_EQ(memoryTile->bar() != nullptr, QString::fromUtf8(memory.memory) != "未知");
    }

    // A fraction that is not a number must not reach the width, so the bar falls back to its
    // smallest fill. One above 1 is cut to the full width, here 200.
    UsageBar stub(std::numeric_limits<double>::quiet_NaN(), Qt::red);
    stub.resize(200, UsageBar::kHeight);
    EXPECT_EQ(stub.fillWidth(), UsageBar::kMinimumFill);
    UsageBar over(1.7, Qt::red);
    over.resize(200, UsageBar::kHeight);
    EXPECT_EQ(over.fillWidth(), 200);
}

TEST_F(SystemInfoPageTest, TheBatterySymbolFollowsTheLevelAndChargingShowsTheBolt)
{
    // Each step ends at its upper bound: 10 is still empty and 11 is the next symbol, and the same
    // holds at 25, 50 and 75. Charging outranks the level, so 5 percent on the charger shows the
    // full battery with the bolt.
    const struct {
        int percent;
        bool charging;
        const char* symbol;
    } cases[] = {
        {10, false, "battery.0percent"},  {11, false, "battery.25percent"},  {25, false, "battery.25percent"},
        {26, false, "battery.50percent"}, {50, false, "battery.50percent"},  {51, false, "battery.75percent"},
        {75, false, "battery.75percent"}, {76, false, "battery.100percent"}, {5, true, "battery.100percent.bolt"},
        {130, false, "battery.100percent"},
    };
    std::vector<SystemInfoSnapshot> snapshots;
    for (const auto& entry : cases) {
        SystemInfoSnapshot snapshot = fullSnapshot();
        snapshot.batteryPercent = entry.percent;
        snapshot.batteryCharging = entry.charging;
        snapshots.push_back(snapshot);
    }
    openPage(snapshots);
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.percent);
        EXPECT_EQ(tile("overview.battery")->symbol(), entry.symbol);
        // The number is shown as reported: 130 reads "130%", although its symbol is the same as
        // for 100.
        EXPECT_EQ(tileValue("overview.battery"), QString::number(entry.percent) + "%");
        page->refresh();
    }
}

TEST_F(SystemInfoPageTest, OnlyTheStorageTileOpensTheStorageCleanerWhereverItIsClicked)
{
    openPage({fullSnapshot()});
    // The starting selection, against which the clicks on the other tiles are compared.
    ASSERT_EQ(model.model->selection(), TessraAppModel::Selection{});
    for (const char* other : {"overview.memory", "overview.uptime", "overview.battery"}) {
        QTest::mouseClick(tile(other), Qt::LeftButton);
        EXPECT_EQ(model.model->selection(), TessraAppModel::Selection{}) << other;
        EXPECT_TRUE(tile(other)->toolTip().isEmpty());
    }
    OverviewTile* storage = tile("overview.storage");
    EXPECT_EQ(storage->toolTip(), "打开存储清理");
    EXPECT_EQ(storage->height(), tile("overview.uptime")->height()) << "every tile fills the row";
    // An empty corner of the tile, away from every label.
    QTest::mouseClick(storage, Qt::LeftButton, {}, QPoint(storage->width() - 2, storage->height() - 2));
    // The change comes through the callback that openPage() gave the page; the page itself knows
    // nothing of the model here.
    EXPECT_EQ(model.model->selection(),
              TessraAppModel::Selection::tool(std::string(StorageCleanerPlugin::pluginID)));
}

TEST_F(SystemInfoPageTest, TheToolbarRefreshCollectsAgainAndArtworkComesFromItsFile)
{
    SystemInfoSnapshot pictured = fullSnapshot();
    pictured.artworkURL = home / "device.png";
    QImage picture(280, 192, QImage::Format_ARGB32);
    picture.fill(Qt::darkCyan);
    // Stops the test if the picture cannot be written, as the page would then show its placeholder
    // for the wrong reason.
    ASSERT_TRUE(picture.save(QString::fromStdString(pictured.artworkURL->string())));
    SystemInfoSnapshot missing = fullSnapshot();
    // A path is set but no file is ever written there, so the page has to fall back to the
    // placeholder by itself.
    missing.artworkURL = home / "gone.png";
    SystemInfoSnapshot second = fullSnapshot();
    second.hostname = "second-host";
    openPage({pictured, missing, second});
    EXPECT_NE(page->findChild<QLabel*>(QStringLiteral("hero.artwork")), nullptr);

    // Searched in the window, since the button sits in the frame's toolbar and not on the page.
    auto* refresh = window->findChild<QAbstractButton*>(QStringLiteral("systemInfo.refresh"));
    ASSERT_NE(refresh, nullptr);
    EXPECT_TRUE(refresh->toolTip().contains("重新读取系统信息"));
    // The click collects and rebuilds before it returns, so the next check needs no waiting.
    refresh->click();
    EXPECT_NE(page->findChild<QLabel*>(QStringLiteral("hero.placeholder")), nullptr) << "a missing file";
    refresh->click();
    EXPECT_EQ(rowValue("row.hostname"), "second-host");
    EXPECT_EQ(collections, 3);
}

TEST_F(SystemInfoPageTest, SnapshotsFromAFixtureRootAndThisMachineFillThePage)
{
    TemporaryDirectory root;
    // 100 kB in total less 71 kB available leaves 29 kB in use, shown as "29%". A double
    // calculation cut off at the end would give 28.
    writeFile(root / "proc/meminfo", "MemTotal:       100 kB\nMemAvailable:    71 kB\n");
    writeFile(root / "etc/os-release", "NAME=\"\"\n");
    writeFile(root / "proc/uptime", "120.0 1.0\n");
    writeFile(root / "sys/class/power_supply/BAT0/type", "Battery\n");
    // A low level together with "Charging" shows that the status file is read as well: from the
    // level alone the symbol would be the empty battery.
    writeFile(root / "sys/class/power_supply/BAT0/capacity", "5\n");
    writeFile(root / "sys/class/power_supply/BAT0/status", "Charging\n");
    SystemInfoSources sources;
    // Every path is looked up below this folder, so the first snapshot does not depend on the
    // machine running the test.
    sources.root = root.path();
    const SystemInfoSnapshot fixture = SystemInfoCollector::collect(sources);
    openPage({fixture, SystemInfoCollector::collect()});
    EXPECT_EQ(tileValue("overview.memory"), "29%");
    EXPECT_EQ(tile("overview.battery")->symbol(), "battery.100percent.bolt");
    EXPECT_EQ(rowsOf("group.display"), QStringList{"row.display"}) << "no display source";
    // 120 seconds of uptime.
    EXPECT_EQ(tileValue("overview.uptime"), "2 分钟");

    page->refresh();
    // The machine's values are not known beforehand, so the page is compared with the snapshot it
    // holds itself.
    const SystemInfoSnapshot& machine = page->snapshot();
    EXPECT_EQ(rowValue("row.hostname"), QString::fromStdString(machine.hostname));
    EXPECT_EQ(rowValue("row.kernel"), QString::fromStdString(machine.kernelVersion));
    EXPECT_EQ(rowValue("row.architecture"), QString::fromStdString(machine.architecture));
    EXPECT_FALSE(tileValue("overview.storage").isEmpty());
}

TEST_F(SystemInfoPageTest, TheToolPagesSystemPageShowsThisMachine)
{
    ToolPageFrame frame(QStringLiteral("System"));
    int opened = 0;
    // The factory supplies the collector itself, so this page shows the real machine. The callback
    // passed here takes the place of the one that selects the storage cleaner.
    QWidget* made = BuiltinToolPages::makePage(SystemInfoPlugin::pageIdentifier, model.model.get(), frame.toolbar(),
                                               [&opened] { ++opened; }, frame.pageParent());
    page = qobject_cast<SystemInfoPage*>(made);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->objectName(), "toolPage.builtin.systemInfo");
    window = &showInWindow(frame.place(page));
    char name[256] = {};
    // One byte is held back from gethostname, so a name cut to fit is still closed by the zero the
    // buffer was filled with.
    ASSERT_EQ(gethostname(name, sizeof name - 1), 0);
    EXPECT_EQ(rowValue("row.hostname"), QString::fromLocal8Bit(name));
    QTest::mouseClick(tile("overview.storage"), Qt::LeftButton);
    EXPECT_EQ(opened, 1);
}

TEST_F(SystemInfoPageTest, EnglishWindowsShowTheSnapshotsValuesInEnglishAndChineseOnesTheGettersTexts)
{
    SystemInfoSnapshot snapshot = fullSnapshot();
    snapshot.macOSBuild = "bookworm";
    // 3 hours and 25 minutes, or 12300 seconds. The bare snapshot has 150 seconds, which reads "2
    // min" because the remainder is dropped.
    snapshot.uptimeSeconds = 3 * 3600 + 25 * 60;
    snapshot.batteryTimeRemainingMinutes = 95;
    SystemInfoSnapshot bare = fullSnapshot();
    bare.memoryUsedBytes.reset();
    // The percent stays set. A missing charging state alone is enough for the detail text to say
    // that there is no battery.
    bare.batteryCharging.reset();
    bare.uptimeSeconds = 150;
    // Disk sizes count in thousands, so 1000 bytes are "1 KB", while memory counts in powers of
    // 1024 and 4 × 2^30 bytes are "4 GB".
    const struct {
        const char* where; // a row's key, or a tile's name with ".value" / ".detail"
        const char* english;
        const char* englishBare;
    } labels[] = {
        {"row.version", "12 (bookworm)", "12"},
        {"row.pixels", "2880 × 1800 pixels (2x)", "2880 × 1800 pixels (2x)"},
        {"row.resolution", "1440 × 900", "1440 × 900"},
        {"overview.storage.detail", "1 B free of 1 KB", "1 B free of 1 KB"},
        {"overview.memory.detail", "4 GB / 16 GB", "Unknown / 16 GB"},
        {"overview.uptime.value", "3 h 25 min", "2 min"},
        {"overview.battery.detail", "About 1 h 35 min left", "No battery detected"},
    };
    const auto shown = [this](const std::string& where) {
        // Splits at the last dot. "overview.memory.detail" gives the tile "overview.memory" and
        // its detail label; "row.version" gives "row", which is no tile, so the whole name is
        // looked up as a row.
        const std::size_t dot = where.rfind('.');
        const std::string tileName = where.substr(0, dot);
        if (OverviewTile* found = tile(tileName.c_str()))
            return (where.substr(dot + 1) == "value" ? found->valueLabel() : found->detailLabel())->fullText();
        return rowValue(where.c_str());
    };
    const auto checkPage = [&](const std::string& language, const SystemInfoSnapshot& shownSnapshot, bool isBare) {
        // Has to be set before the page is opened, as the texts are made then. It lasts until the
        // end of this call, after the window is gone.
        ScopedEnvironmentVariable variable("LANGUAGE", language);
        openPage({shownSnapshot});
        for (const auto& label : labels) {
            SCOPED_TRACE(language + " " + label.where);
            const QString text = shown(label.where);
            if (language == "en") {
                EXPECT_EQ(text, QString::fromUtf8(isBare ? label.englishBare : label.english));
                continue;
            }
            // In Chinese the table has nothing to compare with, so it is enough here that a text
            // is there. The exact comparison with the snapshot's own texts follows below.
            EXPECT_FALSE(text.isEmpty());
        }
        const QString bootTime = rowValue("row.bootTime");
        const QString uptimeDetail = tile("overview.uptime")->detailLabel()->fullText();
        if (language == "en") {
            // No fixed text is expected for these two; in English they merely must not contain
            // Chinese characters.
            for (const QString& text : {bootTime, uptimeDetail})
                EXPECT_FALSE(test::holdsChinese(text.toStdString())) << text.toStdString();
        } else {
            // A Chinese window keeps the getters' own texts.
            EXPECT_EQ(bootTime.toStdString(), shownSnapshot.bootDateText());
            EXPECT_EQ(rowValue("row.version").toStdString(), shownSnapshot.osVersionText());
            EXPECT_EQ(tile("overview.uptime")->valueLabel()->fullText().toStdString(), shownSnapshot.uptimeText());
            EXPECT_EQ(tile("overview.memory")->detailLabel()->fullText().toStdString(),
                      shownSnapshot.memoryUsedText() + " / " + shownSnapshot.physicalMemoryText());
            EXPECT_EQ(tile("overview.storage")->detailLabel()->fullText().toStdString(), shownSnapshot.diskUsageText());
            // The status text is compared just when there is a battery tile to read, since the
            // tile is missing without a percent.
            if (shownSnapshot.batteryPercent)
                EXPECT_EQ(tile("overview.battery")->detailLabel()->fullText().toStdString(),
                          shownSnapshot.batteryStatusText());
        }
        // Closes this page before the next language or snapshot opens its own.
        destroyWindows();
    };
    for (const std::string language : {"en", "zh_CN"}) {
        checkPage(language, snapshot, false);
        checkPage(language, bare, true);
    }
}

TEST_F(SystemInfoPageTest, ScreenshotsInBothLanguages)
{
    inEachLanguage([&](const std::string&) {
        SystemInfoSnapshot snapshot = fullSnapshot();
        snapshot.diskTotalBytes = 512'000'000'000;
        snapshot.diskFreeBytes = 201'000'000'000;
        SystemInfoPage& shown = openPage({snapshot}, {1100, 820});
        // The title must fit without being shortened in either language at this window size.
        EXPECT_TRUE(showsWholeText(*shown.findChild<TessraText*>(QStringLiteral("hero.title"))));
        saveScreenshot(*window, "system-info");
        destroyWindows();
    });
}

class SystemInfoDisplayTest : public SystemInfoPageTest {
protected:
    // Asks the base fixture for a private display server. The test can then expect a known screen
    // of 1280 × 800 and not whatever the machine has.
    SystemInfoDisplayTest() : SystemInfoPageTest(true) {}
};

TEST_F(SystemInfoDisplayTest, TheQtDisplaySourceReadsThePrimaryScreenOnTheGuiThreadOnly)
{
    // Installed before collecting, because the collector asks the installed source for the screen.
    // The collection runs here, on the GUI thread, where the source gives an answer.
    QtDisplaySource::install();
    openPage({SystemInfoCollector::collect()});
    page->refresh();
    EXPECT_EQ(rowValue("row.resolution"), "1280 × 800");
    EXPECT_EQ(rowValue("row.displayCount"), "1 台");

    const QtDisplaySource source;
    ASSERT_TRUE(source.displays().has_value());
    // Starts out holding a value, so an empty result afterwards proves that the other thread's
    // call returned nothing, and not that the assignment never took place.
    std::optional<DisplaySource::Displays> offThread = DisplaySource::Displays{};
    std::thread other([&] { offThread = source.displays(); });
    // The join comes before the result is read, so the two threads never touch it at the same
    // time.
    other.join();
    EXPECT_FALSE(offThread.has_value());
    // The installed source is shared by the whole process and would otherwise stay in use for
    // tests that run later.
    DisplaySource::install(nullptr);
}

} // namespace
} // namespace tessra::test
