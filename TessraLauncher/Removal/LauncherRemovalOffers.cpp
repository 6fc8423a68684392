/*
 * Decides which removals an item may have, for the alert's buttons and again when the work starts.
 * The checks build on each other: cleaning an application requires that it may be uninstalled,
 * which in turn rules out the toolbox's own bundles.
 */
#include "TessraLauncher/Removal/LauncherRemovalOffers.h"

#include "Platform/Bundle/Bundle.h"
#include "Platform/Shell/UrlOpener.h"
#include "TessraBuiltins/MultiApp/Service/MultiAppService.h"
#include "TessraCore/Foundation/TessraBuildInfo.h"
#include "TessraCore/Foundation/TessraIdentity.h"
#include "TessraLauncher/Model/LauncherItem.h"
#include "TessraLauncher/Model/LauncherModel.h"

namespace tessra {
namespace {

namespace fs = std::filesystem;

// Resolves symbolic links as far as the path exists, so two spellings of one bundle compare equal.
// On an error it only tidies the text: "/a/./b/../c" becomes "/a/c".
fs::path canonicalOrSame(const fs::path& path)
{
    std::error_code error;
    fs::path canonical = fs::weakly_canonical(path, error);
    return error ? path.lexically_normal() : canonical;
}

} // namespace

bool LauncherRemovalOffers::isToolboxBundle(const LauncherItem& item)
{
    return isToolboxBundle(item, Bundle::mainBundle());
}

bool LauncherRemovalOffers::isToolboxBundle(const LauncherItem& item, const std::optional<fs::path>& own)
{
    // The identifier is enough by itself, so a copy in another folder counts too, even when the
    // running program has no bundle.
    if (item.bundleIdentifier == TessraBuildInfo::bundleIdentifier ||
        item.bundleIdentifier == TessraIdentity::launcherBundleIdentifier)
        return true;
    if (!own || item.appURL.empty())
        return false;
    const fs::path target = canonicalOrSame(item.appURL);
    return target == canonicalOrSame(*own) || target == canonicalOrSame(UrlOpener::tessraBundleHolding(*own));
}

bool LauncherRemovalOffers::canUninstall(const LauncherItem& item)
{
    return item.kind == LauncherItem::Kind::application && !item.isSystem && !isToolboxBundle(item);
}

bool LauncherRemovalOffers::canCleanData(const LauncherModel& model, const LauncherItem& item)
{
    if (item.kind == LauncherItem::Kind::application)
        return canUninstall(item) && !item.bundleIdentifier.empty();
    if (!item.instanceID)
        return false;
    try {
        const MultiAppInstance instance = model.service().instance(*item.instanceID);
        return !instance.instanceBundleIdentifier.empty() &&
               instance.instanceBundleIdentifier != instance.originalBundleIdentifier;
    } catch (const std::exception&) {
        // An instance whose record cannot be read counts as not cleanable.
        return false;
    }
}

} // namespace tessra
