#include "Platform/Desktop/DesktopEntryIndex.h"

#include "Platform/Desktop/GLibPointers.h"
#include "Platform/Files/UserFolders.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <set>
#include <string>
#include <system_error>
#include <utility>

namespace tessra {
namespace {

namespace fs = std::filesystem;
using namespace GLibPointers;

constexpr const char* kGroup = G_KEY_FILE_DESKTOP_GROUP;
constexpr std::string_view kSuffix = ".desktop";
constexpr std::string_view kDefaultDataFolders = "/usr/local/share/:/usr/share/";
/// Sub-folders of an applications folder are read this deep at most: a link loop ends there.
constexpr int kMaximumDepth = 8;

struct FoundFile {
    std::string id;
    fs::path file;
};

/// The GLib locale that stands for a language tag: "zh-Hans" → "zh_CN", "zh-Hant" →
/// "zh_TW", "en-US" → "en_US", "en" → "en"; "" → "C" (the plain keys). GLib then tries
/// "zh_CN", "zh" and the plain key.
std::string glibLocale(std::string_view language)
{
    std::string normalised(language);
    std::replace(normalised.begin(), normalised.end(), '_', '-');
    std::vector<std::string> parts;
    for (std::size_t start = 0; start <= normalised.size();) {
        const std::size_t end = std::min(normalised.find('-', start), normalised.size());
        parts.push_back(normalised.substr(start, end - start));
        start = end + 1;
    }
    std::string code = parts.empty() ? std::string() : parts.front();
    std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    std::string script;
    std::string region;
    for (std::size_t index = 1; index < parts.size(); ++index) {
        if (parts[index].size() == 4 && script.empty())
            script = parts[index];
        else if ((parts[index].size() == 2 || parts[index].size() == 3) && region.empty())
            region = parts[index];
    }
    std::transform(region.begin(), region.end(), region.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    std::transform(script.begin(), script.end(), script.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (code.empty())
        return "C";
    if (code == "zh" && region.empty())
        region = script == "hant" ? "TW" : "CN";
    return region.empty() ? code : code + "_" + region;
}

std::string takeString(gchar* text)
{
    const String owner(text);
    return owner ? std::string(owner.get()) : std::string();
}

std::vector<std::string> takeList(gchar** list)
{
    const StringList owner(list);
    std::vector<std::string> values;
    for (gchar** item = owner.get(); item && *item; ++item) {
        if (**item != '\0')
            values.emplace_back(*item);
    }
    return values;
}

std::string localeString(GKeyFile* file, const char* key, const std::string& locale)
{
    return takeString(g_key_file_get_locale_string(file, kGroup, key, locale.c_str(), nullptr));
}

/// The icon as GIO reads it: a file icon's path, or a theme icon's first name.
std::string iconName(GAppInfo* info)
{
    GIcon* icon = g_app_info_get_icon(info);
    if (icon && G_IS_FILE_ICON(icon)) {
        const String path(g_file_get_path(g_file_icon_get_file(G_FILE_ICON(icon))));
        return path ? std::string(path.get()) : std::string();
    }
    if (icon && G_IS_THEMED_ICON(icon)) {
        const gchar* const* names = g_themed_icon_get_names(G_THEMED_ICON(icon));
        return names && names[0] ? std::string(names[0]) : std::string();
    }
    return {};
}

fs::path foundProgram(const char* program)
{
    const String found(g_find_program_in_path(program));
    return found ? fs::path(found.get()) : fs::path();
}

/// The program Exec starts as GIO resolves it; past an `env` that only sets variables
/// for it, the program `env` starts.
fs::path resolvedExecutable(GAppInfo* info)
{
    const char* executable = g_app_info_get_executable(info);
    if (!executable || *executable == '\0')
        return {};
    const fs::path program = foundProgram(executable);
    if (program.filename() != "env")
        return program;
    gchar** words = nullptr;
    if (!g_shell_parse_argv(g_app_info_get_commandline(info), nullptr, &words, nullptr))
        return program;
    const StringList owner(words);
    for (gchar** word = words + 1; *word; ++word) {
        const std::string_view text = *word;
        // The options that take the next word: what to unset, where to start.
        if ((text == "-u" || text == "-C" || text == "--unset" || text == "--chdir") && word[1]) {
            ++word;
            continue;
        }
        if (text == "-S" || text.starts_with("--split-string"))
            return program;
        if (!text.starts_with("-") && text.find('=') == std::string_view::npos)
            return foundProgram(*word);
    }
    return program;
}

/// The entry in `file`, read through GIO with our own key file so that the localised
/// texts follow `locale` instead of the process locale.
std::optional<DesktopEntry> readEntry(const fs::path& file, std::string id, bool isUserEntry, const std::string& locale)
{
    const KeyFile keyFile(g_key_file_new());
    if (!g_key_file_load_from_file(keyFile.get(), file.c_str(), G_KEY_FILE_KEEP_TRANSLATIONS, nullptr))
        return std::nullopt;
    const DesktopAppInfo info(g_desktop_app_info_new_from_keyfile(keyFile.get()));
    if (!info || g_desktop_app_info_get_is_hidden(info.get()) || !g_app_info_should_show(G_APP_INFO(info.get())))
        return std::nullopt;
    DesktopEntry entry;
    entry.name = localeString(keyFile.get(), G_KEY_FILE_DESKTOP_KEY_NAME, locale);
    // No Name, or one that is not UTF-8: GIO cannot read what the entry is called.
    if (entry.name.empty())
        return std::nullopt;
    entry.id = std::move(id);
    entry.file = file;
    entry.genericName = localeString(keyFile.get(), G_KEY_FILE_DESKTOP_KEY_GENERIC_NAME, locale);
    entry.comment = localeString(keyFile.get(), G_KEY_FILE_DESKTOP_KEY_COMMENT, locale);
    entry.keywords = takeList(g_key_file_get_locale_string_list(keyFile.get(), kGroup, "Keywords", locale.c_str(),
                                                                nullptr, nullptr));
    entry.categories = takeList(g_key_file_get_string_list(keyFile.get(), kGroup, G_KEY_FILE_DESKTOP_KEY_CATEGORIES,
                                                           nullptr, nullptr));
    entry.icon = iconName(G_APP_INFO(info.get()));
    entry.executable = resolvedExecutable(G_APP_INFO(info.get()));
    entry.terminal = g_key_file_get_boolean(keyFile.get(), kGroup, G_KEY_FILE_DESKTOP_KEY_TERMINAL, nullptr) != FALSE;
    entry.flatpakID = takeString(g_key_file_get_string(keyFile.get(), kGroup, "X-Flatpak", nullptr));
    entry.isUserEntry = isUserEntry;
    return entry;
}

/// The files of one applications folder with their IDs, in name order: a name ending in
/// ".desktop" is an entry, another folder is read with its name and "-" before the IDs.
void collectFiles(const fs::path& folder, const std::string& prefix, int depth, std::vector<FoundFile>& found)
{
    std::error_code error;
    std::vector<fs::path> children;
    for (fs::directory_iterator walk(folder, error), end; !error && walk != end; walk.increment(error))
        children.push_back(walk->path());
    std::sort(children.begin(), children.end());
    for (const fs::path& child : children) {
        const std::string name = child.filename().string();
        if (name.ends_with(kSuffix)) {
            found.push_back({prefix + name, child});
            continue;
        }
        std::error_code statusError;
        if (depth < kMaximumDepth && fs::is_directory(child, statusError))
            collectFiles(child, prefix + name + "-", depth + 1, found);
    }
}

} // namespace

std::string DesktopEntry::identifier() const
{
    return id.ends_with(kSuffix) ? id.substr(0, id.size() - kSuffix.size()) : id;
}

fs::path DesktopEntryIndex::userApplicationFolder()
{
    return UserFolders::applicationSupportDirectory() / "applications";
}

std::vector<fs::path> DesktopEntryIndex::applicationFolders()
{
    std::vector<fs::path> folders {userApplicationFolder()};
    const char* variable = std::getenv("XDG_DATA_DIRS");
    const std::string list = variable && *variable ? variable : std::string(kDefaultDataFolders);
    for (std::size_t start = 0; start <= list.size();) {
        const std::size_t end = std::min(list.find(':', start), list.size());
        const fs::path data(list.substr(start, end - start));
        start = end + 1;
        if (!data.is_absolute())
            continue;
        const fs::path folder = (data / "applications").lexically_normal();
        if (std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(folder);
    }
    return folders;
}

std::vector<DesktopEntry> DesktopEntryIndex::entries(std::string_view language)
{
    const std::string locale = glibLocale(language);
    const std::vector<fs::path> folders = applicationFolders();
    std::vector<DesktopEntry> entries;
    std::set<std::string> claimed;
    for (std::size_t index = 0; index < folders.size(); ++index) {
        std::vector<FoundFile> files;
        collectFiles(folders[index], "", 0, files);
        for (FoundFile& found : files) {
            // The first folder with a file of an ID owns it, even when that file is
            // Hidden or unreadable: the lower folders' files of the ID are masked.
            if (!claimed.insert(found.id).second)
                continue;
            if (auto entry = readEntry(found.file, std::move(found.id), index == 0, locale))
                entries.push_back(std::move(*entry));
        }
    }
    return entries;
}

std::optional<DesktopEntry> DesktopEntryIndex::entry(const fs::path& file, std::string_view language)
{
    const fs::path normal = file.lexically_normal();
    const std::vector<fs::path> folders = applicationFolders();
    for (std::size_t index = 0; index < folders.size(); ++index) {
        const fs::path relative = normal.lexically_relative(folders[index]);
        if (relative.empty() || relative == "." || *relative.begin() == "..")
            continue;
        std::string id = relative.string();
        std::replace(id.begin(), id.end(), '/', '-');
        return readEntry(normal, std::move(id), index == 0, glibLocale(language));
    }
    return readEntry(normal, normal.filename().string(), false, glibLocale(language));
}

} // namespace tessra
