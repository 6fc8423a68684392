#pragma once

#include <string>

class QWidget;

namespace tessra {

class LauncherView;
struct LauncherItem;

/// Opening an item from the launcher: an application closes the launcher first and opens
/// through the security fix's launch (a bundle) or the desktop entry's program; an
/// instance starts through the multi-app service and closes the launcher only once it
/// started. Main thread.
class LauncherLaunch final {
public:
    LauncherLaunch() = delete;

    static constexpr double kErrorToastSeconds = 4.0;

    /// Launches `item` from `view`; clears the model's error message first.
    static void launch(LauncherView& view, const LauncherItem& item);

    /// The modal warning "launch.failed" naming `appName`, with `message` as its detail; both
    /// shown as plain text, one OK button. Returns at once; the alert is application-modal.
    static void showLaunchFailureAlert(const std::string& appName, const std::string& message);
};

} // namespace tessra
