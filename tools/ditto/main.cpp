// Stand-in for the system's ditto: the extract mode `ditto -x -k <package> <folder>` and the
// copy mode `ditto <folder> <destination>`.
// Every refusal ends the run with status 1 and one line on standard error.
#include "Platform/Files/TreeCopier.h"
#include "tools/ditto/ZipUnpacker.h"
#include "TessraCore/Foundation/TessraError.h"

#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

namespace {

int fail(std::string reason, bool prefixed)
{
    // One line, whatever an entry name held.
    for (char& c : reason) {
        if (static_cast<unsigned char>(c) < 0x20)
            c = '?';
    }
    std::fprintf(stderr, prefixed ? "ditto: %s\n" : "%s\n", reason.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3) {
        try {
            tessra::TreeCopier(argv[1], argv[2]).copy();
            return 0;
        } catch (const std::exception& error) {
            return fail(error.what(), true);
        }
    }
    if (argc != 5 || std::string_view(argv[1]) != "-x" || std::string_view(argv[2]) != "-k")
        return fail("unsupported arguments: only -x -k <package> <destination> and <folder> <destination> are available", true);
    try {
        tessra::ZipUnpacker(argv[3], argv[4]).unpack();
        return 0;
    } catch (const tessra::TessraError& error) {
        return fail(error.what(), false);
    } catch (const std::exception& error) {
        return fail(error.what(), true);
    }
}
