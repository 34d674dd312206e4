#pragma once
// The editor's background tasks: web downloads run on worker threads so that the window
// never waits for a server. A task only downloads and writes files; its end reaches the
// main thread through a queued signal, and only there are pictures opened and the map
// redrawn. A task can be cancelled; closing its runner cancels every task and waits
// for them, so nothing is left running and no half-written file is used.

#include "kuz/maps/http_download.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace zov::kuz::maps {

// What a task hands back to the main thread.
struct TaskResult {
    bool ok = false;
    bool cancelled = false;
    std::string file;  // what it wrote, when it wrote something
    std::string error; // why it failed (traced, never a password)
    bool transparent = false;
    std::string body;          // a document fetched into memory
    std::vector<bool> arrived; // per request of a task of several, whether it arrived
    // Why a download failed, to be told on the main thread: of a task's one request, and
    // per request of a task of several (as `arrived`).
    DownloadProblem problem;
    std::vector<DownloadProblem> problems;
};

// The work of a task, run on its own thread; it polls `cancel` (http downloads pass it
// to the client) and ends soon after it is set.
using TaskWork = std::function<TaskResult(const std::atomic<bool>& cancel)>;

class TaskRunner : public QObject {
    Q_OBJECT
public:
    explicit TaskRunner(QObject* parent = nullptr);
    // Cancels every task and waits for their threads.
    ~TaskRunner() override;
    TaskRunner(const TaskRunner&) = delete;
    TaskRunner& operator=(const TaskRunner&) = delete;

    // Starts a task (named for the trace, "GetUrl<index>"); its id.
    int start(const QString& name, TaskWork work);
    void cancel(int id);
    void cancelAll();
    int running() const { return static_cast<int>(m_tasks.size()); }

signals:
    // On the main thread, once per task, cancelled ones included.
    void taskEnded(int id, const QString& name, const zov::kuz::maps::TaskResult& result);
    // After the last running task has ended.
    void allEnded();
    // From the worker thread; queued to the runner's own thread.
    void workDone(int id, const zov::kuz::maps::TaskResult& result, QPrivateSignal);

private:
    void finish(int id, const TaskResult& result);

    struct Task {
        QString name;
        std::shared_ptr<std::atomic<bool>> cancel;
        std::thread thread;
    };
    std::map<int, Task> m_tasks;
    int m_nextId = 1;
};

} // namespace zov::kuz::maps

Q_DECLARE_METATYPE(zov::kuz::maps::TaskResult)
