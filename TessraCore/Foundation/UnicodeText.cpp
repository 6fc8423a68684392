#include "TessraCore/Foundation/UnicodeText.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <memory>

namespace tessra {
namespace {

/// The user-perceived character boundaries of UTF-8 text. A UTF-8 UText keeps the break
/// positions in bytes of the text, which must outlive this.
class CharacterBreaks final {
public:
    explicit CharacterBreaks(std::string_view text)
        : m_text(utext_openUTF8(nullptr, text.data(), static_cast<std::int64_t>(text.size()), &m_status), &utext_close),
          m_breaks(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), m_status))
    {
        if (U_SUCCESS(m_status))
            m_breaks->setText(m_text.get(), m_status);
    }

    /// The iterator over the text; null when ICU could not make it.
    [[nodiscard]] icu::BreakIterator* iterator() const noexcept { return U_SUCCESS(m_status) ? m_breaks.get() : nullptr; }

private:
    UErrorCode m_status = U_ZERO_ERROR;
    const std::unique_ptr<UText, decltype(&utext_close)> m_text;
    const std::unique_ptr<icu::BreakIterator> m_breaks;
};

} // namespace

std::string_view trimmedWhitespace(std::string_view text) noexcept
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());

    std::int32_t begin = 0;
    while (begin < length) {
        std::int32_t next = begin;
        UChar32 c = 0;
        U8_NEXT(bytes, next, length, c);
        if (c < 0 || !u_isUWhiteSpace(c))
            break;
        begin = next;
    }
    std::int32_t end = length;
    while (end > begin) {
        std::int32_t previous = end;
        UChar32 c = 0;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wold-style-cast" // inside ICU's macro
        U8_PREV(bytes, begin, previous, c);
#pragma GCC diagnostic pop
        if (c < 0 || !u_isUWhiteSpace(c))
            break;
        end = previous;
    }
    return text.substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin));
}

bool isBlank(std::string_view text) noexcept
{
    return trimmedWhitespace(text).empty();
}

bool isValidUTF8(std::string_view bytes) noexcept
{
    std::size_t index = 0;
    while (index < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[index]);
        std::size_t length = 0;
        std::uint32_t scalar = 0;
        if (lead < 0x80) {
            ++index;
            continue;
        }
        if (lead >= 0xc2 && lead <= 0xdf) {
            length = 2;
            scalar = lead & 0x1fu;
        } else if (lead >= 0xe0 && lead <= 0xef) {
            length = 3;
            scalar = lead & 0x0fu;
        } else if (lead >= 0xf0 && lead <= 0xf4) {
            length = 4;
            scalar = lead & 0x07u;
        } else {
            return false;
        }
        if (index + length > bytes.size())
            return false;
        for (std::size_t next = 1; next < length; ++next) {
            const auto continuation = static_cast<unsigned char>(bytes[index + next]);
            if ((continuation & 0xc0) != 0x80)
                return false;
            scalar = (scalar << 6) | (continuation & 0x3fu);
        }
        const bool overlong = (length == 3 && scalar < 0x800) || (length == 4 && scalar < 0x10000);
        if (overlong || scalar > 0x10ffff || (scalar >= 0xd800 && scalar <= 0xdfff))
            return false;
        index += length;
    }
    return true;
}

std::size_t characterCount(std::string_view text)
{
    // ASCII needs no break iterator: every byte is a character, except that CR LF is one.
    if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        std::size_t count = text.size();
        for (std::size_t index = 1; index < text.size(); ++index) {
            if (text[index - 1] == '\r' && text[index] == '\n')
                --count;
        }
        return count;
    }
    const auto unicode = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::BreakIterator> characters(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status))
        return static_cast<std::size_t>(unicode.countChar32());
    characters->setText(unicode);
    std::size_t count = 0;
    while (characters->next() != icu::BreakIterator::DONE)
        ++count;
    return count;
}

std::vector<std::string_view> userPerceivedCharacters(std::string_view text)
{
    std::vector<std::string_view> result;
    if (text.empty())
        return result;
    const CharacterBreaks characters(text);
    icu::BreakIterator* const breaks = characters.iterator();
    if (breaks == nullptr) {
        result.push_back(text);
        return result;
    }
    std::int32_t start = breaks->first();
    for (std::int32_t end = breaks->next(); end != icu::BreakIterator::DONE; start = end, end = breaks->next())
        result.push_back(text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
    return result;
}

std::string lowercased(std::string_view text)
{
    const bool isASCII = std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (isASCII) {
        std::string result(text);
        for (char& c : result) {
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        }
        return result;
    }
    auto unicode = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
    unicode.toLower(icu::Locale::getRoot());
    std::string result;
    unicode.toUTF8String(result);
    return result;
}

namespace {

/// The length of the UTF-8 sequence at `at` (of an ill-formed one, its maximal
/// part) and whether it is well formed. Looks at no more than four bytes, so texts
/// beyond ICU's 32-bit lengths are walked too.
std::size_t nextSequence(std::string_view text, std::size_t at, bool& wellFormed) noexcept
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data() + at);
    const auto window = static_cast<std::int32_t>(std::min<std::size_t>(text.size() - at, 4));
    std::int32_t length = 0;
    UChar32 c = 0;
    U8_NEXT(bytes, length, window, c);
    wellFormed = c >= 0;
    return static_cast<std::size_t>(length);
}

} // namespace

std::string replacingInvalidUTF8(std::string_view text)
{
    if (isValidUTF8(text))
        return std::string(text);
    constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";
    std::string result;
    result.reserve(text.size() + 8);
    for (std::size_t at = 0; at < text.size();) {
        bool wellFormed = true;
        const std::size_t length = nextSequence(text, at, wellFormed);
        if (wellFormed)
            result.append(text.substr(at, length));
        else
            result += kReplacementCharacter;
        at += length;
    }
    return result;
}

std::size_t wholeCharacterPrefixLength(std::string_view text, std::size_t maximumBytes)
{
    if (text.size() <= maximumBytes)
        return text.size();
    // Back up to the start of a code point: ICU pins an offset inside one to its start
    // and `preceding` would then skip the character ending exactly at the limit.
    std::size_t limit = maximumBytes;
    while (limit > 0 && (static_cast<unsigned char>(text[limit]) & 0xC0U) == 0x80U)
        --limit;
    if (limit == 0)
        return 0;
    const CharacterBreaks characters(text);
    icu::BreakIterator* const breaks = characters.iterator();
    if (breaks == nullptr)
        return 0;
    const auto offset = static_cast<std::int32_t>(limit);
    if (breaks->isBoundary(offset))
        return limit;
    const std::int32_t previous = breaks->preceding(offset);
    return previous == icu::BreakIterator::DONE ? 0 : static_cast<std::size_t>(previous);
}

std::string canonicalForm(std::string_view text)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* normalizer = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status))
        return std::string(text);
    const auto unicode = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
    const icu::UnicodeString normal = normalizer->normalize(unicode, status);
    if (U_FAILURE(status))
        return std::string(text);
    std::string result;
    normal.toUTF8String(result);
    return result;
}

} // namespace tessra
