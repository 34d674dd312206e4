#pragma once
// TKuzMainForm: the graphic editor's main window. It owns the command frame (editor.h)
// and gives it the map (MapHost): menus and tool bar built from the command table, the
// map widget, the status panels, the two timers, keys, drops, recent files, and the
// options and window state kept in the settings. The form computes nothing itself: every
// menu item, button and key runs a row of the command table.

#include "kuz/model/render/map_redraw.h"
#include "kuz/model/render/picture_slots.h"
#include "kuz/window/editor.h"
#include "kuz/window/startup.h"

#include <QMainWindow>
#include <QStringList>

#include <array>
#include <atomic>

#include <map>
#include <memory>
#include <vector>

class QAction;
class QKeyEvent;
class QLabel;
class QMenu;
class QTimer;
class QToolBar;

namespace zov::platform {
class Settings;
}
namespace zov::base {
class TRecentFileList;
class TDragFilesTrg;
} // namespace zov::base

namespace zov::kuz {
struct StartupFiles;
namespace render {
class SymbolPictures;
}
} // namespace zov::kuz

namespace zov::kuz::window {

class MapWidget;
class ActiveCodeBar;
class CentreEntryPort;
class SelectionExtraPort;

// The snap questions of the map as the accept-point box asks them ("Accepter Punkt").
class FormSnapDialogs : public SnapDialogs {
public:
    explicit FormSnapDialogs(KuzEditor& editor) : m_editor(editor) {}
    bool acceptPoint(const punkttype& candidate, PixelPoint pixel, SnapOptions& options) override;
    bool acceptLine(const punkttype& from, const punkttype& to, SnapOptions& options) override;

private:
    KuzEditor& m_editor;
};

class TKuzMainForm : public QMainWindow, public MapHost {
    Q_OBJECT

public:
    explicit TKuzMainForm(platform::Settings& settings);
    ~TKuzMainForm() override;

    // The start-up of the create handler: project and catalogue from the arguments,
    // the parameter files, the first load. False when the program must end.
    bool FormCreate(const std::vector<std::string>& arguments);
    // After the window is shown: the first redraw and the Info mode.
    void finishStartUp();

    KuzEditor& editor() { return *m_editor; }
    MapWidget* map() const { return m_map; }
    // The palette windows in the order of palettes().
    const std::vector<QWidget*>& paletteWindows() const { return m_paletteWindows; }
    QAction* action(const std::string& commandId) const;
    // A status panel (0 function, 1 prompt or scale, 2 messages and read-outs).
    void setPanel(int panel, const QString& text);
    // Screens of more than 1.5 times 96 dots per inch get the large layout: tool buttons
    // of 56 by 56 pixels with 48-pixel pictures, a status bar 50 high with wider panels.
    static bool largeLayoutWanted(double dotsPerInch) { return dotsPerInch / 96 > 1.5; }
    void applyLargeLayout();

    // MapHost
    int mapWidth() const override;
    int mapHeight() const override;
    void drawMap(KuzEditor& editor) override;
    void setMapCursor(MapCursor cursor) override;
    void setMapMenu(MapMenu menu) override;
    std::optional<unsigned> pixelColour(PixelPoint pixel) const override;
    // True when the last map drawing redrew only the layers above the kept lower ones.
    bool lastRedrawKeptLowerLayers() const { return m_lastRedrawKeptLowerLayers; }
    void setModeButton(ModeButton button) override;
    void movePointer(PixelPoint pixel) override;
    void timersChanged(bool hover, bool housekeeping) override;
    void setCaption(std::string_view caption) override;
    void closeMainWindow() override;
    void resizeMap(int width, int height) override;
    void showMagnifier() override;
    void showFunctionWindow(std::string_view name, std::string_view prompt) override;
    void catalogueNamed(std::string_view fileName) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    void buildToolBar();
    void buildStatusBar();
    void registerWindowCommands();
    void refreshChecks();
    void run(const std::string& commandId);
    void restoreKuzKeys();
    void saveKuzKeys();
    void loadCursors();
    void loadStartupDrawingFiles();
    void droppedFiles();
    void showMapMenu(const QPoint& globalPosition);
    void hoverTick();
    void buildPalettes();
    void restoreMenusReg();
    void saveMenusReg();
    void arrangePalettes();
    void menusDialog();
    void buildDrawingMenu();
    bool keyRunsCommand(const QKeyEvent* event, bool run);

    platform::Settings& m_settings;
    std::unique_ptr<KuzEditor> m_editor;
    std::unique_ptr<FormSnapDialogs> m_snapDialogs;
    std::unique_ptr<CentreEntryPort> m_centreEntryPort;
    std::unique_ptr<SelectionExtraPort> m_selectionExtraPort;
    MapWidget* m_map = nullptr;
    QToolBar* m_toolBar = nullptr;
    ActiveCodeBar* m_codeBar = nullptr; // the active code, snaps and labels of the tool bar
    std::array<QLabel*, 3> m_panels{};
    QTimer* m_hoverTimer = nullptr;
    QTimer* m_housekeepingTimer = nullptr;
    std::map<std::string, QAction*> m_actions;
    std::map<ModeButton, QAction*> m_modeButtons;
    std::vector<QCursor> m_cursors;
    QMenu* m_fileMenu = nullptr;
    QMenu* m_mapMenu = nullptr;
    QMenu* m_drawingMenu = nullptr;
    QLabel* m_hoverLabel = nullptr;
    QWidget* m_magnifier = nullptr;
    QLabel* m_miniWindow = nullptr;
    render::MiniViews m_miniViews;
    // The last complete redraw below its texts, and what it was drawn from.
    render::LowerLayers m_lowerLayers;
    // Set by a right click on the map while it redraws (redraw_input_watch_qt.h).
    std::atomic<bool> m_redrawAbort{false};
    std::string m_lowerLayersKey;
    bool m_lastRedrawKeptLowerLayers = false;
    QWidget* m_functionWindow = nullptr;
    std::vector<QWidget*> m_paletteWindows; // in the order of palettes()
    std::vector<QAction*> m_paletteItems;
    bool m_keepMenuPlacements = false;
    QStringList m_hoverLines;
    base::TRecentFileList* m_recentFiles = nullptr;
    base::TDragFilesTrg* m_dropTarget = nullptr;
    std::unique_ptr<StartupFiles> m_startupFiles;
    std::unique_ptr<render::SymbolPictures> m_symbolPictures;
    bool m_closing = false;
};

} // namespace zov::kuz::window
