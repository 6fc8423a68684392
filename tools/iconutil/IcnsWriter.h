#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace iconutil {

/// One image of an icon file: its four-letter type and its PNG bytes.
struct IcnsImage {
    std::string type;
    std::string png;
};

/// The bytes of an .icns file holding `images` in order.
[[nodiscard]] std::string icnsFile(const std::vector<IcnsImage>& images);

/// The width and height a PNG's header states; nothing for bytes that are no PNG.
[[nodiscard]] std::optional<std::pair<int, int>> pngSize(std::string_view bytes);

/// The type of a square PNG image of `side` pixels at single resolution (16 to 1024 in
/// powers of two); nothing for any other side.
[[nodiscard]] std::optional<std::string> typeForSide(int side);

} // namespace iconutil
