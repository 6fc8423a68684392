#include "Platform/Bundle/PropertyList.h"

#include "Platform/Bundle/PropertyListText.h"

#include <plist/plist.h>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>

namespace tessra::PropertyList {
namespace {

struct PlistFree {
    void operator()(void* node) const noexcept { plist_free(node); }
};
using PlistHandle = std::unique_ptr<void, PlistFree>;

struct CFree {
    void operator()(char* text) const noexcept { std::free(text); }
};
using CText = std::unique_ptr<char, CFree>;

constexpr int kMaximumDepth = 64;

/// Thrown by the walk for a value no reader may take; the whole document is unreadable.
struct Unreadable final {};

nlohmann::json convert(plist_t node, int depth);

nlohmann::json convertDictionary(plist_t node, int depth)
{
    nlohmann::json result = nlohmann::json::object();
    plist_dict_iter iterator = nullptr;
    plist_dict_new_iter(node, &iterator);
    if (iterator == nullptr)
        return result;
    for (;;) {
        char* rawKey = nullptr;
        plist_t value = nullptr;
        plist_dict_next_item(node, iterator, &rawKey, &value);
        const CText key(rawKey);
        if (value == nullptr || key == nullptr)
            break;
        result[std::string(key.get())] = convert(value, depth + 1);
    }
    std::free(iterator);
    return result;
}

nlohmann::json convertArray(plist_t node, int depth)
{
    nlohmann::json result = nlohmann::json::array();
    const std::uint32_t count = plist_array_get_size(node);
    for (std::uint32_t index = 0; index < count; ++index)
        result.push_back(convert(plist_array_get_item(node, index), depth + 1));
    return result;
}

nlohmann::json convert(plist_t node, int depth)
{
    if (node == nullptr || depth > kMaximumDepth)
        return nullptr;
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        std::uint8_t value = 0;
        plist_get_bool_val(node, &value);
        return value != 0;
    }
    case PLIST_UINT: {
        std::uint64_t value = 0;
        plist_get_uint_val(node, &value);
        // Integers are held as 64-bit patterns; negative ones come back as their two's complement.
        return static_cast<std::int64_t>(value);
    }
    case PLIST_REAL: {
        double value = 0;
        plist_get_real_val(node, &value);
        return value;
    }
    case PLIST_STRING: {
        std::optional<std::string> text = stringValue(node);
        if (!text)
            throw Unreadable {};
        return *std::move(text);
    }
    case PLIST_ARRAY:
        return convertArray(node, depth);
    case PLIST_DICT:
        return convertDictionary(node, depth);
    default:
        return nullptr;
    }
}

} // namespace

std::optional<nlohmann::json> parse(std::string_view bytes)
{
    if (bytes.empty() || bytes.size() > std::numeric_limits<std::uint32_t>::max())
        return std::nullopt;
    plist_t raw = nullptr;
    plist_from_memory(bytes.data(), static_cast<std::uint32_t>(bytes.size()), &raw);
    const PlistHandle root(raw);
    // Keys are read by libplist's own call, which ends the program on a NUL byte.
    if (root == nullptr || holdsNulByte(bytes, root.get()))
        return std::nullopt;
    try {
        return convert(root.get(), 0);
    } catch (const Unreadable&) {
        return std::nullopt;
    }
}

} // namespace tessra::PropertyList
