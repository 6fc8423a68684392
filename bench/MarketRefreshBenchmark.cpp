// A forced catalogue refresh over a local repository folder of 5,000 plug-ins, each with
// an icon file, against two references in the same run: the repository service's
// catalogue calls that come before the icons, and reading the same icon files directly.
// The refresh is measured on the model alone and inside the main window with the home,
// market and manager pages shown (50 of the plug-ins installed, so the sidebar, the
// home page's tool tiles and the manager's cards show icons too); every refresh brings
// new bytes for every icon, as the first refresh of a start does. A last measurement is
// what one announcement of icons costs the window. Runs on the X server of DISPLAY
// or an Xvfb of its own.
#include "Tessra/Model/TessraAppModel.h"
#include "Tessra/Window/RootView.h"
#include "Tessra/Window/StandardWindowContent.h"
#include "TessraCore/Foundation/JSONCoding.h"
#include "TessraCore/Repository/RepositoryCatalog.h"
#include "TessraCore/Repository/RepositoryConfigStore.h"

#include "bench/InstalledDataRoot.h"
#include "bench/WindowBenchmarkMain.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>

namespace {

using namespace tessra;
namespace fs = std::filesystem;

constexpr int kCatalogueCount = 5000;
/// Distinct pictures per icon set; the files repeat them.
constexpr int kDistinctIcons = 32;
constexpr std::string_view kRepositoryID = "bench";

std::string pluginID(int index)
{
    return "cn.example.plugin" + std::to_string(index);
}

/// A 128-point PNG of a few kilobytes, different for every `seed`.
std::string iconBytes(int seed)
{
    QImage image(128, 128, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, 128, 128);
    gradient.setColorAt(0, QColor::fromHsv((seed * 37) % 360, 200, 230));
    gradient.setColorAt(1, QColor::fromHsv((seed * 37 + 120) % 360, 180, 140));
    painter.setBrush(gradient);
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(4, 4, 120, 120), 28, 28);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPointF(40 + seed % 48, 64), 18, 18);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

CatalogPlugin cataloguePlugin(int index)
{
    const std::string id = pluginID(index);
    // The first ten installed plug-ins have an update.
    const std::string version = index < 10 ? "1.1.0" : "1.0.0";
    PluginManifest manifest = bench::manifestFor(id, "Plug-in " + std::to_string(index), PluginRuntimeType::uiSchema);
    manifest.version = version;
    CatalogVersion release{.version = version,
                           .channel = UpdateChannel::stable,
                           .manifest = std::move(manifest),
                           .packagePath = "packages/" + id + "-" + version + ".tpp",
                           .sha256 = std::string(64, '0'),
                           .size = 1'200'000,
                           .releaseNotes = std::nullopt,
                           .publishedAt = std::nullopt,
                           .yanked = std::nullopt};
    return CatalogPlugin{.id = id,
                         .slug = std::nullopt,
                         .name = "Plug-in " + std::to_string(index),
                         .description = "A plug-in that does one thing well",
                         .category = "tools",
                         .publisher = PluginPublisher{.id = "cn.example", .name = "Example"},
                         .icon = "icons/" + id + ".png",
                         .homepage = std::nullopt,
                         .latestVersion = version,
                         .versions = {std::move(release)}};
}

/// The local repository folder inside the benchmark's data root: the catalogue, and two
/// sets of icon files behind the link "icons", which each refresh turns to the other set.
class BenchRepository final {
public:
    BenchRepository() : m_folder(bench::dataRoot().folder / "repository")
    {
        RepositoryCatalog catalogue{.schemaVersion = 1,
                                    .generatedAt = TimePoint(std::chrono::seconds(1767225600)),
                                    .repository = RepositoryInfo{.id = std::string(kRepositoryID), .name = "Bench",
                                                                 .publicKeyBase64 = std::nullopt, .keyID = std::nullopt},
                                    .plugins = {}};
        for (int index = 0; index < kCatalogueCount; ++index)
            catalogue.plugins.push_back(cataloguePlugin(index));
        fs::create_directories(m_folder);
        JSONCoding::writeData(JSONCoding::encode(catalogue, true), m_folder / "catalog.json");
        for (const char* set : {"icons-a", "icons-b"}) {
            fs::create_directories(m_folder / set);
            const int offset = set == std::string_view("icons-a") ? 0 : kDistinctIcons;
            std::vector<std::string> pictures;
            for (int seed = 0; seed < kDistinctIcons; ++seed)
                pictures.push_back(iconBytes(offset + seed));
            for (int index = 0; index < kCatalogueCount; ++index)
                JSONCoding::writeData(pictures[static_cast<std::size_t>(index % kDistinctIcons)],
                                      m_folder / set / (pluginID(index) + ".png"));
        }
        fs::create_directory_symlink("icons-a", m_folder / "icons");
        RepositoryConfigStore(bench::dataRoot().paths, {})
            .save({RepositoryConfig{.id = std::string(kRepositoryID), .name = "Bench", .kind = RepositoryKind::local,
                                    .location = m_folder.string(), .trust = RepositoryTrust::developer,
                                    .enabled = true}});
    }

    /// Points "icons" at the other set, so every icon's bytes change.
    void turnIcons()
    {
        m_second = !m_second;
        const fs::path link = m_folder / "icons";
        fs::remove(link);
        fs::create_directory_symlink(m_second ? "icons-b" : "icons-a", link);
    }

