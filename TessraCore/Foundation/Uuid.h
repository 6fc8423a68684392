#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tessra {

/// A random (version 4) UUID; its text is the canonical upper-case form.
class Uuid final {
public:
    /// A new UUID from the system's cryptographic random source.
    [[nodiscard]] static Uuid random();
    /// Reads the canonical 36-character form, in either letter case.
    [[nodiscard]] static std::optional<Uuid> parse(std::string_view text);

    /// "E621E1F8-C36C-495A-93FC-0C247A3E6E5F".
    [[nodiscard]] std::string text() const;
    [[nodiscard]] const std::array<std::uint8_t, 16>& bytes() const noexcept { return m_bytes; }

    friend bool operator==(const Uuid&, const Uuid&) = default;
    /// By bytes, so ids can key ordered sets and maps.
    friend bool operator<(const Uuid& left, const Uuid& right) noexcept { return left.m_bytes < right.m_bytes; }

private:
    std::array<std::uint8_t, 16> m_bytes{};
};

} // namespace tessra
