#pragma once

#include <string_view>

namespace tessra::test {

/// Whether `text` (UTF-8) holds a CJK ideograph or a full-width punctuation mark: a
/// Chinese text left in an English window.
[[nodiscard]] inline bool holdsChinese(std::string_view text)
{
    for (std::size_t index = 0; index < text.size(); ++index) {
        const auto lead = static_cast<unsigned char>(text[index]);
        // U+3000-U+9FFF and U+FF00-U+FFEF are three-byte sequences led by E3-E9 or EF BC/BD.
        if (lead >= 0xE3 && lead <= 0xE9)
            return true;
        if (lead == 0xEF && index + 1 < text.size()) {
            const auto next = static_cast<unsigned char>(text[index + 1]);
            if (next == 0xBC || next == 0xBD)
                return true;
        }
    }
    return false;
}

} // namespace tessra::test
