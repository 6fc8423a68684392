/*
 * Finds which installed package holds a program by running dpkg-query twice: a search that maps
 * paths to package names, then a listing that gives those packages' versions and sizes. owners
 * builds the search from several candidate names per file, and afterwards walks the same names
 * again to lead the answers back to the paths its caller passed. Nothing is kept between calls,
 * and an exception on the way ends in an empty map.
 */
#include "TessraBuiltins/AppManager/DebianPackages.h"

#include "Platform/ToolRunner.h"

#include <charconv>
#include <chrono>
#include <set>
#include <sstream>
#include <string_view>
#include <system_error>

namespace tessra::DebianPackages {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kQueryTool = "/usr/bin/dpkg-query";
constexpr auto kQueryTimeout = std::chrono::seconds(60);

ToolRunner::Result query(const std::vector<std::string>& arguments)
{
    ToolRunner::Options options;
    options.timeout = kQueryTimeout;
    return ToolRunner().run(kQueryTool, arguments, options);
}

/// The names under which the database may know `file`.
std::vector<fs::path> candidateNames(const fs::path& file)
{
    std::vector<fs::path> names {file};
    std::error_code error;
    const fs::path canonical = fs::canonical(file, error);
    if (!error && canonical != file)
        names.push_back(canonical);
    // With /bin merged into /usr/bin a package may still list its file under the old name.
    for (const fs::path& name : std::vector<fs::path>(names)) {
        // Dropping the four characters of "/usr" turns "/usr/bin/foo" into "/bin/foo". The loop
        // runs over a copy because push_back may reallocate names while it is being read.
        const std::string text = name.string();
        for (const std::string_view prefix : {"/usr/bin/", "/usr/sbin/"}) {
            if (text.starts_with(prefix))
                names.push_back(text.substr(4));
        }
    }
    return names;
}

std::string withoutArchitecture(std::string package)
{
    const auto colon = package.find(':');
    return colon == std::string::npos ? package : package.substr(0, colon);
}

std::map<std::string, PackageFacts> packageFacts(const std::set<std::string>& packages)
{
    // dpkg-query expands the \t and \n escapes itself, hence the doubled backslashes; the parsing
    // below relies on those tabs.
    std::vector<std::string> arguments {"-W", "-f", "${Package}\\t${Version}\\t${Installed-Size}\\n"};
    arguments.insert(arguments.end(), packages.begin(), packages.end());
    const auto result = query(arguments);
    std::map<std::string, PackageFacts> facts;
    std::istringstream lines(result.standardOutput);
    for (std::string line; std::getline(lines, line);) {
        const auto first = line.find('\t');
        const auto second = first == std::string::npos ? first : line.find('\t', first + 1);
        if (second == std::string::npos)
            continue;
        PackageFacts fact {line.substr(0, first), line.substr(first + 1, second - first - 1), std::nullopt};
        const std::string_view size = std::string_view(line).substr(second + 1);
        std::int64_t kibibytes = 0;
        const auto [end, status] = std::from_chars(size.data(), size.data() + size.size(), kibibytes);
        // The whole field must be a number: "2048" gives 2097152 bytes, while an empty field or
        // "12x" leaves the size unset but keeps the version.
        if (status == std::errc() && end == size.data() + size.size() && !size.empty() && kibibytes >= 0)
            fact.installedBytes = kibibytes * 1024;
        facts.emplace(fact.package, std::move(fact));
    }
    return facts;
}

} // namespace

std::map<fs::path, std::string> parseSearchOutput(const std::string& output)
{
    std::map<fs::path, std::string> owners;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("diversion by "))
            continue;
        // In "libfoo:amd64, libfoo:i386: /usr/lib/foo" the search skips the architecture colons
        // and stops before the path, so /usr/lib/foo is owned by libfoo. Adding 2 below keeps the
        // leading slash.
        const auto separator = line.find(": /");
        if (separator == std::string::npos)
            continue;
        const std::string packages = line.substr(0, separator);
        const std::string first = packages.substr(0, packages.find(", "));
        if (!first.empty())
            owners.emplace(line.substr(separator + 2), withoutArchitecture(first));
    }
    return owners;
}

std::map<fs::path, PackageFacts> owners(const std::vector<fs::path>& files) noexcept
{
    try {
        std::error_code error;
        if (files.empty() || !fs::exists(kQueryTool, error))
            return {};
        std::vector<std::string> arguments {"-S"};
        for (const fs::path& file : files) {
            for (const fs::path& name : candidateNames(file))
                arguments.push_back(name.string());
        }
        // The exit status is not consulted: dpkg-query reports failure as soon as one path has no
        // owner, yet still prints the matches for the others.
        const auto search = query(arguments);
        const auto owned = parseSearchOutput(search.standardOutput);
        std::set<std::string> packages;
        for (const auto& [file, package] : owned)
            packages.insert(package);
        // This return is needed: without package names, dpkg-query -W would list the whole
        // database.
        if (packages.empty())
            return {};
        const auto facts = packageFacts(packages);
        std::map<fs::path, PackageFacts> result;
        for (const fs::path& file : files) {
            // The first candidate with facts wins, beginning with the path as given; the result is
            // keyed by that path, whichever name matched.
            for (const fs::path& name : candidateNames(file)) {
                const auto owner = owned.find(name);
                const auto fact = owner == owned.end() ? facts.end() : facts.find(owner->second);
                if (fact != facts.end()) {
                    result.emplace(file, fact->second);
                    break;
                }
            }
        }
        return result;
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace tessra::DebianPackages
