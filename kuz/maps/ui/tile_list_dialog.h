#pragma once
// "Opret Billede-liste (PICT.PAR)": the tile list of a picture folder, from the picture
// window's "&Fil administration".

#include <string>

class QWidget;

namespace zov::kuz::maps {

// Modal over `folder` (a file-system name); `axisOrder` of the project.
void showTileListDialog(QWidget* parent, const std::string& folder, const std::string& axisOrder);

} // namespace zov::kuz::maps
