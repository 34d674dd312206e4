#pragma once
// Texts that several of the exchange windows share.

#include <QString>

namespace zov::kuz::ui::window_texts {

// The windows' texts are written in UTF-8 in the sources.
inline QString u(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// The scales offered in the plot and print windows' scale lists.
inline const char* const scaleItems[] = {
    "10",   "20",   "50",   "100",   "200",   "250",   "500",   "1000",   "1500",   "2000",
    "2500", "4000", "5000", "10000", "20000", "25000", "50000", "100000", "500000", "1000000"};

} // namespace zov::kuz::ui::window_texts
