#pragma once
// The 3D code table of imported textured surfaces: one material line per code, for the
// 3D viewer to dress the objects of a catalogue. No Qt here.

#include "base/core/material_line.h"

#include <string>
#include <vector>

namespace zov::kuz {

// The materials collected by the reader, written from the first; the 3D library folder
// is kelu.par entry 238.
struct MaterialList {
    std::vector<base::table_data_3d> materials;
};

// The line of one material: twelve numbers, no pickable flag; the texture name keeps its
// letter case (the viewer looks names up whatever their case), blanks become "#", and the
// folder is dropped when it is the 3D library folder.
std::string material3DLine(const base::table_data_3d& material, const std::string& libraryFolder);

// `write3DCodeTable`: writes the lines (no header) atomically, then shows
// "\"<file>\" gemt !"; a failed write shows "Filen <file> kan ikke gemmes !" and leaves an
// existing file as it was. False on failure.
bool write3DCodeTable(const std::string& fileName, const MaterialList& list,
                      const std::string& libraryFolder);
// The same with the library folder of the loaded project parameters.
bool write3DCodeTable(const std::string& fileName, const MaterialList& list);

} // namespace zov::kuz
