#include "TessraBuiltins/MultiApp/Records/FileUrl.h"

#include <cstddef>

namespace tessra {
namespace {

constexpr std::string_view kScheme = "file://";

bool isKeptAsIs(unsigned char c) noexcept
{
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
        return true;
    constexpr std::string_view kept = "-._~!$&'()*+,;=:@/";
    return kept.find(static_cast<char>(c)) != std::string_view::npos;
}

int hexValue(char c) noexcept
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

/// The path without trailing slashes, "/" staying "/".
std::string withoutTrailingSlashes(std::string text)
{
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

/// The URL text after the scheme, for any path.
std::string encodedPath(const FileUrl& url)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    const std::string path = withoutTrailingSlashes(url.path.string());
    std::string result;
    result.reserve(path.size() + 1);
    for (const char byte : path) {
        const auto c = static_cast<unsigned char>(byte);
        if (isKeptAsIs(c)) {
            result.push_back(byte);
            continue;
        }
        result.push_back('%');
        result.push_back(digits[c >> 4]);
        result.push_back(digits[c & 0x0f]);
    }
    if (url.isDirectory && (result.empty() || result.back() != '/'))
        result.push_back('/');
    return result;
}

std::optional<std::string> percentDecoded(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    for (std::size_t index = 0; index < text.size(); ++index) {
        if (text[index] != '%') {
            result.push_back(text[index]);
            continue;
        }
        if (index + 2 >= text.size())
            return std::nullopt;
        const int high = hexValue(text[index + 1]);
        const int low = hexValue(text[index + 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        result.push_back(static_cast<char>(high * 16 + low));
        index += 2;
    }
    if (result.find('\0') != std::string::npos)
        return std::nullopt;
    return result;
}

} // namespace

std::string FileUrl::urlText() const
{
    if (!path.is_absolute())
        throw JSONError::encoding("文件地址必须是绝对路径: " + path.string());
    return std::string(kScheme) + encodedPath(*this);
}

std::optional<FileUrl> FileUrl::fromUrlText(std::string_view text)
{
    if (!text.starts_with(kScheme))
        return std::nullopt;
    const std::string_view rest = text.substr(kScheme.size());
    // "file:///path": an empty host only.
    if (!rest.starts_with('/'))
        return std::nullopt;
    auto decoded = percentDecoded(rest);
    if (!decoded)
        return std::nullopt;
    FileUrl url;
    url.isDirectory = decoded->back() == '/';
    url.path = withoutTrailingSlashes(std::move(*decoded));
    return url;
}

bool operator==(const FileUrl& a, const FileUrl& b)
{
    return encodedPath(a) == encodedPath(b);
}

void to_json(Json& json, const FileUrl& value)
{
    json = value.urlText();
}

void from_json(const Json& json, FileUrl& value)
{
    const auto text = json::decode<std::string>(json);
    auto parsed = FileUrl::fromUrlText(text);
    if (!parsed)
        throw JSONError::decoding("无效的文件地址: " + text);
    value = std::move(*parsed);
}

} // namespace tessra
