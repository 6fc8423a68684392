#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace tessra {

/// The desktop's file manager and URL handlers: showing an item in its folder and
/// opening a URL. The library holds no window-system code, so the programs install
/// an implementation of their own; until then both calls do nothing. Neither
/// reports a failure.
class Workspace final {
public:
    /// What an installed workspace does. Its calls may come from any thread.
    class Implementation {
    public:
        Implementation() = default;
        virtual ~Implementation();
        Implementation(const Implementation&) = delete;
        Implementation& operator=(const Implementation&) = delete;

        virtual void reveal(const std::filesystem::path& path) = 0;
        virtual void openURL(const std::string& text) = 0;
    };

    Workspace() = delete;

    /// Makes `implementation` the process's workspace (null: none) and returns the one
    /// it replaces. Any thread.
    static std::shared_ptr<Implementation> install(std::shared_ptr<Implementation> implementation);

    /// Shows `path` selected in a file-manager window.
    static void reveal(const std::filesystem::path& path) noexcept;

    /// Opens `text` with the desktop's handler for its scheme.
    static void openURL(const std::string& text) noexcept;
};

} // namespace tessra
