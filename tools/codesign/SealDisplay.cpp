/*
 * Prints what a path's seal records, for the codesign tool. The seal is checked once, and a
 * missing path, an absent seal or one without an identifier ends with a message and status 1.
 * Otherwise the requested parts are written, with details on standard error and entitlements on
 * standard output, so that the document can be piped on its own.
 */
#include "tools/codesign/SealDisplay.h"

#include "Platform/Bundle/Bundle.h"
#include "Platform/Seals/CodeSeal.h"
#include "Platform/Seals/SealAnchors.h"
#include "TessraCore/Foundation/PathComponent.h"

#include <cstdio>
#include <string>
#include <system_error>

namespace tessra::codesign {
namespace {

namespace fs = std::filesystem;

// Gives the main executable of a bundle, or the path itself for a plain file or a bundle without a
// usable name.
fs::path executableOf(const fs::path& path)
{
    std::error_code error;
    if (!fs::is_directory(path, error))
        return path;
    const auto info = Bundle::infoDictionary(path);
    const auto name = info.find("CFBundleExecutable");
    // The name comes from the bundle's own dictionary and is checked before joining, because
    // appending an absolute path would replace the bundle path altogether.
    if (name != info.end() && name->is_string() && isSafePathComponent(name->get_ref<const std::string&>()))
        return path / "Contents/MacOS" / name->get<std::string>();
    return path;
}

std::string formatOf(const fs::path& path)
{
    std::error_code error;
    if (!fs::is_directory(path, error))
        return "generic";
    return fs::is_directory(path / "Contents", error) ? "app bundle" : "bundle";
}

} // namespace

int display(const fs::path& path, const DisplayParts& parts)
{
    const SealCheck check = CodeSeal::check(path, SealAnchors::build());
    if (check.openStatus == SealStatus::objectNotFound) {
        std::fprintf(stderr, "%s: No such file or directory\n", path.c_str());
        return 1;
    }
    if (check.openStatus != SealStatus::ok || check.validity == SealStatus::notSealed) {
        std::fprintf(stderr, "%s: code object is not signed at all\n", path.c_str());
        return 1;
    }
    // The lines below dereference the identifier, so this return must stay ahead of them.
    if (!check.identifier) {
        std::fprintf(stderr, "%s: invalid signature (code or signature have been modified)\n", path.c_str());
        return 1;
    }
    if (parts.details) {
        std::fprintf(stderr, "Executable=%s\n", executableOf(path).c_str());
        std::fprintf(stderr, "Identifier=%s\n", check.identifier->c_str());
        std::fprintf(stderr, "Format=%s\n", formatOf(path).c_str());
        // Ad hoc takes precedence over a signer name; with neither, no signature line is printed.
        if (check.adHoc)
            std::fprintf(stderr, "Signature=adhoc\n");
        else if (check.signerName)
            std::fprintf(stderr, "Authority=%s\n", check.signerName->c_str());
        std::fprintf(stderr, "TeamIdentifier=%s\n", check.teamIdentifier ? check.teamIdentifier->c_str() : "not set");
    }
    // Written by length, so the bytes come out unchanged, with no newline added and no stop at a
    // zero byte.
    if (parts.entitlements && check.entitlements)
        std::fwrite(check.entitlements->data(), 1, check.entitlements->size(), stdout);
    return 0;
}

} // namespace tessra::codesign
