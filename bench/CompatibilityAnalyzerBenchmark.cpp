// The compatibility analysis runs for every row of the multi-app library on the main
// thread. This measures `analyze` of 2,000 application records against 2,000 `stat`
// calls of their executables (the one file test each analysis makes), in the same run.
#include "TessraBuiltins/MultiApp/Identity/MultiAppCompatibilityAnalyzer.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

constexpr int kApplications = 2000;

struct Library {
    fs::path folder;
    std::vector<tessra::MultiAppApplication> applications;

    Library()
    {
        std::string pattern = (fs::temp_directory_path() / "tessra-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot make the benchmark folder");
        folder = pattern;
        for (int index = 0; index < kApplications; ++index) {
            const std::string name = "App " + std::to_string(index);
            const fs::path executable = folder / (name + ".app") / "Contents/MacOS" / name;
            fs::create_directories(executable.parent_path());
            std::ofstream(executable) << "x";
            tessra::MultiAppApplication app;
            app.name = name;
            // A mix of adapters, signatures and structures, as a real library has.
            app.bundleIdentifier = index % 5 == 0 ? "com.google.Chrome." + std::to_string(index)
                                                  : "com.example.app" + std::to_string(index);
            app.path = tessra::FileUrl{executable.parent_path().parent_path().parent_path(), true};
            app.executablePath = tessra::FileUrl{executable, false};
            app.minimumSystemVersion = index % 3 == 0 ? "13.0" : "15.2";
            app.teamIdentifier = "TEAM" + std::to_string(index % 7);
            app.isSandboxed = index % 4 == 0;
            app.signature.status = index % 11 == 0 ? tessra::MultiAppSignatureStatus::invalid
                                                   : tessra::MultiAppSignatureStatus::valid;
            app.structure.frameworks = {"A.framework", "B.framework"};
            if (index % 2 == 0)
                app.structure.helpers = {name + " Helper.app"};
            app.structure.architectures = {"arm64", "x86_64"};
            applications.push_back(std::move(app));
        }
    }
    ~Library() { fs::remove_all(folder); }
};

Library& library()
{
    static Library shared;
    return shared;
}

void BM_AnalyzeLibrary(benchmark::State& state)
{
    const auto& applications = library().applications;
    for (auto _ : state) {
        for (const auto& app : applications)
            benchmark::DoNotOptimize(tessra::MultiAppCompatibilityAnalyzer::analyze(app));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kApplications);
}
BENCHMARK(BM_AnalyzeLibrary)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StatExecutablesReference(benchmark::State& state)
{
    const auto& applications = library().applications;
    for (auto _ : state) {
        for (const auto& app : applications) {
            struct stat status {};
            benchmark::DoNotOptimize(::stat(app.executablePath->path.c_str(), &status));
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kApplications);
}
BENCHMARK(BM_StatExecutablesReference)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
