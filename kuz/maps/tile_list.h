#pragma once
// The picture tile list pict.par of a folder of georeferenced pictures: one line per
// picture, "<name>,<Y2>,<X1>,<Y1>,<X2>", computed from its world file and pixel size.

#include <optional>
#include <string>
#include <vector>

namespace zov::kuz {

// The names in `folder` (not its subfolders) that match `pattern` ("*.tif"), letter case
// ignored as the pictures' names come from other systems; sorted.
std::vector<std::string> scanPictureFolder(const std::string& folder, const std::string& pattern);

// The tile line of one list line: the line unchanged when its picture or world file does
// not exist (a line of an earlier list already holds its coordinates); nothing when the
// world file or the picture cannot be read.
std::optional<std::string> tileListLine(const std::string& folder, const std::string& line,
                                        const std::string& axisOrder);

// "&Opret"/"Opdatér": computes every line and writes <folder>pict.par whole. Any read
// error ends the command: nothing is written, false, and `lines` keeps what was computed
// before the error.
bool writeTileList(const std::string& folder, std::vector<std::string>& lines,
                   const std::string& axisOrder);

} // namespace zov::kuz
