#pragma once
// Loading a point catalogue into the model, replacing the loaded one or appending to
// it. The file is read whole before anything in the model changes: a file that cannot
// be read (or is not a text file) leaves the loaded catalogue as it was.
//
// The trades of a load have files of their own: the file's bytes and their encoding
// (catalogue_text.h), its lines (catalogue_lines.h), the point lines read ahead on
// helper threads (point_read_ahead.h), the record parser and its messages
// (catalogue_parser.h), and where the values lie in the model (catalogue_geometry.h).

#include "kuz/model/catalogue_text.h"

#include "platform/system_path.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace zov::kuz {

class Model;

struct LoadOptions {
    bool append = false;   // merge, paste, converter results
    bool takeViews = true; // the file's view lines set views 1 to 4
    bool showWait = true;  // wait window while reading
    // The most points the model takes; the rest of the file is kept unread and is
    // written back unchanged by a full save.
    std::int32_t pointLimit = 5000000;
    // Threads that read the point lines of a large text (a megabyte or more) ahead of the
    // main thread: -1 one a core the process may use, up to four; 0 none.
    int readAheadHelpers = -1;
};

// Reads `openFileName` into the model. False, with "Filen <name> kan ikke åbnes !",
// when the file cannot be read or holds binary data; the model is then untouched.
bool loadCatalogue(Model& model, const std::string& openFileName, const LoadOptions& options);

// Makes the point storage ready, in the background, for the points a catalogue file of
// `fileBytes` bytes may hold, before its text is loaded. A load that fails gives the spare
// storage back (Model::releaseSpareRecords).
void preparePointStorageForFile(Model& model, std::uintmax_t fileBytes, const LoadOptions& options);

// The same from catalogue text already in memory (the clipboard); `name` becomes the
// catalogue file on a replacing load.
bool loadCatalogueText(Model& model, std::string_view bytes, const platform::SystemPath& name,
                       const LoadOptions& options);

} // namespace zov::kuz
