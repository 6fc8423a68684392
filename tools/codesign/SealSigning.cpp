/*
 * Seals a path for the codesign tool, either ad hoc or with a named identity. The entitlements and
 * the identity are resolved first, so a failure in either returns before any sealing call is made.
 * The signing identifier is then derived from the bundle or the file name, and everything is
 * handed to CodeSeal. Failures are reported on standard error with status 1.
 */
#include "tools/codesign/SealSigning.h"

#include "Platform/Bundle/PropertyList.h"
#include "Platform/Seals/CodeSeal.h"
#include "Platform/Seals/SealError.h"
#include "Platform/Seals/SigningIdentity.h"
#include "TessraCore/Foundation/JSONCoding.h"

#include <cstdio>
#include <system_error>

namespace tessra::codesign {
namespace {

namespace fs = std::filesystem;

/// Where a bundle keeps its information dictionary: "Contents/Info.plist", a framework
/// "Resources/Info.plist", a flat bundle "Info.plist".
std::optional<std::string> bundleIdentifier(const fs::path& path)
{
    // The first file that yields a non-empty identifier wins. One that cannot be read, does not
    // parse or lacks the key only moves the search on to the next place.
    for (const char* relative : {"Contents/Info.plist", "Resources/Info.plist", "Info.plist"}) {
        std::string bytes;
        try {
            bytes = JSONCoding::readData(path / relative);
        } catch (const fs::filesystem_error&) {
            continue;
        }
        const auto info = PropertyList::parse(bytes);
        if (!info || !info->is_object())
            continue;
        const auto identifier = info->find("CFBundleIdentifier");
        if (identifier != info->end() && identifier->is_string() && !identifier->get_ref<const std::string&>().empty())
            return identifier->get<std::string>();
    }
    return std::nullopt;
}

std::string signingIdentifier(const fs::path& path)
{
    std::error_code error;
    if (fs::is_directory(path, error)) {
        if (auto identifier = bundleIdentifier(path))
            return *identifier;
    }
    // A trailing slash leaves an empty file name, so the parent is used instead: "Foo.app/"
    // becomes "Foo.app" and gives "Foo". Only the last extension is dropped, so "a.b.c" gives
    // "a.b".
    fs::path name = path.lexically_normal();
    if (name.filename().empty())
        name = name.parent_path();
    return name.filename().stem().string();
}

} // namespace

int sign(const fs::path& path, const std::string& identity, const std::optional<fs::path>& entitlementsFile)
{
    // Stays empty when no file was given; an empty file gives a present string of length zero,
    // which is a different value.
    std::optional<std::string> entitlements;
    if (entitlementsFile) {
        try {
            entitlements = JSONCoding::readData(*entitlementsFile);
        } catch (const fs::filesystem_error& error) {
            std::fprintf(stderr, "%s: cannot read entitlement data: %s\n", entitlementsFile->c_str(),
                         error.code().message().c_str());
            return 1;
        }
    }
    // Left empty for "-", and that is what selects the ad hoc seal below.
    std::optional<SigningIdentity> signer;
    if (identity != "-") {
        signer = SigningIdentity::named(identity);
        if (!signer) {
            std::fprintf(stderr, "error: The specified item could not be found in the keychain.\n");
            return 1;
        }
    }
    try {
        // Derived inside the try, so that an exception thrown here also ends in a message and
        // status 1.
        const std::string identifier = signingIdentifier(path);
        if (signer)
            CodeSeal::sealForTeam(path, identifier, signer->signerKey(), signer->certificate(), entitlements);
        else
            CodeSeal::sealAdHoc(path, identifier, entitlements);
        return 0;
    } catch (const SealError& error) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), error.what());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), error.what());
    }
    return 1;
}

} // namespace tessra::codesign
