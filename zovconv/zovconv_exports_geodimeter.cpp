// The Geodimeter and free-format exports of libzovconv.so: thin C frames over the
// converters. Every text argument comes with its length, passed by value after the
// other arguments.
#include "complib/export_frame.h"
#include "complib/files.h"
#include "complib/fortran_format.h"
#include "complib/messages.h"
#include "complib/text.h"
#include "zovconv/converter_frame.h"
#include "zovconv/converter_texts.h"
#include "zovconv/free_format.h"
#include "zovconv/geodimeter_export.h"
#include "zovconv/geodimeter_import.h"
#include "zovconv/geodimeter_labels.h"
#include "zovconv/geodimeter_texts.h"

#include <cstdint>

using zov::complib::integerArgument;
using zov::complib::textArgument;
using namespace zov::zovconv;

namespace {

constexpr int kGeodimeterInputChannel = 30;
constexpr int kGeodimeterOutputChannel = 31;
constexpr int kConversionChannel = 32;
constexpr int kLabelTextsChannel = 33;

} // namespace

ZOV_EXPORT void GEO2ZOV(std::int32_t* openMode, const char* rawFile, const char* catalogue,
                        const char* conversionFile, const char* folder, int rawFileLength,
                        int catalogueLength, int conversionFileLength, int folderLength) {
    const auto rawName = textArgument(rawFile, rawFileLength);
    const auto catalogueName = textArgument(catalogue, catalogueLength);
    const auto conversionName = textArgument(conversionFile, conversionFileLength);
    runConverter(Converter::Geo2Zov, textArgument(folder, folderLength), [&](ConverterRun& run) {
        using namespace zov::complib;
        // Every input is opened before the catalogue, so a missing one leaves an
        // existing catalogue as it was.
        if (!run.openInput(kGeodimeterInputChannel, rawName, kKindRawData) ||
            !run.openInput(kConversionChannel, conversionName, kKindCodeTable) ||
            !requireContent(kConversionChannel, conversionName))
            return Ending::Quiet;
        const int labelTextsStatus =
            run.open(kLabelTextsChannel, texts::kGeoLabelTexts, kModeExisting, kKindCodeTable);
        // Without the label texts the catalogue would lose them: the run has no result.
        if (labelTextsStatus == kMissing) {
            failRun(texts::kGeoLabelTextsMissing);
            return Ending::Quiet;
        }
        if (!inputOpened(labelTextsStatus, texts::kGeoLabelTexts) ||
            !run.openOutput(kGeodimeterOutputChannel, catalogueName, integerArgument(openMode),
                            kKindObservations))
            return Ending::Quiet;
        geodimeter::ConversionTable table;
        table.read(kConversionChannel);
        // A table no group can match builds no record: another kind of file.
        if (!table.anyUsableRow())
            failRun(" Filen " + std::string(trimBlanks(conversionName)) +
                    std::string(texts::kGeoNoConversionRows));
        geodimeter::LabelTexts labelTexts;
        labelTexts.read(kLabelTextsChannel);
        geodimeter::GeoImport import(kGeodimeterOutputChannel, table, labelTexts);
        import.writeHeader(rawName);
        import.convert(kGeodimeterInputChannel);
        if (!import.anyRecognized())
            refuseForeign(rawName, "Geodimeter");
        import.finish();
        if (import.unidentified() > 0)
            _wrerr_(formatCount(import.unidentified(), 6) +
                    std::string(texts::kGeoUnidentifiedCount));
        run.setCount(import.count());
        return Ending::CountLine;
    });
}

ZOV_EXPORT void ZOV2GEO(const char* folder, const char* catalogue, const char* outputFile,
                        int folderLength, int catalogueLength, int outputFileLength) {
    const auto catalogueName = textArgument(catalogue, catalogueLength);
    const auto outputName = textArgument(outputFile, outputFileLength);
    runConverter(Converter::Zov2Geo, textArgument(folder, folderLength), [&](ConverterRun& run) {
        if (!run.openExportFiles(kGeodimeterInputChannel, catalogueName, kGeodimeterOutputChannel,
                                 outputName))
            return Ending::Quiet;
        run.setCount(geodimeter::exportPoints(kGeodimeterInputChannel, kGeodimeterOutputChannel));
        return Ending::CountLine;
    });
}

ZOV_EXPORT void FRI2ZOV(std::int32_t* fileCount, std::int32_t* layoutSwitch, const char* folder,
                        const char* layoutText, const char* controlFile, const char* catalogue,
                        int folderLength, int layoutTextLength, int controlFileLength,
                        int catalogueLength) {
    const auto layout = textArgument(layoutText, layoutTextLength);
    const auto controlName = textArgument(controlFile, controlFileLength);
    const auto catalogueName = textArgument(catalogue, catalogueLength);
    runConverter(Converter::Fri2Zov, textArgument(folder, folderLength), [&](ConverterRun& run) {
        return freeformat::convertFiles(run, integerArgument(fileCount),
                                        integerArgument(layoutSwitch) == 1, layout, controlName,
                                        catalogueName, kGeodimeterOutputChannel);
    });
}
