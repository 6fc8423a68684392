// Start-up of the service container over a data root with 50 installed plug-ins and six
// built-ins: construction and the start-up load, against loading the registry file
// alone in the same run.
#include "TessraCore/Host/PluginRegistry.h"
#include "TessraCore/Host/TessraServices.h"

#include "bench/InstalledDataRoot.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace tessra;
using namespace tessra::bench;

void BM_ServicesBoot(benchmark::State& state)
{
    const PluginPaths& paths = dataRoot().paths;
    const BuiltinCatalog builtins = benchBuiltins();
    for (auto _ : state) {
        auto services = std::make_unique<TessraServices>(paths, benchHost(), builtins, std::vector<RepositoryConfig>{});
        services->bootstrap();
        benchmark::DoNotOptimize(services.get());
        state.PauseTiming();
        services.reset();
        state.ResumeTiming();
    }
    state.counters["plugins"] = kInstalledPluginCount + kBuiltinCount;
}
BENCHMARK(BM_ServicesBoot)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RegistryLoadReference(benchmark::State& state)
{
    const PluginPaths& paths = dataRoot().paths;
    for (auto _ : state) {
        PluginRegistry registry(paths);
        benchmark::DoNotOptimize(registry.installedCount());
    }
}
BENCHMARK(BM_RegistryLoadReference)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
