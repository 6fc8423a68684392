#include "Platform/Desktop/DesktopEntryLauncher.h"

#include "Platform/Desktop/DesktopEntryLaunchError.h"
#include "Platform/Desktop/GLibPointers.h"
#include "Platform/InstalledSlot.h"

#include <utility>

namespace tessra {
namespace {

using namespace GLibPointers;

InstalledSlot<DesktopEntryLauncher::StartupNotifier>& notifierSlot()
{
    static InstalledSlot<DesktopEntryLauncher::StartupNotifier> slot;
    return slot;
}

std::shared_ptr<DesktopEntryLauncher::StartupNotifier> installedNotifier()
{
    return notifierSlot().current();
}

std::string text(const char* value)
{
    return value ? std::string(value) : std::string();
}

} // namespace
} // namespace tessra

// GIO asks its launch context for a startup-notification ID when an entry wants one, and
// tells it when a start it gave one to failed: ours hands both to the installed notifier.
struct TessraLaunchContext {
    GAppLaunchContext parent;
    /// The caller gave the start its ID: the notifier is not asked for another.
    gboolean hasGivenID;
};
struct TessraLaunchContextClass {
    GAppLaunchContextClass parent;
};

namespace {

char* startupNotifyID(GAppLaunchContext* context, GAppInfo* info, GList*)
{
    const auto notifier = tessra::installedNotifier();
    if (!notifier || reinterpret_cast<TessraLaunchContext*>(context)->hasGivenID)
        return nullptr;
    tessra::DesktopEntryLauncher::Startup startup;
    startup.name = tessra::text(g_app_info_get_name(info));
    if (GIcon* icon = g_app_info_get_icon(info)) {
        const tessra::GLibPointers::String name(g_icon_to_string(icon));
        startup.icon = tessra::text(name.get());
    }
    startup.executable = tessra::text(g_app_info_get_executable(info));
    if (G_IS_DESKTOP_APP_INFO(info))
        startup.file = tessra::text(g_desktop_app_info_get_filename(G_DESKTOP_APP_INFO(info)));
    try {
        const std::string id = notifier->begin(startup);
        return id.empty() ? nullptr : g_strdup(id.c_str());
    } catch (const std::exception&) {
        return nullptr;
    }
}

void launchFailed(GAppLaunchContext*, const char* id)
{
    const auto notifier = tessra::installedNotifier();
    if (!notifier || !id)
        return;
    try {
        notifier->cancel(id);
    } catch (const std::exception&) {
    }
}

void initializeClass(gpointer contextClass, gpointer)
{
    auto* base = static_cast<GAppLaunchContextClass*>(contextClass);
    base->get_startup_notify_id = startupNotifyID;
    base->launch_failed = launchFailed;
}

/// The launch context type, registered with GLib on first use.
GType launchContextType()
{
    static const GType type = g_type_register_static_simple(
        G_TYPE_APP_LAUNCH_CONTEXT, "TessraLaunchContext", sizeof(TessraLaunchContextClass), initializeClass,
        sizeof(TessraLaunchContext), nullptr, GTypeFlags {});
    return type;
}

} // namespace

namespace tessra {

DesktopEntryLauncher::StartupNotifier::~StartupNotifier() = default;

std::shared_ptr<DesktopEntryLauncher::StartupNotifier>
DesktopEntryLauncher::installStartupNotifier(std::shared_ptr<StartupNotifier> notifier)
{
    return notifierSlot().install(std::move(notifier));
}

void DesktopEntryLauncher::launch(const std::filesystem::path& file, const Options& options)
{
    const DesktopAppInfo info(g_desktop_app_info_new_from_filename(file.c_str()));
    if (!info)
        throw DesktopEntryLaunchError("无法读取应用的桌面项：" + file.string());
    auto* ours = static_cast<TessraLaunchContext*>(g_object_new(launchContextType(), nullptr));
    const LaunchContext context(G_APP_LAUNCH_CONTEXT(ours));
    if (!options.startupNotificationID.empty()) {
        ours->hasGivenID = TRUE;
        g_app_launch_context_setenv(context.get(), "DESKTOP_STARTUP_ID", options.startupNotificationID.c_str());
    }
    GError* failure = nullptr;
    if (g_app_info_launch(G_APP_INFO(info.get()), nullptr, context.get(), &failure))
        return;
    const Error error(failure);
    throw DesktopEntryLaunchError(error && error->message ? error->message : "无法启动应用：" + file.string());
}

} // namespace tessra
