#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tessra {

/// The parts of a URL as they are written: scheme and host keep their case, so callers
/// compare them exactly; path and query values are percent-decoded.
class URLComponents final {
public:
    /// Nothing for text that is not a URL (no scheme, characters a URL cannot hold).
    [[nodiscard]] static std::optional<URLComponents> parse(std::string_view text);

    [[nodiscard]] const std::string& scheme() const noexcept { return m_scheme; }
    /// Nothing when the URL has no authority ("scheme:path").
    [[nodiscard]] const std::optional<std::string>& host() const noexcept { return m_host; }
    [[nodiscard]] const std::string& path() const noexcept { return m_path; }
    /// The value of the first query item called `name`; nothing when there is none or it
    /// has no "=".
    [[nodiscard]] std::optional<std::string> firstQueryValue(std::string_view name) const;

private:
    URLComponents() = default;
    /// "a=1&b&c=" into its items; an empty text holds none.
    void readQuery(std::string_view query);

    std::string m_scheme;
    std::optional<std::string> m_host;
    std::string m_path;
    /// Name and value of every query item, in order.
    std::vector<std::pair<std::string, std::optional<std::string>>> m_queryItems;
};

} // namespace tessra
