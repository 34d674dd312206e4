#pragma once
// The commands of the picture window "Billeder" that reach beyond the picture table: the
// transformation of the selected picture by common points ("Trans&formér"), its placements
// drawn as areas ("V&is placeringer"), its box as points ("&Billedboks"), the window
// fitted to it ("&Tilpas vindue"), its outline on the map ("&Ramme"), the HTML image map
// ("&Image Map") and the texture code table ("&Tekstur") of areas picked over it, and the
// height net from its grey values ("3D-Grid"); and "Til Vektor" of the main menu, the
// outline of a coloured region of the map traced into an area (mode 931).
//
// The window calls these by id (the rows carry no menu of the main window). The bitmaps
// belong to the drawing layer behind PictureWindowPort; the transformation window is the
// construction family's (ConstructPort::showPictureTransformation).

#include "kuz/construct/common_point_transformation.h"
#include "kuz/maps/picture_placement.h"

namespace zov::kuz::window {

class CommandTable;
class KuzEditor;

class PictureWindowPort {
public:
    virtual ~PictureWindowPort() = default;
    // The grey values of the place's bitmap; empty when it has none.
    virtual GreyPicture greyValues(const Picture_type& place) = 0;
    // Turns the place's bitmap by `degrees`, counter-clockwise in the model's plane, onto a
    // canvas that holds the whole turned bitmap, transparent outside it; its box grows by
    // the same factors about its centre. False for a place without a bitmap.
    virtual bool turnTransparent(Model& model, int slot, double degrees) = 0;
};

struct PictureWindowState {
    bool showPictureFrame = false; // "&Ramme": the outline of the selected picture
    std::string textureFile;       // "&Tekstur": the picture's file, named by its lines
};
PictureWindowState& pictureWindowState(KuzEditor& editor);

// The picture chosen in the window (currentPicture, in use), or nullptr.
Picture_type* selectedPicture(KuzEditor& editor);

// "&OK" of the transformation window opened from the picture window: the selected picture
// placed by the plane similarity (a shift of one common point moves its box only), its
// bitmap turned and transparent; then the tick redraws. An affine result is refused
// ("Affin" places no picture), as is a window without a chosen picture. False when
// nothing changed.
bool placePictureByTransformation(KuzEditor& editor, const construct::TransformationResult& result);

void registerPictureWindowCommands(CommandTable& commands);

} // namespace zov::kuz::window
