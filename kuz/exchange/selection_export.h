#pragma once
// The selection handed to the model's writers: "KMS &matr." writes the selected points as
// the national survey agency's coordinate list, "Kopier valgte" formats the selected
// points and texts as catalogue lines for the clipboard.

#include <string>

namespace zov::kuz {

class Model;
struct SaveSession;

// "KMS &matr.": the function name, the export (it asks for requester, journal number
// and file), and the prompt "Valgte data gemt ..." when the list was written.
bool exportSelectionAsKmsList(Model& model);

// "Kopier valgte": the catalogue lines of the selection (no file dialog); the caller puts
// session.clipboardText on the clipboard. With nothing selected the text holds no point
// or text line.
bool copySelectionAsCatalogueLines(Model& model, SaveSession& session);

} // namespace zov::kuz
