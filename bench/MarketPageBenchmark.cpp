// Showing the market page with 5,000 catalogue entries against 50 in the same run: the
// page builds only the entries in view, so both should cost about the same. Runs on the
// X server of DISPLAY, else on an Xvfb of its own.
#include "Tessra/Pages/Market/MarketEntryGrid.h"
#include "Tessra/Pages/Market/MarketPage.h"

#include "bench/WindowBenchmarkMain.h"
#include "tests/Tessra/WindowSupport/FakeServices.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <filesystem>
#include <map>
#include <string>

#include <unistd.h>

namespace {

using namespace tessra;

CatalogPluginSource entry(int index)
{
    const std::string id = "cn.example.bench" + std::to_string(100000 + index);
    CatalogPluginSource made = test::fakeCatalogEntry(id, "Plug-in " + std::to_string(100000 + index));
    CatalogVersion version;
    version.version = "1.0.0";
    version.manifest.id = id;
    version.manifest.name = made.plugin.name;
    version.manifest.version = "1.0.0";
    version.manifest.permissions = {{.id = "hosts.read", .reason = "reads", .risk = PermissionRisk::medium}};
    version.size = 1'200'000;
    made.plugin.versions.push_back(version);
    return made;
}

/// A model whose market holds `count` entries, made once per count.
TessraAppModel& modelWith(int count)
{
    static std::map<int, test::FakeModel> models;
    auto& made = models[count];
    if (made.model)
        return *made.model;
    const std::filesystem::path root = std::filesystem::temp_directory_path() /
                                       ("tessra-market-bench-" + std::to_string(getpid()) + "-" + std::to_string(count));
    made = test::makeFakeModel(root, [count](test::FakeServices& services) {
        std::vector<CatalogPluginSource> catalog;
        for (int index = 0; index < count; ++index)
            catalog.push_back(entry(index));
        services.setCatalog(std::move(catalog));
    });
    bool done = false;
    made.model->refresh(true, [&done] { done = true; });
    while (!done)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    return *made.model;
}

void BM_ShowMarket(benchmark::State& state)
{
    TessraAppModel& model = modelWith(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        MarketPage page(&model);
        page.resize(1180, 760);
        page.show();
        while (page.entries()->builtEntries().empty())
            QApplication::processEvents();
        benchmark::DoNotOptimize(page.entries()->builtEntries().size());
    }
    state.counters["entries"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_ShowMarket)->Arg(50)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The model runs on fake services; its data root is one of its own.
    return tessra::bench::runWindowBenchmarks(argc, argv, std::filesystem::temp_directory_path() / "tessra-market-bench-home");
}
