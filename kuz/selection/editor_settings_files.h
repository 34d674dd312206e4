#pragma once
// The files behind the form "KUZ Indstillinger": the table fields (code table, colour
// table, 3D table) with the file each names, a new code table ("Ny"), the symbol picture
// list file ("Hent Liste", "Gem Liste"), and the switches that last only while the
// program runs. Every question and message goes through the UiPort.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zov::kuz::selection {

// "Ny" of the code table: the save dialog "Ny kodetabel" in the tables folder; an
// existing file must be confirmed with "Skal eksisterende kodetabel overskrives ?". The
// current code table is written there without its entries; then, when "Skal koder i data
// skrives til kodetabel ?" is answered yes, the codes `usedCodes` gives (the codes in
// the catalogue, by their code-table key) become the code table, each with its entry of
// the old table or the template, sorted, and written with their entries. The name for
// the field (Windows-1252), nothing when cancelled or when the file could not be written.
std::optional<std::string> newCodeTable(const std::function<std::vector<std::string>()>& usedCodes);

// The names of a symbol list file, one a line, blank lines left out (Windows-1252 as
// written). "Filen <name> kan ikke åbnes !" and nothing when it cannot be read.
std::optional<std::vector<std::string>> readSymbolList(const std::string& path);
// Writes the names, one a line, through a temporary file. An empty list says "Listen er
// tom" and writes nothing; a failure says "Filen <name> kan ikke gemmes !" and keeps the
// file that was there. True when written.
bool writeSymbolList(const std::string& path, const std::vector<std::string>& names);

// The file a name of a symbol list stands for (a file-system name): a bare name beside
// the list, else in the project folder; a name with a folder as it stands.
std::string symbolPicturePath(std::string_view name, const std::string& listPath);

} // namespace zov::kuz::selection
