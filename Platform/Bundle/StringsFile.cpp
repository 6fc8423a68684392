#include "Platform/Bundle/StringsFile.h"

#include "Platform/Bundle/PropertyList.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tessra::StringsFile {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool isSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }
bool isHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
char32_t joinSurrogates(char32_t high, char32_t low) { return 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00); }

/// UTF-16 units as code points; an unpaired surrogate or an odd last byte gives U+FFFD.
std::u32string decodeUTF16(std::string_view bytes, bool bigEndian)
{
    std::vector<char32_t> units;
    units.reserve(bytes.size() / 2);
    for (std::size_t index = 0; index + 1 < bytes.size(); index += 2) {
        const auto first = static_cast<unsigned char>(bytes[index]);
        const auto second = static_cast<unsigned char>(bytes[index + 1]);
        units.push_back(bigEndian ? (char32_t(first) << 8 | second) : (char32_t(second) << 8 | first));
    }
    std::u32string text;
    text.reserve(units.size());
    for (std::size_t index = 0; index < units.size(); ++index) {
        const char32_t unit = units[index];
        if (isHighSurrogate(unit) && index + 1 < units.size() && isLowSurrogate(units[index + 1])) {
            text.push_back(joinSurrogates(unit, units[++index]));
            continue;
        }
        text.push_back(isSurrogate(unit) ? kReplacement : unit);
    }
    if (bytes.size() % 2 != 0)
        text.push_back(kReplacement);
    return text;
}

/// UTF-8 as code points; each ill-formed sequence (overlong, surrogate, above U+10FFFF,
/// cut short) gives one U+FFFD.
std::u32string decodeUTF8(std::string_view bytes)
{
    std::u32string text;
    text.reserve(bytes.size());
    std::size_t index = 0;
    while (index < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[index]);
        int length = 0;
        char32_t value = 0;
        char32_t minimum = 0;
        if (lead < 0x80) {
            text.push_back(lead);
            ++index;
            continue;
        }
        if ((lead & 0xE0) == 0xC0) {
            length = 2, value = lead & 0x1F, minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, value = lead & 0x0F, minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, value = lead & 0x07, minimum = 0x10000;
        } else {
            text.push_back(kReplacement);
            ++index;
            continue;
        }
        int taken = 1;
        while (taken < length && index + taken < bytes.size()
               && (static_cast<unsigned char>(bytes[index + taken]) & 0xC0) == 0x80) {
            value = value << 6 | (static_cast<unsigned char>(bytes[index + taken]) & 0x3F);
            ++taken;
        }
        const bool valid = taken == length && value >= minimum && value <= 0x10FFFF && !isSurrogate(value);
        text.push_back(valid ? value : kReplacement);
        index += taken;
    }
    return text;
}

void appendUTF8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::u32string decodeText(std::string_view bytes)
{
    if (bytes.starts_with("\xFF\xFE"))
        return decodeUTF16(bytes.substr(2), false);
    if (bytes.starts_with("\xFE\xFF"))
        return decodeUTF16(bytes.substr(2), true);
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    return decodeUTF8(bytes);
}

/// The text form, read over code points.
class TextReader final {
public:
    explicit TextReader(std::u32string text)
        : m_text(std::move(text))
    {
    }

    std::optional<nlohmann::json> table()
    {
        nlohmann::json table = nlohmann::json::object();
        for (;;) {
            if (!skipSpaceAndComments())
                return std::nullopt;
            if (atEnd())
                return table;
            auto key = token();
            if (!key || !skipSpaceAndComments())
                return std::nullopt;
            std::string value;
            if (take(U'=')) {
                if (!skipSpaceAndComments())
                    return std::nullopt;
                auto read = token();
                if (!read || !skipSpaceAndComments())
                    return std::nullopt;
                value = std::move(*read);
            } else {
                value = *key; // `"key";` stands for itself
            }
            if (!take(U';'))
                return std::nullopt;
            table[*key] = std::move(value);
        }
    }

private:
    [[nodiscard]] bool atEnd() const { return m_position >= m_text.size(); }
    [[nodiscard]] char32_t peek(std::size_t ahead = 0) const
    {
        return m_position + ahead < m_text.size() ? m_text[m_position + ahead] : U'\0';
    }
    bool take(char32_t c)
    {
        if (atEnd() || m_text[m_position] != c)
            return false;
        ++m_position;
        return true;
    }

