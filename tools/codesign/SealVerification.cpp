/*
 * Verifies the seal of a path and, on request, what lies inside a bundle. The outer seal must be
 * valid before anything else is looked at. The deep option then checks nested sealed bundles and
 * the strict option checks where symbolic links lead; both use the same directory walk with a
 * different test for each entry. The first problem found is printed and ends the run with status
 * 1.
 */
#include "tools/codesign/SealVerification.h"

#include "Platform/Seals/CodeSeal.h"
#include "Platform/Seals/SealAnchors.h"
#include "TessraCore/Foundation/PathComponent.h"

#include <cstdio>
#include <optional>
#include <system_error>
#include <vector>

namespace tessra::codesign {
namespace {

namespace fs = std::filesystem;

// Used both to find a seal and to skip its folder during the walk, so the two always agree.
constexpr std::string_view kSealFolder = "_CodeSignature";

/// True when `folder` carries a seal of its own where a bundle's seal lives.
bool isSealedBundle(const fs::path& folder)
{
    std::error_code error;
    const fs::path contents = folder / "Contents";
    // Looks in "A/Contents/_CodeSignature" when Contents is a real folder, else in
    // "A/_CodeSignature". The link's own status is read, so a Contents or seal.json that is a
    // symbolic link does not count.
    const fs::path seal = fs::is_directory(fs::symlink_status(contents, error))
        ? contents / kSealFolder / "seal.json"
        : folder / kSealFolder / "seal.json";
    return fs::is_regular_file(fs::symlink_status(seal, error));
}

/// Walks `root` without following links or entering seal folders, calling `visit` for
/// each entry with its status. Stops at the first entry `visit` rejects.
template <class Visit>
std::optional<fs::path> firstRejected(const fs::path& root, Visit&& visit)
{
    std::error_code error;
    fs::recursive_directory_iterator walk(root, error);
    if (error)
        return std::nullopt;
    for (const fs::recursive_directory_iterator end; walk != end; walk.increment(error)) {
        if (error)
            return root;
        const fs::file_status status = walk->symlink_status(error);
        if (fs::is_directory(status) && walk->path().filename() == kSealFolder) {
            // Keeps the walk out of the seal folder, and the continue keeps the folder itself from
            // the visitor. A file or link of that name is still visited.
            walk.disable_recursion_pending();
            continue;
        }
        if (!visit(walk->path(), status))
            return walk->path();
    }
    return std::nullopt;
}

std::optional<fs::path> brokenNestedSeal(const fs::path& root)
{
    return firstRejected(root, [](const fs::path& entry, const fs::file_status& status) {
        // Contents is passed over because the enclosing bundle's seal lies directly in it, which
        // would make it look like a flat bundle of its own. Accepted bundles are still walked
        // into, so bundles nested deeper are checked as well.
        if (!fs::is_directory(status) || entry.filename() == "Contents" || !isSealedBundle(entry))
            return true;
        return CodeSeal::check(entry, SealAnchors::build()).valid();
    });
}

std::optional<fs::path> escapingLink(const fs::path& root)
{
    std::error_code error;
    // Link targets are compared in resolved form, so the root must be resolved too; otherwise a
    // root reached through a link would not match its own contents.
    const fs::path base = fs::canonical(root, error);
    if (error)
        return root;
    return firstRejected(root, [&](const fs::path& entry, const fs::file_status& status) {
        if (!fs::is_symlink(status))
            return true;
        std::error_code resolveError;
        const fs::path target = fs::weakly_canonical(entry, resolveError);
        // A link to the root itself is accepted, and one that cannot be resolved counts as
        // escaping.
        return !resolveError && (target == base || isInside(base, target));
    });
}

int fail(const fs::path& path, const char* reason)
{
    std::fprintf(stderr, "%s: %s\n", path.c_str(), reason);
    return 1;
}

} // namespace

int verify(const fs::path& path, const VerifyOptions& options)
{
    const SealCheck check = CodeSeal::check(path, SealAnchors::build());
    if (check.openStatus == SealStatus::objectNotFound)
        return fail(path, "No such file or directory");
    if (check.openStatus != SealStatus::ok || check.validity == SealStatus::notSealed)
        return fail(path, "code object is not signed at all");
    // Stricter than display, which still shows a seal whose content has changed.
    if (!check.valid())
        return fail(path, "a sealed resource is missing or invalid");
    std::error_code error;
    // Both options look inside folders, so they have no effect on a single file.
    if (!fs::is_directory(path, error))
        return 0;
    // Runs before the strict check, so when both would fail only the nested seal is reported.
    if (options.deep) {
        if (const auto nested = brokenNestedSeal(path)) {
            const int status = fail(path, "a sealed resource is missing or invalid");
            std::fprintf(stderr, "In subcomponent: %s\n", nested->c_str());
            return status;
        }
    }
    if (options.strict) {
        if (const auto link = escapingLink(path)) {
            const int status = fail(path, "invalid destination for symbolic link in bundle");
            std::fprintf(stderr, "In subcomponent: %s\n", link->c_str());
            return status;
        }
    }
    return 0;
}

} // namespace tessra::codesign
