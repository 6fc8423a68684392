#include "Platform/Qt/DesktopPictureSettings.h"

#include <map>
#include <vector>

namespace tessra {
namespace {

std::string_view trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

std::optional<int> hexDigit(char character)
{
    if (character >= '0' && character <= '9')
        return character - '0';
    if (character >= 'a' && character <= 'f')
        return character - 'a' + 10;
    if (character >= 'A' && character <= 'F')
        return character - 'A' + 10;
    return std::nullopt;
}

std::optional<std::string> percentDecoded(std::string_view text)
{
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t index = 0; index < text.size(); ++index) {
        if (text[index] != '%') {
            decoded += text[index];
            continue;
        }
        if (index + 2 >= text.size())
            return std::nullopt;
        const auto high = hexDigit(text[index + 1]);
        const auto low = hexDigit(text[index + 2]);
        if (!high || !low)
            return std::nullopt;
        decoded += static_cast<char>(*high * 16 + *low);
        index += 2;
    }
    return decoded;
}

/// A KDE configuration value with its escapes resolved.
std::string kdeValue(std::string_view raw)
{
    std::string value;
    for (std::size_t index = 0; index < raw.size(); ++index) {
        if (raw[index] != '\\' || index + 1 == raw.size()) {
            value += raw[index];
            continue;
        }
        const char escaped = raw[++index];
        switch (escaped) {
        case 's': value += ' '; break;
        case 't': value += '\t'; break;
        case 'n': value += '\n'; break;
        case 'r': value += '\r'; break;
        default: value += escaped; break;
        }
    }
    return value;
}

/// The group names of a header line "[A][B]…", or none when the line is no header.
std::optional<std::vector<std::string>> groupPath(std::string_view line)
{
    if (line.empty() || line.front() != '[' || line.back() != ']')
        return std::nullopt;
    std::vector<std::string> names;
    std::size_t index = 0;
    while (index < line.size()) {
        if (line[index] != '[')
            return std::nullopt;
        const auto close = line.find(']', index);
        if (close == std::string_view::npos)
            return std::nullopt;
        names.emplace_back(line.substr(index + 1, close - index - 1));
        index = close + 1;
    }
    return names;
}

} // namespace

std::optional<std::string> DesktopPictureSettings::gsettingsString(std::string_view output)
{
    const std::string_view text = trimmed(output);
    if (text.size() < 2 || (text.front() != '\'' && text.front() != '"') || text.back() != text.front())
        return std::nullopt;
    const char quote = text.front();
    std::string value;
    for (std::size_t index = 1; index + 1 < text.size(); ++index) {
        char character = text[index];
        if (character == quote)
            return std::nullopt;
        if (character == '\\') {
            if (index + 2 >= text.size())
                return std::nullopt;
            character = text[++index];
            switch (character) {
            case 'n': character = '\n'; break;
            case 't': character = '\t'; break;
            case 'r': character = '\r'; break;
            default: break;
            }
        }
        value += character;
    }
    return value;
}

std::optional<std::string> DesktopPictureSettings::kdeImage(std::string_view appletsrc)
{
    std::map<std::string, std::string> images;     // containment → image
    std::map<std::string, std::string> lastScreens; // containment → screen
    std::vector<std::string> order;
    std::vector<std::string> group;
    std::size_t start = 0;
    while (start <= appletsrc.size()) {
        auto end = appletsrc.find('\n', start);
        if (end == std::string_view::npos)
            end = appletsrc.size();
        const std::string_view line = trimmed(appletsrc.substr(start, end - start));
        start = end + 1;
        if (line.empty() || line.front() == '#')
            continue;
        if (auto path = groupPath(line)) {
            group = std::move(*path);
            continue;
        }
        const auto equals = line.find('=');
        if (equals == std::string_view::npos || group.size() < 2 || group[0] != "Containments")
            continue;
        const std::string_view key = trimmed(line.substr(0, equals));
        const std::string value = kdeValue(trimmed(line.substr(equals + 1)));
        const std::string& containment = group[1];
        if (group.size() == 2 && key == "lastScreen") {
            lastScreens[containment] = value;
        } else if (group.size() == 5 && group[2] == "Wallpaper" && group[4] == "General" && key == "Image" &&
                   !value.empty() && !images.count(containment)) {
            images[containment] = value;
            order.push_back(containment);
        }
    }
    if (order.empty())
        return std::nullopt;
    for (const std::string& containment : order) {
        const auto screen = lastScreens.find(containment);
        if (screen != lastScreens.end() && screen->second == "0")
            return images[containment];
    }
    return images[order.front()];
}

std::optional<std::filesystem::path> DesktopPictureSettings::localFile(std::string_view location)
{
    std::string path;
    if (location.rfind("file:", 0) == 0) {
        std::string_view rest = location.substr(5);
        if (rest.rfind("//", 0) == 0) {
            rest.remove_prefix(2);
            if (rest.rfind("localhost/", 0) == 0)
                rest.remove_prefix(9);
            else if (rest.empty() || rest.front() != '/')
                return std::nullopt; // another host
        }
        rest = rest.substr(0, rest.find_first_of("?#"));
        auto decoded = percentDecoded(rest);
        if (!decoded)
            return std::nullopt;
        path = std::move(*decoded);
    } else {
        path = std::string(location);
    }
    if (path.empty() || path.front() != '/' || path.find('\0') != std::string::npos)
        return std::nullopt;
    return std::filesystem::path(path);
}

} // namespace tessra
