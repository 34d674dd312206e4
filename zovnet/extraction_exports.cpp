// The extraction exports of libzovnet.so: FIXUD and OBSUD, thin frames over their runs.
#include "complib/export_frame.h"
#include "zovnet/network_extraction.h"

#include <cstdint>

namespace {

zov::zovnet::ExtractionArguments extractionArguments(const std::int32_t* observationCount,
                                                     const std::int32_t* pointCount,
                                                     const char* folder, const char* controlFile,
                                                     const char* output, int folderLength,
                                                     int controlFileLength, int outputLength) {
    using namespace zov::complib;
    zov::zovnet::ExtractionArguments a;
    a.observationCatalogues = integerArgument(observationCount);
    a.pointCatalogues = integerArgument(pointCount);
    a.folder = textArgument(folder, folderLength);
    a.controlFile = textArgument(controlFile, controlFileLength);
    a.output = textArgument(output, outputLength);
    while (!a.output.empty() && a.output.back() == ' ')
        a.output.pop_back();
    while (!a.controlFile.empty() && a.controlFile.back() == ' ')
        a.controlFile.pop_back();
    return a;
}

} // namespace

// Copies the point records that the observations use into a fixed-point catalogue.
ZOV_EXPORT void FIXUD(std::int32_t* observationCount, std::int32_t* pointCount, const char* folder,
                      const char* controlFile, const char* output, int folderLength,
                      int controlFileLength, int outputLength) {
    zov::complib::runExport([&] {
        zov::zovnet::fixud(extractionArguments(observationCount, pointCount, folder, controlFile,
                                               output, folderLength, controlFileLength,
                                               outputLength));
    });
}

// Extracts the network's stations and observations into an observation catalogue.
ZOV_EXPORT void OBSUD(std::int32_t* observationCount, std::int32_t* pointCount, const char* folder,
                      const char* controlFile, const char* output, int folderLength,
                      int controlFileLength, int outputLength) {
    zov::complib::runExport([&] {
        zov::zovnet::obsud(extractionArguments(observationCount, pointCount, folder, controlFile,
                                               output, folderLength, controlFileLength,
                                               outputLength));
    });
}
