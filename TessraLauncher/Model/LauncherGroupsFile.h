#pragma once

#include "TessraLauncher/Model/LauncherGroup.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessra {

/// The launcher's custom groups on disk, `launcher-groups.json`: compact JSON,
/// `{"groups":[{"id":…,"name":…,"itemIDs":[…]}]}` with the members in that order. Only
/// the launcher reads and writes it: read once when the model is made, written whole
/// after every change, through a replacing write. A file that was there but did not read
/// is kept aside under a corrupt name before the first write, never overwritten.
/// Main thread (one object per program).
class LauncherGroupsFile final {
public:
    static constexpr std::string_view kFileName = "launcher-groups.json";

    explicit LauncherGroupsFile(std::filesystem::path path);

    [[nodiscard]] const std::filesystem::path& path() const noexcept { return m_path; }

    /// The groups in the file; none when it is missing or does not read (then remembered
    /// as damaged). Moves nothing. Never throws.
    [[nodiscard]] std::vector<LauncherGroup> read() noexcept;
    /// Stores `groups`, after moving a damaged file aside; false when the move or the write
    /// failed (the file then keeps what it had, and a damaged one is tried again next
    /// time). Never throws.
    bool write(const std::vector<LauncherGroup>& groups) noexcept;

    /// The file's bytes for `groups`.
    [[nodiscard]] static std::string encode(const std::vector<LauncherGroup>& groups);
    /// The groups in `bytes`; nothing for text that is not JSON, a missing member, a member
    /// of the wrong type or an id that is not UUID text. Other members are ignored.
    [[nodiscard]] static std::optional<std::vector<LauncherGroup>> decode(std::string_view bytes);

private:
    std::filesystem::path m_path;
    bool m_damaged = false;
};

} // namespace tessra
