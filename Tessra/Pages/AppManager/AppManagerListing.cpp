/*
 * Turns the scanned applications into the list the grid shows: it filters by system flag and
 * query, then sorts by size if asked. The functions keep no state and leave their input unchanged.
 */
#include "Tessra/Pages/AppManager/AppManagerListing.h"

#include "TessraCore/Foundation/UnicodeText.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <optional>

namespace tessra::AppManagerListing {
namespace {

// The tab is named separately because Unicode classes it as a control character, not as a space
// separator.
bool isHorizontalSpace(UChar32 character) noexcept
{
    return character == '\t' || u_charType(character) == U_SPACE_SEPARATOR;
}

// Query, name and identifier all pass through here, so differences of case or of composed and
// decomposed letters do not prevent a match.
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

// The result is a view into `text` and lives no longer than it. For "  a b " the first text starts
// at 2 and the last ends at 5, giving "a b"; the inner space stays.
std::string_view trimmedHorizontalSpace(std::string_view text) noexcept
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    // One pass: the text runs from the first character that is not horizontal space to the
    // end of the last one (an invalid sequence counts as text).
    std::optional<int32_t> first;
    int32_t last = 0;
    for (int32_t offset = 0; offset < length;) {
        const int32_t begin = offset;
        UChar32 character = 0;
        U8_NEXT(bytes, offset, length, character);
        if (character >= 0 && isHorizontalSpace(character))
            continue;
        if (!first)
            first = begin;
        last = offset;
    }
    if (!first)
        return {};
    return text.substr(static_cast<std::size_t>(*first), static_cast<std::size_t>(last - *first));
}

std::vector<ManagedApplication> displayed(const std::vector<ManagedApplication>& applications, bool includeSystem,
                                          std::string_view query, bool sortBySize, const Sizes& sizes)
{
    const std::string needle = folded(trimmedHorizontalSpace(query));
    std::vector<ManagedApplication> shown;
    for (const ManagedApplication& application : applications) {
        if (application.isSystem && !includeSystem)
            continue;
        // An empty needle, also from a query of spaces only, lets everything through.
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
