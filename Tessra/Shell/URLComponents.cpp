/*
 * Cuts a URL's text by hand into scheme, host, path and query items; QUrl only checks validity,
 * since its own accessors would lower-case scheme and host. The parts are cut before they are
 * decoded, so an encoded separator such as %26 stays inside its value.
 */
#include "Tessra/Shell/URLComponents.h"

#include "Platform/Shell/UrlOpener.h"

#include <QString>
#include <QUrl>

namespace tessra {
namespace {

// A '+' stays a plus here; only %XX sequences are decoded.
std::string decoded(std::string_view text)
{
    const auto bytes = QByteArray(text.data(), static_cast<qsizetype>(text.size()));
    return QUrl::fromPercentEncoding(bytes).toStdString();
}

/// The host of an authority "user@host:port" as written.
std::string hostOf(std::string_view authority)
{
    if (const auto at = authority.rfind('@'); at != std::string_view::npos)
        authority.remove_prefix(at + 1);
    // An IPv6 literal has colons of its own, so it ends at its bracket: "[::1]:80" gives "[::1]",
    // where a cut at the first ':' would give "[".
    if (authority.starts_with('[')) {
        const auto close = authority.find(']');
        return std::string(authority.substr(0, close == std::string_view::npos ? authority.size() : close + 1));
    }
    return std::string(authority.substr(0, authority.find(':')));
}

} // namespace

std::optional<URLComponents> URLComponents::parse(std::string_view text)
{
    if (!UrlOpener::scheme(text))
        return std::nullopt;
    const QUrl url(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;

    URLComponents components;
    const auto colon = text.find(':');
    components.m_scheme = std::string(text.substr(0, colon));
    std::string_view rest = text.substr(colon + 1);
    // The fragment goes first because it may hold a '?' itself: "s:p#a?b" has no query.
    if (const auto fragment = rest.find('#'); fragment != std::string_view::npos)
        rest = rest.substr(0, fragment);
    std::string_view query;
    if (const auto mark = rest.find('?'); mark != std::string_view::npos) {
        query = rest.substr(mark + 1);
        rest = rest.substr(0, mark);
    }
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        const auto slash = rest.find('/');
        components.m_host = hostOf(rest.substr(0, slash));
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
    }
    components.m_path = decoded(rest);
    components.readQuery(query);
    return components;
}

void URLComponents::readQuery(std::string_view query)
{
    while (!query.empty()) {
        const auto ampersand = query.find('&');
        const auto item = query.substr(0, ampersand);
        const auto equals = item.find('=');
        // Only the first '=' splits, so "a=b=c" is "a" with "b=c". "a&&b" puts an item with an
        // empty name in the middle; a trailing '&' adds none.
        if (equals == std::string_view::npos)
            m_queryItems.emplace_back(decoded(item), std::nullopt);
        else
            m_queryItems.emplace_back(decoded(item.substr(0, equals)), decoded(item.substr(equals + 1)));
        query.remove_prefix(ampersand == std::string_view::npos ? query.size() : ampersand + 1);
    }
}

std::optional<std::string> URLComponents::firstQueryValue(std::string_view name) const
{
    // The first match decides even without a value: "a&a=1" gives nothing for "a".
    for (const auto& [itemName, value] : m_queryItems) {
        if (itemName == name)
            return value;
    }
    return std::nullopt;
}

} // namespace tessra
