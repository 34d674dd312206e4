#pragma once
// One run of the shapefile or TAB import of the conversion dialog: every file of the list
// is tried, a damaged one does not stop the files after it, and the run ends saying what
// was imported and what was not. Codes the files bring are added to the code table, and
// every object already drawn is linked to its entry again, since adding and sorting the
// table moves the entries under the objects' indexes.

#include "kuz/exchange/shape_files.h"
#include "kuz/exchange/tab_files.h"

#include <functional>
#include <string>
#include <vector>

namespace zov::kuz {

class Model;

struct ImportRunFile {
    std::string file;
    std::string code; // the row's base code
};

struct ImportRunResult {
    std::vector<std::string> imported; // read whole
    std::vector<std::string> partly;   // read with a message (some shapes or the table left out)
    std::vector<std::string> failed;   // nothing read
    int points = 0;                    // points added by the run
    int withoutGeometry = 0;           // records without geometry, skipped
};

// mode 1 shapefiles, 3 TAB files. A row whose file does not exist is counted as failed.
// `afterFile` runs after each file (the window processes its events there).
ImportRunResult runImport(Model& model, int mode, const std::vector<ImportRunFile>& files,
                          const ShapeImportOptions& shape, const TabImportOptions& tab,
                          const std::function<void()>& afterFile = {});

// The status text of the end of a run: "Konvertering afsluttet..." when every file was read
// whole, else what was and was not imported, naming the files, and how many records
// without geometry were skipped.
std::string importRunSummary(const ImportRunResult& result);

// Adds an entry (copied from the template, visible, described by the file's name) for each
// row code the table lacks, sorts the table and links every object of the model to its
// entry again.
void addImportCodes(Model& model, const std::vector<ImportRunFile>& files);

} // namespace zov::kuz
