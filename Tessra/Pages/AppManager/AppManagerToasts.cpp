/*
 * Words and shows the toasts: success looks its text up by key, error takes text that is ready to
 * show, and the other two functions build on them.
 */
#include "Tessra/Pages/AppManager/AppManagerToasts.h"

#include "InterfaceKit/TessraUI/TessraToastCenter.h"
#include "Tessra/Pages/AppManager/AppManagerText.h"

namespace tessra::AppManagerToasts {

void success(const QPointer<TessraToastCenter>& toasts, const char* key)
{
    if (toasts)
        toasts->success(AppManagerText::string(key), kSuccessSeconds);
}

void error(const QPointer<TessraToastCenter>& toasts, const QString& text)
{
    if (toasts)
        toasts->error(text, kErrorSeconds);
}

void trashed(const QPointer<TessraToastCenter>& toasts, bool alsoClean, int failedCount)
{
    // A single failure is enough for the error, whatever alsoClean says, and it stays 4 seconds
    // instead of 2.6.
    if (failedCount > 0)
        error(toasts, AppManagerText::string("toast.clean.partial"));
    else
        success(toasts, alsoClean ? "toast.trashedAndCleaned" : "toast.trashed");
}

AppManagerCalls::OpenCompletion openCompletion(const QPointer<TessraToastCenter>& toasts)
{
    // The completion already runs on the main thread; it holds the centre, never the page.
    return [toasts](std::optional<std::string> message) {
        // No message means no toast.
        if (message)
            error(toasts, QString::fromStdString(*message));
    };
}

} // namespace tessra::AppManagerToasts
