#pragma once

// The services an installer works with, on one data root, for the installer tests and
// their crash-test child. Plug-ins of the "script" and "native" runtime types run
// under a scripted driver that records its calls and fails as a test tells it to;
// "dynamic-library" and "ui-schema" plug-ins run under the real drivers.

#include "Platform/Seals/SealAnchors.h"
#include "TessraCore/Foundation/HostEnvironment.h"
#include "TessraCore/Foundation/LoggingCenter.h"
#include "TessraCore/Foundation/PluginPaths.h"
#include "TessraCore/Foundation/TessraError.h"
#include "TessraCore/Host/BuiltinCatalog.h"
#include "TessraCore/Host/DynamicLibraryRuntimeDriver.h"
#include "TessraCore/Host/PermissionManager.h"
#include "TessraCore/Host/PluginInstaller.h"
#include "TessraCore/Host/PluginRegistry.h"
#include "TessraCore/Host/PluginRuntimeDriver.h"
#include "TessraCore/Host/PluginRuntimeManager.h"
#include "TessraCore/Host/UISchemaRuntimeDriver.h"
#include "TessraCore/Package/PluginManifest.h"

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace tessra::test {

/// A driver that accepts every plug-in unless told to fail it, by version, and keeps a
/// list of its calls ("activate <id> <version>", "deactivate <id> <version>").
class ScriptedDriver final : public PluginRuntimeDriver {
public:
    explicit ScriptedDriver(PluginRuntimeType type) : m_type(type) {}

    [[nodiscard]] PluginRuntimeType runtimeType() const noexcept override { return m_type; }

    void activate(const PluginInstallation& installation, const PluginPaths&, const HostEnvironment&) override
    {
        const std::lock_guard guard(m_lock);
        m_calls.push_back("activate " + installation.id() + " " + installation.activeVersion);
        if (m_failingVersions.contains(installation.activeVersion))
            throw TessraError::runtimeUnavailable("无法加载 " + installation.activeVersion);
        m_active.insert(installation.id());
    }

    void deactivate(const PluginInstallation& installation, const PluginPaths&) noexcept override
    {
        const std::lock_guard guard(m_lock);
        m_calls.push_back("deactivate " + installation.id() + " " + installation.activeVersion);
        m_active.erase(installation.id());
    }

    [[nodiscard]] bool healthCheck(const PluginInstallation& installation, const PluginPaths&) const noexcept override
    {
        const std::lock_guard guard(m_lock);
        return !m_unhealthyVersions.contains(installation.activeVersion);
    }

    /// Activation of these versions throws "运行时不可用：无法加载 <version>".
    void failActivation(const std::string& version)
    {
        const std::lock_guard guard(m_lock);
        m_failingVersions.insert(version);
    }
    /// These versions activate but fail their health check.
    void failHealthCheck(const std::string& version)
    {
        const std::lock_guard guard(m_lock);
        m_unhealthyVersions.insert(version);
    }

    [[nodiscard]] std::vector<std::string> calls() const
    {
        const std::lock_guard guard(m_lock);
        return m_calls;
    }
    void clearCalls()
    {
        const std::lock_guard guard(m_lock);
        m_calls.clear();
    }

private:
    const PluginRuntimeType m_type;
    mutable std::mutex m_lock;
    std::set<std::string> m_failingVersions;
    std::set<std::string> m_unhealthyVersions;
    std::set<std::string> m_active;
    std::vector<std::string> m_calls;
};

/// The host of the tests: a Tessra new enough for every fixture manifest.
inline HostEnvironment installerTestHost()
{
    return HostEnvironment::current("3.0.0", false);
}

/// A manifest that validates and runs under the scripted driver.
inline PluginManifest scriptManifest(const std::string& id, const std::string& version)
{
    PluginManifest manifest;
    manifest.id = id;
    manifest.name = "Sample " + id;
    manifest.version = version;
    manifest.runtime.type = PluginRuntimeType::script;
    manifest.compatibility = {"2.0.0", "14.0", {"universal"}, 1};
    return manifest;
}

/// Every service of an installer on the data root `root`, built in the container's order.
struct InstallerServices {
    explicit InstallerServices(const std::filesystem::path& root, std::vector<BuiltinPluginDescriptor> builtinPlugins = {},
                               SealAnchors anchors = SealAnchors::build(),
                               PluginInstaller::StepHooks hooks = {})
        : paths(root)
        , builtins(std::move(builtinPlugins))
        , installer(paths, registry, permissions, runtime, logging, builtins, installerTestHost(), std::move(anchors),
                    ToolRunner(), std::move(hooks))
    {
    }

    PluginPaths paths;
    PluginRegistry registry{paths};
    PermissionManager permissions{paths};
    LoggingCenter logging{paths};
    BuiltinCatalog builtins;
    std::shared_ptr<ScriptedDriver> scripted = std::make_shared<ScriptedDriver>(PluginRuntimeType::script);
    std::shared_ptr<ScriptedDriver> native = std::make_shared<ScriptedDriver>(PluginRuntimeType::native);
    std::shared_ptr<DynamicLibraryRuntimeDriver> libraries = std::make_shared<DynamicLibraryRuntimeDriver>();
    PluginRuntimeManager runtime{{scripted, native, libraries, std::make_shared<UISchemaRuntimeDriver>()}};
    PluginInstaller installer;
};

} // namespace tessra::test
