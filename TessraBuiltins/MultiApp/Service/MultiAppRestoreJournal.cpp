/*
 * Stores the plan of one restore as JSON in that restore's work folder, and finds those folders
 * again under `Staging`. Failures are treated differently by direction: reading and listing turn
 * them into an empty answer, while writing lets them reach the caller. `write` and `read` have to
 * agree on field names and on which fields are optional. The work folder's own path is not in the
 * JSON; `read` fills it in from its argument.
 */
#include "TessraBuiltins/MultiApp/Service/MultiAppRestoreJournal.h"

#include "TessraBuiltins/MultiApp/Records/FileUrl.h"
#include "TessraBuiltins/MultiApp/Records/UuidJSON.h"
#include "TessraCore/Foundation/JSONCoding.h"
#include "TessraCore/Foundation/JSONFields.h"

#include <string_view>
#include <system_error>

namespace tessra {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kPrefix = "restore-";
constexpr std::string_view kJournalFile = "journal.json";
constexpr std::int64_t kSchemaVersion = 1;

std::optional<FileUrl> urlOf(const std::optional<fs::path>& path)
{
    if (!path)
        return std::nullopt;
    return FileUrl{*path, true};
}

std::optional<fs::path> pathOf(const std::optional<FileUrl>& url)
{
    if (!url)
        return std::nullopt;
    return url->path;
}

} // namespace

std::vector<fs::path> MultiAppRestoreJournal::workFolders(const fs::path& storageDirectory) noexcept
{
    std::vector<fs::path> folders;
    try {
        std::error_code error;
        // A missing `Staging` only sets `error`, so the loop does not run and the list is empty.
        // An error part-way ends the loop with the folders found so far, while an exception drops
        // them all.
        for (fs::directory_iterator entry(storageDirectory / "Staging", error), end; !error && entry != end;
             entry.increment(error)) {
            std::error_code statusError;
            // `is_directory` follows links, so the separate link test is what keeps out a link
            // named `restore-...` that points to a folder elsewhere.
            if (entry->path().filename().string().starts_with(kPrefix) && entry->is_directory(statusError)
                && !entry->is_symlink(statusError))
                folders.push_back(entry->path());
        }
    } catch (...) {
        return {};
    }
    return folders;
}

std::optional<MultiAppRestoreJournal> MultiAppRestoreJournal::read(const fs::path& staging) noexcept
{
    try {
        const Json json = JSONCoding::parse(JSONCoding::readData(staging / kJournalFile));
        MultiAppRestoreJournal journal;
        journal.instanceID = json::required<Uuid>(json, "instanceID");
        journal.instanceDirectory = json::required<FileUrl>(json, "instanceDirectory").path;
        journal.staging = staging;
        journal.previousCurrent = pathOf(json::optional<FileUrl>(json, "previousCurrent"));
        // One item that does not read throws and voids the whole journal, so a caller does not get
        // a plan with some replacements left out.
        for (const Json& item : json::required<std::vector<Json>>(json, "replacements"))
            journal.replacements.push_back({json::required<std::string>(item, "entry"),
                                            pathOf(json::optional<FileUrl>(item, "aside"))});
        journal.updatedAt = json::required<MultiAppDate>(json, "updatedAt");
        return journal;
    } catch (...) {
        return std::nullopt;
    }
}

void MultiAppRestoreJournal::write() const
{
    Json json = Json::object();
    json::put(json, "schemaVersion", kSchemaVersion);
    json::put(json, "instanceID", instanceID);
    json::put(json, "instanceDirectory", FileUrl{instanceDirectory, true});
    json::putOptional(json, "previousCurrent", urlOf(previousCurrent));
    Json items = Json::array();
    for (const auto& replacement : replacements) {
        Json item = Json::object();
        json::put(item, "entry", replacement.entry);
        json::putOptional(item, "aside", urlOf(replacement.aside));
        items.push_back(std::move(item));
    }
    json::put(json, "replacements", items);
    json::put(json, "updatedAt", updatedAt);
    JSONCoding::writeData(JSONCoding::dump(json, true), staging / kJournalFile);
}

} // namespace tessra
