#include "TessraBuiltins/StorageCleaner/CleanerTarget.h"

#include "Platform/Files/UserFolders.h"

namespace tessra {

std::vector<std::string> CleanerTarget::displayPaths() const
{
    const std::string home = UserFolders::homeDirectory().lexically_normal().string();
    std::vector<std::string> shown;
    for (const auto& path : paths) {
        std::string text = path.string();
        if (home != "/" && (text == home || text.starts_with(home + "/")))
            text = "~" + text.substr(home.size());
        shown.push_back(std::move(text));
    }
    return shown;
}

} // namespace tessra
