// The exports of libzovconv.so: thin C frames over the converters. Every text
// argument comes with its length, passed by value after the other arguments.
#include "complib/export_frame.h"
#include "complib/files.h"
#include "complib/messages.h"
#include "complib/text.h"
#include "zovconv/converter_frame.h"
#include "zovconv/converter_texts.h"
#include "zovconv/export_channels.h"
#include "zovconv/gsi_export.h"
#include "zovconv/gsi_import.h"
#include "zovconv/gsi_labels.h"

#include <cstdint>

using zov::complib::integerArgument;
using zov::complib::textArgument;
using namespace zov::zovconv;

namespace {

// The channel of the labels table.
constexpr int kLabelsChannel = 22;

} // namespace

ZOV_EXPORT void ZOV2LEICA(std::int32_t* wordLength, const char* folder, const char* catalogue,
                          const char* gsiFile, int folderLength, int catalogueLength,
                          int gsiFileLength) {
    const auto catalogueName = textArgument(catalogue, catalogueLength);
    const auto gsiName = textArgument(gsiFile, gsiFileLength);
    runConverter(Converter::Zov2Leica, textArgument(folder, folderLength), [&](ConverterRun& run) {
        if (!run.openExportFiles(kInputChannel, catalogueName, kOutputChannel, gsiName))
            return Ending::Quiet;
        const auto form =
            integerArgument(wordLength) == 1 ? gsi::WordForm::Gsi16 : gsi::WordForm::Gsi8;
        run.setCount(gsi::exportPoints(kInputChannel, kOutputChannel, form));
        return Ending::CountLine;
    });
}

ZOV_EXPORT void LEICA2ZOV(std::int32_t* openMode, const char* rawFile, const char* catalogue,
                          const char* labelsFile, const char* folder, int rawFileLength,
                          int catalogueLength, int labelsFileLength, int folderLength) {
    const auto rawName = textArgument(rawFile, rawFileLength);
    const auto catalogueName = textArgument(catalogue, catalogueLength);
    const auto labelsName = textArgument(labelsFile, labelsFileLength);
    runConverter(Converter::Leica2Zov, textArgument(folder, folderLength), [&](ConverterRun& run) {
        using namespace zov::complib;
        // Both inputs are opened before the catalogue, so a missing one leaves an
        // existing catalogue as it was.
        if (!run.openInput(kInputChannel, rawName, kKindRawData) ||
            !run.openInput(kLabelsChannel, labelsName, kKindCodeTable) ||
            !requireContent(kLabelsChannel, labelsName) ||
            !run.openOutput(kOutputChannel, catalogueName, integerArgument(openMode),
                            kKindObservations))
            return Ending::Quiet;
        gsi::LabelTable labels;
        labels.read(kLabelsChannel);
        // Without labels no line is identified: the catalogue would be comments only.
        if (labels.labels().empty())
            failRun(std::string(texts::kNoLabels) + std::string(trimBlanks(labelsName)));
        gsi::GsiImport import(kOutputChannel, labels);
        import.writeHeader(rawName);
        import.convert(kInputChannel);
        if (!import.anyRecognized())
            refuseForeign(rawName, "GSI");
        import.finish();
        if (import.anyUnidentified())
            _wrerr_(texts::kSomeUnidentified);
        run.setCount(import.count());
        return Ending::CountLine;
    });
}
