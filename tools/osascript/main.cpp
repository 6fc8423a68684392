// Stand-in for the system's osascript, for the few scripts the program runs:
//   osascript -e <line> [-e <line>]… [argument…]
// The language is ScriptParser's: a run handler taking argv, try blocks, shell
// commands (with administrator privileges through pkexec) and emptying the Trash.
// Shell commands find the other stand-ins first in PATH: this program's own folder
// leads it. The result of the last shell command goes to standard output. A script
// outside the language prints "syntax error: …"; an error nothing caught prints its
// text; both end the run with status 1.
#include "tools/osascript/ScriptError.h"
#include "tools/osascript/ScriptParser.h"
#include "tools/osascript/ScriptRunner.h"
#include "tools/osascript/ScriptSyntaxError.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

/// Puts the folder of the running program first in PATH.
void leadPathWithOwnFolder()
{
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return;
    const char* path = std::getenv("PATH");
    std::string value = self.parent_path().string();
    if (path != nullptr && *path != '\0')
        value += std::string(":") + path;
    ::setenv("PATH", value.c_str(), 1);
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> lines;
    int next = 1;
    while (next + 1 < argc && std::string_view(argv[next]) == "-e") {
        lines.emplace_back(argv[next + 1]);
        next += 2;
    }
    if (lines.empty() || (next < argc && std::string_view(argv[next]) == "-e")) {
        std::fprintf(stderr, "osascript: unsupported arguments: only -e <line>… [argument…] is available\n");
        return 1;
    }
    const std::vector<std::string> arguments(argv + next, argv + argc);
    leadPathWithOwnFolder();
    try {
        const osascript::Script script = osascript::parseScript(lines);
        const auto result = osascript::ScriptRunner(arguments).run(script);
        if (result && !result->empty())
            std::printf("%s\n", result->c_str());
        return 0;
    } catch (const osascript::ScriptSyntaxError& error) {
        std::fprintf(stderr, "syntax error: %s\n", error.what());
    } catch (const osascript::ScriptError& error) {
        std::fprintf(stderr, "%s\n", error.what());
    }
    return 1;
}
