#include "TessraCore/Foundation/LoggingCenter.h"

#include "TessraCore/Foundation/ISO8601.h"
#include "TessraCore/Foundation/JSONCoding.h"
#include "TessraCore/Foundation/PluginLogger.h"
#include "TessraCore/Foundation/UnicodeText.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <exception>
#include <system_error>

namespace tessra {
namespace fs = std::filesystem;

namespace {

constexpr auto kNewLogFileMode = mode_t{0666};

std::string formatLine(LogLevel level, std::string_view message, TimePoint time)
{
    std::string line = "[" + formatISO8601(time) + "] [";
    line += rawValue(level);
    line += "] ";
    // Invalid UTF-8 would make the file unreadable as text for `tail`.
    line += replacingInvalidUTF8(message);
    line += '\n';
    return line;
}

/// Appends `line` to `file`, creating the file and its folder when missing. One open,
/// append and close per line; an existing file is never truncated or replaced.
void appendLine(const fs::path& file, std::string_view line) noexcept
{
    std::error_code ignored;
    fs::create_directories(file.parent_path(), ignored);
    const int descriptor = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, kNewLogFileMode);
    if (descriptor < 0)
        return;
    while (!line.empty()) {
        const ssize_t written = ::write(descriptor, line.data(), line.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            break;
        line.remove_prefix(static_cast<std::size_t>(written));
    }
    ::close(descriptor);
}

std::optional<fs::path> pluginLogFile(const PluginPaths& paths, std::string_view pluginID) noexcept
{
    try {
        return paths.logFile(pluginID);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace

LoggingCenter::LoggingCenter(PluginPaths paths) : m_paths(std::move(paths))
{
    try {
        m_paths.createBaseDirectories();
    } catch (const fs::filesystem_error&) {
        // Each line tries again to create the folder it needs.
    }
}

void LoggingCenter::log(LogLevel level, std::string_view message, const std::optional<std::string>& pluginID)
{
    std::optional<fs::path> pluginFile;
    if (pluginID)
        pluginFile = pluginLogFile(m_paths, *pluginID);
    m_queue.async([line = formatLine(level, message, std::chrono::system_clock::now()), pluginFile = std::move(pluginFile),
                   hostFile = m_paths.hostLogFile()] {
        if (pluginFile)
            appendLine(*pluginFile, line);
        appendLine(hostFile, line);
    });
}

std::vector<std::string> LoggingCenter::tail(std::string_view pluginID, int lines) const
{
    return tail(m_paths, pluginID, lines);
}

std::vector<std::string> LoggingCenter::tail(const PluginPaths& paths, std::string_view pluginID, int lines)
{
    const auto file = pluginLogFile(paths, pluginID);
    if (!file || lines <= 0)
        return {};
    std::string text;
    try {
        text = JSONCoding::readData(*file);
    } catch (const fs::filesystem_error&) {
        return {};
    }
    if (!isValidUTF8(text))
        return {};

    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        if (end > start)
            pieces.emplace_back(text, start, end - start);
        start = end + 1;
    }
    const auto count = std::min(pieces.size(), static_cast<std::size_t>(lines));
    pieces.erase(pieces.begin(), pieces.end() - static_cast<std::ptrdiff_t>(count));
    return pieces;
}

void LoggingCenter::clear(std::string_view pluginID) const noexcept
{
    const auto file = pluginLogFile(m_paths, pluginID);
    if (!file)
        return;
    std::error_code ignored;
    fs::remove(*file, ignored);
}

fs::path LoggingCenter::logURL(std::string_view pluginID) const
{
    return m_paths.logFile(pluginID);
}

PluginLogger LoggingCenter::logger(std::string pluginID)
{
    return PluginLogger(std::move(pluginID), *this);
}

void LoggingCenter::flush()
{
    m_queue.drain();
}

} // namespace tessra
