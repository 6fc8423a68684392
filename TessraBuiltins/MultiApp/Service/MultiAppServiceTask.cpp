#include "TessraBuiltins/MultiApp/Service/MultiAppServiceTask.h"

#include "TessraBuiltins/MultiApp/Service/MultiAppStore.h"

namespace tessra {

MultiAppTaskRecord MultiAppServiceTask::make(std::string type, std::string target, std::string message, bool completed)
{
    const MultiAppDate now = MultiAppDate::now();
    MultiAppTaskRecord task;
    task.id = Uuid::random();
    task.type = std::move(type);
    task.source = "service";
    task.target = std::move(target);
    task.status = completed ? MultiAppTaskStatus::completed : MultiAppTaskStatus::waiting;
    task.progress = completed ? 1.0 : 0.0;
    task.message = std::move(message);
    task.createdAt = now;
    task.startedAt = now;
    if (completed)
        task.completedAt = now;
    return task;
}

void MultiAppServiceTask::record(MultiAppStore& store, const MultiAppTaskRecord& task) noexcept
{
    try {
        store.upsertTask(task);
    } catch (const std::exception&) {
        // The history misses one line; the operation itself is done.
    }
}

} // namespace tessra
