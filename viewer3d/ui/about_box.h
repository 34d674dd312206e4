#pragma once
// TAboutBox ("Om KUZ 3D..."): the files in use (a missing one in white on red), the
// version, the reference system, the objects by kind, the catalogue's size and the
// scene's extent; "Genveje" shows the keyboard help. It does not close within 500 ms of
// being shown.

#include "viewer3d/core/scene_geometry.h"
#include "viewer3d/core/scene_objects.h"

#include "base/ui/minimum_shown_dialog.h"

#include <string>

class QFormLayout;

namespace zov::viewer3d {

struct AboutFacts {
    std::string projectFolder, codeTable, gridFile, drapeFile, catalogueFile; // Windows-1252
    std::string referenceSystem;
    int catalogueLines = 0;
    std::string axisLabels[3];
    SceneBounds bounds;
    double cellSize = 1;
};

class TAboutBox : public base::MinimumShownDialog {
    Q_OBJECT
public:
    TAboutBox(const AboutFacts& facts, const SceneObjects& objects, QWidget* parent = nullptr);
    // The count shown for a label ("Punkt", "Linie" ...); -1 for an unknown label.
    int countOf(const QString& label) const;

private:
    QFormLayout* m_counts = nullptr;
};

} // namespace zov::viewer3d
