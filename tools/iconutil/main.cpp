// Stand-in for the system's iconutil, in one form:
//   iconutil -c icns <folder>.iconset -o <file>
// Writes an .icns file holding the set's PNG images, each under the type its name stands
// for ("icon_16x16.png" … "icon_512x512@2x.png"); an image whose pixel size is not the one
// its name states, or a set without any image, is refused. Anything else is one line on
// standard error and status 1.
#include "tools/iconutil/IcnsWriter.h"

#include "TessraCore/Foundation/JSONCoding.h"

#include <array>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct SetImage {
    std::string_view name;
    int side;
    std::string_view type;
};

// The icon-set layout, in the order the images go into the file.
constexpr std::array<SetImage, 10> kLayout {{
    {"icon_16x16.png", 16, "icp4"},
    {"icon_16x16@2x.png", 32, "ic11"},
    {"icon_32x32.png", 32, "icp5"},
    {"icon_32x32@2x.png", 64, "ic12"},
    {"icon_128x128.png", 128, "ic07"},
    {"icon_128x128@2x.png", 256, "ic13"},
    {"icon_256x256.png", 256, "ic08"},
    {"icon_256x256@2x.png", 512, "ic14"},
    {"icon_512x512.png", 512, "ic09"},
    {"icon_512x512@2x.png", 1024, "ic10"},
}};

int fail(const std::string& reason)
{
    std::fprintf(stderr, "iconutil: %s\n", reason.c_str());
    return 1;
}

int convert(const fs::path& iconSet, const fs::path& target)
{
    std::error_code error;
    if (iconSet.extension() != ".iconset" || !fs::is_directory(iconSet, error))
        return fail(iconSet.string() + ": not an .iconset folder");
    std::vector<iconutil::IcnsImage> images;
    for (const auto& entry : kLayout) {
        const fs::path file = iconSet / entry.name;
        if (!fs::is_regular_file(file, error))
            continue;
        std::string png = tessra::JSONCoding::readData(file);
        const auto size = iconutil::pngSize(png);
        if (!size || size->first != entry.side || size->second != entry.side)
            return fail(file.string() + ": not a PNG image of " + std::to_string(entry.side) + " pixels");
        images.push_back({std::string(entry.type), std::move(png)});
    }
    if (images.empty())
        return fail(iconSet.string() + ": the icon set holds no image");
    tessra::JSONCoding::writeData(iconutil::icnsFile(images), target);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    if (arguments.size() != 5 || arguments[0] != "-c" || arguments[1] != "icns" || arguments[3] != "-o"
        || arguments[2].empty() || arguments[4].empty())
        return fail("unsupported arguments: only -c icns <folder>.iconset -o <file> is available");
    try {
        return convert(fs::path(arguments[2]), fs::path(arguments[4]));
    } catch (const std::exception& failure) {
        return fail(failure.what());
    }
}
