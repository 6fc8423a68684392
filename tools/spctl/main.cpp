// Stand-in for the system's spctl, keeping the state of the assessment system in a
// file: <state dir>/assessment-disabled, when present, means "disabled". The state
// dir is /var/lib/tessra-platform, or $TESSRA_STANDIN_STATE_DIR (tests).
//   spctl --status           "assessments enabled" or "assessments disabled"
//   spctl --master-disable   turns the assessments off (root only)
//   spctl --master-enable    turns them on again (root only)
// The two changes need root, as the system's do; with a state dir from the environment
// that check is skipped. With TESSRA_STANDIN_SPCTL_CONFIRM=1, --master-disable only
// says the change must be confirmed in System Settings, as newer systems do.
// Every failure ends the run with status 1 and one line on standard error.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kDefaultStateFolder = "/var/lib/tessra-platform";
constexpr std::string_view kStateFileName = "assessment-disabled";

int fail(const std::string& reason)
{
    std::fprintf(stderr, "spctl: %s\n", reason.c_str());
    return 1;
}

const char* stateFolderOverride()
{
    const char* folder = std::getenv("TESSRA_STANDIN_STATE_DIR");
    return folder != nullptr && folder[0] != '\0' ? folder : nullptr;
}

fs::path stateFile()
{
    const char* folder = stateFolderOverride();
    return fs::path(folder != nullptr ? std::string_view(folder) : kDefaultStateFolder) / kStateFileName;
}

int printStatus()
{
    std::error_code error;
    const bool disabled = fs::exists(fs::symlink_status(stateFile(), error));
    std::printf("assessments %s\n", disabled ? "disabled" : "enabled");
    return 0;
}

int setDisabled(bool disabled)
{
    if (::geteuid() != 0 && stateFolderOverride() == nullptr) {
        std::fprintf(stderr, "This operation requires root.\n");
        return 1;
    }
    const char* confirm = std::getenv("TESSRA_STANDIN_SPCTL_CONFIRM");
    if (disabled && confirm != nullptr && std::string_view(confirm) == "1") {
        std::printf("Globally disabling the assessment system needs to be confirmed in System Settings.\n");
        return 0;
    }
    const fs::path file = stateFile();
    std::error_code error;
    if (!disabled) {
        if (!fs::remove(file, error) && error)
            return fail(file.string() + ": " + error.message());
        return 0;
    }
    fs::create_directories(file.parent_path(), error);
    if (error)
        return fail(file.parent_path().string() + ": " + error.message());
    const int descriptor = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (descriptor < 0)
        return fail(file.string() + ": " + std::strerror(errno));
    ::close(descriptor);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string_view option = argc == 2 ? std::string_view(argv[1]) : std::string_view();
    if (option == "--status")
        return printStatus();
    if (option == "--master-disable")
        return setDisabled(true);
    if (option == "--master-enable")
        return setDisabled(false);
    return fail("unsupported arguments: only --status, --master-disable and --master-enable are available");
}
