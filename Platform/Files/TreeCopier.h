#pragma once

#include <filesystem>
#include <string>

#include <sys/stat.h>

namespace tessra {

/// Copies the contents of one folder into another (made when missing, merged into when
/// present): files with their modes and modification times, folders with theirs,
/// symbolic links as links with their times. A link
/// is never followed, neither in the source nor in the destination, and nothing is written
/// through one.
class TreeCopier final {
public:
    TreeCopier(std::filesystem::path source, std::filesystem::path destination);

    /// Copies everything or throws `std::runtime_error` at the first failure.
    void copy();

private:
    void copyFolder(int source, int destination, const std::string& relative);
    void copyFile(int source, int destination, const std::string& name, const std::string& relative,
                  const struct stat& status);
    void copyLink(int source, int destination, const std::string& name, const std::string& relative);

    std::filesystem::path m_source;
    std::filesystem::path m_destination;
};

} // namespace tessra
