#include "Tessra/Pages/AppManager/AppManagerListing.h"

#include "TessraCore/Foundation/UnicodeText.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>

namespace tessra::AppManagerListing {
namespace {

bool isHorizontalSpace(UChar32 character) noexcept
{
    return character == '\t' || u_charType(character) == U_SPACE_SEPARATOR;
}

std::string folded(std::string_view text)
{
    return lowercased(canonicalForm(text));
}

std::int64_t sizeOf(const ManagedApplication& application, const Sizes& sizes)
{
    const auto found = sizes.find(application.path);
    return found == sizes.end() ? 0 : found->second;
}

} // namespace

std::string_view trimmedHorizontalSpace(std::string_view text) noexcept
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    int32_t start = 0;
    while (start < length) {
        int32_t next = start;
        UChar32 character = 0;
        U8_NEXT(bytes, next, length, character);
        if (character < 0 || !isHorizontalSpace(character))
            break;
        start = next;
    }
    int32_t end = length;
    while (end > start) {
        int32_t previous = end;
        UChar32 character = 0;
        U8_PREV(bytes, start, previous, character);
        if (character < 0 || !isHorizontalSpace(character))
            break;
        end = previous;
    }
    return text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
}

std::vector<ManagedApplication> displayed(const std::vector<ManagedApplication>& applications, bool includeSystem,
                                          std::string_view query, bool sortBySize, const Sizes& sizes)
{
    const std::string needle = folded(trimmedHorizontalSpace(query));
    std::vector<ManagedApplication> shown;
    for (const ManagedApplication& application : applications) {
        if (application.isSystem && !includeSystem)
            continue;
        if (!needle.empty() && folded(application.name).find(needle) == std::string::npos
            && folded(application.bundleIdentifier).find(needle) == std::string::npos)
            continue;
        shown.push_back(application);
    }
    if (sortBySize) {
        std::stable_sort(shown.begin(), shown.end(), [&](const ManagedApplication& left, const ManagedApplication& right) {
            return sizeOf(left, sizes) > sizeOf(right, sizes);
        });
    }
    return shown;
}

} // namespace tessra::AppManagerListing
