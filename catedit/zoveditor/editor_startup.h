#pragma once
// The stand-alone start of the catalogue text editor (zoveditor): the command line
//   zoveditor <ZOVDIR> <ZOV-katalog>     project folder and catalogue
//   zoveditor <ZOV-katalog>              the catalogue; the current folder is the project
//   zoveditor <ZOVDIR>                   a folder alone: that project, no catalogue yet
//   zoveditor                            the default project, else the project dialog
// then the project's parameter files, then the catalogue in the window.

#include <QStringList>

namespace zov::catedit {

class TEditForm;

// The usage text shown when the project dialog is cancelled (Windows-1252).
const char* editorUsageText();

// Runs the start-up on `form` with the arguments after the program name. True when the
// window is shown and the program goes on; false when it must end (the messages have been
// shown).
bool startEditor(TEditForm& form, const QStringList& arguments);

} // namespace zov::catedit
