#pragma once

#include "TessraLauncher/Model/LauncherItem.h"

namespace tessra {

/// A removal the item menu asked for, waiting for its confirmation.
struct PendingRemoval final {
    enum class Kind {
        /// The application to the Trash, with or without its leftover data.
        uninstall,
        /// The leftover data of the application (of an instance's own copy) to the Trash.
        cleanData,
        /// The multi-app instance deleted, its data kept or not.
        deleteInstance,
    };

    Kind kind = Kind::uninstall;
    LauncherItem item;
};

} // namespace tessra
