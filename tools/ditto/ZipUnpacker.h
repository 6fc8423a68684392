#pragma once

#include "TessraCore/Package/UnpackDestination.h"
#include "TessraCore/Package/ZipEntry.h"
#include "TessraCore/Package/ZipEntryReader.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tessra {

/// Unpacks a plug-in package into a folder, safely on its own: the tree check that runs
/// afterwards only sees what already landed. Every file is created below the destination
/// through descriptors (`openat`, `O_NOFOLLOW | O_EXCL`), under the name its local header
/// gives, checked by the same rules as the central directory.
class ZipUnpacker final {
public:
    ZipUnpacker(std::filesystem::path package, std::filesystem::path destination);

    /// Unpacks everything or throws `std::runtime_error` or `TessraError` at the first refusal;
    /// what was written before stays inside the destination.
    void unpack();

private:
    /// One entry with what its local header says.
    struct Item {
        ZipEntry central;
        /// The local name without its trailing "/".
        std::string path;
        bool isDirectory = false;
        bool isExecutable = false;
        std::uint64_t dataOffset = 0;
        std::uint64_t spanEnd = 0;
    };

    std::vector<Item> plan(const std::vector<ZipEntry>& entries);
    Item readLocalHeader(const ZipEntry& entry);
    void refuseOverlaps(std::vector<Item> items) const;
    void openDestination();
    void writeFile(const Item& item);

    std::filesystem::path m_packagePath;
    std::filesystem::path m_destinationPath;
    /// Opened once the central directory passed.
    std::optional<ZipEntryReader> m_package;
    std::optional<UnpackDestination> m_destination;
    std::uint64_t m_totalWritten = 0;
};

} // namespace tessra
