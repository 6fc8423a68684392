/*
 * Binds the call table to the static service functions and joins two of the calls into one step
 * that moves an application to the Trash and then cleans its data. A failed move comes back as
 * text in the outcome instead of as an exception.
 */
#include "Tessra/Pages/AppManager/AppManagerCalls.h"

#include "TessraBuiltins/AppManager/AppManagerService.h"
#include "TessraBuiltins/WindowErrorText.h"

#include <exception>

#include <utility>

namespace tessra {

AppManagerCalls AppManagerCalls::standard()
{
    return {
        .scan = [](bool includeSystem) { return AppManagerService::scan(includeSystem); },
        .size = [](const ManagedApplication& application) { return AppManagerService::size(application); },
        .dataDirectories = [](const ManagedApplication& application) { return AppManagerService::dataDirectories(application); },
        .cleanData = [](const ManagedApplication& application) { return AppManagerService::cleanData(application); },
        .trash = [](const ManagedApplication& application) { AppManagerService::trash(application); },
        .open = [](const ManagedApplication& application, OpenCompletion completion) {
            AppManagerService::open(application, std::move(completion));
        },
        .reveal = [](const ManagedApplication& application) { AppManagerService::reveal(application); },
    };
}

AppManagerCalls::TrashOutcome AppManagerCalls::moveToTrash(const ManagedApplication& application, bool alsoClean) const
{
    TrashOutcome outcome;
    try {
        trash(application);
    } catch (...) {
        // This has to run inside the handler, where the current exception is still set. The return
        // that follows skips the clean, so an application that could not be moved keeps its data.
        outcome.message = describeForWindow(std::current_exception());
        return outcome;
    }
    if (alsoClean)
        outcome.failed = cleanData(application).failed;
    return outcome;
}

} // namespace tessra
