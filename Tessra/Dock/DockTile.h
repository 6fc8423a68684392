#pragma once

#include <memory>
#include <string>

namespace tessra {

/// What a file tile of the Dock shows: the application's file URL (with its trailing
/// "/"), its label and its bundle identifier.
struct DockTileData {
    std::string url;
    std::string label;
    std::string bundleIdentifier;
};

/// One entry of the Dock's "persistent-apps", held in libplist's own tree so that every
/// value we do not touch (the Dock's identifiers, data, dates) survives a rewrite as it is.
/// An entry that is no dictionary is kept too; it has no URL and no bundle identifier.
class DockTile final {
public:
    /// Takes `node` (a libplist node) as its own.
    explicit DockTile(void* node) noexcept;
    DockTile(const DockTile& other);
    DockTile& operator=(const DockTile& other);
    DockTile(DockTile&&) noexcept;
    DockTile& operator=(DockTile&&) noexcept;
    ~DockTile();

    /// tile-data → "file-data" → "_CFURLString"; empty when any part is missing.
    [[nodiscard]] std::string urlString() const;
    /// tile-data → "bundle-identifier", else the tile's own "bundle-identifier"; empty when neither.
    [[nodiscard]] std::string bundleIdentifier() const;

    /// Makes the entry a file tile showing `data`: "tile-type" and "tile-data" are set,
    /// every other key stays. An entry that is no dictionary becomes one.
    void setFileTile(const DockTileData& data);

    /// The libplist node, still owned by this tile.
    [[nodiscard]] void* node() const noexcept { return m_node.get(); }

private:
    struct Free {
        void operator()(void* node) const noexcept;
    };
    std::unique_ptr<void, Free> m_node;
};

} // namespace tessra
