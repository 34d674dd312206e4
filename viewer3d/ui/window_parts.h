#pragma once
// What the viewer's main window and its tool tabs share: the core models they hold or
// hand on, and the widgets and windows they point to.

#include "base/core/terrain_grid.h"
#include "viewer3d/core/camera_rules.h"
#include "viewer3d/core/code_table_3d.h"
#include "viewer3d/core/command_line.h"
#include "viewer3d/core/drawing_tool.h"
#include "viewer3d/core/environment.h"
#include "viewer3d/core/flight.h"
#include "viewer3d/core/key_steps.h"
#include "viewer3d/core/materials.h"
#include "viewer3d/core/object_commands.h"
#include "viewer3d/core/onscreen_controls.h"
#include "viewer3d/core/scene_builder.h"
#include "viewer3d/core/scene_geometry.h"
#include "viewer3d/core/scene_objects.h"
#include "viewer3d/core/terrain_analysis.h"
#include "viewer3d/core/terrain_editing.h"
#include "viewer3d/core/terrain_surface.h"
#include "viewer3d/core/viewer_settings.h"
#include "viewer3d/ui/parameters_dialog.h"
#include "viewer3d/ui/scene_graph.h"
#include <QElapsedTimer>
#include <QImage>
#include <QMainWindow>
#include <QSet>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QToolButton;
class QVBoxLayout;

namespace zov::viewer3d {

class CameraTab;
class GeneralTab;
class LightTab;
class ObjectsTab;
class SceneView;
class SpaceMouse;
class TAboutBox;
class TDHMRedF;
class TVisObjF;
class TeditPlaceringF;
class TerrainTab;
class TfrmMain;
class TgetCoordF;
class TobjRedF;
class TplaceringF;
class TshMCodeFrm;
class TshUCodeFrm;
class VideoRecorder;

} // namespace zov::viewer3d
