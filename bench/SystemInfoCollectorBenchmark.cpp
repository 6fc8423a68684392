// One system information snapshot, as the page collects it on the main thread, beside
// the cheapest read it makes (/proc/meminfo into a string), in the same run.
#include "TessraBuiltins/SystemInfo/SystemInfoCollector.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

void BM_SystemInfoCollect(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(tessra::SystemInfoCollector::collect());
}
BENCHMARK(BM_SystemInfoCollect)->Unit(benchmark::kMicrosecond);

void BM_ReadMeminfoReference(benchmark::State& state)
{
    for (auto _ : state) {
        std::ifstream stream("/proc/meminfo", std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_ReadMeminfoReference)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
