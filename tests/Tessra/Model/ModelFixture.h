#pragma once

#include "Tessra/Model/TessraAppModel.h"
#include "TessraCore/Foundation/MainQueue.h"
#include "TessraCore/Package/PluginManifest.h"

#include "tests/Support/CoreApplication.h"
#include "tests/Support/ScopedEnvironmentVariable.h"
#include "tests/Support/TemporaryDirectory.h"
#include "tests/Tessra/Model/RecordingServices.h"
#include "tests/TessraCore/Services/TestRepository.h"

#include <gtest/gtest.h>

#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace tessra::test {

inline constexpr std::string_view kNotesID = "cn.example.notes";
inline constexpr std::string_view kTasksID = "cn.example.tasks";

/// Medium-risk capabilities the test plug-ins declare.
PluginPermissionDeclaration filesRead(std::string reason = "opens the notes you choose");
PluginPermissionDeclaration hostsRead(std::string reason = "reads the hosts file");

/// A ui-schema plug-in with a sidebar entry, declaring `permissions`.
PluginManifest notesManifest(std::string version, std::vector<PluginPermissionDeclaration> permissions = {});
PluginManifest tasksManifest(std::string version, std::vector<PluginPermissionDeclaration> permissions = {});

/// One toast as it was shown.
struct ShownToast {
    TessraToast::Style style;
    std::string text;
    friend bool operator==(const ShownToast&, const ShownToast&) = default;
};

/// The program's model over the real container on a data root of its own, with a Qt
/// main queue, the default repository served on the loopback interface (through
/// TESSRA_API_BASE) and a local repository folder listed before it. Every call that
/// reaches the container passes a probe.
class ModelTest : public ::testing::Test {
protected:
    ModelTest();
    void TearDown() override;

    /// Creates the model, as the program does, with the repository list `seed` written first.
    TessraAppModel& start(const std::vector<RepositoryConfig>& seed);
    TessraAppModel& start() { return start(std::vector<RepositoryConfig>{local.config()}); }
    /// Creates the model with no repository list on disk.
    TessraAppModel& startFresh();
    /// Ends the model and what it started.
    void stop();

    /// Runs `operation` with a completion and handles events until it is called.
    [[nodiscard]] bool finishes(const std::function<void(TessraAppModel::Completion)>& operation);
    /// Handles events until `condition` holds.
    [[nodiscard]] static bool becomes(const std::function<bool()>& condition);
    /// Handles events until no operation and no refresh runs.
    [[nodiscard]] bool settles();

    /// Installs a plug-in of the local repository with approval, to set up a test.
    void installApproved(std::string_view pluginID, const std::optional<std::string>& version = std::nullopt);

    [[nodiscard]] PluginPaths paths() const { return PluginPaths(home / "data"); }
    [[nodiscard]] TessraServices& container() { return *appModel->services().container(); }
    [[nodiscard]] std::vector<ShownToast> toastsShown() const { return m_toasts; }
    [[nodiscard]] std::thread::id mainThread() const { return m_mainThread; }
    /// The probe's calls from the end of creation on.
    [[nodiscard]] std::vector<ServiceProbe::Call> callsAfterCreation() const;
    /// Whether a member's change signal was ever emitted off the main thread.
    [[nodiscard]] bool signalledOffMainThread() const { return m_signalledOffMainThread; }

    CoreApplication application;
    TemporaryDirectory home;
    TestRepository official{TestRepository::Kind::http};
    TestRepository local{TestRepository::Kind::local};
    ScopedEnvironmentVariable dataRoot{"TESSRA_HOME", (home / "data").string()};
    ScopedEnvironmentVariable apiBase{"TESSRA_API_BASE", official.config().location};
    const std::shared_ptr<ServiceProbe> probe = std::make_shared<ServiceProbe>();
    std::unique_ptr<TessraAppModel> appModel;
    /// The thread the services factory ran on.
    std::thread::id factoryThread;

private:
    void watch(TessraAppModel& watched);

    std::shared_ptr<MainQueue> m_previousQueue;
    const std::thread::id m_mainThread = std::this_thread::get_id();
    std::size_t m_creationCalls = 0;
    std::vector<ShownToast> m_toasts;
    bool m_signalledOffMainThread = false;
};

} // namespace tessra::test
