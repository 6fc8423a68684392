// The launcher's reload and search. Discovery of 1,000 bundles (folders one to three levels
// deep, each with Info.plist, MacOS/ and two lproj tables) beside a walk of the same tree that
// reads no file; the desktop-entry index over 500 entries beside a walk of their folders; and
// one search of 2,000 items (a three-letter query matching a tenth of them) beside a plain
// loop over their names already lower-cased. Trees are made once and walked once untimed, so
// every run reads from the page cache.

#include "Platform/Desktop/DesktopEntryIndex.h"
#include "Platform/Files/PrivateTemporaryDirectory.h"
#include "TessraBuiltins/MultiApp/Service/MultiAppService.h"
#include "TessraCore/Foundation/UnicodeText.h"
#include "TessraCore/Foundation/Uuid.h"
#include "TessraLauncher/Model/ApplicationDiscovery.h"
#include "TessraLauncher/Model/LauncherModel.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace tessra;

// The bundle walk counts 10,080 entries with this value: ten for each bundle (the .app folder,
// Contents, Info.plist, MacOS and its program, Resources, two lproj folders and their two tables),
// 10 "Group" folders and 70 "Set" folders.
constexpr int kBundleCount = 1000;
constexpr int kDesktopEntryCount = 500;
constexpr int kItemCount = 2000;

// Creates the missing parent folders first, since an ofstream makes none. The stream is a
// temporary, so the text is flushed and the file closed before the function returns and a later
// read finds it whole.
void writeText(const fs::path& file, const std::string& text)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// The index goes into the executable, identifier and name, so no two bundles share them. The
// executable, "App7" for 7, must stay the file name that bundleTree() writes under Contents/MacOS.
std::string infoPlist(int index)
{
    const std::string number = std::to_string(index);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\"><dict>\n"
           "<key>CFBundleExecutable</key><string>App"
        + number + "</string>\n<key>CFBundleIdentifier</key><string>com.example.app" + number
        + "</string>\n<key>CFBundleName</key><string>App " + number
        + "</string>\n<key>CFBundleShortVersionString</key><string>1.2.3</string>\n"
          "<key>CFBundleVersion</key><string>123</string>\n"
          "<key>LSApplicationCategoryType</key><string>public.app-category.productivity</string>\n"
          "<key>LSMinimumSystemVersion</key><string>12.0</string>\n"
          "<key>NSHighResolutionCapable</key><true/>\n</dict></plist>\n";
}

/// A fresh folder in the program's temporary folder, removed at exit.
struct ScratchFolder {
    fs::path path;
    ScratchFolder()
    {
        // The random part keeps apart the folders of one process, which holds both the shared one
        // and the search model's, and those of runs side by side.
        path = PrivateTemporaryDirectory::ensure() / ("launcher-bench-" + Uuid::random().text());
        fs::create_directories(path);
    }
    ~ScratchFolder()
    {
        // With an error code remove_all reports a failure instead of throwing, and a throw out of
        // a destructor would end the program.
        std::error_code error;
        fs::remove_all(path, error);
    }
};

// Made on first use and kept until exit. Callers take the reference: a copy would remove the
// shared folder when it was destroyed.
ScratchFolder& scratch()
{
    static ScratchFolder folder;
    return folder;
}

/// Walks `folder` to the bottom, links not followed, reading no file.
std::size_t walk(const fs::path& folder)
{
    std::size_t count = 0;
    // The iterator does not give `folder` itself, so the count holds only what lies below it. A
    // missing or unreadable folder throws rather than counting as empty.
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        benchmark::DoNotOptimize(entry);
        ++count;
    }
    return count;
}

// The static's initialiser builds the tree on the first call only. The library may call a
// benchmark function several times while it settles the number of iterations, and the later calls
// just get the path.
const fs::path& bundleTree()
{
    static const fs::path root = [] {
        const fs::path folder = scratch().path / "Applications";
        for (int index = 0; index < kBundleCount; ++index) {
            fs::path parent = folder;
            // The remainder by 3 picks the depth: 0 puts the bundle straight in Applications, 1 in
            // a group, 2 in a set within a group. So 3 gives "App 3.app", 4 gives "Group 4/App
            // 4.app" and 11 gives "Group 1/Set 4/App 11.app".
            if (index % 3 >= 1)
                parent /= "Group " + std::to_string(index % 10);
            if (index % 3 == 2)
                parent /= "Set " + std::to_string(index % 7);
            const fs::path bundle = parent / ("App " + std::to_string(index) + ".app");
            writeText(bundle / "Contents/Info.plist", infoPlist(index));
            writeText(bundle / "Contents/MacOS" / ("App" + std::to_string(index)), "#!/bin/sh\n");
            writeText(bundle / "Contents/Resources/en.lproj/InfoPlist.strings",
                      "/* Localised names */\n\"CFBundleDisplayName\" = \"App " + std::to_string(index) + "\";\n");
            writeText(bundle / "Contents/Resources/zh-Hans.lproj/InfoPlist.strings",
                      "\"CFBundleDisplayName\" = \"应用 " + std::to_string(index) + "\";\n");
        }
        // The walk touches only folders. The discovery after it also reads the files it needs,
        // with the same arguments as the timed one, so both benchmarks start warm whichever runs
        // first.
        walk(folder);
        benchmark::DoNotOptimize(ApplicationDiscovery({}, "/System/").discoverApplications({folder}));
        return folder;
    }();
    return root;
}

