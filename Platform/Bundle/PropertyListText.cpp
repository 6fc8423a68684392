#include "Platform/Bundle/PropertyListText.h"

#include <plist/plist.h>

#include <cstdint>
#include <cstring>
#include <memory>

namespace tessra::PropertyList {
namespace {

struct XmlFree {
    void operator()(char* text) const noexcept { plist_to_xml_free(text); }
};

} // namespace

std::optional<std::string> stringValue(void* node)
{
    if (node == nullptr || plist_get_node_type(node) != PLIST_STRING)
        return std::nullopt;
    std::uint64_t length = 0;
    const char* text = plist_get_string_ptr(node, &length);
    if (text == nullptr)
        return std::nullopt;
    if (std::strlen(text) != length)
        return std::nullopt;
    return std::string(text, length);
}

bool holdsNulByte(std::string_view bytes, void* root)
{
    if (!plist_is_binary(bytes.data(), static_cast<std::uint32_t>(bytes.size())))
        return bytes.find('\0') != std::string_view::npos;
    char* raw = nullptr;
    std::uint32_t length = 0;
    plist_to_xml(root, &raw, &length);
    const std::unique_ptr<char, XmlFree> xml(raw);
    return xml == nullptr || std::memchr(xml.get(), '\0', length) != nullptr;
}

} // namespace tessra::PropertyList
