#pragma once

#include "Tessra/Pages/AppManager/AppManagerCalls.h"

#include <QPointer>
#include <QString>

namespace tessra {

class TessraToastCenter;

/// The toasts of the application manager's page and sheet, on the model's toast centre;
/// a centre that is gone shows nothing.
namespace AppManagerToasts {

inline constexpr double kSuccessSeconds = 2.6;
inline constexpr double kErrorSeconds = 4;

/// The text of `key` as a success toast.
void success(const QPointer<TessraToastCenter>& toasts, const char* key);
/// `text` as an error toast.
void error(const QPointer<TessraToastCenter>& toasts, const QString& text);
/// The outcome of a move to the Trash that succeeded: moved (and cleaned), or, when some
/// leftover data stayed, the partial clean as an error.
void trashed(const QPointer<TessraToastCenter>& toasts, bool alsoClean, int failedCount);
/// The completion of an open: a message shows as an error toast.
[[nodiscard]] AppManagerCalls::OpenCompletion openCompletion(const QPointer<TessraToastCenter>& toasts);

} // namespace AppManagerToasts
} // namespace tessra
