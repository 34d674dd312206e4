#include "kuz/model/render/stroke_vectors.h"

namespace zov::kuz::render {

std::vector<StrokeStep> strokeSteps(const StrokeVertices& v) {
    std::vector<StrokeStep> steps;
    for (std::size_t i = 1; i < v.size(); ++i) {
        const char prev = v[i - 1].pen, cur = v[i].pen;
        if (prev == '3' && i >= 2 && (cur == '8' || cur == '9' || cur == '1')) {
            steps.push_back({cur == '8' ? StrokeStep::Circle : StrokeStep::Arc, i - 2, i - 1, i});
            continue;
        }
        if (prev == '1' && cur != '0' && cur != ' ')
            steps.push_back({StrokeStep::Line, i - 1, i, 0});
    }
    return steps;
}

} // namespace zov::kuz::render
