#include "transform/ui/kms_file_progress.h"

#include "platform/paths.h"
#include "platform/qt/qt_text.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>

#include <atomic>
#include <thread>

namespace zov::transform {

KmsFileResult runFileWithProgress(QWidget* parent, const KmsFileRun& run,
                                  const PointTransform& transform) {
    std::atomic<std::uint64_t> done{0}, total{0};
    std::atomic<bool> stop{false}, finished{false};
    KmsFileResult result;
    QProgressDialog dialog(QStringLiteral("Transformerer ") +
                               platform::toQString(platform::SystemPath(run.inputPath)) +
                               QStringLiteral(" ..."),
                           QStringLiteral("&Stop"), 0, 1000, parent);
    dialog.setWindowTitle(QStringLiteral("ZOV KMSTrans"));
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setMinimumDuration(400); // a small catalogue is done before the window would show
    dialog.setAutoReset(false);
    dialog.setAutoClose(false);
    dialog.setValue(0);
    std::thread worker([&] {
        result = kmsRunFile(run, transform, [&](std::uint64_t d, std::uint64_t t) {
            done = d;
            total = t;
            return !stop.load();
        });
        finished = true;
    });
    QEventLoop loop;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        const std::uint64_t t = total.load();
        if (t > 0)
            dialog.setValue(
                static_cast<int>(std::min<std::uint64_t>(done.load() * 1000 / t, 1000)));
        if (dialog.wasCanceled())
            stop = true;
        if (finished.load())
            loop.quit();
    });
    timer.start(50);
    loop.exec();
    worker.join();
    dialog.close();
    return result;
}

} // namespace zov::transform
