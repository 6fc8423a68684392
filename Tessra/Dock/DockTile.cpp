#include "Tessra/Dock/DockTile.h"

#include "Platform/Bundle/PropertyListText.h"

#include <plist/plist.h>

#include <string_view>

namespace tessra {
namespace {

/// The value under `key` of `dictionary`, or null when `dictionary` is none or lacks it.
plist_t item(plist_t dictionary, const char* key)
{
    if (dictionary == nullptr || plist_get_node_type(dictionary) != PLIST_DICT)
        return nullptr;
    return plist_dict_get_item(dictionary, key);
}

/// The text of a string node; empty for another kind or one holding a NUL byte.
std::string stringValue(plist_t node)
{
    return PropertyList::stringValue(node).value_or(std::string());
}

plist_t tileData(const DockTileData& data)
{
    plist_t fileData = plist_new_dict();
    plist_dict_set_item(fileData, "_CFURLString", plist_new_string(data.url.c_str()));
    plist_dict_set_item(fileData, "_CFURLStringType", plist_new_uint(15));
    plist_t tile = plist_new_dict();
    plist_dict_set_item(tile, "file-data", fileData);
    plist_dict_set_item(tile, "file-label", plist_new_string(data.label.c_str()));
    plist_dict_set_item(tile, "file-type", plist_new_uint(41));
    plist_dict_set_item(tile, "dock-extra", plist_new_uint(0));
    plist_dict_set_item(tile, "is-beta", plist_new_uint(0));
    plist_dict_set_item(tile, "bundle-identifier", plist_new_string(data.bundleIdentifier.c_str()));
    return tile;
}

} // namespace

void DockTile::Free::operator()(void* node) const noexcept
{
    plist_free(node);
}

DockTile::DockTile(void* node) noexcept
    : m_node(node)
{
}

DockTile::DockTile(const DockTile& other)
    : m_node(plist_copy(other.m_node.get()))
{
}

DockTile& DockTile::operator=(const DockTile& other)
{
    if (this != &other)
        m_node.reset(plist_copy(other.m_node.get()));
    return *this;
}

DockTile::DockTile(DockTile&&) noexcept = default;
DockTile& DockTile::operator=(DockTile&&) noexcept = default;
DockTile::~DockTile() = default;

std::string DockTile::urlString() const
{
    return stringValue(item(item(item(m_node.get(), "tile-data"), "file-data"), "_CFURLString"));
}

std::string DockTile::bundleIdentifier() const
{
    const plist_t inData = item(item(m_node.get(), "tile-data"), "bundle-identifier");
    if (inData != nullptr && plist_get_node_type(inData) == PLIST_STRING)
        return stringValue(inData);
    return stringValue(item(m_node.get(), "bundle-identifier"));
}

void DockTile::setFileTile(const DockTileData& data)
{
    if (plist_get_node_type(m_node.get()) != PLIST_DICT)
        m_node.reset(plist_new_dict());
    // Setting a key the tile holds replaces its value where it stands.
    plist_dict_set_item(m_node.get(), "tile-type", plist_new_string("file-tile"));
    plist_dict_set_item(m_node.get(), "tile-data", tileData(data));
}

} // namespace tessra
