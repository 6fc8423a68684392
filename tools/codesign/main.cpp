// Stand-in for the system's codesign over our code seals (Platform/Seals), in these forms:
//   codesign -dv --verbose=4 [--entitlements :-] <path>   the seal shown on standard error
//                                                          (entitlements XML on standard output)
//   codesign -d --entitlements :- <path>                   the entitlements XML alone
//   codesign --verify [--deep] [--strict] <path>           the seal recomputed
//   codesign --force --sign <identity|-> [--entitlements <file>] <path>
//                                                          a new seal, for a named identity
//                                                          of the identity folder or ad hoc
// Teams are trusted only under the build's anchors. --deep also checks every sealed
// bundle nested in the path; --strict also refuses a symbolic link whose target,
// resolved on disk, leaves the bundle. Anything else is one line on standard error
// and status 1.
#include "tools/codesign/SealDisplay.h"
#include "tools/codesign/SealSigning.h"
#include "tools/codesign/SealVerification.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

int main(int argc, char** argv)
{
    using namespace tessra::codesign;
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    const auto is = [&](std::initializer_list<std::string_view> words) {
        return arguments.size() == words.size() + 1 && std::equal(words.begin(), words.end(), arguments.begin());
    };
    if (is({"-dv", "--verbose=4"}))
        return display(arguments.back(), DisplayParts{.details = true, .entitlements = false});
    if (is({"-dv", "--verbose=4", "--entitlements", ":-"}))
        return display(arguments.back(), DisplayParts{.details = true, .entitlements = true});
    if (is({"-d", "--entitlements", ":-"}))
        return display(arguments.back(), DisplayParts{.details = false, .entitlements = true});
    if (arguments.size() >= 2 && arguments.front() == "--verify") {
        VerifyOptions options;
        bool known = true;
        for (std::size_t index = 1; index + 1 < arguments.size(); ++index) {
            if (arguments[index] == "--deep" && !options.deep)
                options.deep = true;
            else if (arguments[index] == "--strict" && !options.strict)
                options.strict = true;
            else
                known = false;
        }
        if (known && !arguments.back().starts_with('-'))
            return verify(arguments.back(), options);
    }
    if (arguments.size() == 4 && arguments[0] == "--force" && arguments[1] == "--sign")
        return sign(arguments[3], std::string(arguments[2]), std::nullopt);
    if (arguments.size() == 6 && arguments[0] == "--force" && arguments[1] == "--sign" && arguments[3] == "--entitlements")
        return sign(arguments[5], std::string(arguments[2]), std::filesystem::path(arguments[4]));
    std::fprintf(stderr, "codesign: unsupported arguments: only -dv --verbose=4 [--entitlements :-], "
                         "-d --entitlements :-, --verify [--deep] [--strict] <path> and "
                         "--force --sign <identity> [--entitlements <file>] <path> are available\n");
    return 1;
}
