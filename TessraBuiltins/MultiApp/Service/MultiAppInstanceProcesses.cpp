/*
 * Starts, stops and counts instances by joining the service's records with a process manager of
 * its own. Launch and stop share one course: look the record up, act through the manager, wait
 * about five seconds at most for the effect, then add a log line and a task. The running state is
 * asked of the service, and applets are made and removed by functions the service supplies.
 */
#include "TessraBuiltins/MultiApp/Service/MultiAppInstanceProcesses.h"

#include "TessraBuiltins/MultiApp/Records/MultiAppError.h"
#include "TessraBuiltins/MultiApp/Service/MultiAppService.h"
#include "TessraBuiltins/MultiApp/Service/MultiAppServiceTask.h"

#include <chrono>
#include <system_error>

namespace tessra {
namespace {

namespace fs = std::filesystem;

// The message launch gives when no process shows up states this as 5 seconds, so the two must
// change together.
constexpr auto kProcessWait = std::chrono::seconds{5};

} // namespace

MultiAppInstanceProcesses::MultiAppInstanceProcesses(MultiAppService& service)
    : m_service(service)
    , m_processes(service.tools())
{
}

MultiAppLaunchResult MultiAppInstanceProcesses::launch(const Uuid& id, const std::vector<std::string>& arguments, bool dryRun)
{
    const MultiAppInstance instance = m_service.instance(id);
    // A clone needs a bundle identifier of its own; one that still carries the source's is refused
    // before anything starts, and the message names the command that rebuilds it.
    if (instance.engine == MultiAppEngine::clone && instance.instanceBundleIdentifier == instance.originalBundleIdentifier)
        throw MultiAppError::incompatible("该克隆实例是旧版实现（只复制应用，未生成独立 Bundle ID），启动会与原版冲突。"
                                          "请先执行 tessra multiapp instance rebundle " + instance.id.text() + " 重建实例身份。");
    std::error_code error;
    if (!fs::exists(fs::symlink_status(instance.applicationPath.path, error)))
        throw MultiAppError::notFound("应用路径不存在：" + instance.applicationPath.path.string());

    MultiAppLaunchResult result{instance.id, instance.name, {}, false, false, {}};
    // The dry run comes after the checks, so it refuses the same instances as a real launch, but
    // it writes neither log line nor task.
    if (dryRun) {
        result.command = MultiAppProcessManager::launchCommandLine(instance, arguments);
        result.isRunning = isRunning(instance);
        result.message = "dry-run：未实际启动。";
        return result;
    }

    const auto started = m_processes.launch(instance, arguments);
    // An empty output means the command gave no result at all; a status other than 0 means it ran
    // and failed, and its text becomes the error.
    if (!started.output)
        throw MultiAppError::operationFailed("无法执行 open");
    if (started.output->status != 0)
        throw MultiAppError::operationFailed(started.output->text());
    // A process not seen in time is no error: the result then has `launched` true and `isRunning`
    // false.
    const bool running = m_processes.waitForProcess(instance, kProcessWait);
    m_service.store().appendLog("启动实例 " + instance.name + "（" + instance.id.text() + "）");
    MultiAppServiceTask::record(m_service.store(),
                                MultiAppServiceTask::make("launch", instance.id.text(),
                                                          running ? "实例已启动" : "已请求启动，但未检测到进程", running));
    result.command = started.commandLine;
    result.launched = true;
    result.isRunning = running;
    result.message = running ? "实例已启动。" : "已请求启动，但 5 秒内未检测到对应进程。";
    return result;
}

MultiAppStopResult MultiAppInstanceProcesses::stop(const Uuid& id)
{
    const MultiAppInstance instance = m_service.instance(id);
    auto [signalled, remaining] = m_processes.terminate(instance, kProcessWait);
    std::string message;
    // Survivors decide the message first: with three processes signalled and one left, it reports
    // the one.
    if (!remaining.empty())
        message = "已发送 SIGTERM，但仍有 " + std::to_string(remaining.size()) + " 个进程未退出。不会强制结束进程。";
    else if (!signalled.empty())
        message = "已发送 SIGTERM，相关进程已退出。";
    else
        message = "实例未在运行。";
    m_service.store().appendLog("停止实例 " + instance.name + "：" + message);
    MultiAppServiceTask::record(m_service.store(),
                                MultiAppServiceTask::make("stop", instance.id.text(), message, remaining.empty()));
    // The moves wait until here because the log line and the task still read `message` and
    // `remaining`.
    return {instance.id, instance.name, std::move(signalled), std::move(remaining), std::move(message)};
}

bool MultiAppInstanceProcesses::isRunning(const MultiAppInstance& instance) const
{
    return m_service.isRunning(instance);
}

MultiAppStatusSnapshot MultiAppInstanceProcesses::status() const
{
    MultiAppStatusSnapshot snapshot;
    snapshot.applicationCount = static_cast<int>(m_service.cachedApplications().size());
    const auto records = m_service.store().loadInstances();
    snapshot.instanceCount = static_cast<int>(records.size());
    for (const auto& record : records) {
        if (isRunning(record))
            ++snapshot.runningInstanceCount;
        if (record.updateState == MultiAppInstanceUpdateState::updateAvailable)
            ++snapshot.updateCount;
    }
    snapshot.dataDirectory = FileUrl{m_service.storageDirectory(), true};
    return snapshot;
}

FileUrl MultiAppInstanceProcesses::addToLaunchpad(const Uuid& id)
{
    const MultiAppInstance instance = m_service.instance(id);
    // Without extra arguments, the applet gets the same command as a plain launch.
    return m_service.functions().addApplet(instance, MultiAppProcessManager::launchCommand(instance, {}));
}

void MultiAppInstanceProcesses::removeFromLaunchpad(const Uuid& id)
{
    m_service.functions().removeApplet(id);
}

} // namespace tessra
