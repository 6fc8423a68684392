#pragma once

#include "InterfaceKit/TessraUI/TessraToastCenter.h"
#include "TessraBuiltins/Catalog/StorageCleanerPlugin.h"
#include "TessraCore/Package/PluginText.h"

#include <QPointer>
#include <QString>

#include <string_view>
#include <vector>

/// The storage cleaner's texts, from its own plug-in table, and its toasts on the model's
/// toast centre (a centre that is gone shows nothing).
namespace tessra::StorageCleanerText {

inline constexpr double kSuccessSeconds = 2.6;
inline constexpr double kErrorSeconds = 4;

[[nodiscard]] inline QString string(std::string_view key)
{
    return QString::fromStdString(PluginText::string(key, StorageCleanerPlugin::pluginID));
}

[[nodiscard]] inline QString format(std::string_view key, const std::vector<SafeFormat::Argument>& arguments)
{
    return QString::fromStdString(PluginText::format(key, StorageCleanerPlugin::pluginID, arguments));
}

/// The text of `key` as a success toast.
inline void toastSuccess(const QPointer<TessraToastCenter>& toasts, std::string_view key)
{
    if (toasts)
        toasts->success(string(key), kSuccessSeconds);
}

/// `text` as an error toast.
inline void toastError(const QPointer<TessraToastCenter>& toasts, const QString& text)
{
    if (toasts)
        toasts->error(text, kErrorSeconds);
}

} // namespace tessra::StorageCleanerText
