#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tessra::PropertyList {

/// A property list held in libplist's own tree, for edits that must keep every value
/// they do not touch: dates, data and UIDs survive as they are, where the JSON form of
/// `parse` would turn them into null. Edits apply to the keys of the root dictionary.
class Document final {
public:
    /// Reads an XML or binary property list; nothing for bytes that are no property list.
    [[nodiscard]] static std::optional<Document> parse(std::string_view bytes);

    /// A new document holding an empty dictionary.
    [[nodiscard]] static Document dictionary();

    Document(Document&&) noexcept;
    Document& operator=(Document&&) noexcept;
    ~Document();

    [[nodiscard]] bool isDictionary() const noexcept;

    /// The string held under `key` of the root dictionary; nothing for another kind, no
    /// key, or a string holding a NUL byte.
    [[nodiscard]] std::optional<std::string> string(std::string_view key) const;

    /// Sets `key` of the root dictionary, replacing whatever it held. Throw
    /// `std::logic_error` when the root is no dictionary.
    void setString(std::string_view key, std::string_view value);
    void setBoolean(std::string_view key, bool value);
    void setInteger(std::string_view key, std::int64_t value);

    /// Removes `key` of the root dictionary; no key, nothing changes. Throws
    /// `std::logic_error` when the root is no dictionary.
    void remove(std::string_view key);

    /// The whole tree as an XML property list. Throws `std::runtime_error` when libplist
    /// cannot write it.
    [[nodiscard]] std::string xml() const;

private:
    struct Free {
        void operator()(void* node) const noexcept;
    };
    explicit Document(void* root) noexcept;
    void set(std::string_view key, void* node);

    std::unique_ptr<void, Free> m_root;
};

} // namespace tessra::PropertyList
