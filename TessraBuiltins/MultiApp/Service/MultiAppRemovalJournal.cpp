#include "TessraBuiltins/MultiApp/Service/MultiAppRemovalJournal.h"

#include "TessraCore/Foundation/JSONCoding.h"
#include "TessraCore/Foundation/JSONFields.h"

#include <string>
#include <string_view>
#include <system_error>

namespace tessra {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kPrefix = "remove-";
constexpr std::string_view kSuffix = ".json";
constexpr std::int64_t kSchemaVersion = 1;

} // namespace

fs::path MultiAppRemovalJournal::file(const fs::path& storageDirectory, const Uuid& instanceID)
{
    return storageDirectory / "Staging" / (std::string(kPrefix) + instanceID.text() + std::string(kSuffix));
}

std::vector<Uuid> MultiAppRemovalJournal::pending(const fs::path& storageDirectory) noexcept
{
    std::vector<Uuid> ids;
    try {
        std::error_code error;
        for (fs::directory_iterator entry(storageDirectory / "Staging", error), end; !error && entry != end;
             entry.increment(error)) {
            const std::string name = entry->path().filename().string();
            if (!name.starts_with(kPrefix) || !name.ends_with(kSuffix))
                continue;
            const auto id = Uuid::parse(name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size()));
            if (id)
                ids.push_back(*id);
        }
    } catch (...) {
        return {};
    }
    return ids;
}

std::optional<MultiAppRemovalJournal> MultiAppRemovalJournal::read(const fs::path& storageDirectory,
                                                                   const Uuid& instanceID) noexcept
{
    try {
        const Json json = JSONCoding::parse(JSONCoding::readData(file(storageDirectory, instanceID)));
        MultiAppRemovalJournal journal{json::required<MultiAppInstance>(json, "instance"),
                                       json::required<bool>(json, "keepData")};
        if (journal.instance.id != instanceID)
            return std::nullopt;
        return journal;
    } catch (...) {
        return std::nullopt;
    }
}

void MultiAppRemovalJournal::write(const fs::path& storageDirectory) const
{
    Json json = Json::object();
    json::put(json, "schemaVersion", kSchemaVersion);
    json::put(json, "instance", instance);
    json::put(json, "keepData", keepData);
    JSONCoding::writeData(JSONCoding::dump(json, true), file(storageDirectory, instance.id));
}

void MultiAppRemovalJournal::remove(const fs::path& storageDirectory) const noexcept
{
    std::error_code ignored;
    fs::remove(file(storageDirectory, instance.id), ignored);
}

} // namespace tessra
