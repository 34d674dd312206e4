#pragma once
// Placing a picture of the picture table anew: by a plane similarity fitted to common
// points (the transformation window opened from the picture window), and the points of a
// height net read from a picture's grey values ("3D-Grid"). Model coordinates: the first
// coordinate grows to the left on screen, the second upwards; a picture's left edge lies at
// `xmax` and its top row at `ymax`.

#include "kuz/maps/picture_table.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace zov::kuz {

// Where a picture goes under x' = a x - b y + tx, y' = b x + a y + ty: its box scaled by
// s = sqrt(a^2 + b^2) about its centre and centred on the image of that centre, and the
// angle in degrees by which its bitmap is to be turned (counter-clockwise in the model's
// plane, the sense of the similarity itself; atan2(b, a)). A turned bitmap that is
// enlarged to hold its corners grows its box by the same factors about the centre, so the
// picture's scale stays the similarity's.
struct SimilarityPlacement {
    view_type box;
    double degrees = 0;
};
SimilarityPlacement placeBySimilarity(const view_type& rect, double a, double b, double tx,
                                      double ty);

// The grey values of a bitmap, row by row from the top: (red + green + blue) div 3.
struct GreyPicture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> values;
};

// One point of the height net.
struct GridHeightPoint {
    double x = 0, y = 0, z = 0;
};

// "3D-Grid": a net of spacing `spacing` from (`xmin`, `ymin`) while x < `xmax` and y < `ymax`
// (columns outermost), each point's height from the grey value of the pixel under it,
// scaled so that the darkest grey of the picture gives `minZ` and the lightest `maxZ`; a
// picture of one grey gives `minZ` everywhere. The pixel under (x, y) is column
// round(W (xmax - x) / (xmax - xmin)) and row round(H (ymax - y) / (ymax - ymin)) (halves
// to even), kept inside the bitmap. Each point goes to `add` as it is made (a net may be
// large); none for a spacing that is not positive, an empty picture or box.
void gridHeightPoints(const view_type& rect, const GreyPicture& grey, double spacing, double minZ,
                      double maxZ, const std::function<void(const GridHeightPoint&)>& add);
// The number of points the net makes at most, as it is announced before:
// round((ymax - ymin) ((xmax - xmin) / d) / d).
long gridPointEstimate(const view_type& rect, double spacing);

} // namespace zov::kuz
