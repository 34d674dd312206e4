#pragma once
// Text steps that several of the exchange formats share.

#include "base/core/text.h"

#include <string>
#include <string_view>

namespace zov::kuz::exchange_text {

// A field or keyword compared without case and surrounding blanks.
inline std::string upperTrimmed(std::string_view s) {
    return base::danishUpperCase(base::trimBlanks(s));
}

} // namespace zov::kuz::exchange_text
