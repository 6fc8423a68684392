#pragma once

#include "TessraCore/Foundation/JSONFields.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tessra {

/// A file or folder location of the multi-app records. Its text exists only in JSON:
/// "file://" + the absolute path, with every UTF-8 byte outside the unreserved
/// characters, the sub-delimiters, ":", "@" and "/" written as upper-case %XX; a
/// folder's text ends in "/".
struct FileUrl final {
    std::filesystem::path path;
    bool isDirectory = false;

    /// The URL text. Throws `JSONError` (encoding) for a path that is not absolute.
    [[nodiscard]] std::string urlText() const;
    /// Reads "file:///…" text: escapes decoded (either letter case), a final "/" marks a
    /// folder. Nothing for another scheme, a host, a bad escape or an encoded NUL.
    [[nodiscard]] static std::optional<FileUrl> fromUrlText(std::string_view text);

    /// Compares the URL texts, so "/a/b/" and "/a/b" name the same location.
    friend bool operator==(const FileUrl& a, const FileUrl& b);
};

void to_json(Json& json, const FileUrl& value);
void from_json(const Json& json, FileUrl& value);

} // namespace tessra
