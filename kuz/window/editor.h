#pragma once
// The command frame of the graphic editor, without a screen: the mode pair and its
// table, the commands, the status panels, the Info rest state, the guard against
// dropping a drawing, the mouse frame of the map and the 200 ms housekeeping tick.
// The main window (kuz_main_form.h) owns one and forwards its events; tests own one
// through the headless driver (headless_editor.h) and click in world coordinates.
//
// Everything the frame shows or asks goes through platform::ui(); what it needs of the
// window (drawing the map, cursors, menus, the pointer) goes through MapHost.

#include "kuz/model/catalogue_writer.h"
#include "kuz/model/model.h"
#include "kuz/model/project_code_table.h"
#include "kuz/model/result_list.h"
#include "kuz/model/snapping.h"
#include "kuz/window/command_table.h"
#include "kuz/window/display_options.h"
#include "kuz/window/family_ports.h"
#include "kuz/window/map_feedback.h"
#include "kuz/window/mode_table.h"

#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zov::kuz::window {

class KuzEditor;

// What the frame asks of the window that shows the map.
class MapHost {
public:
    virtual ~MapHost() = default;
    // The map image's size in pixels.
    virtual int mapWidth() const = 0;
    virtual int mapHeight() const = 0;
    // Draws the whole map (the redraw's update type 0) at the map's size.
    virtual void drawMap(KuzEditor& editor) = 0;
    virtual void setMapCursor(MapCursor) {}
    virtual void setMapMenu(MapMenu) {}
    virtual void setModeButton(ModeButton) {}
    // Moves the mouse pointer onto a map pixel (ImageGotoXY).
    virtual void movePointer(PixelPoint) {}
    // The function window of the option "shFunktion": its caption line and prompt.
    virtual void showFunctionWindow(std::string_view name, std::string_view prompt) {
        (void)name, (void)prompt;
    }
    // The two timers follow these flags (100 ms hover, 200 ms housekeeping).
    virtual void timersChanged(bool hover, bool housekeeping) { (void)hover, (void)housekeeping; }
    // The window caption ("ZOV Version 6.23 - <file>").
    virtual void setCaption(std::string_view caption) { (void)caption; }
    // The selection is drawn at the cursor while a move waits for its target.
    virtual void rubberBandChanged() {}
    // "Vindue &Størrelse": the map image becomes this many pixels (the window follows).
    virtual void resizeMap(int width, int height) { (void)width, (void)height; }
    // "Zoom vindue": the magnifier window.
    virtual void showMagnifier() {}
    // "&Afslut": the main window closes (with its close question).
    virtual void closeMainWindow() {}
    // The colour of a map pixel (0x00RRGGBB), for the picture read-out; none without a map.
    virtual std::optional<unsigned> pixelColour(PixelPoint pixel) const {
        (void)pixel;
        return std::nullopt;
    }
    // The catalogue was opened or saved under this name (the recent-file list).
    virtual void catalogueNamed(std::string_view fileName) { (void)fileName; }
};

// A point picked by a click: plane position and height in map units.
struct PickedPoint {
    double x = 0, y = 0, z = 0;
};

// The snap dialogs of the frame until the snap acceptance dialogs plug in: a candidate
// is taken at once when "Acceptér auto" is on, else the user is asked.
class FrameSnapDialogs : public SnapDialogs {
public:
    explicit FrameSnapDialogs(const bool& autoAccept) : m_autoAccept(autoAccept) {}
    bool acceptPoint(const punkttype& candidate, PixelPoint pixel, SnapOptions& options) override;
    bool acceptLine(const punkttype& from, const punkttype& to, SnapOptions& options) override;

private:
    const bool& m_autoAccept;
};

inline constexpr std::string_view programVersion = "6.23";

// An exception that reached a handler of the window: its text in the error box, then
// the request for a report to the support address (a build setting). The program goes on.
void reportUnexpected(const std::exception& error);

class KuzEditor {
public:
    explicit KuzEditor(MapHost& host);
    KuzEditor(const KuzEditor&) = delete;
    KuzEditor& operator=(const KuzEditor&) = delete;

    // ---- the model and its files ----
    Model model;
    SaveSession session;
    ProjectCodeTable codes;
    SnapState snap;
    ResultList results;

    // ---- the mode machine (mode_pairs.h names every pair) ----
    int state = mode::startUp.state;
    int substate = mode::startUp.substate;
    int clickStep = 0;
    int newType = 0; // geometry of the drawing mode 2 (new_type)
    std::string functionName;
    std::string prompt;
    PixelPoint firstCornerPx, secondCornerPx, mousePixel;
    PickedPoint pickPoint1, pickPoint2, pickPoint3, pickPoint4;
    bool heightAtClick1 = false, heightAtClick2 = false;
    bool panActive = false;
    bool rubberBand = false;
    bool drawingActive = false;
    bool crossHair = false;
    bool hoverOwnsCursor = false;
    bool hoverShown = false; // the hover label shows; the read-out leaves panel 2 alone
    MapMenu mapMenu = MapMenu::Map;
    // The bands and the cross-hair over the map since the last move (map_feedback.h).
    MapFeedback feedback;

