// The Sokkia SDR exports of libzovconv.so: SOKKIA2ZOV and ZOV2SOKKIA.
#include "complib/export_frame.h"
#include "complib/files.h"
#include "complib/messages.h"
#include "complib/text.h"
#include "zovconv/converter_frame.h"
#include "zovconv/converter_texts.h"
#include "zovconv/export_channels.h"
#include "zovconv/sdr_export.h"
#include "zovconv/sdr_import.h"

#include <cstdint>

using zov::complib::integerArgument;
using zov::complib::textArgument;
using namespace zov::zovconv;

ZOV_EXPORT void SOKKIA2ZOV(std::int32_t* openMode, const char* rawFile, const char* catalogue,
                           const char* folder, std::int32_t* commentSwitch, int rawFileLength,
                           int catalogueLength, int folderLength) {
    const auto rawName = textArgument(rawFile, rawFileLength);
    const auto catalogueName = textArgument(catalogue, catalogueLength);
    runConverter(Converter::Sokkia2Zov, textArgument(folder, folderLength), [&](ConverterRun& run) {
        using namespace zov::complib;
        // The raw file is opened first, so a missing one leaves an existing catalogue
        // as it was.
        if (!run.openInput(kInputChannel, rawName, kKindRawData) ||
            !run.openOutput(kOutputChannel, catalogueName, integerArgument(openMode),
                            kKindObservations))
            return Ending::Quiet;
        sdr::SdrImport import(kOutputChannel, integerArgument(commentSwitch) == 1);
        import.writeHeader(rawName);
        import.convert(kInputChannel);
        if (!import.anyRecognized())
            refuseForeign(rawName, "SDR");
        import.finish();
        if (import.anyUnidentified())
            _wrerr_(texts::kSomeUnidentified);
        run.setCount(import.count());
        return Ending::CountLine;
    });
}

ZOV_EXPORT void ZOV2SOKKIA(std::int32_t* layout, const char* folder, const char* catalogue,
                           const char* sdrFile, int folderLength, int catalogueLength,
                           int sdrFileLength) {
    const auto catalogueName = textArgument(catalogue, catalogueLength);
    const auto sdrName = textArgument(sdrFile, sdrFileLength);
    runConverter(Converter::Zov2Sokkia, textArgument(folder, folderLength), [&](ConverterRun& run) {
        if (!run.openExportFiles(kInputChannel, catalogueName, kOutputChannel, sdrName))
            return Ending::Quiet;
        const auto form = integerArgument(layout) == 0 ? sdr::Layout::Sdr2 : sdr::Layout::Sdr33;
        run.setCount(sdr::exportPoints(kInputChannel, kOutputChannel, form));
        return Ending::CountLine;
    });
}
