#include "Tessra/Dock/DockPreferences.h"

#include "Platform/Files/UserFolders.h"
#include "TessraCore/Foundation/JSONCoding.h"

#include <plist/plist.h>

#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>

namespace tessra {
namespace fs = std::filesystem;

namespace {

struct FreeNode {
    void operator()(plist_t node) const noexcept { plist_free(node); }
};
using Node = std::unique_ptr<void, FreeNode>;

constexpr std::string_view kBinaryMagic = "bplist00";

Node parse(std::string_view bytes)
{
    if (bytes.empty() || bytes.size() > std::numeric_limits<std::uint32_t>::max())
        return nullptr;
    plist_t root = nullptr;
    plist_from_memory(bytes.data(), static_cast<std::uint32_t>(bytes.size()), &root);
    return Node(root);
}

Node parseDictionary(std::string_view bytes)
{
    Node root = parse(bytes);
    if (root && plist_get_node_type(root.get()) != PLIST_DICT)
        root.reset();
    return root;
}

std::string serialise(plist_t root, bool binary)
{
    char* raw = nullptr;
    std::uint32_t length = 0;
    if (binary)
        plist_to_bin(root, &raw, &length);
    else
        plist_to_xml(root, &raw, &length);
    if (raw == nullptr)
        throw std::runtime_error("the property list cannot be serialised");
    std::string bytes(raw, length);
    if (binary)
        plist_to_bin_free(raw);
    else
        plist_to_xml_free(raw);
    return bytes;
}

} // namespace

DockPreferences::DockPreferences(fs::path file)
    : m_file(std::move(file))
{
}

fs::path DockPreferences::standardFile()
{
    return UserFolders::homeDirectory() / "Library" / "Preferences" / "com.apple.dock.plist";
}

std::vector<DockTile> DockPreferences::persistentApps() const
{
    std::string bytes;
    try {
        bytes = JSONCoding::readData(m_file);
    } catch (const fs::filesystem_error&) {
        return {};
    }
    const Node root = parseDictionary(bytes);
    const plist_t apps = root ? plist_dict_get_item(root.get(), "persistent-apps") : nullptr;
    if (apps == nullptr || plist_get_node_type(apps) != PLIST_ARRAY)
        return {};
    std::vector<DockTile> tiles;
    const std::uint32_t count = plist_array_get_size(apps);
    tiles.reserve(count);
    for (std::uint32_t index = 0; index < count; ++index)
        tiles.emplace_back(plist_copy(plist_array_get_item(apps, index)));
    return tiles;
}

void DockPreferences::writePersistentApps(const std::vector<DockTile>& tiles) const
{
    const std::string bytes = JSONCoding::readData(m_file);
    const Node root = parseDictionary(bytes);
    if (!root)
        throw std::runtime_error("the Dock preferences hold no property list dictionary");
    plist_t apps = plist_new_array();
    for (const auto& tile : tiles)
        plist_array_append_item(apps, plist_copy(tile.node()));
    plist_dict_set_item(root.get(), "persistent-apps", apps);
    const bool binary = std::string_view(bytes).starts_with(kBinaryMagic);
    JSONCoding::writeData(serialise(root.get(), binary), m_file);
}

namespace DockTileBackup {

std::string encode(std::int64_t index, const DockTile& entry)
{
    const Node root(plist_new_dict());
    plist_dict_set_item(root.get(), "index", plist_new_uint(static_cast<std::uint64_t>(index)));
    plist_dict_set_item(root.get(), "entry", plist_copy(entry.node()));
    return serialise(root.get(), false);
}

std::optional<DockTile> decodeEntry(std::string_view bytes)
{
    const Node root = parseDictionary(bytes);
    const plist_t entry = root ? plist_dict_get_item(root.get(), "entry") : nullptr;
    if (entry == nullptr || plist_get_node_type(entry) != PLIST_DICT)
        return std::nullopt;
    return DockTile(plist_copy(entry));
}

} // namespace DockTileBackup
} // namespace tessra
