#include "TessraBuiltins/DiskUsage.h"

#include "Platform/ToolRunner.h"

#include <charconv>
#include <exception>

namespace tessra::DiskUsage {

namespace {
constexpr std::int64_t kKibibyte = 1024;
} // namespace

std::optional<std::int64_t> bytes(const std::filesystem::path& path) noexcept
{
    try {
        // An absolute path never starts with "-", so du never reads it as an option.
        const auto result = ToolRunner().run("/usr/bin/du", {"-sk", std::filesystem::absolute(path).string()});
        const std::string& output = result.standardOutput;
        std::int64_t kibibytes = 0;
        const auto [end, error] = std::from_chars(output.data(), output.data() + output.size(), kibibytes);
        if (error != std::errc() || end == output.data())
            return std::nullopt;
        return kibibytes * kKibibyte;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace tessra::DiskUsage
