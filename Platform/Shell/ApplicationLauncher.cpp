#include "Platform/Shell/ApplicationLauncher.h"

#include "Platform/Bundle/Bundle.h"
#include "Platform/DetachedProcess.h"
#include "Platform/Files/FileIO.h"
#include "Platform/Files/SafePathComponent.h"

#include <cerrno>
#include <system_error>

namespace tessra::ApplicationLauncher {
namespace fs = std::filesystem;

fs::path executable(const fs::path& bundle)
{
    const auto information = Bundle::infoDictionary(bundle);
    const auto name = information.find("CFBundleExecutable");
    if (name == information.end() || !name->is_string() || !isSafePathComponent(name->get_ref<const std::string&>()))
        throwFileError("the application names no executable", bundle, ENOEXEC);
    fs::path program = bundle / "Contents" / "MacOS";
    program /= fs::path(name->get<std::string>());
    std::error_code error;
    if (!fs::is_regular_file(program, error))
        throwFileError("the application's executable is missing", program, error ? error.value() : ENOENT);
    return program;
}

void start(const fs::path& bundle, const std::vector<std::string>& arguments)
{
    DetachedProcess::start(executable(bundle), arguments);
}

} // namespace tessra::ApplicationLauncher
