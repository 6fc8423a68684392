#pragma once

#include "TessraCore/Foundation/Uuid.h"
#include "TessraCore/Host/BuiltinCommandContext.h"
#include "TessraCore/Host/CommandResult.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace tessra {

/// The multi-app plug-in's command handlers. Each builds a service on the plug-in's data
/// folder for its one call, reads its positional arguments, makes one service call and
/// answers with the record's JSON; every error of the service passes on unchanged.
struct MultiAppCommands final {
    MultiAppCommands() = delete;

    /// The argument at `position`, used as given. Throws `MultiAppError` invalidArguments
    /// "缺少参数：<name>" when the list is shorter.
    [[nodiscard]] static const std::string& argument(const BuiltinCommandContext& context, std::size_t position,
                                                     std::string_view name);
    /// Argument 0 as a canonical UUID in either letter case; throws `MultiAppError`
    /// invalidArguments "实例 UUID 格式无效：<text>" otherwise.
    [[nodiscard]] static Uuid parseInstanceID(const BuiltinCommandContext& context);

    static CommandResult handleAppList(const BuiltinCommandContext& context);
    static CommandResult handleAppScan(const BuiltinCommandContext& context);
    static CommandResult handleAppInfo(const BuiltinCommandContext& context);
    static CommandResult handleInspect(const BuiltinCommandContext& context);
    static CommandResult handleInstanceList(const BuiltinCommandContext& context);
    static CommandResult handleInstanceInfo(const BuiltinCommandContext& context);
    static CommandResult handleInstanceRebundle(const BuiltinCommandContext& context);
    static CommandResult handleLaunch(const BuiltinCommandContext& context);
    static CommandResult handleStop(const BuiltinCommandContext& context);
    static CommandResult handleIsolation(const BuiltinCommandContext& context);
    static CommandResult handleUpdateCheck(const BuiltinCommandContext& context);
    static CommandResult handleUpdateApply(const BuiltinCommandContext& context);
    static CommandResult handleBackup(const BuiltinCommandContext& context);
    static CommandResult handleRollback(const BuiltinCommandContext& context);
    static CommandResult handleAdapterList(const BuiltinCommandContext& context);
    static CommandResult handleDoctor(const BuiltinCommandContext& context);
};

} // namespace tessra
