#pragma once

#include "TessraCore/Foundation/ISO8601.h"
#include "TessraCore/Foundation/JSONFields.h"

#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace tessra {

/// A date of the multi-app records, kept in whole seconds so that a JSON round trip
/// gives an equal record: any time given to it is truncated. Its text is exactly
/// "YYYY-MM-DDTHH:MM:SSZ" in UTC; reading refuses every other form (fractions, a
/// lower-case "z", offsets), where the shared date reader is lenient.
class MultiAppDate final {
public:
    MultiAppDate() noexcept = default;
    /// Implicit, so records take a time point as it is (truncated to the second).
    MultiAppDate(TimePoint time) noexcept; // NOLINT(google-explicit-constructor)

    [[nodiscard]] static MultiAppDate now() noexcept;
    /// The date of the exact form above, range-checked; nothing for any other text.
    [[nodiscard]] static std::optional<MultiAppDate> parse(std::string_view text) noexcept;

    [[nodiscard]] TimePoint time() const noexcept { return m_time; }
    operator TimePoint() const noexcept { return m_time; } // NOLINT(google-explicit-constructor)
    [[nodiscard]] std::string text() const;

    friend bool operator==(const MultiAppDate&, const MultiAppDate&) = default;
    friend auto operator<=>(const MultiAppDate&, const MultiAppDate&) = default;

private:
    TimePoint m_time{};
};

void to_json(Json& json, const MultiAppDate& value);
void from_json(const Json& json, MultiAppDate& value);

} // namespace tessra
