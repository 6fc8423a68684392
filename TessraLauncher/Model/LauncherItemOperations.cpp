/*
 * Bridges launcher items to the application manager and the multi-app service. Records and name
 * suggestions are worked out directly from the model, while analysis and creation copy what they
 * need from the item, run on a worker and report through a completion. In a creation the
 * permission check, the choice of a free name and the service call happen in that order on the
 * worker, and an exception from any of them reaches the completion as text.
 */
#include "TessraLauncher/Model/LauncherItemOperations.h"

#include "Platform/Qt/RunAsync.h"
#include "Platform/System/ProcessEnvironment.h"
#include "TessraBuiltins/Catalog/MultiAppPlugin.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppError.h"
#include "TessraBuiltins/MultiApp/Service/MultiAppService.h"
#include "TessraBuiltins/WindowErrorText.h"
#include "TessraCore/Foundation/PluginPaths.h"
#include "TessraCore/Foundation/TessraError.h"
#include "TessraCore/Host/PermissionManager.h"
#include "TessraLauncher/Model/LauncherModel.h"

#include <QCoreApplication>
#include <QPointer>

#include <algorithm>
#include <set>

namespace tessra {
namespace {

/// The creation capabilities the multi-app plug-in lacks, read from the permissions file now.
std::vector<std::string> missingCreationCapabilities()
{
    const PermissionManager permissions(PluginPaths::defaultPaths(processEnvironment()));
    std::vector<std::string> missing;
    for (const auto& capability : LauncherItemOperations::creationCapabilities()) {
        if (!permissions.isGranted(capability, MultiAppPlugin::pluginID))
            missing.push_back(capability);
    }
    return missing;
}

// The base itself counts as the first, so numbering starts at 2: with "Mail" and "Mail 2" taken,
// the result is "Mail 3". A base that is not taken comes back unchanged.
std::string freeName(const std::string& base, const std::set<std::string>& taken)
{
    std::string name = base;
    for (int number = 2; taken.contains(name); ++number)
        name = base + " " + std::to_string(number);
    return name;
}

/// The text a failed creation shows: a refusal's own description, else the window's text.
std::string creationErrorText(const std::exception_ptr& error)
{
    // Rethrowing is how the type behind the pointer is found. The pointer must not be null, so
    // callers test for an error first.
    try {
        std::rethrow_exception(error);
    } catch (const TessraError& refused) {
        return refused.description();
    } catch (...) {
        return describeForWindow(error);
    }
}

} // namespace

const std::vector<std::string>& LauncherItemOperations::creationCapabilities()
{
    static const std::vector<std::string> capabilities{"applications.inspect", "applications.modify-copy"};
    return capabilities;
}

ManagedApplication LauncherItemOperations::managedApplication(const LauncherModel& model, const LauncherItem& item)
{
    ManagedApplication record;
    // An application's record is filled from the item alone, without asking the service.
    if (item.kind == LauncherItem::Kind::application) {
        record.name = item.name;
        record.bundleIdentifier = item.bundleIdentifier;
        record.path = item.appURL.string();
        record.isSystem = item.isSystem;
        record.kind = item.applicationKind;
        return record;
    }
    if (!item.instanceID)
        throw MultiAppError::notFound(item.appURL.string());
    // The item holds neither the version nor the instance's own bundle identifier, so the service
    // is asked by id, and its exceptions pass through to the caller.
    const MultiAppInstance instance = model.service().instance(*item.instanceID);
    record.name = instance.name;
    record.bundleIdentifier = instance.instanceBundleIdentifier;
    record.version = instance.version;
    record.path = instance.applicationPath.path.string();
    return record;
}

std::string LauncherItemOperations::suggestedInstanceName(const LauncherModel& model, const LauncherItem& item)
{
    // Only instances block a name; an application that happens to be called "Mail 1" does not.
    std::set<std::string> names;
    for (const auto& other : model.items()) {
        if (other.kind == LauncherItem::Kind::instance)
            names.insert(other.name);
    }
    // Unlike freeName, this numbers from 1 and fills gaps: for "Mail", with instances "Mail 1" and
    // "Mail 3", it gives "Mail 2".
    for (int number = 1;; ++number) {
        std::string candidate = item.name + " " + std::to_string(number);
        if (!names.contains(candidate))
            return candidate;
    }
}

void LauncherItemOperations::loadCompatibilityReport(LauncherModel& model, const LauncherItem& item,
                                                     std::function<void(std::optional<MultiAppCompatibilityReport>)> completion)
{
    MultiAppService* service = &model.service();
    runAsync(&model, [service, path = item.appURL.string()] { return service->inspection(path).compatibility; },
             [completion = std::move(completion)](AsyncResult<MultiAppCompatibilityReport> result) {
                 // Any error gives no report.
                 completion(result.hasValue() ? std::optional(std::move(result.value())) : std::nullopt);
             });
}

void LauncherItemOperations::createInstance(LauncherModel& model, const LauncherItem& item, const std::string& name,
                                            std::optional<MultiAppEngine> engine, std::optional<std::filesystem::path> iconURL,
                                            std::function<void(std::optional<std::string>)> completion)
{
    MultiAppService* service = &model.service();
    // The item's values are copied now, since `item` is only a reference and the work runs later.
    auto work = [service, path = item.appURL.string(), original = item.bundleIdentifier,
                 base = name.empty() ? item.name : name, engine, iconURL = std::move(iconURL)] {
        if (auto missing = missingCreationCapabilities(); !missing.empty())
            throw TessraError::permissionDenied(std::move(missing));
        std::set<std::string> taken;
        for (const auto& instance : service->instances()) {
            // Names are compared only among instances of the same original application, so another
            // application's instance may already bear the chosen name.
            if (instance.originalBundleIdentifier == original)
                taken.insert(instance.name);
        }
        (void)service->createInstance(path, freeName(base, taken), engine, std::nullopt, iconURL);
    };
    // The completion runs even when the model has gone, so the application is the context.
    runAsync(QCoreApplication::instance(), std::move(work),
             [model = QPointer<LauncherModel>(&model), completion = std::move(completion)](AsyncResult<void> result) {
                 // The pointer is null once the model is destroyed. The flag is cleared after a
                 // failure too; this method never sets it, so that is left to the caller.
                 if (model) {
                     model->setCreatingInstance(false);
                     if (!result.error())
                         model->reload();
                 }
                 // The completion may be empty, and calling an empty std::function would throw.
                 if (completion)
                     completion(result.error() ? std::optional(creationErrorText(result.error())) : std::nullopt);
             });
}

} // namespace tessra
