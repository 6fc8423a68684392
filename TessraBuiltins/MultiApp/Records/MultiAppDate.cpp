#include "TessraBuiltins/MultiApp/Records/MultiAppDate.h"

#include <chrono>

namespace tessra {
namespace {

constexpr std::size_t kDateLength = 20; // "2026-03-05T08:07:00Z"

bool hasExactShape(std::string_view text) noexcept
{
    if (text.size() != kDateLength)
        return false;
    for (std::size_t index = 0; index < text.size(); ++index) {
        const char c = text[index];
        switch (index) {
        case 4:
        case 7:
            if (c != '-')
                return false;
            break;
        case 10:
            if (c != 'T')
                return false;
            break;
        case 13:
        case 16:
            if (c != ':')
                return false;
            break;
        case 19:
            if (c != 'Z')
                return false;
            break;
        default:
            if (c < '0' || c > '9')
                return false;
        }
    }
    return true;
}

} // namespace

MultiAppDate::MultiAppDate(TimePoint time) noexcept
    : m_time(std::chrono::floor<std::chrono::seconds>(time))
{
}

MultiAppDate MultiAppDate::now() noexcept
{
    return MultiAppDate(std::chrono::system_clock::now());
}

std::optional<MultiAppDate> MultiAppDate::parse(std::string_view text) noexcept
{
    // The shape is checked here; the shared reader then checks the ranges of the
    // fields and of the clock, which are the same for both.
    if (!hasExactShape(text))
        return std::nullopt;
    const auto time = parseISO8601(text);
    if (!time)
        return std::nullopt;
    return MultiAppDate(*time);
}

std::string MultiAppDate::text() const
{
    return formatISO8601(m_time);
}

void to_json(Json& json, const MultiAppDate& value)
{
    json = value.text();
}

void from_json(const Json& json, MultiAppDate& value)
{
    const auto text = json::decode<std::string>(json);
    const auto parsed = MultiAppDate::parse(text);
    if (!parsed)
        throw JSONError::decoding("无效的日期（应为 YYYY-MM-DDTHH:MM:SSZ）: " + text);
    value = *parsed;
}

} // namespace tessra
