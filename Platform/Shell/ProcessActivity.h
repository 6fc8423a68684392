#pragma once

#include <cstdint>
#include <string>

namespace tessra {

/// A declared stretch of work the system should not throttle, held while the object
/// lives. Linux neither naps idle programs nor needs the declaration, so the token holds
/// nothing but what it was begun with.
class ProcessActivity final {
public:
    /// User-initiated work that still allows idle system sleep.
    static constexpr std::uint64_t kUserInitiatedAllowingIdleSystemSleep = 0x00EFFFFF;

    [[nodiscard]] static ProcessActivity begin(std::uint64_t options, std::string reason)
    {
        return ProcessActivity(options, std::move(reason));
    }

    [[nodiscard]] std::uint64_t options() const noexcept { return m_options; }
    [[nodiscard]] const std::string& reason() const noexcept { return m_reason; }

private:
    ProcessActivity(std::uint64_t options, std::string reason)
        : m_options(options)
        , m_reason(std::move(reason))
    {
    }

    std::uint64_t m_options = 0;
    std::string m_reason;
};

} // namespace tessra
