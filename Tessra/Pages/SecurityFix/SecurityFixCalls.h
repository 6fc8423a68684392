#pragma once

#include <filesystem>
#include <functional>
#include <string>

class QWidget;

namespace tessra {

/// The security fix's service as its page reaches it: each member defaults to the
/// `SecurityFixService` call of the same name, and tests fill in their own. The three
/// that run system tools run on the worker pool, so they must be safe on any thread.
struct SecurityFixCalls final {
    /// Gives the chosen path to its completion, on the main thread; a cancelled choice
    /// calls nothing.
    using ChosenPath = std::function<void(const std::filesystem::path&)>;

    std::function<bool()> isAnySourceEnabled;
    /// Throws what the service throws.
    std::function<void(bool enabled)> setAnySourceEnabled;
    std::function<bool(const std::string& message)> needsSystemConfirmation;
    std::function<void()> openSecuritySettings;
    /// Throws what the service throws.
    std::function<void(const std::string& path)> removeQuarantine;
    /// Asks the user for an application without blocking; the page filters what comes back.
    std::function<void(QWidget* parent, ChosenPath chosen)> chooseApplication;

    /// Every service member the static `SecurityFixService` call; the chooser Qt's own
    /// folder chooser.
    [[nodiscard]] static SecurityFixCalls standard();
};

} // namespace tessra
