#include "zovconv/converter_frame.h"

#include "complib/files.h"
#include "complib/fortran_format.h"
#include "complib/messages.h"
#include "complib/point_filter.h"
#include "complib/run_setup.h"
#include "complib/run_state.h"
#include "complib/text.h"
#include "platform/cp1252.h"
#include "zovconv/converter_texts.h"

#include <array>

namespace zov::zovconv {

using namespace complib;
using namespace platform::literals;

namespace {

constexpr ConverterTraits row(std::string_view name, std::string_view title, bool dateFirst = false,
                              bool titleLater = false, bool readsPoints = false,
                              std::string_view countText = texts::kConverted,
                              CountLineRoute route = CountLineRoute::Host) {
    return ConverterTraits{name, title, countText, dateFirst, titleLater, readsPoints, route};
}

// The table of the exports, in the order of `Converter`.
constexpr std::array<ConverterTraits, 14> kTraits = {
    row("ZEISS2ZOV", "Zeiss --> ZOV"),
    row("ZOV2ZEISS", "ZOV --> Zeiss REC 500", false, false, true),
    row("LEICA2ZOV", "Leica/WILD --> ZOV"),
    row("ZOV2LEICA", "ZOV --> Leica/WILD", false, false, true),
    row("SOKKIA2ZOV", "Sokkia SDR --> ZOV"),
    row("ZOV2SOKKIA", "ZOV --> Sokkia", true, false, true),
    row("SUB3SKIA", "Leica SKI --> ZOV", true, false, false, texts::kPointsConverted),
    row("SUB3SKIB", "Leica SKI --> ZOV vektor", true, false, false, texts::kVectorsConverted),
    row("SUB3SKIC", "ZOV --> Leica SKI", true),
    row("GEO2ZOV", "Geodimeter --> ZOV", false, true),
    row("ZOV2GEO", "ZOV --> GEODAT", false, false, true),
    row("ZOV2DSFL", "ZOV --> DSFL", true, false, false, texts::kConverted, CountLineRoute::Own),
    row("DSFL2ZOV", "DSFL --> ZOV", false, true, false, texts::kConverted, CountLineRoute::Own),
    row("FRI2ZOV", "Frit format --> ZOV", true),
};

bool reportUnopened(int status, std::string_view name, bool writing) {
    std::string_view what;
    switch (status) {
    case kOpened:
        return true;
    case kExistsKept:
        if (!writing)
            return true;
        what = texts::kFileKept;
        break;
    case kAlreadyOpen:
        what = texts::kFileBusy;
        break;
    case kMissing:
        what = texts::kFileMissing;
        break;
    default: {
        // The cause as the file layer found it: a folder, a folder nothing can be made in.
        const std::string cause = openFailureCause();
        failRun(std::string(texts::kFilePrefix) + std::string(trimBlanks(name)) +
                std::string(texts::kFileCannotOpen) +
                (cause.empty() ? std::string() : " (" + cause + ")") + " !" + namingNote(name));
        return false;
    }
    }
    // The run cannot do its job without the file: it stops, and nothing it wrote is kept.
    failRun(std::string(texts::kFilePrefix) + std::string(trimBlanks(name)) + std::string(what) +
            namingNote(name));
    return false;
}

} // namespace

const ConverterTraits& converterTraits(Converter converter) {
    return kTraits[static_cast<std::size_t>(converter)];
}

std::string countLine(std::int64_t count, std::string_view text) {
    return fixedText(formatCount(count, 6) + std::string(text), 80);
}

ConverterRun::ConverterRun(Converter converter, std::string_view folder)
    : m_traits(&converterTraits(converter)) {
    // The title comes first: the set-up builds the listing page header from it.
    if (!m_traits->titleAfterSetUp)
        setProgramTitle(m_traits->title);
    if (m_traits->dateBeforeSetUp)
        _dattid_();
    _getpar_(folder);
    if (m_traits->titleAfterSetUp)
        setProgramTitle(m_traits->title);
    if (!m_traits->dateBeforeSetUp)
        _dattid_();
    if (m_traits->readsPointCatalogue) {
        std::int32_t status = 0;
        _setfil_(status);
    }
}

int ConverterRun::open(int channel, std::string_view name, int mode, int kind) {
    int status = kind;
    _opfile_(channel, name, mode, status);
    return status;
}

bool ConverterRun::openInput(int channel, std::string_view name, int kind) {
    if (!inputOpened(open(channel, name, kModeExisting, kind), name))
        return false;
    // A raw-data file or a catalogue that holds nothing converts to nothing.
    if (kind >= kKindRawData && kind <= kKindFixedPoints)
        return requireContent(channel, name);
    return true;
}

bool ConverterRun::openOutput(int channel, std::string_view name, int mode, int kind) {
    return outputOpened(open(channel, name, mode, kind), name);
}

bool ConverterRun::openExportFiles(int catalogueChannel, std::string_view catalogueName,
                                   int outputChannel, std::string_view outputName) {
    return openInput(catalogueChannel, catalogueName, kKindPoints) &&
           openOutput(outputChannel, outputName, kModeOpenOrCreate, kKindRawData);
}

void ConverterRun::sendCountLine() const {
    _wrmsg_(countLine(m_count, m_traits->countText));
}

bool inputOpened(int status, std::string_view name) {
    return reportUnopened(status, name, false);
}

bool outputOpened(int status, std::string_view name) {
    return reportUnopened(status, name, true);
}

void refuseForeign(std::string_view name, std::string_view format) {
    failRun(" Filen " + std::string(trimBlanks(name)) + " er ikke en " + std::string(format) +
            std::string("-fil - intet er ændret"_cp));
}

void refuseTooWide(std::string_view text, std::string_view number) {
    failRun(" " + std::string(text) + std::string(trimBlanks(number)) +
            std::string(" - intet er ændret"_cp));
}

void reportReadError(int channel, int lineNumber, std::string_view text) {
    if (isChannelOpen(channel)) {
        _wrerr_(std::string(texts::kLinePrefix) + std::to_string(lineNumber) + std::string(text));
        markRunFailed();
    }
}

} // namespace zov::zovconv
