#pragma once
// The file run of zovkms behind a progress window: the catalogue is transformed in a thread
// of its own while the window shows how far it has come and its "Stop" button ends the run
// (the earlier output then stays as it was).

#include "transform/core/kms_run.h"

class QWidget;

namespace zov::transform {

KmsFileResult runFileWithProgress(QWidget* parent, const KmsFileRun& run,
                                  const PointTransform& transform);

} // namespace zov::transform
