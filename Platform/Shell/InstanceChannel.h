#pragma once

// How a program that runs once per user is reached: a local socket per bundle
// identifier in a private runtime folder, and the one-line messages it accepts.

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string_view>

namespace tessra::InstanceChannel {

/// The longest message, in bytes, without its closing line feed.
inline constexpr std::size_t kMaximumMessageBytes = 64 * 1024;

/// How long a sender waits for the running program to take its message.
inline constexpr auto kDefaultSendTimeout = std::chrono::milliseconds(5000);

/// Where the sockets live: `$XDG_RUNTIME_DIR/tessra` when that variable is an absolute
/// path, else `/tmp/tessra-<uid>`. Nothing is created. Read at each call.
[[nodiscard]] std::filesystem::path folderLocation();

/// Makes sure `folder` is a private folder of ours: created 0700 when missing (its parent
/// must exist), refused when it is a link, not a folder or owned by another user; group
/// and other access are taken away. Returns `folder`. Throws `std::filesystem::filesystem_error`.
std::filesystem::path prepareFolder(const std::filesystem::path& folder);

/// `prepareFolder(folderLocation())`.
std::filesystem::path preparedFolder();

/// The socket of the program with `bundleIdentifier` in `folder`; throws
/// `std::filesystem::filesystem_error` (EINVAL) for an identifier that is not one safe
/// path component.
[[nodiscard]] std::filesystem::path socketPath(const std::filesystem::path& folder, std::string_view bundleIdentifier);
/// The lock file held by the running program with `bundleIdentifier`.
[[nodiscard]] std::filesystem::path lockPath(const std::filesystem::path& folder, std::string_view bundleIdentifier);

/// True when `message` can travel as one line: not empty, at most `kMaximumMessageBytes`,
/// and free of control characters (a line feed included). Whether it is UTF-8 is the
/// receiver's check.
[[nodiscard]] bool fitsOneLine(std::string_view message) noexcept;

/// Hands `message` to the program listening on `socket` and waits for its
/// acknowledgement. False when nobody listens (a missing or stale socket), the program
/// refused the message or did not take it within `timeout`. Any thread; never throws.
[[nodiscard]] bool send(const std::filesystem::path& socket, std::string_view message,
                        std::chrono::milliseconds timeout = kDefaultSendTimeout) noexcept;

/// What the receiver answers after taking a message.
inline constexpr std::string_view kAcknowledgement = "ok\n";

} // namespace tessra::InstanceChannel
