// Stand-in for the system's codesign over our code seals (Platform/Seals), in these forms:
//   codesign -dv --verbose=4 [--entitlements :-] <path>   the seal shown on standard error
//                                                          (entitlements XML on standard output)
//   codesign -d --entitlements :- <path>                   the entitlements XML alone
//   codesign --verify [--deep] [--strict] <path>           the seal recomputed
// Teams are trusted only under the build's anchors. --deep also checks every sealed
// bundle nested in the path; --strict also refuses a symbolic link whose target,
// resolved on disk, leaves the bundle. Anything else is one line on standard error
// and status 1.
#include "tools/codesign/SealDisplay.h"
#include "tools/codesign/SealVerification.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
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
    std::fprintf(stderr, "codesign: unsupported arguments: only -dv --verbose=4 [--entitlements :-], "
                         "-d --entitlements :- and --verify [--deep] [--strict] <path> are available\n");
    return 1;
}
