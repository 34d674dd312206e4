#pragma once
// The construction and geometry commands of the menus "&Konstruktion", "&Rediger",
// "V&algte" and "&Udvælg": every row of the construction command table
// (construction_command_table.h) becomes a command, its mode rows become map modes whose
// last click runs the row's routine, and the construction dialogs open through
// ConstructPort. The map picks of the dialogs (mode::newPointCircles and its siblings,
// mode::firstLine, mode::secondLine) reach the dialog through the same port.

#include "kuz/construct/geometry_work.h"
#include "kuz/construct/measuring.h"
#include "kuz/construct/new_point.h"
#include "kuz/window/command_table.h"
#include "kuz/window/mode_table.h"

#include <array>
#include <memory>
#include <optional>
#include <string>

namespace zov::kuz::window {

class KuzEditor;

// One click on the map as the construction picks take it: the snapped position (or the
// click's), its height, and the number of the point it snapped onto.
struct MapPick {
    double x = 0, y = 0, z = undefinedReal;
    std::string number; // empty when the click snapped onto no point
    const punkttype* snapped = nullptr;
};

// The construction dialogs as the window shows them. Every function belongs to a
// non-modal window that keeps its fields between calls; the picks are the map clicks of
// the modes the dialog asked for (startNewPointPick and its siblings below).
class ConstructPort {
public:
    virtual ~ConstructPort() = default;
    // "Nyt Punkt" prepared for 701-703 and shown.
    virtual void showNewPoint(construct::NewPointKind kind) = 0;
    // Step 1 and 2: the base points; step 3: the approximate new point.
    virtual void newPointPicked(int step, const MapPick& pick) = 0;
    // True when both base points of "Nyt Punkt" have numbers ("&Udpeg" may start).
    virtual bool newPointBaseReady() const = 0;
    // The two base points as the fields hold them; nothing while a field is no number.
    virtual std::optional<construct::NewPointBase> newPointBase() const { return std::nullopt; }
    // While the mouse moves before the pick of the new point: the two values a click at
    // the cursor would give.
    virtual void newPointValuesFollow(const std::array<std::string, 2>& texts) { (void)texts; }

    // "Konstruktions-punkter" prepared for 801-804 or 810-812 and shown.
    virtual void showConstructionPoints(int constructionType) = 0;
    // Point 1-4 picked in mode 12/1.
    virtual void constructionPointPicked(int point, const MapPick& pick) = 0;
    // Line 1 or 2 picked in mode 13/1 or 13/2: the segment's two vertices; after line 2
    // the dialog computes ("&Beregn").
    virtual void constructionLinePicked(int line, punkttype& from, punkttype& to) = 0;

    // "Transformation" for the selection, and a pick of mode 12/11 for its current row.
    virtual void showTransformation() = 0;
    // The same window serving the picture window: its "&OK" places the selected picture
    // (placePictureByTransformation) instead of moving the selection.
    virtual void showPictureTransformation() { showTransformation(); }
    virtual void transformationPicked(const MapPick& pick) = 0;

    // The radius window after the centre of "&Radius"; the distance window of "&Afstand"
    // (shown with empty fields) and one measured leg.
    virtual void showRadius() = 0;
    // While the mouse moves after the centre: the distance from it to the cursor.
    virtual void radiusFollows(const std::string& radius) = 0;
    virtual void showDistance() = 0;
    // While the mouse moves after a point: the distance from it to the cursor.
    virtual void distanceFollows(const std::string& distance) { (void)distance; }
    // The first point of a measurement (fields emptied, sums 0), then each leg.
    virtual void distanceStart(const MapPick& first) = 0;
    virtual void distanceLeg(const MapPick& from, const MapPick& to) = 0;

    // "Polygon operationer" and "Buffer": kept windows, their code lists filled anew each
    // time they are shown; each "&OK" runs runPolygonOperation or runBuffer
    // (polygon_commands.h).
    virtual void showPolygonOperations() {}
    virtual void showBuffer() {}
    // "Polygon-operationer" (modal): the checked operation 0-3; nothing when it is closed
    // without "&OK".
    virtual std::optional<int> choosePolygonOperation() { return std::nullopt; }
};

// What the family keeps between clicks.
struct ConstructState {
    std::unique_ptr<construct::GeometryWork> work;
    std::array<MapPick, 4> picks;
    int heightMode = 0; // "Aktuel kote" .. "Største" of the mid point and centre line
    construct::NewPointKind newPointKind = construct::NewPointKind::CircleIntersection;
    const punkttype* firstObject = nullptr; // the first circle, line or object of a pick pair
    construct::DistanceSums sums;
};

// The work state of the construction commands and dialogs, made on first use over the
// editor's model and result list; its active height follows the settings.
construct::GeometryWork& constructionWork(KuzEditor& editor);

void registerConstructModes(ModeTable& modes);
void registerConstructCommands(CommandTable& commands);

// The dialogs' own pick buttons: the mode pair, pick step and prompt they ask for.
void startNewPointPick(KuzEditor& editor, construct::NewPointKind kind, int step);
void startConstructionPointPick(KuzEditor& editor, int point);
void startConstructionLinePick(KuzEditor& editor, int line);
void startTransformationPick(KuzEditor& editor);
// "&Luk" of a construction window: the tick redraws and returns to Info.
void closeConstructionWindow(KuzEditor& editor);

} // namespace zov::kuz::window
