#pragma once

#include "Platform/ToolPaths.h"
#include "TessraBuiltins/MultiApp/Records/FileUrl.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppApplication.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppSigningPlan.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppSigningSummary.h"
#include "TessraCore/Foundation/Uuid.h"

#include <optional>
#include <string>
#include <string_view>

namespace tessra {

/// Gives a copied application an identity of its own: new bundle identifiers for it and
/// its nested code, entitlements that follow them, no provisioning profile, an optional
/// icon, and a fresh signature that is verified. Stateless; any thread; the plan and the
/// re-signing run tools (up to 20 s each), so callers keep them off the main thread.
struct MultiAppIdentityEngine final {
    MultiAppIdentityEngine() = delete;

    /// `original` + ".tessra." + the first eight hexadecimal digits of `instanceID`,
    /// upper case: "com.example.foo.tessra.3F2A9C1E".
    [[nodiscard]] static std::string generatedBundleIdentifier(std::string_view original, const Uuid& instanceID) noexcept;

    /// The re-signing of a clone of `application`: its new main identifier, the first
    /// code-signing identity the system lists (ad hoc, "-", when there is none), the
    /// nested code units deepest first with their new identifiers, and the warnings.
    /// `instanceName` does not change the result.
    [[nodiscard]] static MultiAppSigningPlan signingPlan(const MultiAppApplication& application, const Uuid& instanceID,
                                                         std::string_view instanceName,
                                                         const ToolPaths& paths = ToolPaths()) noexcept;

    /// Re-identifies and re-signs the bundle at `copy` in place. The main identifier is
    /// `preferredBundleIdentifier`, else the plan's, else the generated one; without a
    /// plan one is derived from the copy. Identifiers already of the instance stay as
    /// they are, so running it again on its own output changes no identifier. Nothing is
    /// written through a link to a place outside the copy. Throws `MultiAppError`
    /// (signingFailed) with the step's message.
    [[nodiscard]] static MultiAppSigningSummary apply(const FileUrl& copy, std::string_view originalBundleIdentifier,
                                                      const Uuid& instanceID, std::string_view instanceName,
                                                      std::optional<std::string> preferredBundleIdentifier,
                                                      std::optional<MultiAppSigningPlan> plan,
                                                      std::optional<FileUrl> icon,
                                                      const ToolPaths& paths = ToolPaths());
};

} // namespace tessra
