#pragma once
// The fields of the target-point window: which texts are checked on leaving a field,
// and the number a field gives.

#include <string_view>

namespace zov::viewer3d {

// An empty text, a text beginning with "-", and one whose second character is "-" or a
// blank are not checked; any other must hold exactly one real number.
bool targetFieldAcceptable(std::string_view text);
// The number of a field, 0 when it holds none.
double targetFieldValue(std::string_view text);

} // namespace zov::viewer3d
