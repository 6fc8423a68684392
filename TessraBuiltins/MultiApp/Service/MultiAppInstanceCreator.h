#pragma once

#include "Platform/ToolPaths.h"
#include "TessraBuiltins/MultiApp/Records/FileUrl.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppApplication.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppCreatePlan.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppEngine.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppInstance.h"
#include "TessraBuiltins/MultiApp/Service/MultiAppInstanceLock.h"
#include "TessraCore/Foundation/Uuid.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace tessra {

class MultiAppService;

/// Plans instances of an application and makes them on disk: isolated instances that
/// start the source application with a data folder of their own, and clones, which are
/// re-identified, re-signed copies behind the instance's `Current` link. Works through
/// the service it is given, which must outlive it. Blocks (tool runs up to 20 s each).
class MultiAppInstanceCreator final {
public:
    explicit MultiAppInstanceCreator(MultiAppService& service) noexcept;

    /// Decides engine, folders, operations, risks, warnings and, for a clone, the signing
    /// plan; touches nothing. Throws `MultiAppError` incompatible for a refused engine.
    [[nodiscard]] MultiAppCreatePlan plan(const MultiAppApplication& application, std::string_view name,
                                          std::optional<MultiAppEngine> engine,
                                          const std::optional<std::filesystem::path>& destination,
                                          const Uuid& instanceID) const;

    /// Carries `plan` out and records the instance (instances.json, identity.json, the
    /// log line and a task). On failure removes what it made, and only that, and throws
    /// `MultiAppError`.
    MultiAppInstance create(const MultiAppCreatePlan& plan, const std::optional<std::filesystem::path>& iconSource);

    /// `Metadata/InstanceIcon.icns` of `instanceDirectory` from `source` (an .icns copied,
    /// any other picture converted by sips); nothing when there is no source or it cannot
    /// be made.
    [[nodiscard]] static std::optional<FileUrl> installInstanceIcon(const std::optional<std::filesystem::path>& source,
                                                                    const std::filesystem::path& instanceDirectory,
                                                                    const ToolPaths& tools) noexcept;

private:
    void forgetLock(std::optional<MultiAppInstanceLock>& lock, const Uuid& id) const noexcept;

    MultiAppService& m_service;
};

} // namespace tessra
