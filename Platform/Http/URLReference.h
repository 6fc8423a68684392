#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tessra {

/// A URI reference split into its five components (RFC 3986, appendix B), each kept
/// exactly as written: percent-escapes are never decoded or re-encoded, so "1%2E2%2E0"
/// stays that text through resolution.
struct URLReference final {
    std::optional<std::string> scheme;
    std::optional<std::string> authority;
    std::string path;
    std::optional<std::string> query;
    std::optional<std::string> fragment;

    /// Splits `text`; nothing when it holds a character outside RFC 3986 (space, quote,
    /// "<", ">", "\", "^", "`", "{", "|", "}", control or non-ASCII bytes), a "%" not
    /// followed by two hexadecimal digits, a malformed scheme or a second "#".
    [[nodiscard]] static std::optional<URLReference> parse(std::string_view text);

    /// True when the reference names its scheme (an absolute address).
    [[nodiscard]] bool isAbsolute() const noexcept { return scheme.has_value(); }

    /// This reference resolved against an absolute `base` (RFC 3986, section 5.2.2,
    /// strict: a reference with a scheme stands on its own).
    [[nodiscard]] URLReference resolvedAgainst(const URLReference& base) const;

    /// The components joined again (RFC 3986, section 5.3); a path that starts with "//"
    /// without an authority is written "/." + path, so the text reads back without a host.
    [[nodiscard]] std::string text() const;

    /// The authority without user information: "host" or "host:port"; empty without one.
    [[nodiscard]] std::string hostAndPort() const;

    /// True for an absolute http or https address whose authority names a host (a name,
    /// or an IP literal in closed brackets) followed at most by a decimal port.
    [[nodiscard]] bool isWebAddress() const;
};

/// `reference` resolved against the absolute address `base`; nothing when either text
/// is not a URI reference or `base` has no scheme. An absolute reference is returned as is.
[[nodiscard]] std::optional<std::string> resolveURL(std::string_view base, std::string_view reference);

} // namespace tessra
