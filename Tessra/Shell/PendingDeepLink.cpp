/*
 * Keeps one optional plug-in id in a function-local static: setting overwrites it, reading copies
 * it, and take() hands it over and leaves nothing.
 */
#include "Tessra/Shell/PendingDeepLink.h"

#include <utility>

namespace tessra::PendingDeepLink {
namespace {

std::optional<std::string>& storage()
{
    static std::optional<std::string> pending;
    return pending;
}

} // namespace

void setPluginID(std::string pluginID)
{
    storage() = std::move(pluginID);
}

std::optional<std::string> pluginID()
{
    return storage();
}

std::optional<std::string> take()
{
    return std::exchange(storage(), std::nullopt);
}

} // namespace tessra::PendingDeepLink
