#pragma once
// The files a run has put in place before it ended (files.cpp keeps the channels). A run
// is all or nothing: an export may close a channel long before it knows whether the run
// does its job, and a later failure must still leave every earlier file as it was. So a
// file put in place inside a run keeps what it held before beside it, until the run ends:
// a run that went well drops those copies, a run that failed puts them back (and removes
// the files it made), a run the host stopped puts back what existed and keeps what it made.
//
// Outside an export's frame (a test or a tool linking the library) nothing is kept: a
// file put in place stays.

#include <string>
#include <sys/types.h>

namespace zov::complib::detail {

// Puts `temporary` in the place of the existing file `path` (rename); the file's earlier
// content stays beside it for the rest of the run. Returns 0, or the errno of the failure.
int placeReplacement(const std::string& temporary, const std::string& path);
// The run made `path` (it did not exist before).
void noteCreated(const std::string& path);
// The run appended to `path`, which held `sizeBefore` bytes.
void noteAppended(const std::string& path, off_t sizeBefore);

// The run begins: from here until it is settled, files put in place are kept as above.
void beginPlacingFiles();
// How the run ended, for the files it put in place.
enum class RunEnding { WentWell, Failed, Stopped };
void settlePlacedFiles(RunEnding ending);

} // namespace zov::complib::detail
