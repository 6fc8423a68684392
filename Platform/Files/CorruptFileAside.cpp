#include "Platform/Files/CorruptFileAside.h"

#include "Platform/NoReplaceRename.h"

#include <chrono>
#include <string>
#include <system_error>

namespace tessra {
namespace {

namespace fs = std::filesystem;

constexpr int kMaximumAsideNumber = 1000;

fs::path asideName(const fs::path& file, int number)
{
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
    std::string name = file.stem().string() + ".corrupt-" + std::to_string(seconds);
    if (number > 1)
        name += "-" + std::to_string(number);
    return file.parent_path() / (name + ".json");
}

} // namespace

void moveCorruptFileAside(const fs::path& file)
{
    for (int number = 1;; ++number) {
        try {
            renameNoReplace(file, asideName(file, number));
            return;
        } catch (const fs::filesystem_error& error) {
            if (error.code() != std::errc::file_exists || number == kMaximumAsideNumber)
                throw;
        }
    }
}

} // namespace tessra
