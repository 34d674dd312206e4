/*
 * Checks the text of a coordinate field and reads its number, both with nextReal from position 1.
 */
#include "viewer3d/core/target_point_input.h"

#include "base/core/text.h"

namespace zov::viewer3d {

bool targetFieldAcceptable(std::string_view text) {
    // These texts pass unread, so targetFieldValue may still meet one without a number and then
    // gives 0.
    if (text.empty() || text[0] == '-')
        return true;
    if (text.size() >= 2 && (text[1] == '-' || text[1] == ' '))
        return true;
    int pos = 1, status = 0;
    zov::base::nextReal(text, pos, status);
    if (status != 0)
        return false;
    int rest = 0;
    zov::base::nextToken(text, pos, rest);
    return rest == -1; // nothing after the number
}

double targetFieldValue(std::string_view text) {
    int pos = 1, status = 0;
    const double value = zov::base::nextReal(text, pos, status);
    return status == 0 ? value : 0.0;
}

} // namespace zov::viewer3d
