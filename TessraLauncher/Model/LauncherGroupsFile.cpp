/*
 * Turns groups into JSON text and back, and carries one flag from a read to the next write:
 * whether the file on disk failed to read. Decoding is all or nothing, so one bad group makes the
 * whole file count as damaged instead of quietly losing that group. The helpers throw on bad data,
 * decode turns that into no value, and read turns no value into an empty list with the flag set.
 */
#include "TessraLauncher/Model/LauncherGroupsFile.h"

#include "Platform/Files/CorruptFileAside.h"
#include "TessraCore/Foundation/JSONCoding.h"

#include <nlohmann/json.hpp>

#include <system_error>
#include <utility>

namespace tessra {
namespace {

namespace fs = std::filesystem;

// A missing key throws from at() and a wrong type throws below, so callers have one error path.
// The result refers into `object`, which must outlive it.
const nlohmann::json& member(const nlohmann::json& object, const char* key, nlohmann::json::value_t type)
{
    const nlohmann::json& value = object.at(key);
    if (value.type() != type)
        throw JSONError::decoding(std::string("wrong type of ") + key);
    return value;
}

LauncherGroup decodeGroup(const nlohmann::json& object)
{
    if (!object.is_object())
        throw JSONError::decoding("a group is no object");
    const auto id = Uuid::parse(member(object, "id", nlohmann::json::value_t::string).get<std::string>());
    if (!id)
        throw JSONError::decoding("a group id is no UUID");
    LauncherGroup group{*id, member(object, "name", nlohmann::json::value_t::string).get<std::string>(), {}};
    for (const auto& itemID : member(object, "itemIDs", nlohmann::json::value_t::array)) {
        if (!itemID.is_string())
            throw JSONError::decoding("an item id is no string");
        group.itemIDs.push_back(itemID.get<std::string>());
    }
    return group;
}

} // namespace

LauncherGroupsFile::LauncherGroupsFile(fs::path path)
    : m_path(std::move(path))
{
}

std::vector<LauncherGroup> LauncherGroupsFile::read() noexcept
{
    std::error_code error; // set also for a missing file
    m_damaged = false;
    // symlink_status does not follow links, so a dangling link is not taken for a missing file and
    // goes on to the read below.
    if (fs::symlink_status(m_path, error).type() == fs::file_type::not_found)
        return {};
    try {
        if (auto groups = decode(JSONCoding::readData(m_path)))
            return std::move(*groups);
    } catch (...) {
    }
    m_damaged = true;
    return {};
}

bool LauncherGroupsFile::write(const std::vector<LauncherGroup>& groups) noexcept
{
    try {
        // Encoded first, so that a failure here leaves the old file where it is.
        const std::string bytes = encode(groups);
        if (m_damaged) {
            moveCorruptFileAside(m_path);
            // Reached only when the move did not throw; otherwise the flag stays set and the next
            // write tries the move again.
            m_damaged = false;
        }
        JSONCoding::writeData(bytes, m_path);
        return true;
    } catch (...) {
        return false;
    }
}

std::string LauncherGroupsFile::encode(const std::vector<LauncherGroup>& groups)
{
    // Ordered members: the file lists `id`, `name`, `itemIDs` as written, not sorted.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& group : groups) {
        nlohmann::ordered_json object;
        object["id"] = group.id.text();
        object["name"] = group.name;
        object["itemIDs"] = group.itemIDs;
        list.push_back(std::move(object));
    }
    nlohmann::ordered_json file;
    file["groups"] = std::move(list);
    // Invalid UTF-8 in a name or item id becomes the replacement character; the default handler
    // would throw and fail the whole write.
    return file.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::optional<std::vector<LauncherGroup>> LauncherGroupsFile::decode(std::string_view bytes)
{
    try {
        const nlohmann::json file = JSONCoding::parse(bytes);
        if (!file.is_object())
            return std::nullopt;
        std::vector<LauncherGroup> groups;
        for (const auto& group : member(file, "groups", nlohmann::json::value_t::array))
            groups.push_back(decodeGroup(group));
        return groups;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace tessra
