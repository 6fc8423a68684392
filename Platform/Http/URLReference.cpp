#include "Platform/Http/URLReference.h"

#include <cctype>

namespace tessra {
namespace {

bool isHexDigit(char c) noexcept
{
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

/// Unreserved, reserved and "%" characters of RFC 3986; everything else needs an escape.
bool isURICharacter(char c) noexcept
{
    if (std::isalnum(static_cast<unsigned char>(c)) != 0 && static_cast<unsigned char>(c) < 0x80)
        return true;
    constexpr std::string_view kOthers = "-._~:/?#[]@!$&'()*+,;=%";
    return kOthers.find(c) != std::string_view::npos;
}

bool hasValidCharacters(std::string_view text) noexcept
{
    for (std::size_t index = 0; index < text.size(); ++index) {
        if (!isURICharacter(text[index]))
            return false;
        if (text[index] == '%'
            && (index + 2 >= text.size() || !isHexDigit(text[index + 1]) || !isHexDigit(text[index + 2])))
            return false;
    }
    return true;
}

bool isValidScheme(std::string_view scheme) noexcept
{
    if (scheme.empty() || std::isalpha(static_cast<unsigned char>(scheme.front())) == 0)
        return false;
    for (const char c : scheme) {
        if (std::isalnum(static_cast<unsigned char>(c)) == 0 && c != '+' && c != '-' && c != '.')
            return false;
    }
    return true;
}

void removeLastSegment(std::string& output)
{
    const auto slash = output.rfind('/');
    output.erase(slash == std::string::npos ? 0 : slash);
}

/// RFC 3986, section 5.2.4.
std::string removeDotSegments(std::string_view path)
{
    std::string input(path);
    std::string output;
    while (!input.empty()) {
        if (input.starts_with("../")) {
            input.erase(0, 3);
        } else if (input.starts_with("./")) {
            input.erase(0, 2);
        } else if (input.starts_with("/./")) {
            input.replace(0, 3, "/");
        } else if (input == "/.") {
            input = "/";
        } else if (input.starts_with("/../")) {
            input.replace(0, 4, "/");
            removeLastSegment(output);
        } else if (input == "/..") {
            input = "/";
            removeLastSegment(output);
        } else if (input == "." || input == "..") {
            input.clear();
        } else {
            const auto end = input.find('/', 1);
            const auto length = end == std::string::npos ? input.size() : end;
            output.append(input, 0, length);
            input.erase(0, length);
        }
    }
    return output;
}

/// RFC 3986, section 5.2.3.
std::string merge(const URLReference& base, std::string_view relativePath)
{
    if (base.authority && base.path.empty())
        return "/" + std::string(relativePath);
    const auto slash = base.path.rfind('/');
    if (slash == std::string::npos)
        return std::string(relativePath);
    return base.path.substr(0, slash + 1) + std::string(relativePath);
}

} // namespace

std::optional<URLReference> URLReference::parse(std::string_view text)
{
    if (!hasValidCharacters(text))
        return std::nullopt;
    URLReference reference;
    std::string_view rest = text;

    const auto fragmentStart = rest.find('#');
    if (fragmentStart != std::string_view::npos) {
        const auto fragment = rest.substr(fragmentStart + 1);
        if (fragment.find('#') != std::string_view::npos)
            return std::nullopt;
        reference.fragment = std::string(fragment);
        rest = rest.substr(0, fragmentStart);
    }
    const auto queryStart = rest.find('?');
    if (queryStart != std::string_view::npos) {
        reference.query = std::string(rest.substr(queryStart + 1));
        rest = rest.substr(0, queryStart);
    }
    const auto colon = rest.find(':');
    if (colon != std::string_view::npos && rest.substr(0, colon).find('/') == std::string_view::npos) {
        // A colon in the first segment makes it a scheme; a relative path may not have one there.
        if (!isValidScheme(rest.substr(0, colon)))
            return std::nullopt;
        reference.scheme = std::string(rest.substr(0, colon));
        rest = rest.substr(colon + 1);
    }
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        const auto pathStart = rest.find('/');
        reference.authority = std::string(rest.substr(0, pathStart));
        rest = pathStart == std::string_view::npos ? std::string_view{} : rest.substr(pathStart);
    }
    reference.path = std::string(rest);
    return reference;
}

URLReference URLReference::resolvedAgainst(const URLReference& base) const
{
    URLReference target;
    if (scheme) {
        target = *this;
        target.path = removeDotSegments(path);
        return target;
    }
    if (authority) {
        target.authority = authority;
        target.path = removeDotSegments(path);
        target.query = query;
    } else {
        if (path.empty()) {
            target.path = base.path;
            target.query = query ? query : base.query;
        } else {
            target.path = removeDotSegments(path.front() == '/' ? path : merge(base, path));
            target.query = query;
        }
        target.authority = base.authority;
    }
    target.scheme = base.scheme;
    target.fragment = fragment;
    return target;
}

std::string URLReference::text() const
{
    std::string result;
    if (scheme)
        result += *scheme + ":";
    if (authority)
        result += "//" + *authority;
    else if (path.starts_with("//"))
        result += "/."; // written bare, the path's first segment would read back as a host
    result += path;
    if (query)
        result += "?" + *query;
    if (fragment)
        result += "#" + *fragment;
    return result;
}

std::string URLReference::hostAndPort() const
{
    if (!authority)
        return {};
    const auto at = authority->rfind('@');
    return at == std::string::npos ? *authority : authority->substr(at + 1);
}

bool URLReference::isWebAddress() const
{
    if (!scheme || !authority)
        return false;
    std::string lowered = *scheme;
    for (char& c : lowered)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lowered != "http" && lowered != "https")
        return false;
    const std::string where = hostAndPort();
    std::string_view host = where;
    std::string_view port;
    if (host.starts_with('[')) {
        const auto close = host.find(']');
        if (close == std::string_view::npos || close == 1)
            return false;
        const std::string_view literal = host.substr(1, close - 1);
        if (literal.find_first_not_of("0123456789abcdefABCDEF:.") != std::string_view::npos)
            return false;
        const std::string_view rest = host.substr(close + 1);
        if (!rest.empty() && rest.front() != ':')
            return false;
        port = rest.empty() ? rest : rest.substr(1);
    } else {
        const auto colon = host.rfind(':');
        if (colon != std::string_view::npos) {
            port = host.substr(colon + 1);
            host = host.substr(0, colon);
        }
        if (host.empty() || host.find_first_of("[]:") != std::string_view::npos)
            return false;
    }
    return port.find_first_not_of("0123456789") == std::string_view::npos;
}

std::optional<std::string> resolveURL(std::string_view base, std::string_view reference)
{
    const auto parsedBase = URLReference::parse(base);
    const auto parsedReference = URLReference::parse(reference);
    if (!parsedBase || !parsedBase->isAbsolute() || !parsedReference)
        return std::nullopt;
    if (parsedReference->isAbsolute())
        return std::string(reference);
    return parsedReference->resolvedAgainst(*parsedBase).text();
}

} // namespace tessra
