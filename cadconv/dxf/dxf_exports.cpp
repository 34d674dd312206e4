// The exports of libzovdxf.so: thin frames over the two converters.

#include "cadconv/dxf/dxf2zov.h"
#include "cadconv/dxf/zov2dxf.h"
#include "complib/export_frame.h"

#include <cstdint>

using namespace zov::complib;
using namespace zov::cadconv::dxf;

ZOV_EXPORT void zov2dxf(std::int32_t* scale, std::int32_t* turn, std::int32_t* filter,
                        std::int32_t* header, const char* catalogue, const char* dxfFile,
                        const char* codeTable, const char* folder, const char* filterCatalogue,
                        const char* levelTable, const char* headerTemplate, int catalogueLength,
                        int dxfLength, int codeTableLength, int folderLength, int filterLength,
                        int levelLength, int headerLength) {
    runExport([&] {
        Zov2DxfArguments a;
        a.scale = integerArgument(scale);
        a.turn = integerArgument(turn);
        a.filter = integerArgument(filter);
        a.header = integerArgument(header);
        a.catalogue = textArgument(catalogue, catalogueLength);
        a.dxfFile = textArgument(dxfFile, dxfLength);
        a.codeTable = textArgument(codeTable, codeTableLength);
        a.projectFolder = textArgument(folder, folderLength);
        a.filterCatalogue = textArgument(filterCatalogue, filterLength);
        a.levelTable = textArgument(levelTable, levelLength);
        a.headerTemplate = textArgument(headerTemplate, headerLength);
        runZov2dxf(a);
    });
}

ZOV_EXPORT void dxf2zov(std::int32_t* divisor, std::int32_t* turn, std::int32_t* option,
                        const char* dxfFile, const char* catalogue, const char* folder,
                        int dxfLength, int catalogueLength, int folderLength) {
    runExport([&] {
        Dxf2ZovArguments a;
        a.divisor = integerArgument(divisor);
        a.turn = integerArgument(turn);
        a.option = integerArgument(option);
        a.dxfFile = textArgument(dxfFile, dxfLength);
        a.catalogue = textArgument(catalogue, catalogueLength);
        a.projectFolder = textArgument(folder, folderLength);
        runDxf2zov(a);
    });
}
