#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace tessra {

/// A failure of the storage cleaner's tools: the tool's exit status and what it said.
class StorageCleanerError final : public std::runtime_error {
public:
    static constexpr std::string_view domain = "Tessra.StorageCleaner";

    StorageCleanerError(int code, const std::string& message)
        : std::runtime_error(message)
        , m_code(code)
    {
    }

    /// The tool's exit status.
    [[nodiscard]] int code() const noexcept { return m_code; }

private:
    int m_code;
};

} // namespace tessra
