#pragma once

// Packages made by the package builder, and a test base with an installer on a data
// root of its own, a main queue the test drains, and a count of registry announcements.

#include "TessraCore/Foundation/ActiveVersionPointer.h"
#include "TessraCore/Foundation/JSONCoding.h"
#include "TessraCore/Foundation/ManualMainQueue.h"
#include "TessraCore/Foundation/NotificationCenter.h"
#include "TessraCore/Host/PreparedPackage.h"
#include "TessraCore/Package/Hashing.h"
#include "TessraCore/Package/PackageBuilder.h"
#include "tests/Support/TemporaryDirectory.h"
#include "tests/TessraCore/Installer/InstallerServices.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <ostream>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tessra {

inline void PrintTo(const InstallProgress& progress, std::ostream* out)
{
    *out << "{" << rawValue(progress.phase) << ", \"" << progress.message << "\"}";
}

} // namespace tessra

namespace tessra::test {

/// The fixture plug-in library `lib<name>.so` built for these tests.
inline std::filesystem::path installerPlugin(const std::string& name)
{
    return std::filesystem::path(TESSRA_INSTALLER_PLUGINS_DIR) / ("lib" + name + ".so");
}

/// A plug-in folder to pack: the packaged manifest and the other files.
struct PackageContents {
    PluginManifest manifest;
    /// Relative path → content; executables get mode 0755.
    std::map<std::string, std::string> files = {};
    std::set<std::string> executables = {};
    /// Empty folders to pack ("X.App").
    std::vector<std::string> folders = {};
    /// The name the packaged manifest is written under.
    std::string manifestName = "manifest.json";

    /// Adds a file and declares it as an artifact with its digest.
    PackageContents& artifact(const std::string& path, const std::string& content, bool executable = false)
    {
        files[path] = content;
        if (executable)
            executables.insert(path);
        manifest.artifacts.push_back({path, "binary", Hashing::sha256Hex(content)});
        return *this;
    }
};

/// Lays the plug-in folder out in `folder` (made fresh).
inline void layOut(const PackageContents& contents, const std::filesystem::path& folder)
{
    namespace fs = std::filesystem;
    fs::remove_all(folder);
    fs::create_directories(folder);
    writeFile(folder / contents.manifestName, JSONCoding::encode(contents.manifest, true));
    for (const auto& [path, content] : contents.files) {
        writeFile(folder / path, content);
        fs::permissions(folder / path, contents.executables.contains(path) ? fs::perms(0755) : fs::perms(0644));
    }
    for (const auto& path : contents.folders)
        fs::create_directories(folder / path);
}

/// The catalog's view of a package built from `folder`: its manifest, digest and trust.
inline PreparedPackage prepared(const PluginManifest& catalogManifest, const std::filesystem::path& package,
                                std::optional<std::string> digest, RepositoryTrust trust = RepositoryTrust::developer)
{
    return PreparedPackage{.manifest = catalogManifest,
                           .packageURL = package,
                           .expectedSHA256 = std::move(digest),
                           .source = PluginSource::repository("official"),
                           .trust = trust,
                           .confirmedName = std::nullopt};
}

/// Every path below `folder`, relative, folders with a trailing "/"; empty when missing.
inline std::set<std::string> treeOf(const std::filesystem::path& folder)
{
    namespace fs = std::filesystem;
    std::set<std::string> paths;
    if (!fs::exists(folder))
        return paths;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        auto relative = fs::relative(entry.path(), folder).string();
        paths.insert(entry.is_directory() ? relative + "/" : relative);
    }
    return paths;
}

constexpr const char* kBuiltinID = "cn.tessra.builtin.sample";

/// The built-in plug-in of the test catalog.
inline BuiltinPluginDescriptor builtinPlugin(const std::string& id = kBuiltinID, const std::string& version = "1.0.0")
{
    BuiltinPluginDescriptor descriptor;
    descriptor.manifest = scriptManifest(id, version);
    descriptor.manifest.runtime.type = PluginRuntimeType::native;
    return descriptor;
}

/// An installer on a data root of its own; the registry's announcements are counted.
class InstallerTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_previousQueue = MainQueue::install(m_mainQueue);
        services = makeServices();
        observe();
    }

    void TearDown() override
    {
        m_observer = {};
        services.reset();
        MainQueue::install(m_previousQueue);
    }

    /// The services, rebuilt as a new start of the program would build them.
    [[nodiscard]] virtual std::unique_ptr<InstallerServices> makeServices()
    {
        return std::make_unique<InstallerServices>(dataRoot, builtinPlugins);
    }

    void restart()
    {
        m_observer = {};
        services.reset();
        services = makeServices();
        observe();
    }

    /// Builds the package of `contents` under the test's folder; returns what the catalog says.
    PreparedPackage pack(const PackageContents& contents, bool withDigest = true,
                         RepositoryTrust trust = RepositoryTrust::developer)
    {
        const auto name = contents.manifest.id + "-" + contents.manifest.version + "-" + std::to_string(++m_packages);
        const auto source = folder / "sources" / name;
        layOut(contents, source);
        const auto built = PackageBuilder::build(source, folder / "packages" / (name + ".tpp"));
        return prepared(contents.manifest, built.packageURL, withDigest ? std::optional(built.sha256) : std::nullopt, trust);
    }

    /// Installs a script plug-in at `version` with nothing but its manifest.
    PluginInstallation installScript(const std::string& id, const std::string& version)
    {
        return services->installer.install(pack({scriptManifest(id, version)}), false);
    }

    [[nodiscard]] int takeNotifications()
    {
        m_mainQueue->drain();
        return m_notifications.exchange(0);
    }

    /// Runs `operation`, expecting it to throw a `TessraError`; returns its description.
    template <class Operation>
    std::string failure(Operation&& operation)
    {
        try {
            operation();
        } catch (const TessraError& error) {
            return error.description();
        }
        ADD_FAILURE() << "no TessraError";
        return {};
    }

    [[nodiscard]] ActiveVersionPointer activePointer(const std::string& pluginID) const
    {
        return JSONCoding::read<ActiveVersionPointer>(services->paths.activeFile(pluginID));
    }

    /// What is left in `Downloads/`.
    [[nodiscard]] std::set<std::string> downloads() const { return treeOf(services->paths.downloadsDirectory()); }

    /// The plug-in's log lines without their time: "[INFO] 插件已启用".
    [[nodiscard]] std::vector<std::string> logLines(const std::string& pluginID)
    {
        services->logging.flush();
        std::vector<std::string> lines;
        for (const std::string& line : services->logging.tail(pluginID, 100))
            lines.push_back(line.substr(line.find("] ") + 2));
        return lines;
    }

    TemporaryDirectory folder;
    const std::filesystem::path dataRoot = folder / "data";
    /// The catalog of the services a restart builds.
    std::vector<BuiltinPluginDescriptor> builtinPlugins = {builtinPlugin()};
    std::unique_ptr<InstallerServices> services;

private:
    void observe()
    {
        m_observer = NotificationCenter::defaultCenter().addObserver(
            std::string(PluginRegistry::didChangeNotification), [this](const Notification&) { ++m_notifications; },
            &services->registry);
    }

    const std::shared_ptr<ManualMainQueue> m_mainQueue = std::make_shared<ManualMainQueue>();
    std::shared_ptr<MainQueue> m_previousQueue;
    NotificationObserver m_observer;
    std::atomic<int> m_notifications = 0;
    int m_packages = 0;
};

} // namespace tessra::test
