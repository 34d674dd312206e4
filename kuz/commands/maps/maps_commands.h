#pragma once
// The pictures and web maps of the editor: the picture commands on the map (close,
// aspect, rotate, scale, move, pick, place by two corners), loading a picture into the
// picture table, the switch that hides all pictures, the picture window's entry, and the
// web service menus (WMS, WFS, WCS). The work is the picture table's (kuz/maps) and the
// web downloads'; the bitmaps, windows and downloads belong to the Qt side behind the
// ports declared here.

#include "kuz/maps/http_download.h"
#include "kuz/maps/picture_table.h"

#include <optional>
#include <string>
#include <vector>

namespace zov::kuz::window {

class CommandTable;
class KuzEditor;
class ModeTable;

// What the picture commands need of the drawing layer and the picture window.
class PicturePort {
public:
    virtual ~PicturePort() = default;
    // Decodes the file into the place's bitmap (32 bits with alpha); false when the file
    // is no picture the codec reads.
    virtual bool decode(Picture_type& place, const std::string& file) = 0;
    virtual PixelSize bitmapSize(const Picture_type& place) const = 0;
    // Turns the place's bitmap by `degrees`, its placement enlarged about the centre.
    virtual bool rotate(Model& model, int slot, double degrees) = 0;
    // Saves the part of the place's bitmap from pixel (column, row), width x height pixels,
    // as a 24-bit picture by the file's extension; false when it cannot be written.
    virtual bool savePart(const Picture_type& place, int column, int row, int width, int height,
                          const std::string& file) {
        (void)place, (void)column, (void)row, (void)width, (void)height, (void)file;
        return false;
    }
    virtual void showPictureWindow(KuzEditor& editor) { (void)editor; }
    // The picture window's list, when the window is shown.
    virtual void refreshPictureWindow(KuzEditor& editor) { (void)editor; }
};

// What the web commands need of the download side (background tasks, list windows).
class WebMapPort {
public:
    virtual ~WebMapPort() = default;
    // "&Opdatér": one background task per active source for the current view (or only the
    // source `only`, the web palette's source menu); false when no source is active. The
    // port reports the end through webUpdateEnded.
    virtual bool startViewUpdate(KuzEditor& editor, int only = -1) = 0;
    // The picture of the area (world corners, smaller first) at `pixelSize` map units a
    // pixel; the picture file, nothing when it failed (the port has said why).
    virtual std::optional<std::string> updateArea(KuzEditor& editor, WorldPoint c1, WorldPoint c2,
                                                  double pixelSize) = 0;
    // The feature information at a map pixel.
    virtual void featureInfo(KuzEditor& editor, PixelPoint pixel) = 0;
    // The list windows ("&Admin"): 0 WMS, 1 WFS, 2 WCS.
    virtual void showSourceList(KuzEditor& editor, int kind) = 0;
    // "Opdater WCS": the terrain grid of the view from the first active WCS source, and
    // of a picked area (world corners, smaller first), each as one background task
    // whose end loads the grid; false when nothing was started.
    virtual bool startCoverageUpdate(KuzEditor& editor) {
        (void)editor;
        return false;
    }
    virtual bool startCoverageArea(KuzEditor& editor, WorldPoint c1, WorldPoint c2) {
        (void)editor, (void)c1, (void)c2;
        return false;
    }
    // One GET of an address into a file (the WFS answers of `source`), the window turning
    // meanwhile; only a well-formed document replaces the file. Kind None when it came.
    virtual DownloadProblem download(const std::string& address, const std::string& file,
                                     const std::string& source) {
        (void)address, (void)file, (void)source;
        return {DownloadProblem::Kind::NoAnswer, {}};
    }
    // "Opdatér valgte områder": one background task per box (world corners, smaller
    // first) at `pixelSize`; with `showMap` the pictures are opened when the last ends.
    // False when nothing was started.
    virtual bool startAreasUpdate(KuzEditor& editor, const std::vector<view_type>& boxes,
                                  double pixelSize, bool showMap) {
        (void)editor, (void)boxes, (void)pixelSize, (void)showMap;
        return false;
    }
    // The web palette "WEB" and whether it shows.
    virtual void toggleWebPalette(KuzEditor& editor) { (void)editor; }
    virtual bool webPaletteShown() const { return false; }
    // The transparency setting of the first active WMS source.
    virtual bool transparentSource() const { return false; }
    // A source list (0 WMS, 1 WFS) was read again from its file: the port fills in what
    // the file does not hold (the passwords of the credential store).
    virtual void sourceListRead(int kind) { (void)kind; }
};

// The family's state between clicks and commands.
struct MapsState {
    bool showPictures = true; // "&Billeder"
    bool wmsEnabled = true;   // false while WMS tasks run
    double wmsExtendFactor = 1.0;
    // "Vis Request" of the three list windows: each address is shown, its password as
    // asterisks, before it is sent.
    bool wmsShowRequest = false, wfsShowRequest = false, wcsShowRequest = false;
    bool wfsRunning = false;  // a WFS update waits for its answer (one at a time)
    double rotateAngle = 0;   // of "Rotér billede"
    WorldPoint first, second; // the corner points of mode 12
};

MapsState& mapsState(KuzEditor& editor);

struct PictureLoad {
    bool ask = false;     // without a world file, place it by two clicks
    bool replace = false; // reuse the place of the same file
    bool transparent = false;
    bool redraw = false; // redraw once placed
    // "Fejl i fil:" for a file the codec cannot read; a server's answer says what it holds
    // in one window of its own instead.
    bool reportUnreadable = true;
};
// Loads a picture into the table (openPicture): the place, currentPicture, the world
// file's placement. A missing file changes nothing; a full table shows "For mange
// billeder indlæst. Max: 1024"; a file the codec cannot read shows "Fejl i fil:" with
// its name and its place is removed. The slot, or -1 when nothing was loaded.
int loadPicture(KuzEditor& editor, const std::string& file, const PictureLoad& how);

// A picture file a WMS task asked for, with its source's transparency and whether it
// arrived.
struct DownloadedPicture {
    std::string file;
    bool transparent = false;
    bool ok = true;
    std::string source;      // the source's name, for the message of a failed download
    DownloadProblem problem; // why it did not arrive
};

// A failed download told on the main thread: the server's own answer in a window "Fejl",
// a file that could not be saved as an error; no answer at all only in the status panel.
void tellDownloadProblem(const DownloadProblem& problem);
// The end of the WMS view update's tasks: the downloaded files opened as pictures
// (replace, each with its transparency), the WMS commands enabled, one redraw. A file
// that did not arrive shows nothing: an earlier picture of that file is closed (never a
// stale map), each failed source's problem is told once, and status panel 0 names the
// sources that failed.
void webUpdateEnded(KuzEditor& editor, const std::vector<DownloadedPicture>& files);

// The WFS update (WFSUpdate) of the view, or of the box between two world corners: for
// each active WFS source in its scale range the GetFeature answer read as GML into the
// drawing (origin "wfs"), then one redraw. The number of points made.
int wfsUpdate(KuzEditor& editor, const std::optional<std::pair<WorldPoint, WorldPoint>>& area);

// The areas among the selected points, in list order: a box starts at the first selected
// point and after one whose geometry digit is 9, 8, 0 or 7, grows by every point but the
// closing one (digit 8), and counts when it is wider and higher than 10.
std::vector<view_type> selectedAreaBoxes(const Model& model);

// "&Tilpas" of the WMS list (WMSFitMap): the view becomes the square of 1.02 times the
// source's box on its lower-left corner (by its north extent on a wide map, else its east
// extent), then the source's map of that view.
void fitToSource(KuzEditor& editor, int index);

// The update of one source for the view (WMSUpdateOne), while no WMS update runs.
void updateOneSource(KuzEditor& editor, int index);

void registerMapsModes(ModeTable& modes);
void registerMapsCommands(CommandTable& commands);

} // namespace zov::kuz::window
