// Stand-in for the system's osacompile, in one form:
//   osacompile -o <applet.app> <script file>
// The script must be in the language of the osascript stand-in (its parser is shared);
// anything else prints "syntax error: …" and writes nothing. The applet's executable
// runs the osascript stand-in of this program's own folder on the script's text.
// Other arguments are one line on standard error and status 1.
#include "tools/osacompile/AppletBuilder.h"
#include "tools/osascript/ScriptParser.h"
#include "tools/osascript/ScriptSyntaxError.h"

#include "TessraCore/Foundation/JSONCoding.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace {

namespace fs = std::filesystem;

fs::path ownFolder()
{
    std::error_code error;
    const auto self = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : self.parent_path();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4 || std::string_view(argv[1]) != "-o" || std::string_view(argv[2]).empty()) {
        std::fprintf(stderr, "osacompile: unsupported arguments: only -o <applet.app> <script> is available\n");
        return 1;
    }
    const fs::path applet = argv[2];
    const fs::path scriptFile = argv[3];
    std::string source;
    try {
        source = tessra::JSONCoding::readData(scriptFile);
    } catch (const fs::filesystem_error& error) {
        std::fprintf(stderr, "osacompile: %s: %s\n", scriptFile.c_str(), error.code().message().c_str());
        return 1;
    }
    try {
        (void)osascript::parseScript({source});
    } catch (const osascript::ScriptSyntaxError& error) {
        std::fprintf(stderr, "syntax error: %s\n", error.what());
        return 1;
    }
    try {
        osacompile::buildApplet(applet, source, ownFolder() / "osascript");
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "osacompile: %s\n", error.what());
        return 1;
    }
}