    // ---- run state of the window ----
    bool redrawRunning = false;
    bool mapBusy = false;
    bool catalogueLoading = false;
    bool formResized = false;
    bool appClosing = false;
    bool hoverAllowed = false;
    // True while a save (or a load with its save question) runs: the window keeps the
    // user's input and the commands asked for meanwhile until it has finished.
    bool inputHeld = false;
    bool hoverTimerOn = false;
    bool housekeepingTimerOn = false;
    int redrawCount = 0;
    int readoutKind = 0;    // panel 2 while the mouse moves: 0 map, 1 picture coordinates
    int selectionIndex = 1; // the selected point shown last by "Panorér valgte"
    view_type nextView;     // the box "Næste Vindue" returns to

    DisplayOptions display;

    // The families' dialog ports and their own state (family_ports.h).
    FamilyPorts ports;
    // What a family does on every change of mode but to 999 and 9999 (the number palette
    // hides), and before every redraw (a pending sketch is saved).
    std::vector<std::function<void(KuzEditor&)>> modeChangeHooks;
    std::vector<std::function<void(KuzEditor&)>> redrawHooks;

    // ---- options of Software/zov/kuz ----
    bool autoAccept = false;
    bool autoSnap = false;
    bool autoLabel = false;
    bool showSelected = false; // "vis_selected": the selection marks on every redraw
    bool marksOnce = false;    // a selection command asks for the marks on the next redraw
    // The next redraw follows a change of the selection alone ("Vælg alle", "Fravælg
    // alle", "Invertér valg"): the map may redraw only what lies above its lower layers.
    bool selectionOnlyChanged = false;
    bool miniViews = false;
    bool aaLines = true;
    bool shFunktion = false;
    bool heightSnap = false; // "Snap &Z"
    // "Benyt blokke": the redraw of more than 5000 points skips the objects of the blocks
    // outside the view.
    bool useBlocks = true;
    // The redraw and the hover skip by blocks: "Benyt blokke" on a large catalogue.
    bool cullsByBlocks() const { return useBlocks && model.pointCount > 5000; }

    ModeTable& modes() { return m_modes; }
    const ModeTable& modes() const { return m_modes; }
    CommandTable& commands() { return m_commands; }
    const CommandTable& commands() const { return m_commands; }
    MapHost& host() { return m_host; }
    const MapHost& host() const { return m_host; }
    SnapDialogs& snapDialogs() { return *m_snapDialogs; }
    // Installs other snap dialogs (not owned); nullptr restores the frame's own.
    void setSnapDialogs(SnapDialogs* dialogs);

    // ---- the frame's operations ----
    // Stores the pair; unless it is mode::startUp or mode::redrawThenInfo the mode-change
    // hooks run.
    void setState(ModePair pair);
    ModePair mode() const { return {state, substate}; }
    // Stores the pair as it is, without the mode-change hooks (the end of start-up and the
    // windows that store their pick mode directly).
    void storeMode(ModePair pair) {
        state = pair.state;
        substate = pair.substate;
    }
    // The current pair is `pair`, or of its state when `pair`'s substate is anySubstate.
    bool inMode(ModePair pair) const {
        return state == pair.state && (pair.substate == anySubstate || substate == pair.substate);
    }
    // The rest state: (100, 0), "Info", the scale text, cursor 3, the map menu, the
    // prompt " Udpeg for info...".
    void InfoState();
    // True while a drawing goes on and the user keeps it: the new command stops.
    bool checkDrawing();
    void wr_status(std::string_view text);
    void wr_prompt(std::string_view text);
    void wr_err(std::string_view text);
    // "1:<scale> (<width>x<height>m)" of the current view, each rounded.
    std::string scaleText() const;
    // The window caption for the loaded catalogue.
    std::string caption() const;
    // The cursor of the current mode by the cursor rule.
    MapCursor cursorForMode() const;
    void setCursor();

    // The full redraw (plotpunkter, update type 0). Never re-entered: a request while a
    // redraw runs is dropped (false). Both timers are off while it runs; the housekeeping
    // timer is on again afterwards.
    bool plotpunkter();

    // Runs a command by its id; false when there is none or it is not built yet.
    bool runCommand(std::string_view id);
    // The same by the caption the user sees ("Flyt", "&Flyt").
    bool runCommandByCaption(std::string_view caption);

    // ---- the map's events ----
    void mouseDown(const MapMouse& mouse);
    void mouseMove(const MapMouse& mouse);
    void mouseUp(const MapMouse& mouse);
    // One wheel step; ignored while a redraw runs.
    void wheel(bool down);
    // The window's size changed; the next tick redraws at the new size.
    void resized();
    // The 200 ms tick (Timer2).
    void housekeepingTick();
    // The catalogue file was loaded or saved: its date is the one to compare with.
    void catalogueFileTaken();

    // World position of a map pixel, rounded to the net when net snapping is on.
    WorldPoint pixelToWorld(PixelPoint pixel) const;
    // The pixel of that net node when net snapping is on ("Snap til net"), else the pixel.
    PixelPoint netLocked(PixelPoint pixel) const;

private:
    std::optional<std::filesystem::file_time_type> catalogueFileTime() const;
    void timersChanged();

    MapHost& m_host;
    ModeTable m_modes;
    CommandTable m_commands;
    FrameSnapDialogs m_frameSnapDialogs{autoAccept};
    SnapDialogs* m_snapDialogs = &m_frameSnapDialogs;
};

} // namespace zov::kuz::window
