#include "TessraBuiltins/ProtectedLocation.h"

#include "Platform/Files/PrivateTemporaryDirectory.h"
#include "Platform/Files/Trash.h"
#include "Platform/System/ProcessEnvironment.h"
#include "TessraCore/Foundation/PathComponent.h"
#include "TessraCore/Foundation/PluginPaths.h"

#include <system_error>

namespace tessra {
namespace {

namespace fs = std::filesystem;

fs::path withoutTrailingSeparator(const fs::path& path)
{
    fs::path normal = path.lexically_normal();
    return normal.has_filename() || normal == normal.root_path() ? normal : normal.parent_path();
}

/// `a` is `b`, holds it or lies inside it.
bool overlaps(const fs::path& a, const fs::path& b)
{
    return withoutTrailingSeparator(a) == withoutTrailingSeparator(b) || isInside(a, b) || isInside(b, a);
}

} // namespace

bool isProtectedLocation(const fs::path& location)
{
    // The private temporary folder holds the work of running downloads, builds and copies.
    const fs::path guarded[] = {PluginPaths::defaultPaths(processEnvironment()).root(), Trash::homeTrashDirectory(),
                                PrivateTemporaryDirectory::location()};
    std::error_code error;
    const fs::path resolved = fs::weakly_canonical(location, error);
    if (error)
        return true;
    for (const fs::path& folder : guarded) {
        const fs::path resolvedFolder = fs::weakly_canonical(folder, error);
        if (error || overlaps(location, folder) || overlaps(resolved, resolvedFolder))
            return true;
    }
    return false;
}

} // namespace tessra
