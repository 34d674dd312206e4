// The DSFL exports of libzovconv.so. Every text argument comes with its length,
// passed by value after the other arguments.
#include "complib/export_frame.h"
#include "zovconv/converter_frame.h"
#include "zovconv/dsfl_export.h"
#include "zovconv/dsfl_import.h"

#include <cstdint>

using zov::complib::integerArgument;
using zov::complib::realArgument;
using zov::complib::textArgument;
using namespace zov::zovconv;

ZOV_EXPORT void ZOV2DSFL(std::int32_t* /*unused*/, std::int32_t* filter, std::int32_t* heights,
                         std::int32_t* carried, float* closing, std::int32_t* pointNumbers,
                         float* cells, std::int32_t* heightTexts, std::int32_t* textSizes,
                         std::int32_t* scale, const char* origin2, const char* origin1,
                         const char* h1, const char* h3, const char* h2, const char* folder,
                         const char* dsflFile, const char* catalogue, const char* codeTable,
                         const char* answerFile, const char* listing, const char* filterCatalogue,
                         int origin2Length, int origin1Length, int h1Length, int h3Length,
                         int h2Length, int folderLength, int dsflFileLength, int catalogueLength,
                         int codeTableLength, int answerFileLength, int listingLength,
                         int filterCatalogueLength) {
    dsfl::ExportOptions options;
    options.filter = integerArgument(filter) == 1;
    options.heights = integerArgument(heights) != 0;
    options.carriedLines = integerArgument(carried) != 0;
    options.closeAreas = realArgument(closing) != 0.0F;
    options.pointNumberTexts = integerArgument(pointNumbers) != 0;
    options.cells = realArgument(cells) != 0.0F;
    options.heightTexts = integerArgument(heightTexts) != 0;
    options.textSizes = integerArgument(textSizes) == 1;
    options.scale = integerArgument(scale);
    options.originSecond = textArgument(origin2, origin2Length);
    options.originFirst = textArgument(origin1, origin1Length);
    options.h1 = textArgument(h1, h1Length);
    options.h3 = textArgument(h3, h3Length);
    options.h2 = textArgument(h2, h2Length);
    options.dsflFile = textArgument(dsflFile, dsflFileLength);
    options.catalogue = textArgument(catalogue, catalogueLength);
    options.codeTable = textArgument(codeTable, codeTableLength);
    options.answerFile = textArgument(answerFile, answerFileLength);
    options.listing = textArgument(listing, listingLength);
    options.filterCatalogue = textArgument(filterCatalogue, filterCatalogueLength);
    runConverter(Converter::Zov2Dsfl, textArgument(folder, folderLength), [&](ConverterRun& run) {
        run.setCount(dsfl::exportDsfl(options));
        return Ending::Quiet;
    });
}

ZOV_EXPORT void DSFL2ZOV(std::int32_t* listingMode, float* directionPoints, float* carryFields,
                         float* attributeDatabase, std::int32_t* numberOffset,
                         std::int32_t* attributeCount, std::int32_t* newTable,
                         std::int32_t* textSizeFromFile, std::int32_t* scale, const char* folder,
                         const char* dsflFile, const char* codeTable, const char* catalogue,
                         const char* listing, char* databaseName, const char* prefix,
                         int folderLength, int dsflFileLength, int codeTableLength,
                         int catalogueLength, int listingLength, int databaseNameLength,
                         int prefixLength) {
    // The count is the export's answer: it starts at 0 whatever the host passed.
    if (attributeCount)
        *attributeCount = 0;
    dsfl::ImportOptions options;
    options.listingMode = integerArgument(listingMode);
    options.directionPoints = realArgument(directionPoints) != 0.0F;
    options.carryFields = realArgument(carryFields) != 0.0F;
    options.attributeDatabase = realArgument(attributeDatabase) != 0.0F;
    options.numberOffset = integerArgument(numberOffset);
    options.attributeCount = attributeCount;
    options.newTable = integerArgument(newTable) != 0;
    options.textSizeFromFile = integerArgument(textSizeFromFile) == 1;
    options.scale = integerArgument(scale);
    options.dsflFile = textArgument(dsflFile, dsflFileLength);
    options.codeTable = textArgument(codeTable, codeTableLength);
    options.catalogue = textArgument(catalogue, catalogueLength);
    options.listing = textArgument(listing, listingLength);
    options.databaseName = databaseName;
    options.databaseNameLength = databaseName ? databaseNameLength : 0;
    options.prefix = textArgument(prefix, prefixLength);
    runConverter(Converter::Dsfl2Zov, textArgument(folder, folderLength), [&](ConverterRun&) {
        dsfl::importDsfl(options);
        return Ending::Quiet;
    });
}