    [[nodiscard]] const fs::path& folder() const noexcept { return m_folder; }

private:
    fs::path m_folder;
    bool m_second = false;
};

BenchRepository& repository()
{
    static BenchRepository shared;
    return shared;
}

/// Runs an event loop, as the program does (deferred deletes included), until `start`
/// calls the completion it is given.
void runUntilDone(const std::function<void(std::function<void()>)>& start)
{
    QEventLoop loop;
    bool done = false;
    start([&] {
        done = true;
        loop.quit();
    });
    if (!done)
        loop.exec();
    // What the last step left: the pages' repaints.
    QApplication::processEvents();
}

void refreshForced(TessraAppModel& model)
{
    runUntilDone([&model](std::function<void()> done) { model.refresh(true, std::move(done)); });
}

/// Also reports `icons_ms`: from the first announcement of icons to the end of the
/// refresh, about the time of the icon requests alone.
void measureRefreshes(benchmark::State& state, TessraAppModel& model)
{
    QElapsedTimer clock;
    std::optional<qint64> firstIcons;
    const QMetaObject::Connection watch = QObject::connect(&model, &TessraAppModel::iconsChanged, &model, [&] {
        if (!firstIcons)
            firstIcons = clock.nsecsElapsed();
    });
    double iconNanoseconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        repository().turnIcons();
        firstIcons.reset();
        state.ResumeTiming();
        clock.start();
        refreshForced(model);
        iconNanoseconds += static_cast<double>(clock.nsecsElapsed() - firstIcons.value_or(0));
    }
    QObject::disconnect(watch);
    state.counters["icons_ms"] = benchmark::Counter(iconNanoseconds / 1e6, benchmark::Counter::kAvgIterations);
    state.counters["entries"] = static_cast<double>(model.market().size());
    state.counters["icons"] = static_cast<double>(model.icons().size());
}

void BM_ForcedRefreshModelOnly(benchmark::State& state)
{
    (void)repository();
    TessraAppModel model;
    refreshForced(model);
    measureRefreshes(state, model);
}
BENCHMARK(BM_ForcedRefreshModelOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

/// The main window, its start-up refresh done, showing the page `page` (a `Selection::Page`).
struct ShownWindow {
    explicit ShownWindow(std::int64_t page) : window(std::make_unique<QWidget>())
    {
        (void)repository();
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        root = StandardWindowContent::makeRootView(nullptr);
        layout->addWidget(root);
        window->resize(1180, 760);
        runUntilDone([this](std::function<void()> done) {
            QObject::connect(root, &RootView::startupFinished, root, std::move(done));
            window->show();
        });
        // The page shown before goes with the next turn of the event loop.
        runUntilDone([this, page](std::function<void()> done) {
            root->model()->setSelection({static_cast<TessraAppModel::Selection::Page>(page), {}});
            QTimer::singleShot(0, root, std::move(done));
        });
    }
    ~ShownWindow()
    {
        window.reset();
        QApplication::processEvents();
    }
    ShownWindow(const ShownWindow&) = delete;
    ShownWindow& operator=(const ShownWindow&) = delete;

    std::unique_ptr<QWidget> window;
    RootView* root = nullptr;
};

void windowPages(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgName("page");
    for (const auto page : {TessraAppModel::Selection::Page::home, TessraAppModel::Selection::Page::market,
                            TessraAppModel::Selection::Page::manager})
        benchmark->Arg(static_cast<int>(page));
}

void BM_ForcedRefreshInWindow(benchmark::State& state)
{
    ShownWindow shown(state.range(0));
    measureRefreshes(state, *shown.root->model());
}
BENCHMARK(BM_ForcedRefreshInWindow)->Apply(windowPages)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

/// What one `iconsChanged` costs the sidebar and the page shown, with every icon held: a
/// slow repository's refresh announces icons up to once a frame.
void BM_IconsAnnouncedInWindow(benchmark::State& state)
{
    ShownWindow shown(state.range(0));
    TessraAppModel& model = *shown.root->model();
    for (auto _ : state) {
        emit model.iconsChanged();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_IconsAnnouncedInWindow)->Apply(windowPages)->Unit(benchmark::kMicrosecond)->UseRealTime();

/// The part of a forced refresh before its icons: the repository service's calls, made
/// directly on this thread.
void BM_CatalogueCallsReference(benchmark::State& state)
{
    (void)repository();
    TessraAppModel model;
    AppModelServices& services = model.services();
    for (auto _ : state) {
        services.refreshAll();
        benchmark::DoNotOptimize(services.allPlugins());
        benchmark::DoNotOptimize(services.checkForUpdates());
    }
}
BENCHMARK(BM_CatalogueCallsReference)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

/// The floor of the icons: the same 5,000 icon files read one after another on one thread.
void BM_ReadIconFilesReference(benchmark::State& state)
{
    const fs::path icons = repository().folder() / "icons";
    for (auto _ : state) {
        std::size_t bytes = 0;
        for (int index = 0; index < kCatalogueCount; ++index)
            bytes += JSONCoding::readData(icons / (pluginID(index) + ".png")).size();
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_ReadIconFilesReference)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return tessra::bench::runWindowBenchmarks(argc, argv, tessra::bench::dataRoot().paths.root());
}
