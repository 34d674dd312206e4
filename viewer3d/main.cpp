// zov3d: the 3D viewer of the suite.
#include "viewer3d/ui/opengl_probe.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QString problem = zov::viewer3d::openGlProblem();
    if (!problem.isEmpty()) {
        std::fprintf(stderr, "%s\n", problem.toLocal8Bit().constData());
        QMessageBox::critical(nullptr, QStringLiteral("KUZ 3D"), problem);
        return 1;
    }
    return 0;
}
