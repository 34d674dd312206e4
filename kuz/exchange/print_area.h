#pragma once
// The print area: the one record of sheet output that the print window, the picture
// window and the HPGL plot window share, with the geometry of the print window (paper
// size at a scale, the area turned with the view, the frame type's height allowance)
// and the user frame, a plot-frame catalogue fitted into the area.

#include "kuz/model/view_transform.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zov::kuz {

// What a print, plot or print-to-picture window asks of the map: the area picked by two
// corners, the frame moved or placed at the cursor, the north arrow or the scale bar
// placed, or only the map redrawn (the window changed the frame itself).
enum class FrameRequest { PickArea, MoveFrame, PlaceFrame, PlaceNorthArrow, PlaceScaleBar, Redraw };

class Model;

struct PrintArea {
    bool areaDefined = false;
    // In the area's own axes corner1 = (-w, +h), corner2 = (+w, +h), corner3 = (+w, -h),
    // corner4 = (-w, -h) about the centre, turned with the view.
    WorldPoint corner1, corner2, corner3, corner4;
    WorldPoint centre;
    double halfWidth = 0, halfHeight = 0; // metres
    double paperWidthMm = 0, paperHeightMm = 0;
    std::int32_t scaleDenominator = 1000;
    std::int32_t printerWidthMm = 0, printerHeightMm = 0;
    bool standardFrame = true;
    bool northArrowOn = false;
    WorldPoint northArrowPos;
    bool scaleBarOn = false;
    WorldPoint scaleBarPos;
    bool printBorder = true;
    bool printBackground = false;
    bool optimiseBitmaps = false;
    int lineWidthScale = 1; // 1..10
    // "Print til Billede" is open: the map leaves the north arrow and scale bar out.
    bool pictureWindowOpen = false;
    std::string printTitle;
    std::string logoFile;
    std::string frameFontName = "ARIAL";
    // 0 scale, 1 file, 2 coordinate system, 3 task, 4 date, 5 initials, 6 journal
    // number, 7 text lines.
    std::array<bool, 8> titleBlockItems{true, true, true, true, true, true, true, true};
    bool userFrameLoaded = false;
    std::string userFrameFile;
    bool plrFound = false;
    std::array<double, 4> plrFractions{}; // min x, min y, max x, max y
};

// The program-wide area.
PrintArea& printArea();

// The area's corners in the order of the redraw's frame record, which it runs through
// first, third, fourth, second: corner1, corner4, corner2, corner3, so that the ring is
// the area's outline and not its diagonals.
std::array<WorldPoint, 4> frameRecordCorners(const PrintArea& area);

// Width and height fields of a new print window: the printer's printable size less the
// margins (6 mm across; 14 mm, or 70 mm with the standard title block, down).
struct PaperFields {
    std::string width;
    std::string height;
};
PaperFields openingPaperFields(int printerWidthMm, int printerHeightMm, bool standardFrame);

// The height field after a change of frame type: the standard title block takes 56 mm
// of the sheet. A blank field stays blank; a field that is no whole number is kept.
std::string heightAfterFrameChange(std::string_view heightField, bool toStandardFrame);

// halfWidth and halfHeight from the paper size and the scale.
void halfSizesFromPaper(PrintArea& area);
// The centre becomes the midpoint of corner1 and corner3, and the four corners are
// rebuilt about it from the half sizes, turned by `rotationDeg` (the view's rotation).
void rebuildCorners(PrintArea& area, double rotationDeg);

// The size fields left (steps of the print window): the texts are evaluated as
// expressions; with the standard frame they are written back rounded to whole mm.
// A size that does not evaluate or is not above 0 is refused ("Papir-størrelse skal
// være større end 0 mm"): the area keeps its size.
bool applyPaperFields(PrintArea& area, std::string& widthField, std::string& heightField,
                      double rotationDeg, std::string* error);

// A new scale from the scale box: nothing for a text that is not a number; 0 or less
// gives 1000. True when the scale was taken.
bool applyScaleText(PrintArea& area, std::string_view text);

// "&Placér": the area's lower corner at the view's lower corner, its size from the
// paper size.
void placeAreaAtView(PrintArea& area, const view_type& view);

// "&Print": the size fields must be whole numbers (else `error` holds the conversion
// message and false); `tooSmall` when the paper exceeds the printer's printable size.
bool checkPaperForPrinter(const PrintArea& area, std::string_view widthField,
                          std::string_view heightField, bool& tooSmall, std::string* error);

// Removes the plot-frame objects as one delete step (undo brings them back) and frees
// their pictures; plrFound becomes false.
void removePlotFrameObjects(Model& model, PrintArea& area);
// Adds (dx, dy) to every plot-frame point, text and picture (the area moved).
void movePlotFrameObjects(Model& model, double dx, double dy);

// Loads the user frame catalogue and fits it into the area: its extent fills the area,
// the box of its "PLR" points becomes plrFractions. Acts only when the file exists, no
// frame is loaded and the frame type is the user frame. A frame with no extent in an
// axis keeps scale 1 in that axis and the whole extent as its PLR box there, instead
// of dividing by zero. `load` appends a catalogue to the model (loadCatalogue);
// `loadPictures` loads the frame's picture list when there is one.
struct UserFrameHooks {
    std::function<bool(Model& model, const std::string& file)> load;
    std::function<void(Model& model, const std::string& pictureList)> loadPictures;
};
bool loadUserFrame(Model& model, PrintArea& area, double rotationDeg, const UserFrameHooks& hooks);

} // namespace zov::kuz
