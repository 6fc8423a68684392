// Stand-in for Launch Services' lsregister, in one form:
//   lsregister -f <path>
// Linux has no Launch Services database: applications are found by walking their
// folders, so registering is nothing to do. Anything else is one line on standard
// error and status 1.
#include <cstdio>
#include <string_view>

int main(int argc, char** argv)
{
    if (argc == 3 && std::string_view(argv[1]) == "-f" && argv[2][0] != '\0')
        return 0;
    std::fprintf(stderr, "lsregister: unsupported arguments: only -f <path> is available\n");
    return 1;
}
