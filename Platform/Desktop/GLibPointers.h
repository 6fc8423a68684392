#pragma once

// Owners of GLib and GIO objects for the sources of this folder only: GLib stays out of
// every other header.

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

#include <memory>

namespace tessra::GLibPointers {

struct ObjectRelease {
    void operator()(gpointer object) const noexcept { g_object_unref(object); }
};
struct KeyFileRelease {
    void operator()(GKeyFile* file) const noexcept { g_key_file_unref(file); }
};
struct ErrorRelease {
    void operator()(GError* error) const noexcept { g_error_free(error); }
};
struct StringRelease {
    void operator()(gchar* text) const noexcept { g_free(text); }
};
struct StringListRelease {
    void operator()(gchar** list) const noexcept { g_strfreev(list); }
};

using DesktopAppInfo = std::unique_ptr<GDesktopAppInfo, ObjectRelease>;
using LaunchContext = std::unique_ptr<GAppLaunchContext, ObjectRelease>;
using KeyFile = std::unique_ptr<GKeyFile, KeyFileRelease>;
using Error = std::unique_ptr<GError, ErrorRelease>;
using String = std::unique_ptr<gchar, StringRelease>;
using StringList = std::unique_ptr<gchar*, StringListRelease>;

} // namespace tessra::GLibPointers
