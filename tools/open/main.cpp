// Stand-in for the system's open, which Linux's /usr/bin/open is not:
//   open -n -a <bundle>.app [--args <argument>…]
//       starts the bundle as a new instance with the arguments, each passed on as one
//       element of its argument vector; detached, returning at once.
//   open -n <bundle>.app
//       starts the bundle's Contents/MacOS/<CFBundleExecutable> as a new instance, detached
//       (its own session, working folder "/"), and returns at once.
//   open -a <bundle>.app
//   open <bundle>.app
//       opens the application: here the same start, since no running copy is asked to
//       come forward.
//   open <url>
//       opens the URL: "tessra" and "tessra-launcher" in the Tessra bundle that holds this
//       tool (or the one beside the build tree's tools folder), anything else with xdg-open.
// Every failure ends the run with status 1 and one line on standard error.
#include "Platform/Shell/ApplicationLauncher.h"
#include "Platform/Shell/UrlOpener.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

int fail(const std::string& reason)
{
    std::fprintf(stderr, "open: %s\n", reason.c_str());
    return 1;
}

int openNewInstance(const fs::path& bundle, const std::vector<std::string>& arguments = {})
{
    std::error_code error;
    if (bundle.extension() != ".app" || !fs::is_directory(bundle, error))
        return fail("The file " + bundle.string() + " is not an application bundle.");
    try {
        tessra::ApplicationLauncher::start(bundle, arguments);
    } catch (const std::exception& failure) {
        return fail("The application " + bundle.string() + " cannot be opened: " + failure.what());
    }
    return 0;
}

int openURL(std::string_view url)
{
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (error)
        return fail("cannot find its own folder");
    try {
        (void)tessra::UrlOpener::forToolsFolder(self.parent_path()).open(url);
    } catch (const std::exception& failure) {
        return fail("The URL cannot be opened: " + std::string(failure.what()));
    }
    return 0;
}

/// The bundle path without trailing "/".
fs::path bundlePath(std::string text)
{
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 4 && std::string_view(argv[1]) == "-n" && std::string_view(argv[2]) == "-a") {
        if (argc == 4)
            return openNewInstance(bundlePath(argv[3]));
        if (std::string_view(argv[4]) == "--args")
            return openNewInstance(bundlePath(argv[3]), std::vector<std::string>(argv + 5, argv + argc));
    }
    if (argc == 3 && (std::string_view(argv[1]) == "-n" || std::string_view(argv[1]) == "-a"))
        return openNewInstance(bundlePath(argv[2]));
    if (argc == 2 && tessra::UrlOpener::scheme(argv[1]))
        return openURL(argv[1]);
    if (argc == 2 && bundlePath(argv[1]).extension() == ".app")
        return openNewInstance(bundlePath(argv[1]));
    return fail("unsupported arguments: only -n -a <application>.app [--args <argument>…], -n or -a <application>.app, <application>.app and <url> are available");
}