    static bool isSpace(char32_t c)
    {
        return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == U'\f' || c == U'\v' || c == 0xFEFF
            || c == 0x2028 || c == 0x2029;
    }
    static bool isWordCharacter(char32_t c)
    {
        return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9') || c == U'_'
            || c == U'$' || c == U'+' || c == U'/' || c == U':' || c == U'.' || c == U'-';
    }

    /// False for a comment that is never closed.
    bool skipSpaceAndComments()
    {
        for (;;) {
            while (!atEnd() && isSpace(peek()))
                ++m_position;
            if (peek() == U'/' && peek(1) == U'/') {
                while (!atEnd() && peek() != U'\n' && peek() != U'\r')
                    ++m_position;
                continue;
            }
            if (peek() == U'/' && peek(1) == U'*') {
                const auto end = m_text.find(U"*/", m_position + 2);
                if (end == std::u32string::npos)
                    return false;
                m_position = end + 2;
                continue;
            }
            return true;
        }
    }

    std::optional<std::string> token()
    {
        if (take(U'"'))
            return quoted();
        std::string word;
        while (!atEnd() && isWordCharacter(peek()))
            appendUTF8(word, m_text[m_position++]);
        if (word.empty())
            return std::nullopt;
        return word;
    }

    std::optional<std::string> quoted()
    {
        std::u32string value;
        for (;;) {
            if (atEnd())
                return std::nullopt;
            const char32_t c = m_text[m_position++];
            if (c == U'"')
                break;
            if (c != U'\\') {
                value.push_back(c);
                continue;
            }
            const auto escaped = escape();
            if (!escaped)
                return std::nullopt;
            value.push_back(*escaped);
        }
        std::string text;
        for (std::size_t index = 0; index < value.size(); ++index) {
            char32_t c = value[index];
            if (isHighSurrogate(c) && index + 1 < value.size() && isLowSurrogate(value[index + 1]))
                c = joinSurrogates(c, value[++index]);
            else if (isSurrogate(c))
                c = kReplacement;
            appendUTF8(text, c);
        }
        return text;
    }

    /// The character after a backslash; `\U` gives a UTF-16 unit that `quoted` pairs.
    std::optional<char32_t> escape()
    {
        if (atEnd())
            return std::nullopt;
        const char32_t c = m_text[m_position++];
        switch (c) {
        case U'n':
            return U'\n';
        case U't':
            return U'\t';
        case U'r':
            return U'\r';
        case U'U':
        case U'u':
            return hexUnit();
        default:
            return c; // `\"`, `\\` and any other character stand for themselves
        }
    }

    std::optional<char32_t> hexUnit()
    {
        char32_t unit = 0;
        for (int digit = 0; digit < 4; ++digit) {
            if (atEnd())
                return std::nullopt;
            const char32_t c = m_text[m_position++];
            unit <<= 4;
            if (c >= U'0' && c <= U'9')
                unit |= c - U'0';
            else if (c >= U'a' && c <= U'f')
                unit |= c - U'a' + 10;
            else if (c >= U'A' && c <= U'F')
                unit |= c - U'A' + 10;
            else
                return std::nullopt;
        }
        return unit;
    }

    std::u32string m_text;
    std::size_t m_position = 0;
};

} // namespace

std::optional<nlohmann::json> parse(std::string_view bytes)
{
    if (auto list = PropertyList::parse(bytes); list && list->is_object())
        return list;
    return TextReader(decodeText(bytes)).table();
}

} // namespace tessra::StringsFile
