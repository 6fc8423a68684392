#pragma once

#include "TessraBuiltins/AppManager/ManagedApplication.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppCompatibilityReport.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppEngine.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tessra {

class LauncherModel;
struct LauncherItem;

/// What the launcher does with one item besides opening it: its application manager
/// record (removal and cleaning), and the duplicate sheet's name suggestion, analysis and
/// creation of a multi-app instance. Called on the main thread; the slow work runs on the
/// worker pool and completes on the main queue.
class LauncherItemOperations final {
public:
    LauncherItemOperations() = delete;

    /// The capabilities a creation needs of the multi-app plug-in, as the main window's create does.
    [[nodiscard]] static const std::vector<std::string>& creationCapabilities();

    /// The application manager's record of `item`: an application's real bundle identifier
    /// (empty without one) and kind, no version and no date; an instance's from the
    /// service. Throws `MultiAppError` notFound for an instance item without an id, and
    /// whatever `MultiAppService::instance` throws.
    [[nodiscard]] static ManagedApplication managedApplication(const LauncherModel& model, const LauncherItem& item);

    /// The item's name, a blank and the first number from 1 that no instance item of the model is named.
    [[nodiscard]] static std::string suggestedInstanceName(const LauncherModel& model, const LauncherItem& item);

    /// The compatibility of the item's application, or none when it cannot be analysed.
    /// Nothing is called when the model is gone.
    static void loadCompatibilityReport(LauncherModel& model, const LauncherItem& item,
                                        std::function<void(std::optional<MultiAppCompatibilityReport>)> completion);

    /// Creates an instance of the item's application named `name` (the item's name when
    /// empty), numbered " 2", " 3"… past the names its application's instances already
    /// have. Refused at once, before any file is touched, while the multi-app plug-in lacks
    /// one of the creation capabilities (read afresh from the data root's permissions).
    /// Then, with the model still there, `isCreatingInstance` is cleared and, after success
    /// only, the model reloads; `completion` always follows, with none or the error's text.
    static void createInstance(LauncherModel& model, const LauncherItem& item, const std::string& name,
                               std::optional<MultiAppEngine> engine, std::optional<std::filesystem::path> iconURL,
                               std::function<void(std::optional<std::string>)> completion);
};

} // namespace tessra
