#pragma once
// The model in three plain text layouts: the KMS digital coordinate list of the
// selected points, a list of the selected texts between a prefix and a postfix, and
// the plot catalogue handed to the outside plot program.

#include <string>

namespace zov::kuz {

class Model;

// "KMS &matr.": asks for the requester id and journal number and a file; true when written.
bool exportKmsCoordinateList(Model& model);
// "&Gem Liste": asks for a file, a prefix and a postfix; true when written.
bool saveListWithAffixes(Model& model);
// The plot catalogue of the shown objects: all (saveMode 1) or the selected ones (2).
// A file error shows "Fejl ved filen: <name>".
bool writePlotCatalogue(const Model& model, int saveMode, const std::string& plotCatalogueFile);

// The lines themselves (CRLF line ends), for the commands above and their tests.
std::string kmsCoordinateListText(Model& model, const std::string& requesterId,
                                  const std::string& journalNumber);
std::string affixListText(const Model& model, const std::string& prefix,
                          const std::string& postfix);
std::string plotCatalogueText(const Model& model, int saveMode);

} // namespace zov::kuz
