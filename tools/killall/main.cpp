// Stand-in for the system's killall, in one form:
//   killall Dock
// The Dock restarts to read its preferences; this system has no Dock, so nothing is
// signalled and the run succeeds. Anything else is one line on standard error and status 1.
#include <cstdio>
#include <string_view>

int main(int argc, char** argv)
{
    if (argc == 2 && std::string_view(argv[1]) == "Dock")
        return 0;
    std::fprintf(stderr, "killall: unsupported arguments: only Dock is available\n");
    return 1;
}
