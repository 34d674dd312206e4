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
#include "zovconv/geo_export.h"
#include "zovconv/geo_import.h"
#include "zovconv/geo_labels.h"
#include "zovconv/geo_texts.h"
#include "zovconv/free_format.h"
#include "complib/record_writers.h"
#include "complib/run_state.h"
#include "platform/paths.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

using zov::complib::integerArgument;
using zov::complib::textArgument;
using namespace zov::zovconv;

namespace {

constexpr int kInputChannel = 30;
constexpr int kOutputChannel = 31;
constexpr int kConversionChannel = 32;
constexpr int kLabelTextsChannel = 33;

} // namespace

ZOV_EXPORT void GEO2ZOV(std::int32_t* openMode, const char* rawFile, const char* catalogue, const char* conversionFile,
                        const char* folder, int rawFileLength, int catalogueLength, int conversionFileLength,
                        int folderLength) {
    const auto rawName = textArgument(rawFile, rawFileLength);
    const auto catalogueName = textArgument(catalogue, catalogueLength);
    const auto conversionName = textArgument(conversionFile, conversionFileLength);
    runConverter(Converter::Geo2Zov, textArgument(folder, folderLength), [&](ConverterRun& run) {
        using namespace zov::complib;
        // Every input is opened before the catalogue, so a missing one leaves an
        // existing catalogue as it was.
        if (!inputOpened(run.open(kInputChannel, rawName, kModeExisting, kKindRawData), rawName))
            return Ending::Quiet;
        if (!inputOpened(run.open(kConversionChannel, conversionName, kModeExisting, kKindCodeTable), conversionName))
            return Ending::Quiet;
        const int labelTextsStatus = run.open(kLabelTextsChannel, texts::kGeoLabelTexts, kModeExisting, kKindCodeTable);
        if (labelTextsStatus == kMissing) {
            _wrerr_(texts::kGeoLabelTextsMissing);
            return Ending::Quiet;
        }
        if (!inputOpened(labelTextsStatus, texts::kGeoLabelTexts))
            return Ending::Quiet;
        if (!outputOpened(run.open(kOutputChannel, catalogueName, integerArgument(openMode), kKindObservations),
                          catalogueName))
            return Ending::Quiet;
        geo::ConversionTable table;
        table.read(kConversionChannel);
        geo::LabelTexts labelTexts;
        labelTexts.read(kLabelTextsChannel);
        geo::GeoImport import(kOutputChannel, table, labelTexts);
        import.writeHeader(rawName);
        import.convert(kInputChannel);
        import.finish();
        if (import.unidentified() > 0)
            _wrerr_(formatI(import.unidentified(), 6) + std::string(texts::kGeoUnidentifiedCount));
        run.setCount(import.count());
        return Ending::CountLine;
    });
}

ZOV_EXPORT void ZOV2GEO(const char* folder, const char* catalogue, const char* outputFile, int folderLength,
                        int catalogueLength, int outputFileLength) {
    const auto catalogueName = textArgument(catalogue, catalogueLength);
    const auto outputName = textArgument(outputFile, outputFileLength);
    runConverter(Converter::Zov2Geo, textArgument(folder, folderLength), [&](ConverterRun& run) {
        using namespace zov::complib;
        if (!inputOpened(run.open(kInputChannel, catalogueName, kModeExisting, kKindPoints), catalogueName))
            return Ending::Quiet;
        if (!outputOpened(run.open(kOutputChannel, outputName, kModeOpenOrCreate, kKindRawData), outputName))
            return Ending::Quiet;
        run.setCount(geo::exportPoints(kInputChannel, kOutputChannel));
        return Ending::CountLine;
    });
}

namespace {

constexpr int kControlChannel = 34;
constexpr int kFirstDataChannel = 35; // up to five data files
constexpr int kMaxDataFiles = 5;

// The path `_opfile_` found for a name it opened without a kind, so the control file
// it read is the one removed.
std::string openedPath(std::string_view name) {
    using namespace zov::complib;
    const std::string work(trimRight(name));
    std::string location = _getnavn_(work, kKindNone);
    const std::string& project = runState().projectFolder;
    const std::string lead(trimRight(location));
    if (!project.empty() && work.find_first_of("\\:/") == std::string::npos && !lead.empty() && lead.front() != '/' &&
        lead.front() != '\\' && lead.find(':') == std::string::npos)
        location = zov::platform::joinPath(project, lead);
    return resolvePath(location);
}

} // namespace

ZOV_EXPORT void FRI2ZOV(std::int32_t* fileCount, std::int32_t* layoutSwitch, const char* folder,
                        const char* layoutText, const char* controlFile, const char* catalogue, int folderLength,
                        int layoutTextLength, int controlFileLength, int catalogueLength) {
    const auto layout = textArgument(layoutText, layoutTextLength);
    const auto controlName = textArgument(controlFile, controlFileLength);
    const auto catalogueName = textArgument(catalogue, catalogueLength);
    runConverter(Converter::Fri2Zov, textArgument(folder, folderLength), [&](ConverterRun& run) {
        using namespace zov::complib;
        const std::int32_t files = integerArgument(fileCount);
        if (files < 1 || files > kMaxDataFiles) {
            _wrerr_(std::string(texts::kFreeFileCount) + std::to_string(files));
            return Ending::Quiet;
        }
        if (run.open(kControlChannel, controlName, kModeExisting, kKindNone) != kOpened ||
            !isChannelOpen(kControlChannel)) {
            _wrerr_(texts::kFreeControlMissing);
            return Ending::Quiet;
        }
        std::vector<std::string> names;
        std::vector<int> channels;
        for (int i = 1; i <= files; ++i) {
            std::string line;
            if (readLine(kControlChannel, line) != kLineRead) {
                _wrerr_(std::string(texts::kFreeNameMissing) + std::to_string(i));
                break;
            }
            const std::string name = line.substr(0, std::min<std::size_t>(line.size(), 255));
            const int channel = kFirstDataChannel + i - 1;
            if (inputOpened(run.open(channel, name, kModeExisting, kKindRawData), name)) {
                names.push_back(name);
                channels.push_back(channel);
            }
        }
        closeChannel(kControlChannel);
        std::error_code ignored;
        std::filesystem::remove(openedPath(controlName), ignored);

        if (!outputOpened(run.open(kOutputChannel, catalogueName, kModeOpenOrCreate, kKindPoints), catalogueName))
            return Ending::Quiet;
        freeformat::FreeFormatImport import(kOutputChannel);
        if (integerArgument(layoutSwitch) == 1)
            import.parseLayout(layout.substr(0, std::min<std::size_t>(layout.size(), 80)), false);
        _wfilhead_(kOutputChannel);
        for (const std::string& name : names)
            _wkom_(kOutputChannel, std::string(texts::kFreeDataFileComment) + name.substr(0, std::min<std::size_t>(name.size(), 65)));
        for (std::size_t f = 0; f < channels.size(); ++f) {
            std::string line;
            for (int number = 1;; ++number) {
                const int status = readLine(channels[f], line);
                if (status == kLineError && isChannelOpen(channels[f]))
                    _wrerr_(std::string(texts::kLinePrefix) + std::to_string(number) + std::string(texts::kFreeInFile) +
                            std::string(trimRight(names[f])) + std::string(texts::kFreeReadError));
                if (status != kLineRead)
                    break;
                if (!import.convertLine(line, number, names[f]))
                    return Ending::Quiet;
            }
        }
        run.setCount(import.count());
        return Ending::CountLine;
    });
}
