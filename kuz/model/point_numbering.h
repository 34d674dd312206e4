#pragma once
// Numbers, origins and codes of new points, shared by every creating command.

#include "kuz/model/code_lookup.h"

#include <string>
#include <string_view>

namespace zov::kuz {

class Model;
struct punkttype;

// The number after `number`: an integer + 1; else the part after the first "." + 1
// behind the unchanged prefix (".1" when that part is not an integer); else ".1"
// appended. "1" when the model has no points. At most 13 characters.
std::string nextPointNumber(const Model& model, std::string_view number);

// The origin of new points by originMode: 0 task, 1 journal number, 2 today
// (YYYY.MM.DD), 3 the special text; cut to 10 characters.
std::string defaultOrigin(const Model& model, int originMode, std::string_view specialOriginText);

// A full point code by the code system: types 1 and 2 base + g (+ s unless "0"),
// 3 base "." g, 4 base "." g' s'. Cut to 10 characters.
std::string makePointCode(const CodeLookup& codes, std::string_view base, char g, char s);
// Rewrites the point's code with geometry digit g and sets gkod.
void setPointGeometry(const CodeLookup& codes, punkttype& p, int g);

} // namespace zov::kuz
