#pragma once
// The file commands around the model: the question about unsaved changes, opening a
// catalogue and starting an untitled one.

#include "kuz/model/catalogue_writer.h"

namespace zov::kuz {

class Model;

enum class SaveAnswer { Continue, Cancel };

// Asks about a changed code table and a changed catalogue. Cancel — also a "Yes" whose
// save was cancelled or failed — tells the command to stop: nothing is lost.
SaveAnswer askSaveChanges(Model& model, SaveSession& session);

// "Indlæs": asks about the changes, chooses a file and loads it (with its picture list).
// False when the command ended without loading.
bool openCatalogue(Model& model, SaveSession& session);

// "Ny": asks about the changes and starts the untitled catalogue.
bool newCatalogue(Model& model, SaveSession& session);

} // namespace zov::kuz
