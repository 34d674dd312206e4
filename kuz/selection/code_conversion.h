#pragma once
// "K&onvertér koder": the codes of the model's points and texts changed by a table of
// old and new code keys ("Konvertér koder", read by base::readConnectionCodes).

#include "kuz/model/model.h"

#include <string>
#include <utility>
#include <vector>

namespace zov::kuz::selection {

using CodePairs = std::vector<std::pair<std::string, std::string>>;

// The selection is cleared; then every undeleted point and text that is not selected and
// whose code key (compared in capitals, as the table holds them) is an old key gets the
// new key with its own geometry digit and second suffix and becomes selected, so that no
// object is converted twice (a table 1 -> 2, 2 -> 3 turns 1 into 2, not into 3). Returns
// the number of records converted; the data are marked changed when there are any.
int convertCodes(Model& model, const CodePairs& pairs);

} // namespace zov::kuz::selection
