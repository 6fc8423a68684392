#include "TessraCore/Repository/RepositoryConfigStore.h"

#include "Platform/NoReplaceRename.h"
#include "TessraCore/Foundation/JSONCoding.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <string>
#include <system_error>

namespace tessra {
namespace fs = std::filesystem;

namespace {

constexpr auto kCorruptCopyPrefix = "repositories.corrupt-";
constexpr auto kCorruptCopySuffix = ".json";

std::optional<RepositoryConfigurationFile> readConfiguration(const fs::path& file)
{
    try {
        return JSONCoding::read<RepositoryConfigurationFile>(file);
    } catch (const fs::filesystem_error&) {
    } catch (const JSONError&) {
    }
    return std::nullopt;
}

/// Keeps what the user had before the defaults take its place. The copy is named by
/// the current second; an earlier copy of that name stays and this one is not kept.
void moveDamagedFileAside(const fs::path& file) noexcept
{
    std::error_code error;
    if (!fs::exists(fs::symlink_status(file, error)))
        return;
    const auto seconds = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    const auto name = kCorruptCopyPrefix + std::to_string(seconds.time_since_epoch().count()) + kCorruptCopySuffix;
    try {
        renameNoReplace(file, file.parent_path() / name);
    } catch (const std::exception&) {
        // The defaults are written all the same.
    }
}

} // namespace

RepositoryConfigStore::RepositoryConfigStore(const PluginPaths& paths, std::vector<RepositoryConfig> defaults)
    : m_fileURL(paths.repositoriesFile())
{
    try {
        paths.createBaseDirectories();
    } catch (const fs::filesystem_error&) {
        // Reading and writing go ahead and may fail in turn.
    }
    if (auto stored = readConfiguration(m_fileURL)) {
        m_file = std::move(*stored);
        m_fileCurrent = true;
        m_stamp = stamp();
        return;
    }
    moveDamagedFileAside(m_fileURL);
    m_file = RepositoryConfigurationFile{1, std::move(defaults)};
    std::lock_guard lock(m_lock);
    writeFile();
}

std::vector<RepositoryConfig> RepositoryConfigStore::repositories() const
{
    std::lock_guard lock(m_lock);
    return m_file.repositories;
}

std::vector<RepositoryConfig> RepositoryConfigStore::enabledRepositories() const
{
    std::vector<RepositoryConfig> enabled;
    std::lock_guard lock(m_lock);
    std::copy_if(m_file.repositories.begin(), m_file.repositories.end(), std::back_inserter(enabled),
                 [](const RepositoryConfig& repository) { return repository.enabled; });
    return enabled;
}

std::optional<RepositoryConfig> RepositoryConfigStore::repository(std::string_view id) const
{
    std::lock_guard lock(m_lock);
    const auto found = std::find_if(m_file.repositories.begin(), m_file.repositories.end(),
                                    [id](const RepositoryConfig& repository) { return repository.id == id; });
    if (found == m_file.repositories.end())
        return std::nullopt;
    return *found;
}

void RepositoryConfigStore::add(const RepositoryConfig& repository)
{
    std::lock_guard lock(m_lock);
    auto& list = m_file.repositories;
    const auto found = std::find_if(list.begin(), list.end(),
                                    [&](const RepositoryConfig& entry) { return entry.id == repository.id; });
    // The default entry is added at every start; as it stands, the file needs no new copy.
    if (found != list.end() && *found == repository && m_fileCurrent)
        return;
    if (found == list.end())
        list.push_back(repository);
    else
        *found = repository;
    writeFile();
}

void RepositoryConfigStore::remove(std::string_view id)
{
    std::lock_guard lock(m_lock);
    std::erase_if(m_file.repositories, [id](const RepositoryConfig& entry) { return entry.id == id; });
    writeFile();
}

void RepositoryConfigStore::save(std::vector<RepositoryConfig> repositories)
{
    std::lock_guard lock(m_lock);
    m_file.repositories = std::move(repositories);
    writeFile();
}

RepositoryConfigStore::Reload RepositoryConfigStore::reloadIfChanged()
{
    std::lock_guard lock(m_lock);
    const auto now = stamp();
    if (!now || now == m_stamp)
        return Reload::unchanged;
    m_stamp = now;
    auto stored = readConfiguration(m_fileURL);
    if (!stored) {
        m_fileCurrent = false;
        return Reload::undecodable;
    }
    m_file = std::move(*stored);
    m_fileCurrent = true;
    return Reload::reloaded;
}

std::optional<RepositoryConfigStore::Stamp> RepositoryConfigStore::stamp() const noexcept
{
    std::error_code error;
    const auto size = fs::file_size(m_fileURL, error);
    if (error)
        return std::nullopt;
    const auto modified = fs::last_write_time(m_fileURL, error);
    if (error)
        return std::nullopt;
    return Stamp{size, modified};
}

void RepositoryConfigStore::writeFile() const noexcept
{
    m_fileCurrent = false;
    try {
        JSONCoding::write(m_file, m_fileURL);
        m_fileCurrent = true;
    } catch (const std::exception&) {
        // The list in memory stands; the next successful write brings the file up to date.
    }
    m_stamp = stamp();
}

} // namespace tessra
