#include "TessraCore/Foundation/PathComponent.h"

#include "TessraCore/Foundation/PathError.h"

#include <string>

namespace tessra {

std::filesystem::path appendingPathComponent(const std::filesystem::path& folder, std::string_view name)
{
    if (!isSafePathComponent(name))
        throw PathError(std::string(name));
    std::filesystem::path result = folder;
    result /= std::filesystem::path(std::string(name));
    return result;
}

namespace {

std::filesystem::path normalised(const std::filesystem::path& path)
{
    auto result = path.lexically_normal();
    if (result.has_filename() || result == result.root_path())
        return result;
    return result.parent_path(); // drop a trailing separator
}

} // namespace

bool isDirectChild(const std::filesystem::path& folder, const std::filesystem::path& path)
{
    const auto parent = normalised(folder);
    const auto child = normalised(path);
    return child.has_parent_path() && child.parent_path() == parent && isSafePathComponent(child.filename().string());
}

bool isInside(const std::filesystem::path& folder, const std::filesystem::path& path)
{
    const auto parent = normalised(folder);
    const auto child = normalised(path);
    auto parentIt = parent.begin();
    auto childIt = child.begin();
    for (; parentIt != parent.end(); ++parentIt, ++childIt) {
        if (childIt == child.end() || *parentIt != *childIt)
            return false;
    }
    for (; childIt != child.end(); ++childIt) {
        if (*childIt == "..")
            return false;
        if (!childIt->empty())
            return true;
    }
    return false;
}

} // namespace tessra
