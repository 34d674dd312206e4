#pragma once
// The picture list of a catalogue ("<catalogue>.lis" beside it): which pictures belong
// to the catalogue, where those without a world file lie, and how they are shown. Also
// the world file of a placed picture. The pictures' bitmaps belong to the drawing
// layer, which loads them through the hooks.

#include "kuz/model/records.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zov::kuz {

class Model;

struct PictureListHooks {
    // Loads a picture (with its world file) into a free slot and makes it
    // model.currentPicture; the slot, or -1 when it could not be loaded.
    std::function<int(Model& model, const std::string& file)> openPicture;
    // Loads a terrain grid (an ESRI ASCII grid); false when it cannot be read.
    std::function<bool(Model& model, const std::string& file)> loadTerrainGrid;
};

// The name of the terrain picture, never written into the list.
inline constexpr std::string_view terrainPictureName = "DHM_Pict";

// The lines of the list (CRLF line ends): one line for every slot in use but the
// terrain picture.
std::string formatPictureList(const Model& model);
// Writes the list; "Fejl ved skrivning" and false when it cannot be written.
bool savePictlist(const Model& model, const std::string& file);
// Reads the list: loads its pictures and grids and restores their placement and look.
// A line whose file does not exist is skipped; a line that cannot be read shows
// "Filen <file> kan ikke læses !" and ends the reading. False after such an error.
bool getPictlist(Model& model, const std::string& file, const PictureListHooks& hooks);
// Every slot becomes unused, visible, not black and white, not on top, with no
// transparency, brightness or contrast; currentPicture -1.
void closePictures(Model& model);

// "<picture>.<2nd and 4th letter of the extension>w", in lower case (map.png: map.pgw).
std::string worldFileName(const std::string& pictureFile);

// The six values of a world file.
struct WorldFile {
    double pixelWidth = 0;  // line 1
    double rotationY = 0;   // line 2
    double rotationX = 0;   // line 3
    double pixelHeight = 0; // line 4 (negative: rows run down)
    double x = 0;           // line 5: centre of the top-left pixel
    double y = 0;           // line 6
};

// Writes the world file of a picture of wp by hp pixels that spans `worldWidth` map
// units from `left` and `top`: square pixels, rows running down. The world file's first
// axis is the map's rightward one, -xp, in every axis order (that is how pictures are
// placed when they are loaded). `left` is the left edge in the axis order's own first
// coordinate: for "NW" the model's xp (negated here), for "EN" and "NE" the easting -xp;
// worldFileLeft gives it for a model box.
bool writeWorldFile(const std::string& pictureFile, int pixelWidth, int pixelHeight,
                    double worldWidth, double top, double left, std::string_view axisOrder);
// The `left` of writeWorldFile for a picture of the model box (its left edge is xmax).
double worldFileLeft(const view_type& box, std::string_view axisOrder);
// The world file of a picture that shows the model box in wp by hp pixels (the picture
// export of the redraw, a saved map section), in every axis order.
bool writeWorldFileOfBox(const std::string& pictureFile, int pixelWidth, int pixelHeight,
                         const view_type& box, std::string_view axisOrder);
// The world file of a picture; nothing when there is none or it cannot be read.
std::optional<WorldFile> readWorldFile(const std::string& pictureFile);

// The model box a picture of wp by hp pixels covers by its world file (the map's
// rightward axis is -xp). False for a world file with zero-sized pixels.
bool placementFromWorldFile(const WorldFile& world, int pixelWidth, int pixelHeight, double& xmin,
                            double& ymin, double& xmax, double& ymax);

} // namespace zov::kuz
