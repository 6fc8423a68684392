#pragma once

#include "TessraBuiltins/AppManager/ManagedApplication.h"
#include "TessraBuiltins/RemovalCount.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tessra {

/// The application manager's service as its page and detail sheet reach it: each member
/// defaults to the `AppManagerService` call of the same name, and tests fill in their own.
/// The slow calls run on the worker pool, so each must be safe on any thread.
struct AppManagerCalls final {
    using OpenCompletion = std::function<void(std::optional<std::string>)>;

    std::function<std::vector<ManagedApplication>(bool includeSystemApplications)> scan;
    std::function<std::int64_t(const ManagedApplication&)> size;
    std::function<std::vector<std::filesystem::path>(const ManagedApplication&)> dataDirectories;
    std::function<RemovalCount(const ManagedApplication&)> cleanData;
    /// Throws what the move to the Trash throws.
    std::function<void(const ManagedApplication&)> trash;
    /// Returns at once; the completion runs on the main thread.
    std::function<void(const ManagedApplication&, OpenCompletion)> open;
    std::function<void(const ManagedApplication&)> reveal;

    /// What a move to the Trash ended with: the error's text when the move failed, else the
    /// failed count of the clean that followed it (0 without one).
    struct TrashOutcome {
        std::optional<std::string> message;
        int failed = 0;
    };

    /// `trash`, then, only with `alsoClean` and only when the move succeeded, `cleanData`.
    /// Any thread.
    [[nodiscard]] TrashOutcome moveToTrash(const ManagedApplication& application, bool alsoClean) const;

    /// Every member the static `AppManagerService` call.
    [[nodiscard]] static AppManagerCalls standard();
};

} // namespace tessra
