#pragma once

#include "Tessra/Model/TessraAppModel.h"

#include <functional>
#include <optional>
#include <string>

namespace tessra {

/// What the window asks of the program around it and of model work that lives
/// elsewhere: the pending deep link the shell stores, the account reload and the
/// program-update state. Every member may be empty; an empty one does nothing (its
/// completion is called at once) and reads as false or none. Main thread only.
struct WindowHooks final {
    using Completion = TessraAppModel::Completion;

    /// Takes the plug-in id the shell stored for a deep link and clears the slot.
    std::function<std::optional<std::string>()> takePendingDeepLink;
    /// Reloads the signed-in user (reports its own failures).
    std::function<void(TessraAppModel&, Completion)> refreshAccount;
    /// Looks for a newer program release; toasts only when user-initiated.
    std::function<void(TessraAppModel&, bool userInitiated, Completion)> checkForAppUpdate;
    /// Whether the last check found a newer release.
    std::function<bool(const TessraAppModel&)> appUpdateAvailable;
    /// Whether a check is running now.
    std::function<bool(const TessraAppModel&)> appUpdateChecking;
    /// The model's flag behind the program-update sheet, read and written.
    std::function<bool(const TessraAppModel&)> showsAppUpdateSheet;
    std::function<void(TessraAppModel&, bool)> setShowsAppUpdateSheet;

    [[nodiscard]] std::optional<std::string> pendingDeepLink() const
    {
        return takePendingDeepLink ? takePendingDeepLink() : std::nullopt;
    }
    void reloadAccount(TessraAppModel& model, Completion done) const
    {
        if (refreshAccount)
            return refreshAccount(model, std::move(done));
        if (done)
            done();
    }
    void checkUpdate(TessraAppModel& model, bool userInitiated, Completion done) const
    {
        if (checkForAppUpdate)
            return checkForAppUpdate(model, userInitiated, std::move(done));
        if (done)
            done();
    }
    [[nodiscard]] bool updateAvailable(const TessraAppModel& model) const
    {
        return appUpdateAvailable && appUpdateAvailable(model);
    }
    [[nodiscard]] bool updateChecking(const TessraAppModel& model) const
    {
        return appUpdateChecking && appUpdateChecking(model);
    }
    [[nodiscard]] bool updateSheetShown(const TessraAppModel& model) const
    {
        return showsAppUpdateSheet && showsAppUpdateSheet(model);
    }
    void showUpdateSheet(TessraAppModel& model, bool shown) const
    {
        if (setShowsAppUpdateSheet)
            setShowsAppUpdateSheet(model, shown);
    }
};

} // namespace tessra
