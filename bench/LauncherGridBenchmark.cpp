// The launcher grid's answer to typing. A 1,280 × 800 launcher view over 2,000 items, each
// with its own 256 × 256 PNG icon: 1,800 bundles, 100 desktop entries whose Icon names a file
// and 100 whose Icon names an icon of a theme, both in a private XDG data folder; the current
// page's icons already decoded. One letter typed into the search field (typing and erasing in
// turn, so the list changes every time) to the end of the page strip's next paint, beside the
// same strip repainted with the query unchanged. After turning through every page it reports
// the icon cache's bytes and cap.

#include "Platform/Desktop/DesktopEntryIndex.h"
#include "Platform/Files/PrivateTemporaryDirectory.h"
#include "TessraBuiltins/MultiApp/Service/MultiAppService.h"
#include "TessraCore/Foundation/Uuid.h"
#include "TessraLauncher/Grid/LauncherIconCache.h"
#include "TessraLauncher/Grid/LauncherPageStrip.h"
#include "TessraLauncher/Grid/LauncherSearchField.h"
#include "TessraLauncher/Model/LauncherModel.h"
#include "TessraLauncher/View/LauncherView.h"

#include "bench/LauncherBenchSupport.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace tessra;

constexpr int kItemCount = 2000;
/// Of the items: desktop entries with an icon file, and as many with a theme icon.
constexpr int kEntriesOfEachKind = 100;
constexpr int kBundleCount = kItemCount - 2 * kEntriesOfEachKind;
constexpr int kIconSide = 256;

/// The benchmark's private folder; the XDG data folders point into it before the application starts.
const fs::path& benchFolder()
{
    static const fs::path folder = PrivateTemporaryDirectory::ensure() / ("launcher-grid-bench-" + Uuid::random().text());
    return folder;
}

void saveIcon(int index, const fs::path& file)
{
    fs::create_directories(file.parent_path());
    QImage icon(kIconSide, kIconSide, QImage::Format_ARGB32);
    icon.fill(QColor::fromHsv(index % 360, 200, 220));
    icon.save(QString::fromStdString(file.string()), "PNG");
}

/// Desktop entries in the private data folder: the first half name an icon file, the rest an
/// icon of the "hicolor" theme there.
void writeDesktopEntries(const fs::path& data, int firstIndex)
{
    fs::create_directories(data / "icons/hicolor");
    std::ofstream(data / "icons/hicolor/index.theme") << "[Icon Theme]\nName=Hicolor\nDirectories=256x256/apps\n\n"
                                                          "[256x256/apps]\nSize=256\nContext=Applications\nType=Fixed\n";
    for (int entry = 0; entry < 2 * kEntriesOfEachKind; ++entry) {
        const int index = firstIndex + entry;
        const std::string name = "entry-" + std::to_string(index);
        std::string icon;
        if (entry < kEntriesOfEachKind) {
            icon = (data / "pictures" / (name + ".png")).string();
            saveIcon(index, icon);
        } else {
            icon = "tessra-bench-" + name;
            saveIcon(index, data / "icons/hicolor/256x256/apps" / (icon + ".png"));
        }
        fs::create_directories(data / "applications");
        std::ofstream(data / "applications" / (name + ".desktop"))
            << "[Desktop Entry]\nType=Application\nName=Entry " << index << "\nExec=/bin/true\nIcon=" << icon << "\n";
    }
}

/// Lets the strip paint inside the filter, so the filter sees the paint's end.
class PaintEndProbe final : public QObject {
public:
    bool painted = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || m_inside)
            return false;
        m_inside = true;
        QCoreApplication::sendEvent(watched, event);
        m_inside = false;
        painted = true;
        return true;
    }

private:
    bool m_inside = false;
};

/// 2,000 bundles with their icons in a private folder, the model over them and the view shown.
struct GridFixture {
    fs::path folder = benchFolder();
    std::shared_ptr<MultiAppService> service = std::make_shared<MultiAppService>(folder / "data");
    LauncherModel model{service};
    LauncherView view{model, {}};
    PaintEndProbe probe;

