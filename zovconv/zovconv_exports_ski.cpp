// The Leica SKI ASCII exports of libzovconv.so: SUB3SKIA, SUB3SKIB and SUB3SKIC.
#include "complib/export_frame.h"
#include "complib/files.h"
#include "zovconv/converter_frame.h"
#include "zovconv/export_channels.h"
#include "zovconv/ski_export.h"
#include "zovconv/ski_import.h"

#include <cstdint>

using zov::complib::textArgument;
using namespace zov::zovconv;

namespace {

void importSki(Converter converter, ski::FileKind kind, const char* skiFile, const char* catalogue,
               const char* folder, int skiFileLength, int catalogueLength, int folderLength) {
    const auto skiName = textArgument(skiFile, skiFileLength);
    const auto catalogueName = textArgument(catalogue, catalogueLength);
    runConverter(converter, textArgument(folder, folderLength), [&](ConverterRun& run) {
        using namespace zov::complib;
        // The SKI file is opened first, so a missing one leaves an existing catalogue
        // as it was.
        if (!run.openInput(kInputChannel, skiName, kKindRawData) ||
            !run.openOutput(kOutputChannel, catalogueName, kModeOpenOrCreate, kKindPoints))
            return Ending::Quiet;
        ski::SkiImport import(kOutputChannel, kind);
        import.writeHeader();
        import.convert(kInputChannel);
        if (!import.anyRecognized())
            refuseForeign(skiName, "SKI");
        import.finish();
        run.setCount(import.count());
        return Ending::CountLine;
    });
}

// Writes `text` back into the caller's buffer of `length` characters, blank-padded.
void giveBack(char* buffer, int length, std::string_view text) {
    if (!buffer)
        return;
    for (int i = 0; i < length; ++i)
        buffer[i] =
            static_cast<std::size_t>(i) < text.size() ? text[static_cast<std::size_t>(i)] : ' ';
}

} // namespace

ZOV_EXPORT void SUB3SKIA(const char* skiFile, const char* catalogue, const char* folder,
                         int skiFileLength, int catalogueLength, int folderLength) {
    importSki(Converter::Sub3SkiA, ski::FileKind::Coordinates, skiFile, catalogue, folder,
              skiFileLength, catalogueLength, folderLength);
}

ZOV_EXPORT void SUB3SKIB(const char* skiFile, const char* catalogue, const char* folder,
                         int skiFileLength, int catalogueLength, int folderLength) {
    importSki(Converter::Sub3SkiB, ski::FileKind::Vectors, skiFile, catalogue, folder,
              skiFileLength, catalogueLength, folderLength);
}

ZOV_EXPORT void SUB3SKIC(char* ellipsoid, char* projection, const char* form, const char* skiFile,
                         const char* catalogue, const char* folder, int ellipsoidLength,
                         int projectionLength, int formLength, int skiFileLength,
                         int catalogueLength, int folderLength) {
    const auto skiName = textArgument(skiFile, skiFileLength);
    const auto catalogueName = textArgument(catalogue, catalogueLength);
    const auto coordinateForm = ski::coordinateForm(textArgument(form, formLength));
    // The caller gets the texts the header names, as far as its buffers reach.
    giveBack(ellipsoid, ellipsoidLength, ski::kEllipsoid);
    giveBack(projection, projectionLength, ski::kProjection);
    runConverter(Converter::Sub3SkiC, textArgument(folder, folderLength), [&](ConverterRun& run) {
        if (!run.openExportFiles(kInputChannel, catalogueName, kOutputChannel, skiName))
            return Ending::Quiet;
        run.setCount(ski::exportPoints(kInputChannel, kOutputChannel, coordinateForm));
        return Ending::CountLine;
    });
}
