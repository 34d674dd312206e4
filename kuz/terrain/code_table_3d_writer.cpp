#include "kuz/terrain/code_table_3d_writer.h"

#include "base/core/project_parameters.h"
#include "base/core/text_file.h"
#include "platform/ui_port.h"

namespace zov::kuz {

std::string material3DLine(const base::table_data_3d& material, const std::string& libraryFolder) {
    return base::formatMaterialLine(material, base::MaterialLineForm{false, false}, libraryFolder);
}

bool write3DCodeTable(const std::string& fileName, const MaterialList& list,
                      const std::string& libraryFolder) {
    std::vector<std::string> lines;
    lines.reserve(list.materials.size());
    for (const base::table_data_3d& material : list.materials)
        lines.push_back(material3DLine(material, libraryFolder));
    if (!base::writeTextLines(fileName, lines)) {
        base::showCannotSave(fileName);
        return false;
    }
    platform::ui().showInfo("\"" + base::messageName(fileName) + "\" gemt !");
    return true;
}

bool write3DCodeTable(const std::string& fileName, const MaterialList& list) {
    return write3DCodeTable(fileName, list, base::projectParameters().value(238));
}

} // namespace zov::kuz
