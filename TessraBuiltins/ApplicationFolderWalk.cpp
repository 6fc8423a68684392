/*
 * Collects application bundles below a folder with a queue of folders and their depths, so that
 * shallow bundles come before deeper ones. A bundle is recorded and not queued, which keeps the
 * walk out of its contents.
 */
#include "TessraBuiltins/ApplicationFolderWalk.h"

#include "Platform/Files/FolderListing.h"
#include "TessraCore/Foundation/UnicodeText.h"

#include <deque>
#include <system_error>
#include <utility>

namespace tessra {
namespace {

namespace fs = std::filesystem;

constexpr int kDepthLimit = 4; // a folder at this depth is not listed

bool hasAppExtension(const fs::path& path)
{
    return lowercased(path.extension().string()) == ".app";
}

} // namespace

std::vector<fs::path> ApplicationFolderWalk::bundles(fs::path folder)
{
    // Normalising leaves a final "/", as in "/Applications/"; parent_path then takes it off, while
    // the root "/" stays as it is.
    folder = folder.lexically_normal();
    if (!folder.has_filename() && folder.has_relative_path())
        folder = folder.parent_path();
    std::error_code error;
    if (!fs::is_directory(folder, error))
        return {};
    if (hasAppExtension(folder))
        return {folder};

    std::vector<fs::path> found;
    std::deque<std::pair<fs::path, int>> queue{{folder, 0}};
    while (!queue.empty()) {
        auto [current, depth] = std::move(queue.front());
        queue.pop_front();
        // The limit also ends loops made by links back to a parent folder.
        if (depth >= kDepthLimit)
            continue;
        for (auto& child : FolderListing::visibleEntries(current)) {
            std::error_code childError;
            if (!fs::is_directory(child, childError)) // follows links; broken ones drop out
                continue;
            const fs::path resolved = fs::canonical(child, childError);
            // A link without the extension still counts when its target has it.
            if (hasAppExtension(child) || (!childError && hasAppExtension(resolved))) {
                found.push_back(std::move(child));
                continue;
            }
            queue.emplace_back(std::move(child), depth + 1);
        }
    }
    return found;
}

} // namespace tessra
