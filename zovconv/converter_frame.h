#pragma once
// The frame that every converter export of libzovconv.so runs: run title, counters,
// project set-up, filter set-up for the exports that read a point catalogue, files
// opened by kind, the count line to the host, every file closed on every path; and the
// read loop the instrument imports share.
//
// An export names its converter and gives the body of its own work:
//
//     ZOV_EXPORT void ZOV2GEO(const char* folder, const char* in, const char* out,
//                             int folderLength, int inLength, int outLength) {
//         runConverter(Converter::Zov2Geo, textArgument(folder, folderLength),
//                      [&](ConverterRun& run) { ...; return Ending::CountLine; });
//     }
//
// The frame sits inside complib's export frame, so nothing is thrown across the export
// and every channel is closed when the run ends, however it ends.

#include "complib/export_frame.h"
#include "complib/files.h"
#include "zovconv/converter_texts.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace zov::zovconv {

// The fourteen converters of the library.
enum class Converter {
    Zeiss2Zov,
    Zov2Zeiss,
    Leica2Zov,
    Zov2Leica,
    Sokkia2Zov,
    Zov2Sokkia,
    Sub3SkiA,
    Sub3SkiB,
    Sub3SkiC,
    Geo2Zov,
    Zov2Geo,
    Zov2Dsfl,
    Dsfl2Zov,
    Fri2Zov,
};

// Where the count line of a converter goes at the end of its run.
enum class CountLineRoute {
    Host, // "<I6> poster konverteret ..." through _wrmsg_
    Own,  // the converter sends end lines of its own (the DSFL converters)
};

struct ConverterTraits {
    std::string_view exportName;
    std::string_view title;           // run title, Windows-1252
    std::string_view countText;       // text after the count, Windows-1252
    bool dateBeforeSetUp = false;     // takes date and time before the set-up
    bool titleAfterSetUp = false;     // sets its title after the set-up
    bool readsPointCatalogue = false; // calls the filter set-up
    CountLineRoute countLine = CountLineRoute::Host;
};

const ConverterTraits& converterTraits(Converter converter);

// How a converter body ends its run.
enum class Ending {
    CountLine, // the frame sends the count line
    Quiet,     // the body has said why the run ended; no count line
};

// The count line: the count in 6 columns (more when it needs them, never asterisks) and the text,
// blank-padded to 80 characters.
std::string countLine(std::int64_t count, std::string_view text);

// One call of a converter export.
class ConverterRun {
public:
    // Frame steps 1 to 4: title, counters, set-up from the project folder, date and
    // time, filter set-up.
    ConverterRun(Converter converter, std::string_view folder);

    const ConverterTraits& traits() const { return *m_traits; }

    // Frame step 5: opens one file with its kind; returns the status of `_opfile_`.
    int open(int channel, std::string_view name, int mode, int kind);
    // Opens a file the run reads (it must exist); false, with the error line sent
    // (see inputOpened), when the run cannot go on.
    bool openInput(int channel, std::string_view name, int kind);
    // Opens a file the run writes in `mode`; false likewise (see outputOpened).
    bool openOutput(int channel, std::string_view name, int mode, int kind);
    // The files of an export from a point catalogue to an instrument's file: the
    // catalogue first, so a missing one leaves an older instrument file as it was.
    bool openExportFiles(int catalogueChannel, std::string_view catalogueName, int outputChannel,
                         std::string_view outputName);

    // The record count of the count line.
    std::int64_t count() const { return m_count; }
    void raiseCount(std::int64_t by = 1) { m_count += by; }
    void setCount(std::int64_t count) { m_count = count; }

    // Frame step 8.
    void sendCountLine() const;

private:
    const ConverterTraits* m_traits;
    std::int64_t m_count = 0;
};

// A file the run reads must be open: status 3 and 4 (and 2) fail the run with an error
// line naming the file and the cause. A name beginning with "-" (status 0, nothing opened)
// is accepted: reading it gives the end of the file.
bool inputOpened(int status, std::string_view name);
// A file the run writes: status 1 (kept), 2 and 4 fail the run likewise.
bool outputOpened(int status, std::string_view name);

// An import that found no line of its format in the file `name` (another instrument's
// file, a catalogue): the run fails with " Filen <name> er ikke en <format>-fil - intet er
// ændret", as nothing it would write is the file's.
void refuseForeign(std::string_view name, std::string_view format);

// An export whose point `number` has a value that does not fit its field (`text`, e.g.
// "Værdi for stor til SDR-feltet, punkt: "): the run fails, as a file of asterisks in
// place of a coordinate is no result.
void refuseTooWide(std::string_view text, std::string_view number);

// Reports a failed read of line `lineNumber` as "Linie <n>" followed by `text`, unless
// the channel is not open (a file that was never opened reads as empty).
void reportReadError(int channel, int lineNumber, std::string_view text);

// The read loop of the instrument imports: hands every line of `channel`, without its
// end, with its number (from 1) to `onLine(const std::string&, int)` until the end of
// the file, a read error (reported as above with `errorText`) or `onLine` answers
// false. Returns false only when `onLine` stopped the reading.
template <class OnLine>
bool readLines(int channel, OnLine&& onLine, std::string_view errorText = texts::kReadError) {
    std::string line;
    for (int number = 1;; ++number) {
        const int status = complib::readLine(channel, line);
        if (status == complib::kLineEnd)
            return true;
        if (status == complib::kLineError) {
            reportReadError(channel, number, errorText);
            return true;
        }
        if (!onLine(std::as_const(line), number))
            return false;
    }
}

template <class Body>
void runConverter(Converter converter, std::string_view folder, Body&& body) noexcept {
    complib::runExport([&] {
        ConverterRun run(converter, folder);
        if (body(run) == Ending::CountLine && run.traits().countLine == CountLineRoute::Host)
            run.sendCountLine();
    });
}

} // namespace zov::zovconv
