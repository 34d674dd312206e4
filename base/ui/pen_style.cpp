#include "base/ui/pen_style.h"

namespace zov::base {

Qt::PenStyle penStyleOfLineStyle(int style, Qt::PenStyle fallback) {
    switch (style) {
    case 0:
        return Qt::SolidLine;
    case 1:
        return Qt::DashLine;
    case 2:
        return Qt::DotLine;
    case 3:
        return Qt::DashDotLine;
    case 4:
        return Qt::DashDotDotLine;
    case 5:
        return Qt::NoPen;
    default:
        return fallback;
    }
}

} // namespace zov::base
