// Writes a sample plug-in repository into the folder given as the only argument:
// catalog.json and packages/, ready to be listed in Config/repositories.json as a
// local repository.

#include "TessraCore/Foundation/JSONCoding.h"
#include "TessraCore/Foundation/TessraBuildInfo.h"
#include "TessraCore/Package/PackageBuilder.h"
#include "TessraCore/Package/PluginManifest.h"
#include "TessraCore/Repository/RepositoryCatalog.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Document = nlohmann::json;
using namespace tessra;

struct Sample {
    std::string id;
    std::string name;
    std::string description;
    std::string category;
    Document permissions;
};

Document manifestOf(const Sample& sample)
{
    return Document{
        {"schemaVersion", 1},
        {"id", sample.id},
        {"name", sample.name},
        {"description", sample.description},
        {"version", "1.0.0"},
        {"publisher", {{"id", "cn.tessra.samples"}, {"name", "Tessra samples"}}},
        {"category", sample.category},
        {"runtime", {{"type", "ui-schema"}}},
        {"compatibility",
         {{"tessraMinimumVersion", "2.0.0"}, {"macosMinimumVersion", "14.0"}, {"architectures", {"universal"}},
          {"pluginAPIVersion", 1}}},
        {"permissions", sample.permissions},
        {"navigation", {{"title", sample.name}, {"group", "group.other"}, {"order", 50}}},
        {"commands", Document::array()},
        {"dependencies", Document::array()},
        {"artifacts", Document::array()},
        {"ui",
         {{"pages",
           {{{"id", "main"},
             {"title", sample.name},
             {"sections", {{{"type", "text"}, {"body", sample.description}}}}}}}}},
    };
}

void writeText(const fs::path& file, const std::string& bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
}

CatalogPlugin publish(const fs::path& repository, const Sample& sample)
{
    const PluginManifest manifest = manifestOf(sample).get<PluginManifest>();
    const fs::path source = repository / "sources" / manifest.id;
    fs::create_directories(source);
    writeText(source / "manifest.json", JSONCoding::encode(manifest, true));
    const std::string relative = "packages/" + manifest.id + "-" + manifest.version + ".tpp";
    fs::create_directories(repository / "packages");
    const PackageBuildResult built = PackageBuilder::build(source, repository / relative);
    CatalogVersion version{.version = manifest.version,
                           .channel = UpdateChannel::stable,
                           .manifest = manifest,
                           .packagePath = relative,
                           .sha256 = built.sha256,
                           .size = built.size,
                           .releaseNotes = "First release",
                           .publishedAt = std::nullopt,
                           .yanked = std::nullopt};
    return CatalogPlugin{.id = manifest.id,
                         .slug = std::nullopt,
                         .name = manifest.name,
                         .description = sample.description,
                         .category = sample.category,
                         .publisher = *manifest.publisher,
                         .icon = std::nullopt,
                         .homepage = std::nullopt,
                         .latestVersion = manifest.version,
                         .versions = {std::move(version)}};
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: tessra-sample-repository <folder>\n");
        return 2;
    }
    try {
        const fs::path repository = fs::absolute(argv[1]);
        fs::remove_all(repository);
        fs::create_directories(repository);
        const std::vector<Sample> samples{
            {"cn.tessra.samples.notes", "Sample Notes", "A UI-schema page with a short note; asks only for the clipboard.",
             "productivity",
             Document::array({{{"id", "clipboard.write"}, {"reason", "copies a note"}, {"risk", "low"}}})},
            {"cn.tessra.samples.hosts", "Sample Hosts Editor",
             "Asks to change the hosts file, so the market shows the permission sheet before it installs.", "network",
             Document::array({{{"id", "hosts.read"}, {"reason", "shows the current entries"}, {"risk", "medium"}},
                          {{"id", "hosts.write"}, {"reason", "adds the entries you choose"}, {"risk", "high"}}})},
        };
        std::vector<CatalogPlugin> plugins;
        for (const Sample& sample : samples)
            plugins.push_back(publish(repository, sample));
        fs::remove_all(repository / "sources");
        const RepositoryCatalog catalog{
            .schemaVersion = 1,
            .generatedAt = TimePoint(std::chrono::seconds(1767225600)),
            .repository = RepositoryInfo{.id = "samples", .name = "Tessra samples", .publicKeyBase64 = std::nullopt,
                                         .keyID = std::nullopt},
            .plugins = std::move(plugins)};
        writeText(repository / "catalog.json", JSONCoding::encode(catalog, true));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tessra-sample-repository: %s\n", error.what());
        return 1;
    }
    return 0;
}
