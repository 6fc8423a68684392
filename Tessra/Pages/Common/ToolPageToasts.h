#pragma once

#include "InterfaceKit/TessraUI/TessraToastCenter.h"

#include <QPointer>
#include <QString>

/// The toasts of the built-in tool pages, on the model's toast centre, for the durations
/// those pages share; a centre that is gone shows nothing.
namespace tessra::ToolPageToasts {

inline constexpr double kSuccessSeconds = 2.6;
inline constexpr double kInfoSeconds = 3;
inline constexpr double kErrorSeconds = 4;

inline void success(const QPointer<TessraToastCenter>& toasts, const QString& text)
{
    if (toasts)
        toasts->success(text, kSuccessSeconds);
}

inline void info(const QPointer<TessraToastCenter>& toasts, const QString& text)
{
    if (toasts)
        toasts->info(text, kInfoSeconds);
}

inline void error(const QPointer<TessraToastCenter>& toasts, const QString& text)
{
    if (toasts)
        toasts->error(text, kErrorSeconds);
}

} // namespace tessra::ToolPageToasts
