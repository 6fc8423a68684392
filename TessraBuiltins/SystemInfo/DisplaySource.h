#pragma once

#include <memory>
#include <optional>

namespace tessra {

/// Where the system information comes by the facts of the screens: the window system
/// knows them, and this library links none. The programs install an implementation
/// over their GUI toolkit; until then there is none, and the display facts are absent.
class DisplaySource {
public:
    /// The primary screen and how many screens there are.
    struct Displays {
        /// Logical size of the primary screen, in points.
        int pointWidth = 0;
        int pointHeight = 0;
        /// Device pixels per point of the primary screen.
        double devicePixelRatio = 1.0;
        /// Refresh rate of the primary screen in Hz; 0 when unknown.
        double refreshRate = 0.0;
        int screenCount = 0;
    };

    virtual ~DisplaySource() = default;

    /// The current facts, or nothing without a screen. Called on the thread that
    /// collects the system information, which the page keeps on the main thread.
    [[nodiscard]] virtual std::optional<Displays> displays() const = 0;

    /// Makes `source` the process's display source (null removes it); any thread.
    static void install(std::shared_ptr<const DisplaySource> source);
    /// The installed source, or null.
    [[nodiscard]] static std::shared_ptr<const DisplaySource> installed();
};

} // namespace tessra
