#pragma once

#include "TessraBuiltins/MultiApp/Records/MultiAppTaskRecord.h"

#include <string>

namespace tessra {

class MultiAppStore;

/// The task records the service's own operations leave in the history.
struct MultiAppServiceTask final {
    MultiAppServiceTask() = delete;

    /// A task of `type` from "service" on `target`, begun now: completed (progress 1, done
    /// now) or waiting (progress 0, not done).
    [[nodiscard]] static MultiAppTaskRecord make(std::string type, std::string target, std::string message, bool completed);

    /// Stores `task`; a failure only loses the history line.
    static void record(MultiAppStore& store, const MultiAppTaskRecord& task) noexcept;
};

} // namespace tessra
