#pragma once
// The pen of a code table's line style: 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot,
// 5 none; any other value gives the fallback.

#include <Qt>

namespace zov::base {

Qt::PenStyle penStyleOfLineStyle(int style, Qt::PenStyle fallback);

} // namespace zov::base
