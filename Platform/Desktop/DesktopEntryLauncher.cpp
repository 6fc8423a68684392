#include "Platform/Desktop/DesktopEntryLauncher.h"

#include "Platform/Desktop/DesktopEntryLaunchError.h"
#include "Platform/Desktop/GLibPointers.h"

namespace tessra {

using namespace GLibPointers;

void DesktopEntryLauncher::launch(const std::filesystem::path& file, const Options& options)
{
    const DesktopAppInfo info(g_desktop_app_info_new_from_filename(file.c_str()));
    if (!info)
        throw DesktopEntryLaunchError("无法读取应用的桌面项：" + file.string());
    const LaunchContext context(g_app_launch_context_new());
    if (!options.startupNotificationID.empty())
        g_app_launch_context_setenv(context.get(), "DESKTOP_STARTUP_ID", options.startupNotificationID.c_str());
    GError* failure = nullptr;
    if (g_app_info_launch(G_APP_INFO(info.get()), nullptr, context.get(), &failure))
        return;
    const Error error(failure);
    throw DesktopEntryLaunchError(error && error->message ? error->message : "无法启动应用：" + file.string());
}

} // namespace tessra
