#pragma once
// The placeholders of a plot frame: a text of the loaded drawing whose whole text is one
// of "TXT_OPGAVE", "TXT_INIT", "TXT_JOURNAL", "TXT_LINIE1" .. "TXT_LINIE5", "TXT_MSTOK",
// "TXT_SYSTEM", "TXT_PROJEKT", "TXT_FILNAVN", "TXT_DATO" gets the project's value. No Qt.

#include <string_view>

namespace zov::kuz {

class Model;

// Replaces the placeholder texts; the number replaced. `plotScale` is the denominator of
// the plot scale, `catalogueFileName` the name of the loaded catalogue (Windows-1252).
int fillPlotFramePlaceholders(Model& model, long plotScale, std::string_view catalogueFileName);

} // namespace zov::kuz