// Builds the entries, then points the XDG variables at them, because DesktopEntryIndex::entries()
// is given no folder. The variables must be set before the first index read, and they stay set for
// the rest of the process. XDG_DATA_HOME names a folder that nothing here fills.
const fs::path& desktopTree()
{
    static const fs::path root = [] {
        const fs::path share = scratch().path / "share";
        for (int index = 0; index < kDesktopEntryCount; ++index) {
            const std::string number = std::to_string(index);
            writeText(share / "applications" / ("org.example.App" + number + ".desktop"),
                      "[Desktop Entry]\nType=Application\nName=App " + number + "\nName[zh_CN]=应用 " + number
                          + "\nComment=Does one thing well\nKeywords=tool;work;\nCategories=Office;\nIcon=app" + number
                          + "\nExec=true %U\n");
        }
        ::setenv("XDG_DATA_HOME", (scratch().path / "home-data").c_str(), 1);
        ::setenv("XDG_DATA_DIRS", share.c_str(), 1);
        walk(share);
        benchmark::DoNotOptimize(DesktopEntryIndex::entries("en"));
        return share;
    }();
    return root;
}

void LauncherDiscovery(benchmark::State& state)
{
    const fs::path& folder = bundleTree();
    const ApplicationDiscovery discovery({}, "/System/");
    std::size_t found = 0;
    for (auto _ : state) {
        // The list is destroyed at the end of each iteration, so freeing it is part of the
        // measured time. Only its size is kept, for the counter.
        auto applications = discovery.discoverApplications({folder});
        found = applications.size();
        benchmark::DoNotOptimize(applications);
    }
    state.counters["applications"] = static_cast<double>(found);
}
BENCHMARK(LauncherDiscovery)->Unit(benchmark::kMillisecond);

void BundleTreeWalk(benchmark::State& state)
{
    const fs::path& folder = bundleTree();
    std::size_t entries = 0;
    for (auto _ : state)
        entries = walk(folder);
    state.counters["entries"] = static_cast<double>(entries);
}
BENCHMARK(BundleTreeWalk)->Unit(benchmark::kMillisecond);

void DesktopEntryIndexRead(benchmark::State& state)
{
    // Called for its effects, the files and the environment; the path itself is not needed here.
    desktopTree();
    std::size_t found = 0;
    for (auto _ : state) {
        // The warm-up asked for "en" and this asks for "zh-Hans", over the same files, each of
        // which carries a Name[zh_CN] beside its plain Name.
        auto entries = DesktopEntryIndex::entries("zh-Hans");
        found = entries.size();
        benchmark::DoNotOptimize(entries);
    }
    state.counters["entries"] = static_cast<double>(found);
}
BENCHMARK(DesktopEntryIndexRead)->Unit(benchmark::kMillisecond);

void DesktopTreeWalk(benchmark::State& state)
{
    const fs::path& share = desktopTree();
    for (auto _ : state)
        benchmark::DoNotOptimize(walk(share));
}
BENCHMARK(DesktopTreeWalk)->Unit(benchmark::kMillisecond);

/// Names and identifiers of realistic length; every tenth holds "pix".
std::vector<DiscoveredApplication> searchItems()
{
    std::vector<DiscoveredApplication> applications;
    const char* words[] = {"Studio", "Notes", "Browser", "Mail", "Terminal", "Calendar", "Music", "Photos", "Maps"};
    for (int index = 0; index < kItemCount; ++index) {
        const std::string number = std::to_string(index);
        // Index 10 gives "Pixel 10 Professional Edition" and
        // "com.example-software.pixel.desktop-app10"; index 11 gives "Browser 11 Professional
        // Edition", as 11 % 9 is 2. The 9 must stay the number of words, and no word may contain
        // "pix", or the tenth no longer holds.
        const std::string word = index % 10 == 0 ? "Pixel" : words[index % 9];
        const std::string identifier = "com.example-software." + lowercased(word) + ".desktop-app" + number;
        applications.push_back({word + " " + number + " Professional Edition", identifier, identifier,
                                "/Applications/" + word + number + ".app", false, false, std::nullopt});
    }
    return applications;
}

// Member order matters: the service gets a path inside `storage`, so the folder is made before the
// model and removed after it.
struct SearchModel {
    ScratchFolder storage;
    LauncherModel model{std::make_shared<MultiAppService>(storage.path / "multiapp")};
    SearchModel()
    {
        model.apply({searchItems(), {}, {}});
        // Set once, outside the timed loop. No name holds "PIX" in capitals, so the search has to
        // ignore case to find anything.
        model.setQuery("PIX");
    }
};

void LauncherSearch(benchmark::State& state)
{
    static SearchModel search;
    std::size_t matches = 0;
    for (auto _ : state) {
        auto items = search.model.filteredItems();
        matches = items.size();
        benchmark::DoNotOptimize(items);
    }
    state.counters["matches"] = static_cast<double>(matches);
}
BENCHMARK(LauncherSearch)->Unit(benchmark::kMicrosecond);

void PlainNameLoop(benchmark::State& state)
{
    std::vector<std::string> names;
    for (const auto& application : searchItems())
        names.push_back(lowercased(application.name));
    std::size_t matches = 0;
    for (auto _ : state) {
        // Reset in each iteration, so the counter shows the matches of one pass, 200 of the 2,000
        // names, and not their sum over the run.
        matches = 0;
        for (const auto& name : names)
            matches += name.find("pix") != std::string::npos ? 1 : 0;
        benchmark::DoNotOptimize(matches);
    }
    state.counters["matches"] = static_cast<double>(matches);
}
BENCHMARK(PlainNameLoop)->Unit(benchmark::kMicrosecond);

} // namespace

// Each tree is made by the first benchmark that asks for it, so a run filtered to the searches
// writes neither.
BENCHMARK_MAIN();
