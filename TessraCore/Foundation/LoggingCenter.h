#pragma once

#include "TessraCore/Foundation/LogLevel.h"
#include "TessraCore/Foundation/PluginPaths.h"
#include "TessraCore/Foundation/SerialQueue.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessra {

class PluginLogger;

/// Appends log lines to `Logs/tessra.log` and, for a plug-in, to `Logs/<id>/plugin.log`,
/// in order, on one serial queue, so no caller waits for the disk; reads back and
/// clears a plug-in's log.
class LoggingCenter final {
public:
    static constexpr std::string_view queueLabel = "cn.tessra.logging";

    /// Keeps `paths` and creates the data-root folders; a failure there is ignored.
    explicit LoggingCenter(PluginPaths paths);
    /// Writes every line still queued.
    ~LoggingCenter() = default;
    LoggingCenter(const LoggingCenter&) = delete;
    LoggingCenter& operator=(const LoggingCenter&) = delete;

    [[nodiscard]] const PluginPaths& paths() const noexcept { return m_paths; }

    /// Fixes the line and its time on the calling thread and queues its writes;
    /// returns at once and never fails. Any thread. A plug-in id that is not one path
    /// component leaves the line in the application log only.
    void log(LogLevel level, std::string_view message, const std::optional<std::string>& pluginID = std::nullopt);

    /// The last `lines` non-empty lines of the plug-in's log, oldest first; empty for a
    /// missing, unreadable or non-UTF-8 file, or `lines` of 0 or less. Does not wait
    /// for queued lines.
    [[nodiscard]] std::vector<std::string> tail(std::string_view pluginID, int lines) const;
    /// The same for the logs under `paths`, with no centre at hand: for a worker thread
    /// that must not depend on the centre's life. Any thread.
    [[nodiscard]] static std::vector<std::string> tail(const PluginPaths& paths, std::string_view pluginID, int lines);

    /// Deletes the plug-in's log; every failure is ignored. Does not wait for queued lines.
    void clear(std::string_view pluginID) const noexcept;

    /// `Logs/<id>/plugin.log`, whether or not it exists; throws `PathError` for an id
    /// that is not one path component.
    [[nodiscard]] std::filesystem::path logURL(std::string_view pluginID) const;

    /// A logger for `pluginID` that writes through this centre, which must outlive it.
    [[nodiscard]] PluginLogger logger(std::string pluginID);

    /// Returns once every line queued before the call is written. Not from the logging queue.
    void flush();

private:
    const PluginPaths m_paths;
    SerialQueue m_queue{std::string(queueLabel)}; // last: drained before the rest goes
};

} // namespace tessra
