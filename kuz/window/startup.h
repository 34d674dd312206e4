#pragma once
// Start-up and shutdown of the graphic editor, without a screen: the project folder and
// catalogue from the command line, "Defproj" or the project dialog; the check of the
// parameter files; the editor's defaults and first load (zovplot); and the files written
// when the window closes. The main window calls these around its own widgets, and tests
// call them on a fixture project.

#include "platform/system_path.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zov::kuz::window {

class KuzEditor;

// The project dialog's answer: folder and catalogue (file-system names).
struct ProjectDialogAnswer {
    std::string folder;
    std::string catalogue;
};
using ProjectDialog = std::function<std::optional<ProjectDialogAnswer>(const std::string& start)>;

struct ProjectChoice {
    platform::SystemPath projectFolder;
    std::string catalogue;  // file-system name as given (may be empty)
    bool terminate = false; // the start-up ends with the program
};

// Step 12 of the start-up: one argument is the catalogue in the program folder's project;
// two are the project folder and the catalogue; none or more than two take "Defproj",
// else the project dialog opened at "Lastproj". A missing folder gives "Mappe <arg>
// findes ikke!" or "Mappe for <arg> findes ikke!" and "KUZ afsluttes ..."; a cancelled
// dialog the usage text. Nothing is read yet.
ProjectChoice chooseProject(const std::vector<std::string>& arguments,
                            const platform::SystemPath& programFolder, const ProjectDialog& dialog);

// The usage text of the information window.
std::string usageText();

// Steps 13 and 14 (the editor's defaults and first load): false, after the messages, when
// the parameter files are missing or cannot be read; the program then ends and writes
// nothing. Otherwise the catalogue, when it exists, is loaded with its picture list.
bool startEditor(KuzEditor& editor, const ProjectChoice& choice);

// "Åbn Projek&t" after the dialog's OK: the old project's kuz.par, kelu.par and kelu.adm
// are written, the chosen folder's read (false, after the reader's message, when they
// cannot be read: the program ends), and the code table read again. The loaded
// catalogue stays.
bool switchProject(KuzEditor& editor, const platform::SystemPath& folder);

// The close question: unsaved changes offered for saving. False keeps the program running.
bool closeQuery(KuzEditor& editor);

// The end of the window: kuz.par, kelu.par and kelu.adm written (never a file that
// failed to read) and the project folder stored as "Lastproj".
void closeEditor(KuzEditor& editor);

// "Initiali&sér mappe": the parameter files of the program folder copied into the
// project folder (asking first when it has its own). False when nothing was copied.
bool initialiseProjectFolder();

} // namespace zov::kuz::window
