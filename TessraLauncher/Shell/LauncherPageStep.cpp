/*
 * Encodes a page direction as the address of a tag and decodes it by comparing addresses.
 */
#include "TessraLauncher/Shell/LauncherPageStep.h"

#include "TessraCore/Foundation/LauncherNames.h"
#include "TessraCore/Foundation/NotificationCenter.h"

#include <string>

namespace tessra {
namespace {

constexpr char kPreviousTag = 0;
// Both tags hold 0; only their distinct addresses matter, so they must stay two objects.
constexpr char kNextTag = 0;

} // namespace

void LauncherPageStep::post(int delta)
{
    // A delta of 0 counts as next.
    NotificationCenter::defaultCenter().post(std::string(LauncherNames::kPageNotification),
                                             delta < 0 ? &kPreviousTag : &kNextTag);
}

std::optional<int> LauncherPageStep::delta(const Notification& notification) noexcept
{
    if (notification.object == &kPreviousTag)
        return -1;
    if (notification.object == &kNextTag)
        return 1;
    return std::nullopt;
}

} // namespace tessra
