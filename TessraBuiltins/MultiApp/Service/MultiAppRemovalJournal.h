#pragma once

#include "TessraBuiltins/MultiApp/Records/MultiAppInstance.h"
#include "TessraCore/Foundation/Uuid.h"

#include <filesystem>
#include <optional>
#include <vector>

namespace tessra {

/// What an instance removal is about to delete, written to `Staging/remove-<UUID>.json`
/// before the record goes, so that a removal cut off by a crash is finished by the next
/// holder of the instance's lock or the start-up repair with the same keep-data choice.
struct MultiAppRemovalJournal final {
    /// The record as it stood (its folder, data path and container identity).
    MultiAppInstance instance;
    bool keepData = false;

    [[nodiscard]] static std::filesystem::path file(const std::filesystem::path& storageDirectory, const Uuid& instanceID);
    /// The removal journals in `Staging`, by instance UUID.
    [[nodiscard]] static std::vector<Uuid> pending(const std::filesystem::path& storageDirectory) noexcept;
    /// Nothing when there is none or it does not read.
    [[nodiscard]] static std::optional<MultiAppRemovalJournal> read(const std::filesystem::path& storageDirectory,
                                                                    const Uuid& instanceID) noexcept;

    /// The replacing write; throws `std::filesystem::filesystem_error`.
    void write(const std::filesystem::path& storageDirectory) const;
    void remove(const std::filesystem::path& storageDirectory) const noexcept;
};

} // namespace tessra
