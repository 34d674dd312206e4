#pragma once
// "Opret Billede-liste (PICT.PAR)": the tile list of a picture folder, from the picture
// window's "&Fil administration".

#include "platform/system_path.h"

#include <string>

class QWidget;

namespace zov::kuz::maps {

// Modal over `folder`; `axisOrder` of the project.
void showTileListDialog(QWidget* parent, const platform::SystemPath& folder,
                        const std::string& axisOrder);

} // namespace zov::kuz::maps
