// Showing the manager page, from its construction to its first painted frame, with 500
// installed plug-ins against 10 in the same run: the card grid builds only the cards
// near the view, so the two should cost about the same (goal: at most 2x).
#include "Tessra/Model/TessraAppModel.h"
#include "Tessra/Pages/Manager/ManagerPage.h"

#include "tests/Tessra/WindowSupport/FakeServices.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace tessra;

std::vector<PluginInstallation> installedPlugins(int count)
{
    std::vector<PluginInstallation> installed;
    installed.reserve(static_cast<std::size_t>(count));
    for (int index = 0; index < count; ++index) {
        PluginInstallation record = test::fakeInstallation("cn.example.plugin" + std::to_string(index),
                                                           "Plug-in " + std::to_string(index), "1.0.0", true, "files");
        record.source = PluginSource::repository("official");
        record.manifest.description = "A plug-in of the benchmark";
        installed.push_back(std::move(record));
    }
    return installed;
}

void showManagerPage(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    test::FakeModel made = test::makeFakeModel(std::filesystem::temp_directory_path() / "tessra-manager-bench",
                                               [&](test::FakeServices& services) { services.setInstalled(installedPlugins(count)); });
    QImage frame(1180, 760, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        ManagerPage page(made.model.get());
        page.resize(frame.size());
        page.render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
    state.SetLabel(std::to_string(count) + " installed");
}
BENCHMARK(showManagerPage)->Arg(10)->Arg(500)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // No screen is needed: the page is drawn into an image.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
