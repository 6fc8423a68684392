#include "TessraCore/Foundation/SemVer.h"

#include "TessraCore/Foundation/UnicodeText.h"

#include <algorithm>
#include <charconv>
#include <functional>

namespace tessra {
namespace {

/// Splits at every `separator`, keeping empty pieces.
std::vector<std::string_view> split(std::string_view text, char separator)
{
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (;;) {
        const auto at = text.find(separator, start);
        if (at == std::string_view::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

bool isDigits(std::string_view text) noexcept
{
    return !text.empty() && std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

/// The whole of `text` as a signed 64-bit integer; nothing when it does not fit.
std::optional<std::int64_t> wholeNumber(std::string_view text) noexcept
{
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

/// One or more ASCII digits that fit a signed 64-bit integer.
std::optional<std::int64_t> readUnsignedNumber(std::string_view text)
{
    return isDigits(text) ? wholeNumber(text) : std::nullopt;
}

/// A numeric pre-release identifier: an optional "-" and digits, within 64 bits.
std::optional<std::int64_t> numericIdentifier(std::string_view text)
{
    const std::string_view digits = text.starts_with('-') ? text.substr(1) : text;
    return isDigits(digits) ? wholeNumber(text) : std::nullopt;
}

/// Orders one differing pair of identifiers by precedence: less, greater, or
/// unordered (numeric with equal values, or texts equal after normalisation).
std::partial_ordering compareIdentifiers(const std::string& a, const std::string& b)
{
    const auto numberA = numericIdentifier(a);
    const auto numberB = numericIdentifier(b);
    if (numberA && numberB) {
        if (*numberA == *numberB)
            return std::partial_ordering::unordered;
        return *numberA <=> *numberB;
    }
    if (numberA)
        return std::partial_ordering::less;
    if (numberB)
        return std::partial_ordering::greater;
    // UTF-8 byte order is code-point order.
    const auto ordering = canonicalForm(a) <=> canonicalForm(b);
    if (ordering == 0)
        return std::partial_ordering::unordered;
    return ordering;
}

} // namespace

std::optional<SemVer> SemVer::parse(std::string_view text)
{
    std::string_view rest = trimmedWhitespace(text);
    if (const auto plus = rest.find('+'); plus != std::string_view::npos)
        rest = rest.substr(0, plus);

    std::string_view core = rest;
    std::vector<std::string> identifiers;
    if (const auto hyphen = rest.find('-'); hyphen != std::string_view::npos) {
        core = rest.substr(0, hyphen);
        for (const auto piece : split(rest.substr(hyphen + 1), '.')) {
            if (piece.empty())
                return std::nullopt;
            identifiers.emplace_back(piece);
        }
    }

    const auto numbers = split(core, '.');
    if (numbers.size() != 3)
        return std::nullopt;
    const auto major = readUnsignedNumber(numbers[0]);
    const auto minor = readUnsignedNumber(numbers[1]);
    const auto patch = readUnsignedNumber(numbers[2]);
    if (!major || !minor || !patch)
        return std::nullopt;
    return SemVer(*major, *minor, *patch, std::move(identifiers));
}

std::string SemVer::description() const
{
    std::string text = std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
    for (std::size_t i = 0; i < prerelease.size(); ++i) {
        text += i == 0 ? "-" : ".";
        text += prerelease[i];
    }
    return text;
}

namespace {

/// The precedence walk; with `breakTies`, a differing pair that precedence leaves
/// unordered is decided by its raw text.
bool precedes(const SemVer& a, const SemVer& b, bool breakTies)
{
    if (a.major != b.major)
        return a.major < b.major;
    if (a.minor != b.minor)
        return a.minor < b.minor;
    if (a.patch != b.patch)
        return a.patch < b.patch;
    if (a.prerelease.empty() || b.prerelease.empty())
        return !a.prerelease.empty() && b.prerelease.empty();

    const std::size_t pairs = std::min(a.prerelease.size(), b.prerelease.size());
    for (std::size_t i = 0; i < pairs; ++i) {
        if (a.prerelease[i] == b.prerelease[i])
            continue;
        const auto ordering = compareIdentifiers(a.prerelease[i], b.prerelease[i]);
        if (ordering == std::partial_ordering::unordered && breakTies)
            return a.prerelease[i] < b.prerelease[i];
        return ordering == std::partial_ordering::less;
    }
    return a.prerelease.size() < b.prerelease.size();
}

} // namespace

bool operator<(const SemVer& a, const SemVer& b)
{
    return precedes(a, b, false);
}

bool SemVer::TotalOrder::operator()(const SemVer& a, const SemVer& b) const
{
    return precedes(a, b, true);
}

std::size_t SemVer::Hash::operator()(const SemVer& version) const noexcept
{
    std::size_t seed = 0;
    auto combine = [&seed](std::size_t value) { seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2); };
    combine(std::hash<std::int64_t>{}(version.major));
    combine(std::hash<std::int64_t>{}(version.minor));
    combine(std::hash<std::int64_t>{}(version.patch));
    combine(version.prerelease.size());
    for (const auto& identifier : version.prerelease)
        combine(std::hash<std::string>{}(identifier));
    return seed;
}

void to_json(Json& json, const SemVer& version)
{
    json = version.description();
}

void from_json(const Json& json, SemVer& version)
{
    if (!json.is_string())
        json::throwTypeMismatch("string", json);
    const auto& text = json.get_ref<const std::string&>();
    auto parsed = SemVer::parse(text);
    if (!parsed)
        throw JSONError::decoding("无效的 SemVer 版本号: " + text);
    version = std::move(*parsed);
}

} // namespace tessra
