/*
 * Reads display names and icon files from a bundle's parsed property list, with string as the
 * shared lookup that turns a missing or wrongly typed value into empty text.
 */
#include "TessraBuiltins/BundleInfo.h"

#include "Platform/Files/SafePathComponent.h"
#include "TessraCore/Foundation/UnicodeText.h"

#include <nlohmann/json.hpp>

#include <system_error>

namespace tessra::BundleInfo {

std::string string(const nlohmann::json& info, const char* key)
{
    const auto value = info.find(key);
    if (value == info.end() || !value->is_string())
        return {};
    return value->get<std::string>();
}

std::string displayName(const nlohmann::json& info, const std::filesystem::path& bundle)
{
    std::string name = string(info, "CFBundleDisplayName");
    if (name.empty())
        name = string(info, "CFBundleName");
    // "Foo.APP" gives "Foo" here, since the extension is compared in lower case; the suffix check
    // below is case-sensitive.
    if (name.empty())
        name = lowercased(bundle.extension().string()) == ".app" ? bundle.stem().string() : bundle.filename().string();
    if (name.ends_with(".app"))
        name.resize(name.size() - 4);
    return name;
}

std::optional<std::filesystem::path> iconFile(const nlohmann::json& info, const std::filesystem::path& bundle)
{
    std::string name = string(info, "CFBundleIconFile");
    if (name.empty())
        return std::nullopt;
    if (!name.ends_with(".icns"))
        name += ".icns";
    // The name comes from the bundle's own data, so it is checked before being joined; a separator
    // in it could lead out of Resources.
    if (!isSafePathComponent(name))
        return std::nullopt;
    std::filesystem::path file = bundle / "Contents/Resources" / name;
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
        return std::nullopt;
    return file;
}

} // namespace tessra::BundleInfo
