#include "TessraBuiltins/MultiApp/Identity/MultiAppComponentListing.h"

#include "TessraBuiltins/MultiApp/Records/MultiAppStructureInfo.h"

#include <algorithm>
#include <string_view>
#include <system_error>

namespace tessra {
namespace {

namespace fs = std::filesystem;

/// Which entries of which fixed folder make up one kind of component.
struct Source {
    std::string_view kind;
    std::string_view folder;
    std::string_view suffix;
    bool excludeAppex = false;
};

constexpr Source kSources[] = {
    {"frameworks", "Contents/Frameworks", ".framework"},
    {"helpers", "Contents/Frameworks", ".app"},
    {"helpers", "Contents/Helpers", ".app"},
    {"xpcServices", "Contents/XPCServices", ".xpc"},
    {"plugIns", "Contents/PlugIns", "", true},
    {"appExtensions", "Contents/PlugIns", ".appex"},
    {"appExtensions", "Contents/Extensions", ".appex"},
    {"loginItems", "Contents/Library/LoginItems", ".app"},
    {"watchApps", "Contents/Watch", ".app"},
};

constexpr std::string_view kKinds[] = {"frameworks", "helpers",    "xpcServices", "plugIns",
                                       "appExtensions", "loginItems", "watchApps"};

/// True when every component of `relative` below `bundle` is a real folder, not a link.
bool isRealFolder(const fs::path& bundle, std::string_view relative)
{
    fs::path current = bundle;
    for (const auto& component : fs::path(relative)) {
        current /= component;
        std::error_code error;
        if (!fs::is_directory(fs::symlink_status(current, error)))
            return false;
    }
    return true;
}

void collect(const fs::path& bundle, const Source& source, std::vector<MultiAppComponentListing::Component>& out)
{
    if (!isRealFolder(bundle, source.folder))
        return;
    std::error_code error;
    fs::directory_iterator listing(bundle / source.folder, error);
    if (error)
        return;
    for (const fs::directory_iterator end; listing != end; listing.increment(error)) {
        if (error)
            return;
        const std::string name = listing->path().filename().string();
        std::error_code statusError;
        if (name.starts_with('.') || listing->is_symlink(statusError) || statusError)
            continue;
        if (source.excludeAppex ? name.ends_with(".appex") : !name.ends_with(source.suffix))
            continue;
        out.push_back({std::string(source.kind), name, std::string(source.folder) + "/" + name});
    }
}

} // namespace

std::vector<MultiAppComponentListing::Component> MultiAppComponentListing::components(const fs::path& bundle)
{
    std::vector<Component> result;
    for (const std::string_view kind : kKinds) {
        std::vector<Component> ofKind;
        for (const auto& source : kSources) {
            if (source.kind == kind)
                collect(bundle, source, ofKind);
        }
        std::ranges::sort(ofKind, [](const Component& a, const Component& b) {
            return a.name != b.name ? a.name < b.name : a.relativePath < b.relativePath;
        });
        result.insert(result.end(), ofKind.begin(), ofKind.end());
    }
    return result;
}

void MultiAppComponentListing::fill(MultiAppStructureInfo& structure, const fs::path& bundle)
{
    const std::pair<std::string_view, std::vector<std::string>*> lists[] = {
        {"frameworks", &structure.frameworks},       {"helpers", &structure.helpers},
        {"xpcServices", &structure.xpcServices},     {"plugIns", &structure.plugIns},
        {"appExtensions", &structure.appExtensions}, {"loginItems", &structure.loginItems},
        {"watchApps", &structure.watchApps},
    };
    for (const auto& [kind, list] : lists)
        list->clear();
    for (const auto& component : components(bundle)) {
        for (const auto& [kind, list] : lists) {
            if (component.kind == kind)
                list->push_back(component.name);
        }
    }
}

} // namespace tessra
