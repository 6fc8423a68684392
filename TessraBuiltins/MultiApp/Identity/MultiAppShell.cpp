#include "TessraBuiltins/MultiApp/Identity/MultiAppShell.h"

#include "Platform/ToolRunner.h"
#include "TessraCore/Foundation/UnicodeText.h"

#include <csignal>
#include <system_error>

#include <unistd.h>

namespace tessra {
namespace {

namespace fs = std::filesystem;

bool isExecutableFile(const fs::path& file)
{
    std::error_code error;
    return fs::is_regular_file(file, error) && ::access(file.c_str(), X_OK) == 0;
}

bool isHidden(const fs::path& entry)
{
    return entry.filename().string().starts_with('.');
}

} // namespace

std::string MultiAppShell::Output::text() const
{
    const auto part = [](const std::string& bytes) { return isValidUTF8(bytes) ? bytes : std::string(); };
    return part(standardOutput) + "\n" + part(standardError);
}

std::optional<MultiAppShell::Output> MultiAppShell::run(const std::string& executable,
                                                        const std::vector<std::string>& arguments,
                                                        std::chrono::seconds timeout, const ToolPaths& paths)
{
    if (!isExecutableFile(paths.resolve(executable)))
        return std::nullopt;
    ToolRunner::Options options;
    options.timeout = std::chrono::duration_cast<std::chrono::milliseconds>(timeout);
    try {
        auto result = ToolRunner(paths).run(executable, arguments, options);
        Output output{result.status, std::move(result.standardOutput), std::move(result.standardError),
                      result.timedOut};
        // A tool that catches SIGTERM and exits 0 was still stopped: that is no success.
        if (output.timedOut && output.status == 0)
            output.status = SIGTERM;
        return output;
    } catch (const fs::filesystem_error&) {
        return std::nullopt;
    }
}

std::int64_t MultiAppShell::directorySize(const fs::path& folder) noexcept
{
    std::error_code error;
    fs::recursive_directory_iterator walk(folder, fs::directory_options::skip_permission_denied, error);
    if (error)
        return 0;
    std::int64_t total = 0;
    for (const fs::recursive_directory_iterator end; walk != end; walk.increment(error)) {
        if (error)
            break;
        if (isHidden(walk->path())) {
            walk.disable_recursion_pending();
            continue;
        }
        std::error_code entryError;
        if (!walk->is_symlink(entryError) && walk->is_regular_file(entryError)) {
            const auto size = walk->file_size(entryError);
            if (!entryError)
                total += static_cast<std::int64_t>(size);
        }
    }
    return total;
}

} // namespace tessra
