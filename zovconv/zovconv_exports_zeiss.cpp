// The Zeiss exports of libzovconv.so: ZEISS2ZOV and ZOV2ZEISS.
#include "complib/export_frame.h"
#include "complib/files.h"
#include "zovconv/converter_frame.h"
#include "zovconv/export_channels.h"
#include "zovconv/zeiss_export.h"
#include "zovconv/zeiss_import.h"

#include <cstdint>

using zov::complib::integerArgument;
using zov::complib::textArgument;
using namespace zov::zovconv;

ZOV_EXPORT void ZEISS2ZOV(std::int32_t* openMode, std::int32_t* header, std::int32_t* content,
                          const char* rawFile, const char* catalogue, const char* folder,
                          int rawFileLength, int catalogueLength, int folderLength) {
    const auto rawName = textArgument(rawFile, rawFileLength);
    const auto catalogueName = textArgument(catalogue, catalogueLength);
    runConverter(Converter::Zeiss2Zov, textArgument(folder, folderLength), [&](ConverterRun& run) {
        using namespace zov::complib;
        // The raw file is opened first, so a missing one leaves an existing catalogue
        // as it was.
        if (!run.openInput(kInputChannel, rawName, kKindRawData) ||
            !run.openOutput(kOutputChannel, catalogueName, integerArgument(openMode),
                            kKindObservations))
            return Ending::Quiet;
        const std::int32_t selector = integerArgument(content);
        const auto what = selector == 0   ? zeiss::Content::Observations
                          : selector == 1 ? zeiss::Content::Points
                                          : zeiss::Content::CommentsOnly;
        zeiss::ZeissImport import(kOutputChannel, what);
        import.writeHeader();
        if (integerArgument(header) != 1 || import.readAdministration(kInputChannel))
            import.convert(kInputChannel);
        if (!import.anyRecognized())
            refuseForeign(rawName, "REC");
        import.finish();
        run.setCount(import.count());
        return Ending::CountLine;
    });
}

ZOV_EXPORT void ZOV2ZEISS(const char* folder, const char* catalogue, const char* zeissFile,
                          int folderLength, int catalogueLength, int zeissFileLength) {
    const auto catalogueName = textArgument(catalogue, catalogueLength);
    const auto zeissName = textArgument(zeissFile, zeissFileLength);
    runConverter(Converter::Zov2Zeiss, textArgument(folder, folderLength), [&](ConverterRun& run) {
        if (!run.openExportFiles(kInputChannel, catalogueName, kOutputChannel, zeissName))
            return Ending::Quiet;
        run.setCount(zeiss::exportPoints(kInputChannel, kOutputChannel));
        return Ending::CountLine;
    });
}
