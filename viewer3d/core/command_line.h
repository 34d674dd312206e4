#pragma once
// The command line of zov3d, as the graphic editor builds it: positional arguments,
// quoted paths, "-" for an omitted file and numbers with the decimal point. The arguments
// are the system's: the folder and file names are names on disk as they were given.
//
//   0 arguments  the default project, else the project dialog; then the start dialog
//   1            project folder; then the start dialog
//   2, 3, 4      project folder, grid file, drape picture, point catalogue
//   7            as 4, then the centre x, y, z
//   9            as 7, then the box width and height
//   5, 6, 8, >9  nothing is read

#include "platform/system_path.h"

#include <optional>
#include <string>
#include <vector>

namespace zov::viewer3d {

struct StartArguments {
    int count = 0;
    std::optional<platform::SystemPath> projectFolder;
    platform::SystemPath gridFile{"-"};
    platform::SystemPath drapeFile{"-"};
    platform::SystemPath catalogueFile{"-"};
    double centreX = 0, centreY = 0, centreZ = 0;
    bool centreGiven = false;
    double boxWidth = 0, boxHeight = 0;
    bool boxGiven = false;
    // Set when a centre x, y or box size is not a number: the start-up ends with it.
    std::string error;
    // The start dialog asks for the files (0 or 1 argument).
    bool needsStartDialog() const { return count <= 1; }
};

// args without the program name.
StartArguments parseCommandLine(const std::vector<std::string>& args);

// The file a start-up name (grid, drape picture, catalogue; a name on disk) stands for,
// as a file-system path: empty for none ("-" or blank). A relative name is the project
// folder's file when it is there (the editor keeps a project's files in its folder,
// whatever folder the viewer was started from), else the working folder's; when neither
// exists, the project folder's, so that the message names where it was looked for.
// `projectFolder` is a file-system path. Letter case is found as on disk.
std::string startFilePath(const platform::SystemPath& name, const std::string& projectFolder);

} // namespace zov::viewer3d
