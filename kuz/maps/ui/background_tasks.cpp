#include "kuz/maps/ui/background_tasks.h"

#include "base/core/program_services.h"

namespace zov::kuz::maps {

TaskRunner::TaskRunner(QObject* parent) : QObject(parent) {
    qRegisterMetaType<TaskResult>();
    // Explicitly queued: the end is always handled on the runner's thread, after the
    // worker has left its work.
    connect(this, &TaskRunner::workDone, this, &TaskRunner::finish, Qt::QueuedConnection);
}

TaskRunner::~TaskRunner() {
    cancelAll();
    for (auto& [id, task] : m_tasks)
        if (task.thread.joinable())
            task.thread.join();
}

int TaskRunner::start(const QString& name, TaskWork work) {
    const int id = m_nextId++;
    Task& task = m_tasks[id];
    task.name = name;
    task.cancel = std::make_shared<std::atomic<bool>>(false);
    base::writeDebugLog("Task start " + name.toStdString());
    task.thread = std::thread([this, id, cancel = task.cancel, work = std::move(work)] {
        TaskResult result;
        try {
            result = work(*cancel);
        } catch (const std::exception& e) {
            result.ok = false;
            result.error = e.what();
        }
        result.cancelled = result.cancelled || (!result.ok && cancel->load());
        emit workDone(id, result, QPrivateSignal());
    });
    return id;
}

void TaskRunner::cancel(int id) {
    const auto it = m_tasks.find(id);
    if (it != m_tasks.end())
        it->second.cancel->store(true);
}

void TaskRunner::cancelAll() {
    for (auto& [id, task] : m_tasks)
        task.cancel->store(true);
}

void TaskRunner::finish(int id, const TaskResult& result) {
    const auto it = m_tasks.find(id);
    if (it == m_tasks.end())
        return;
    if (it->second.thread.joinable())
        it->second.thread.join();
    const QString name = it->second.name;
    m_tasks.erase(it);
    base::writeDebugLog("Task end " + name.toStdString() + (result.ok ? " ok" : " failed"));
    emit taskEnded(id, name, result);
    if (m_tasks.empty())
        emit allEnded();
}

} // namespace zov::kuz::maps
