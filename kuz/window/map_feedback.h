#pragma once
// What the map shows over its kept picture while the mouse moves: the bands of the mode
// (segments, rectangles, circles and arcs in map pixels) and the cross-hair. The mode's
// move handler fills it after the frame has emptied it; the map widget paints it over the
// last redraw on every paint, so a band is never drawn twice to be erased, and a click or
// a change of mode empties it.

#include "kuz/model/records.h"

#include <optional>
#include <vector>

namespace zov::kuz::window {

// Windows colour values (0x00BBGGRR), as the colour tables give them.
inline constexpr int feedbackRed = 0x0000FF;

struct FeedbackShape {
    enum class Kind { Segment, Rectangle, Circle, Arc };
    Kind kind = Kind::Segment;
    PixelPoint a, b; // the segment's ends, the rectangle's opposite corners
    // Circle and arc: centre and radius in pixels; the arc from `startDegrees` over
    // `spanDegrees`, counter-clockwise on the screen for a positive span.
    double cx = 0, cy = 0, radius = 0;
    double startDegrees = 0, spanDegrees = 0;
    int width = 1;
    int colour = feedbackRed;
};

struct MapFeedback {
    std::vector<FeedbackShape> shapes;
    std::optional<PixelPoint> crossHair; // the lines across the map through this pixel
    int crossHairColour = 0;

    bool empty() const { return shapes.empty() && !crossHair; }
    void clear() {
        shapes.clear();
        crossHair.reset();
    }
    void segment(PixelPoint a, PixelPoint b, int width, int colour);
    void rectangle(PixelPoint a, PixelPoint b, int width, int colour);
    // The 7 by 7 pixel square about a pixel.
    void square(PixelPoint centre, int width, int colour);
    void circle(double cx, double cy, double radius, int width, int colour);
    // The circle through three pixels, or the arc from `from` through `via` to `to`;
    // nothing (false) when the three lie on one line or the radius is 5 pixels or less.
    bool circleThrough(PixelPoint p1, PixelPoint p2, PixelPoint p3, int width, int colour);
    bool arcThrough(PixelPoint from, PixelPoint via, PixelPoint to, int width, int colour);
};

class KuzEditor;

// The band of the collecting modes from the drawing list's last vertex to the cursor;
// nothing while the list is empty.
void bandFromLastVertex(KuzEditor& e, PixelPoint cursor, int colour);

// The colour of the rubber bands: the highlight colour ("Fremhæv", kuz.par 38).
int rubberColour();
// The colour of the cross-hair (kuz.par 25).
int crossHairColour();
// The pen width of a band: the line width factor (kuz.par 34) times `codeWidth`.
int bandWidth(int codeWidth = 1);

} // namespace zov::kuz::window
