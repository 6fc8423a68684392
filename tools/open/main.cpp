// Stand-in for the system's open, which Linux's /usr/bin/open is not:
//   open -n <bundle>.app
//       starts the bundle's Contents/MacOS/<CFBundleExecutable> as a new instance, detached
//       (its own session, working folder "/"), and returns at once.
//   open -a <bundle>.app
//       opens the application: here the same start, since no running copy is asked to
//       come forward.
// Every failure ends the run with status 1 and one line on standard error.
#include "Platform/Bundle/Bundle.h"
#include "Platform/DetachedProcess.h"
#include "TessraCore/Foundation/PathComponent.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>

namespace {

namespace fs = std::filesystem;

int fail(const std::string& reason)
{
    std::fprintf(stderr, "open: %s\n", reason.c_str());
    return 1;
}

int openNewInstance(const fs::path& bundle)
{
    std::error_code error;
    if (bundle.extension() != ".app" || !fs::is_directory(bundle, error))
        return fail("The file " + bundle.string() + " is not an application bundle.");
    const auto information = tessra::Bundle::infoDictionary(bundle);
    const auto name = information.find("CFBundleExecutable");
    if (name == information.end() || !name->is_string() || !tessra::isSafePathComponent(name->get<std::string>()))
        return fail("The application " + bundle.string() + " names no executable.");
    const fs::path executable = tessra::appendingPathComponent(bundle / "Contents" / "MacOS", name->get<std::string>());
    try {
        tessra::DetachedProcess::start(executable, {});
    } catch (const std::exception& failure) {
        return fail("The application " + bundle.string() + " cannot be opened: " + failure.what());
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && (std::string_view(argv[1]) == "-n" || std::string_view(argv[1]) == "-a")) {
        std::string bundle = argv[2];
        while (bundle.size() > 1 && bundle.back() == '/')
            bundle.pop_back();
        return openNewInstance(bundle);
    }
    return fail("unsupported arguments: only -n or -a <application>.app is available");
}
