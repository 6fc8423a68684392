#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tessra {

struct MultiAppStructureInfo;

/// The nested code units of a bundle, as the scanner reports them and the identity
/// engine re-signs them, so both always agree. Only the direct entries of fixed
/// folders count; hidden entries and links are passed over, a fixed folder reached
/// through a link is not looked into, and nothing is entered further.
struct MultiAppComponentListing final {
    MultiAppComponentListing() = delete;

    struct Component {
        /// The `MultiAppStructureInfo` list that holds it: "frameworks", "helpers", …
        std::string kind;
        /// The file name, such as "Share.appex".
        std::string name;
        /// Relative to the bundle root, such as "Contents/PlugIns/Share.appex".
        std::string relativePath;

        friend bool operator==(const Component&, const Component&) = default;
    };

    /// Grouped by kind in the structure's list order; names in code-point order within
    /// a kind. Never throws for what is on disk; an unreadable folder holds nothing.
    [[nodiscard]] static std::vector<Component> components(const std::filesystem::path& bundle);

    /// Sets the seven lists of nested code units of `structure` from `components(bundle)`.
    static void fill(MultiAppStructureInfo& structure, const std::filesystem::path& bundle);
};

} // namespace tessra
