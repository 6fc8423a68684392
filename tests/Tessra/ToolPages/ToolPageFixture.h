#pragma once

#include "Tessra/Model/TessraAppModel.h"
#include "Tessra/Pages/Tool/ToolPage.h"
#include "TessraCore/Foundation/PluginPaths.h"
#include "TessraCore/Host/BuiltinPluginDescriptor.h"
#include "TessraCore/Host/TessraServices.h"

#include "tests/Tessra/WindowSupport/WindowHarness.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace tessra::test {

/// The built-in plug-in of these tests: a UI schema of every section kind and commands
/// that echo their arguments, wait, throw or answer with padded text.
inline constexpr std::string_view kCommandsID = "cn.example.commands";

/// Holds the calls of the "slow" command until the test lets them through, one by one.
class CommandGate final {
public:
    /// Blocks the calling worker until its call is released; "answer <n>" for the n-th call.
    [[nodiscard]] std::string pass();
    /// Lets the oldest waiting call through.
    void releaseNext();
    /// Lets every call through, now and later.
    void openForGood();
    [[nodiscard]] int calls() const;
    /// Calls that have not returned yet.
    [[nodiscard]] int waiting() const;

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_calls = 0;
    int m_released = 0;
    int m_returned = 0;
    bool m_open = false;
};

/// The arguments every "echo" call received, in call order.
class ArgumentLog final {
public:
    void record(std::vector<std::string> arguments);
    [[nodiscard]] std::vector<std::vector<std::string>> all() const;

private:
    mutable std::mutex m_mutex;
    std::vector<std::vector<std::string>> m_calls;
};

/// The commands built-in; its handlers share `gate` and `arguments`.
[[nodiscard]] BuiltinPluginDescriptor commandsDescriptor(std::shared_ptr<CommandGate> gate,
                                                         std::shared_ptr<ArgumentLog> arguments);

/// A built-in without commands showing the native page `pageIdentifier` (none: no page).
[[nodiscard]] BuiltinPluginDescriptor pageDescriptor(const std::string& pluginID,
                                                     std::optional<std::string> pageIdentifier);

/// `tests/fixtures/manifests/<name>`.
[[nodiscard]] PluginManifest manifestFixture(const std::string& name);

/// Page tests over the program's model and a real container on the test's data root:
/// the commands built-in and whatever records a test adds, loaded as at start-up.
class ToolPageTest : public WindowTest {
protected:
    ~ToolPageTest() override;

    /// Starts the model with `records` in the registry before the start-up load and
    /// `builtins` beside the commands built-in.
    TessraAppModel& startModel(const std::vector<PluginInstallation>& records = {},
                               std::vector<BuiltinPluginDescriptor> builtins = {});
    [[nodiscard]] TessraServices& container() const { return *model->services().container(); }
    [[nodiscard]] PluginPaths paths() const { return PluginPaths(dataRoot()); }

    /// A tool page of `pluginID` in a window of its own.
    ToolPage& showPage(const std::string& pluginID, QSize size = {900, 720});

    /// Handles events until the model's lists have been read again.
    void reloadLists();
    /// Writes the plug-in's record as switched off (built-ins cannot be disabled through
    /// the installer) and has the model read its lists again.
    void markDisabled(std::string_view pluginID);

    /// The security fix page reads the stand-in's state of the test's own.
    ScopedEnvironmentVariable standInState{"TESSRA_STANDIN_STATE_DIR", (home / "standin-state").string()};
    const std::shared_ptr<CommandGate> gate = std::make_shared<CommandGate>();
    const std::shared_ptr<ArgumentLog> arguments = std::make_shared<ArgumentLog>();
    std::unique_ptr<TessraAppModel> model;
};

} // namespace tessra::test