    GridFixture()
    {
        std::vector<DiscoveredApplication> applications;
        for (int index = 0; index < kBundleCount; ++index) {
            const std::string name = "App " + std::to_string(index);
            const fs::path bundle = folder / "Applications" / (name + ".app");
            fs::create_directories(bundle / "Contents/Resources");
            std::ofstream(bundle / "Contents/Info.plist")
                << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                   "<key>CFBundleIconFile</key><string>Icon</string></dict></plist>\n";
            // A PNG under the name the bundle rule looks for, as bundles from other systems carry.
            saveIcon(index, bundle / "Contents/Resources/Icon.icns");
            const std::string identifier = "com.example.app" + std::to_string(index);
            applications.push_back({name, identifier, identifier, bundle, false, false, {}});
        }
        // Only the fixture's entries, not this machine's.
        std::vector<DesktopEntry> entries = DesktopEntryIndex::entries("en");
        std::erase_if(entries, [&](const DesktopEntry& entry) { return !entry.file.string().starts_with(folder.string()); });
        model.apply({applications, std::move(entries), {}});
        view.resize(1280, 800);
        view.show();
        (void)QTest::qWaitForWindowExposed(&view);
        waitForIcons();
        view.pageStrip().installEventFilter(&probe);
    }
    ~GridFixture()
    {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    /// Handles events until the current page's icons have arrived; gives how many of them are
    /// empty (none could be shown).
    int waitForIcons()
    {
        LauncherPageStrip& strip = view.pageStrip();
        const auto items = model.filteredItems();
        const int side = static_cast<int>(model.iconSize() * strip.devicePixelRatioF());
        const std::size_t first = static_cast<std::size_t>(view.currentPage()) * view.metrics().itemsPerPage();
        const std::size_t last = std::min(items.size(), first + view.metrics().itemsPerPage());
        strip.repaint();
        int empty = 0;
        for (std::size_t index = first; index < last; ++index) {
            bench::handleEventsUntil([&] { return strip.iconCache().holds(items[index], side); });
            empty += strip.iconCache().image(items[index], side).isNull() ? 1 : 0;
        }
        return empty;
    }

    /// Milliseconds from `start` to the end of the strip's next paint.
    double untilPainted(const std::function<void()>& start)
    {
        probe.painted = false;
        QElapsedTimer timer;
        timer.start();
        start();
        bench::handleEventsUntil([this] { return probe.painted; }, 1);
        return static_cast<double>(timer.nsecsElapsed()) / 1e6;
    }
};

/// Made at the first benchmark, ended before the application.
std::unique_ptr<GridFixture> sharedFixture;

GridFixture& fixture()
{
    if (!sharedFixture)
        sharedFixture = std::make_unique<GridFixture>();
    return *sharedFixture;
}

void TypeToStripPaint(benchmark::State& state)
{
    GridFixture& grid = fixture();
    QLineEdit& input = grid.view.findChild<LauncherSearchField*>()->input();
    bool typed = false;
    for (auto _ : state) {
        const double milliseconds = grid.untilPainted([&] {
            QTest::keyClick(&input, typed ? Qt::Key_Backspace : Qt::Key_1);
        });
        typed = !typed;
        state.SetIterationTime(milliseconds / 1000);
    }
    grid.model.setQuery("");
}
BENCHMARK(TypeToStripPaint)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);

void StripRepaintUnchanged(benchmark::State& state)
{
    GridFixture& grid = fixture();
    for (auto _ : state)
        state.SetIterationTime(grid.untilPainted([&] { grid.view.pageStrip().update(); }) / 1000);
}
BENCHMARK(StripRepaintUnchanged)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);

void IconCacheAfterEveryPage(benchmark::State& state)
{
    GridFixture& grid = fixture();
    int empty = 0;
    for (auto _ : state) {
        for (int page = 0; page < grid.view.pageCount(); ++page) {
            grid.view.setPage(page, 0);
            empty += grid.waitForIcons();
        }
    }
    state.counters["pages"] = grid.view.pageCount();
    state.counters["emptyIcons"] = empty;
    state.counters["cacheMiB"] = static_cast<double>(grid.view.pageStrip().iconCache().bytes()) / (1024 * 1024);
    const auto& items = grid.model.items();
    state.counters["entries"] = static_cast<double>(std::count_if(
        items.begin(), items.end(), [](const LauncherItem& item) { return item.applicationKind == ManagedApplication::Kind::desktopEntry; }));
    state.counters["capMiB"] = static_cast<double>(grid.view.pageStrip().iconCache().capacity()) / (1024 * 1024);
}
BENCHMARK(IconCacheAfterEveryPage)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    return bench::runLauncherBenchmarks(argc, argv, [] { sharedFixture.reset(); }, [] {
        // The fixture's data folder first, then the system's, whose icon theme inherits "hicolor".
        setenv("XDG_DATA_HOME", (benchFolder() / "xdg-home").c_str(), 1);
        setenv("XDG_DATA_DIRS", (benchFolder().string() + "/xdg:/usr/local/share:/usr/share").c_str(), 1);
        // Written before the application starts: the icon theme's folders are looked for only then.
        writeDesktopEntries(benchFolder() / "xdg", kBundleCount);
    });
}
