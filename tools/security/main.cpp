// Stand-in for the system's security tool, in one form:
//   security find-identity -v -p codesigning
// It lists the signing identities of the identity folder
// ($XDG_DATA_HOME/tessra-platform/identities/*.json) as
//     1) <40 hex digits> "<name>"
// and a last line "     <n> valid identities found". A file that does not decode is
// left out, with one line on standard error. Anything else is one line on standard
// error and status 1.
#include "Platform/Seals/SigningIdentity.h"

#include <cstdio>
#include <string_view>
#include <vector>

int main(int argc, char** argv)
{
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    const std::vector<std::string_view> findIdentity = {"find-identity", "-v", "-p", "codesigning"};
    if (arguments != findIdentity) {
        std::fprintf(stderr, "security: unsupported arguments: only find-identity -v -p codesigning is available\n");
        return 1;
    }
    const auto listing = tessra::SigningIdentity::all();
    for (const auto& file : listing.unreadable)
        std::fprintf(stderr, "security: %s: not a signing identity\n", file.c_str());
    std::size_t number = 0;
    for (const auto& identity : listing.identities) {
        try {
            const std::string fingerprint = identity.fingerprint();
            std::printf("  %zu) %s \"%s\"\n", ++number, fingerprint.c_str(), identity.name().c_str());
        } catch (const std::exception& error) {
            std::fprintf(stderr, "security: %s\n", error.what());
            return 1;
        }
    }
    std::printf("     %zu valid identities found\n", number);
    return 0;
}
