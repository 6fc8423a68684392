#pragma once

#include "InterfaceKit/TessraUICore/StatusPill.h"
#include "InterfaceKit/TessraUICore/TessraText.h"
#include "Tessra/Model/TessraAppModel.h"
#include "Tessra/Pages/MultiApp/MultiAppText.h"
#include "Tessra/Pages/MultiApp/MultiAppView.h"
#include "Tessra/Pages/Tool/ToolPage.h"
#include "TessraBuiltins/MultiApp/Service/MultiAppService.h"
#include "TessraCore/Foundation/PluginPaths.h"
#include "TessraCore/Host/BuiltinPluginDescriptor.h"
#include "TessraCore/Host/TessraServices.h"

#include "tests/Support/ChineseText.h"
#include "tests/Tessra/WindowSupport/WindowHarness.h"

#include <QAbstractButton>
#include <QTest>

#include <algorithm>

#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace tessra::test {

/// The text of a key of the multi-app plug-in's table.
inline std::string plugin(std::string_view key)
{
    return MultiAppText::string(key).toStdString();
}

/// The texts of the pills below `root`.
inline std::vector<std::string> pills(const QWidget& root)
{
    std::vector<std::string> result;
    for (const StatusPill* pill : root.findChildren<StatusPill*>())
        result.push_back(pill->label()->fullText().toStdString());
    return result;
}

/// The texts below `root` of the labels and pills named in `names` that hold Chinese, each
/// after its name: none belong in an English window.
inline std::vector<std::string> chineseTexts(const QWidget& root, const std::vector<QString>& names)
{
    std::vector<std::string> found;
    const auto check = [&](const QString& name, const QString& text) {
        if (holdsChinese(text.toStdString()))
            found.push_back(name.toStdString() + ": " + text.toStdString());
    };
    for (const QString& name : names) {
        for (const TessraText* label : root.findChildren<TessraText*>(name))
            check(name, label->fullText());
        for (const StatusPill* pill : root.findChildren<StatusPill*>(name))
            check(name, pill->label()->fullText());
    }
    return found;
}

inline bool contains(const std::vector<std::string>& list, const std::string& value)
{
    return std::ranges::find(list, value) != list.end();
}

/// Holds background work until the test opens it.
class Latch final {
public:
    void wait();
    void open();
    /// Whether some work waits on it now.
    [[nodiscard]] bool hasWaiters() const;

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_opened;
    bool m_open = false;
    int m_waiters = 0;
};

/// Page tests over the program's model and a real container on the test's data root,
/// with the built-in multi-app plug-in (or a test's own descriptor under its id), the
/// built-in texts registered and a home of the test's own, whose ~/Applications the
/// page scans.
class MultiAppPageTest : public WindowTest {
protected:
    explicit MultiAppPageTest(bool privateServer = false);
    ~MultiAppPageTest() override;

    /// Starts the model with `builtins` (the multi-app plug-in's own by default).
    TessraAppModel& startModel(std::vector<BuiltinPluginDescriptor> builtins = {});
    [[nodiscard]] TessraServices& container() const { return *model->services().container(); }
    /// Grants the multi-app plug-in `capabilities` through the container's permission manager.
    void grant(const std::vector<std::string>& capabilities) const;
    /// The multi-app plug-in's tool page in a window of its own, and its view.
    MultiAppView& showPage(QSize size = {1100, 720});
    [[nodiscard]] ToolPage* toolPage() const { return m_toolPage; }

    /// `~/Applications/<fileName>` of `identifier`, a bundle that can be started.
    std::filesystem::path application(const std::string& fileName, const std::string& identifier,
                                      const std::string& name);
    /// The multi-app data directory's service, the one the page's own works on.
    MultiAppService& store() { return *m_store; }

    /// Handles events until no operation of `view` runs.
    static bool settle(MultiAppView& view);
    /// The text of the toast `view` shows now; empty when none.
    [[nodiscard]] static std::string toastText(MultiAppView& view);

    std::filesystem::path homeFolder() const { return home / "home"; }

    std::unique_ptr<TessraAppModel> model;

private:
    ScopedEnvironmentVariable m_homeVariable{"HOME", (home / "home").string()};
    std::unique_ptr<MultiAppService> m_store;
    ToolPage* m_toolPage = nullptr;
};

} // namespace tessra::test
