#include "Platform/Bundle/PropertyListDocument.h"

#include "Platform/Bundle/PropertyListText.h"

#include <plist/plist.h>

#include <limits>
#include <stdexcept>

namespace tessra::PropertyList {

void Document::Free::operator()(void* node) const noexcept
{
    plist_free(node);
}

Document::Document(void* root) noexcept
    : m_root(root)
{
}

Document::Document(Document&&) noexcept = default;
Document& Document::operator=(Document&&) noexcept = default;
Document::~Document() = default;

std::optional<Document> Document::parse(std::string_view bytes)
{
    if (bytes.empty() || bytes.size() > std::numeric_limits<std::uint32_t>::max())
        return std::nullopt;
    plist_t root = nullptr;
    plist_from_memory(bytes.data(), static_cast<std::uint32_t>(bytes.size()), &root);
    if (root == nullptr)
        return std::nullopt;
    return Document(root);
}

Document Document::dictionary()
{
    return Document(plist_new_dict());
}

bool Document::isDictionary() const noexcept
{
    return m_root && plist_get_node_type(m_root.get()) == PLIST_DICT;
}

std::optional<std::string> Document::string(std::string_view key) const
{
    if (!isDictionary())
        return std::nullopt;
    const plist_t node = plist_dict_get_item(m_root.get(), std::string(key).c_str());
    return stringValue(node);
}

void Document::set(std::string_view key, void* node)
{
    if (!isDictionary()) {
        plist_free(node);
        throw std::logic_error("the property list is no dictionary");
    }
    // The dictionary takes the node and frees what the key held before.
    plist_dict_set_item(m_root.get(), std::string(key).c_str(), node);
}

void Document::setString(std::string_view key, std::string_view value)
{
    set(key, plist_new_string(std::string(value).c_str()));
}

void Document::setBoolean(std::string_view key, bool value)
{
    set(key, plist_new_bool(value ? 1 : 0));
}

void Document::setInteger(std::string_view key, std::int64_t value)
{
    set(key, plist_new_uint(static_cast<std::uint64_t>(value)));
}

void Document::remove(std::string_view key)
{
    if (!isDictionary())
        throw std::logic_error("the property list is no dictionary");
    const std::string name(key);
    if (plist_dict_get_item(m_root.get(), name.c_str()) != nullptr)
        plist_dict_remove_item(m_root.get(), name.c_str());
}

std::string Document::xml() const
{
    char* raw = nullptr;
    std::uint32_t length = 0;
    plist_to_xml(m_root.get(), &raw, &length);
    if (raw == nullptr)
        throw std::runtime_error("the property list cannot be written as XML");
    std::string text(raw, length);
    plist_to_xml_free(raw);
    return text;
}

} // namespace tessra::PropertyList
