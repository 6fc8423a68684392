#pragma once

// The user's Trash in the layout freedesktop file managers share: an item's
// own entry under files/ and, under info/, a "<name>.trashinfo" saying where it was
// and when it went, so that file managers can show and restore it.

#include <filesystem>

namespace tessra::Trash {

/// The Trash of the home file system: `$XDG_DATA_HOME/Trash`.
[[nodiscard]] std::filesystem::path homeTrashDirectory();

/// Moves the entry at `path` (a link itself, never what it points to) into the Trash
/// of its file system: the home Trash for an item on the home file system, else
/// `<mount point>/.Trash-<uid>` (made 0700). A name already in the Trash gets a
/// number. Returns where the entry now is. Throws `std::filesystem::filesystem_error`:
/// nothing at the path, a Trash folder, what holds one or what lies in one, or a
/// move that fails.
std::filesystem::path moveToTrash(const std::filesystem::path& path);

} // namespace tessra::Trash
