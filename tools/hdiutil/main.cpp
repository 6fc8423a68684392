// Stand-in for the system's hdiutil, for update images that are ZIP files here:
//   hdiutil attach <image> -nobrowse -readonly -mountpoint <folder>
//       lays the image's contents out in <folder> (made when missing, else empty)
//   hdiutil detach <folder> -force
//       empties and removes <folder>
// Every failure ends the run with status 1 and one line on standard error.
#include "tools/hdiutil/FolderRemover.h"
#include "tools/hdiutil/ImageAttacher.h"

#include <cstdio>
#include <exception>
#include <string_view>

namespace {

int fail(const char* verb, const char* reason)
{
    std::fprintf(stderr, "hdiutil: %s failed - %s\n", verb, reason);
    return 1;
}

bool isAttach(int argc, char** argv)
{
    return argc == 7 && std::string_view(argv[1]) == "attach" && std::string_view(argv[3]) == "-nobrowse"
        && std::string_view(argv[4]) == "-readonly" && std::string_view(argv[5]) == "-mountpoint";
}

bool isDetach(int argc, char** argv)
{
    return argc == 4 && std::string_view(argv[1]) == "detach" && std::string_view(argv[3]) == "-force";
}

} // namespace

int main(int argc, char** argv)
{
    try {
        if (isAttach(argc, argv)) {
            tessra::ImageAttacher(argv[2], argv[6]).attach();
            return 0;
        }
        if (isDetach(argc, argv)) {
            tessra::FolderRemover::remove(argv[2]);
            return 0;
        }
    } catch (const std::exception& error) {
        return fail(argv[1], error.what());
    }
    std::fprintf(stderr, "hdiutil: unsupported arguments: only attach <image> -nobrowse -readonly -mountpoint <folder> "
                         "and detach <folder> -force are available\n");
    return 1;
}
