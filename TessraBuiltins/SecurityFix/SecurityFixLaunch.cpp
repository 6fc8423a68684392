#include "TessraBuiltins/SecurityFix/SecurityFixLaunch.h"

#include "TessraBuiltins/Catalog/SecurityFixPlugin.h"
#include "TessraBuiltins/SecurityFix/SecurityFixService.h"
#include "TessraBuiltins/ToolOutput.h"

#include "Platform/Seals/CodeSeal.h"
#include "Platform/Seals/SealAnchors.h"
#include "Platform/ToolRunner.h"
#include "TessraCore/Foundation/MainQueue.h"
#include "TessraCore/Foundation/WorkerPool.h"
#include "TessraCore/Package/PluginText.h"

#include <sys/xattr.h>

#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <string_view>
#include <utility>

namespace tessra {
namespace {

namespace fs = std::filesystem;

/// The security fix's text table (the plug-in's id).
constexpr std::string_view kTextTable = SecurityFixPlugin::pluginID;
constexpr const char* kQuarantineAttribute = "user.com.apple.quarantine";

struct ConfirmerSlot {
    std::mutex lock;
    SecurityFixLaunch::Confirmer confirmer;
};

ConfirmerSlot& confirmerSlot()
{
    static ConfirmerSlot slot;
    return slot;
}

SecurityFixLaunch::Confirmer installedConfirmer()
{
    ConfirmerSlot& slot = confirmerSlot();
    const std::lock_guard guard(slot.lock);
    return slot.confirmer;
}

/// One opening, shared by the steps that run on the pool and the main thread.
struct Launch {
    fs::path bundle;
    std::string displayName;
    SecurityFixLaunch::Completion completion;
};
using LaunchPointer = std::shared_ptr<const Launch>;

bool isQuarantined(const fs::path& bundle)
{
    return ::getxattr(bundle.c_str(), kQuarantineAttribute, nullptr, 0) >= 0;
}

/// A seal whose contents no longer hold; no seal, or one from an unknown team that
/// still matches, is no damage.
bool isDamaged(const fs::path& bundle)
{
    const SealCheck check = CodeSeal::check(bundle, SealAnchors::build());
    return check.contentsValidity && *check.contentsValidity != SealStatus::ok;
}

void finish(const LaunchPointer& launch, std::optional<std::string> message)
{
    if (!launch->completion)
        return;
    MainQueue::current()->post([launch, message = std::move(message)] { launch->completion(message); });
}

/// Pool: opens the application and reports the outcome.
void openApplication(const LaunchPointer& launch)
{
    try {
        const auto result = ToolRunner().run("/usr/bin/open", {"-a", fs::absolute(launch->bundle).string()});
        if (result.status == 0)
            return finish(launch, std::nullopt);
        const std::string output = ToolOutput::trimmed(result);
        finish(launch, output.empty() ? "无法打开 " + launch->displayName : output);
    } catch (const std::exception& failure) {
        finish(launch, std::string(failure.what()));
    }
}

/// Pool: clears the quarantine mark, then opens.
void repairAndOpen(const LaunchPointer& launch)
{
    try {
        SecurityFixService::removeQuarantine(launch->bundle.string());
    } catch (const std::exception& failure) {
        return finish(launch, std::string(failure.what()));
    }
    openApplication(launch);
}

RepairPrompt repairPrompt(const std::string& displayName)
{
    return {PluginText::format("launch.repair.title", kTextTable, {displayName}),
            PluginText::string("launch.repair.message", kTextTable),
            PluginText::string("launch.repair.confirm", kTextTable),
            PluginText::string("action.cancel", kTextTable)};
}

/// Main thread: asks; only a first "yes" goes on.
void offerRepair(const LaunchPointer& launch)
{
    const auto confirmer = installedConfirmer();
    if (!confirmer)
        return;
    auto answered = std::make_shared<std::atomic<bool>>(false);
    try {
        confirmer(repairPrompt(launch->displayName), [launch, answered](bool accepted) {
            if (answered->exchange(true) || !accepted)
                return;
            WorkerPool::global().submit([launch] { repairAndOpen(launch); });
        });
    } catch (const std::exception&) {
        // A confirmer that fails has declined.
    }
}

} // namespace

void SecurityFixLaunch::open(const fs::path& bundle, const std::string& displayName, Completion completion)
{
    WorkerPool::global().submit([bundle, displayName, completion = std::move(completion)]() mutable {
        // One object is checked, repaired and opened: the quarantine check follows links
        // and the removal never does, so a bundle reached through a link is resolved first.
        std::error_code error;
        fs::path resolved = fs::canonical(bundle, error);
        if (error)
            resolved = bundle;
        auto launch = std::make_shared<const Launch>(Launch {std::move(resolved), displayName, std::move(completion)});
        bool needsRepair = false;
        try {
            needsRepair = isQuarantined(launch->bundle) || isDamaged(launch->bundle);
        } catch (const std::exception&) {
        }
        if (!needsRepair)
            return openApplication(launch);
        MainQueue::current()->post([launch] { offerRepair(launch); });
    });
}

void SecurityFixLaunch::setConfirmer(Confirmer confirmer)
{
    ConfirmerSlot& slot = confirmerSlot();
    const std::lock_guard guard(slot.lock);
    slot.confirmer = std::move(confirmer);
}

} // namespace tessra
