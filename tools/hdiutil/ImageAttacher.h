#pragma once

#include "TessraCore/Package/UnpackDestination.h"
#include "TessraCore/Package/ZipEntry.h"
#include "TessraCore/Package/ZipEntryReader.h"

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tessra {

/// Lays the contents of an update image (a ZIP file holding the application at its top
/// level) out in an empty mount-point folder. Entry names follow the package path rules
/// and must be unique; stored modes are kept without setuid, setgid and sticky bits;
/// symbolic links must have relative targets that stay inside the image. The files laid
/// out may hold 1 GiB in all. Everything is created through descriptors below the mount
/// point, never through a link.
class ImageAttacher final {
public:
    ImageAttacher(std::filesystem::path image, std::filesystem::path mountPoint);

    /// Lays the image out, or throws `std::runtime_error` or `TessraError` at the first
    /// refusal, leaving the mount point empty.
    void attach();

private:
    enum class Kind { file, folder, link };

    struct Item {
        ZipEntry entry;
        /// The name without a trailing "/".
        std::string path;
        Kind kind = Kind::file;
        mode_t mode = 0;
        std::uint64_t dataOffset = 0;
    };

    void openMountPoint();
    [[nodiscard]] std::vector<Item> plan(const std::vector<ZipEntry>& entries) const;
    [[nodiscard]] Item describe(const ZipEntry& entry) const;
    void layOut(const std::vector<Item>& items);
    void writeFile(const Item& item);
    void writeLink(const Item& item);
    void applyFolderModes();

    std::filesystem::path m_imagePath;
    std::filesystem::path m_mountPointPath;
    std::optional<ZipEntryReader> m_image;
    std::optional<UnpackDestination> m_destination;
    /// The stored modes of the image's own folder entries, by relative path; the folders
    /// made only to hold other entries get the default mode.
    std::map<std::string, mode_t> m_folderModes;
    /// The bytes of file data written so far.
    std::uint64_t m_written = 0;
};

} // namespace tessra
