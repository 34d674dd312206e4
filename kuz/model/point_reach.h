#pragma once
// What a click on a point hits: the pick square around the point's pixel and, for a
// single point drawn with its code's symbol, what is drawn of the symbol (a vector
// symbol's extent, a font or bitmap symbol's square of its drawn size). A click on the
// drawn symbol thus picks its point, however far the symbol reaches from the point.

#include "kuz/model/view_transform.h"

#include <vector>

namespace zov::kuz {

class Model;
struct punkttype;

class PointReach {
public:
    // The reach at the view's scale; symbols count only while they are drawn.
    PointReach(const Model& model, const ViewState& view, int pickRadius);
    // `at` is the point's pixel, `click` the pixel clicked.
    bool hits(const punkttype& p, PixelPoint at, PixelPoint click) const;
    bool hits(const punkttype& p, PixelPoint click) const;
    // The farthest a hit lies from a point's pixel along either axis (pixels; at least
    // the pick radius less one).
    int reach() const { return m_reach; }

private:
    struct Box {
        double left = 0, top = 0, right = 0, bottom = 0; // pixels from the point's pixel
        bool drawn = false;
    };
    const ViewState& m_view;
    int m_radius;
    int m_reach;
    std::vector<Box> m_boxes; // by code-table index
};

} // namespace zov::kuz
