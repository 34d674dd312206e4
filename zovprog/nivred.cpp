// NIVRED: the raw readings of a digital level (record 11) reduced, levelling line by
// levelling line, to height differences between height points.

#include "complib/export_frame.h"
#include "complib/files.h"
#include "complib/fortran_format.h"
#include "complib/messages.h"
#include "complib/missing_values.h"
#include "complib/records.h"
#include "complib/result_listing.h"
#include "complib/run_state.h"
#include "complib/text.h"
#include "platform/cp1252.h"
#include "zovprog/observation_lines.h"
#include "zovprog/program_frame.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using namespace zov::complib;
using namespace zov::zovprog;
using namespace zov::platform::literals;

// The program's own names, kept apart from the other programs' of the library.
namespace nivred {
namespace {

constexpr int kInputUnit = 12;
constexpr int kOutputUnit = 13;
constexpr int kListingUnit = 15;
constexpr std::size_t kTableSize = 1000;

constexpr std::string_view kFormatError = "Fejl i format af observationsfil !";

struct Raw {
    std::string number; // 12 characters
    double back = kMissingReal, fore = kMissingReal, middle = kMissingReal;
    double distance = kMissingReal, registered = kMissingReal;
    int length = 0;
};

struct Section {
    std::string from, to;
    double difference = 0, distance = 0;
    bool consumed = false;
};

int heightDecimals() {
    return runState().parameters.digit(124);
}
int distanceDecimals() {
    return runState().parameters.digit(48);
}

// Fw.d, or the filler for a missing value.
std::string fieldOrFiller(double value, int width, int decimals) {
    return present(value) ? formatF(value, width, decimals)
                          : runState().fillerField(static_cast<std::size_t>(width));
}

class NivredRun {
public:
    NivredRun(int minimumLength, std::string heightSystem, bool outputOpen)
        : m_minimumLength(minimumLength), m_heightSystem(std::move(heightSystem)),
          m_outputOpen(outputOpen) {}

    // False after a fatal read error.
    bool run() {
        while (!m_endOfFile) {
            if (!readLevellingLine())
                return false;
            if (m_records.size() <= 1 && !m_endOfFile)
                continue;
            reduceAndList();
        }
        // Nothing to reduce: said so, rather than a bare end message.
        if (!m_anyMeasurement)
            _wrerr_(std::string(" Der er ingen nivellementsmålinger i observationsfilen !"_cp));
        return true;
    }

    // Whether the file held a levelling measurement to reduce.
    bool reducedAny() const { return m_anyMeasurement; }

private:
    bool readLevellingLine() {
        m_records.clear();
        m_instrument = m_instrumentPending;
        m_instrumentPending = false;
        m_staff = false;
        m_staffPosition = 0;
        ++m_lineCounter;
        for (;;) {
            Raw raw;
            if (m_givenBack) {
                raw = std::move(*m_givenBack);
                m_givenBack.reset();
            } else {
                std::string line;
                int code = 0;
                int status = 0;
                _rdrec_(kInputUnit, line, code, status, 80);
                ++m_inputLine;
                if (status == kLineEnd) {
                    m_endOfFile = true;
                    return true;
                }
                if (status == kLineError) {
                    reportBadLine(kFormatError, m_inputLine, {});
                    return false;
                }
                if (code == 8) {
                    if (line.find("10 ==>") != std::string::npos) {
                        if (m_records.empty())
                            m_instrument = true;
                        else
                            m_instrumentPending = true;
                    }
                    if (line.find("11 ==>") != std::string::npos) {
                        m_staff = true;
                        m_staffPosition = static_cast<int>(m_records.size()) + 1;
                    }
                    continue;
                }
                if (code != 11)
                    continue;
                m_anyMeasurement = true;
                if (!numericFieldsValid(line, 1, 5)) {
                    reportBadLine(kFormatError, m_inputLine, withRecordCode(line, code));
                    return false;
                }
                int cursor = 1;
                std::array<double, 5> values{};
                std::string text;
                _rna2000_(line, cursor, raw.number, values, text);
                raw.back = values[0];
                raw.fore = values[1];
                raw.middle = values[2];
                raw.distance = values[3];
                raw.registered = values[4];
            }
            if (!m_records.empty()) {
                if (!present(raw.back) && !present(raw.fore) && !present(raw.middle)) {
                    m_givenBack = std::move(raw);
                    return true;
                }
                Raw& before = m_records.back();
                if (before.number == raw.number) {
                    if (present(raw.back) && present(before.back)) {
                        before.back = raw.back;
                        continue;
                    }
                    if (present(raw.fore) && present(before.fore)) {
                        before.fore = raw.fore;
                        continue;
                    }
                    if (present(raw.middle) && present(before.middle)) {
                        before.middle = raw.middle;
                        continue;
                    }
                }
            }
            // A line reduced without its last registrations would pass for the whole line.
            if (m_records.size() >= kTableSize)
                failRun("Der er for mange registreringer i nivellementslinien i " +
                        channelName(kInputUnit) +
                        std::string(" (max. 1000) ! - intet er ændret"_cp));
            if (!present(raw.distance))
                raw.distance = 0;
            int first = 1, last = 1;
            _chrnbl_(raw.number, first, last);
            raw.length = isBlank(raw.number) ? 0 : last;
            m_records.push_back(std::move(raw));
        }
    }

    void listHead() {
        if (!m_headWritten) {
            m_headWritten = true;
            writeListingHead(std::string(" Højde system    : "_cp) + fixedText(m_heightSystem, 6));
            listLine(" ");
        } else {
            listingState().lineCount = 2;
            listLine(" ", 0, 1);
        }
    }

    void listObservations() {
        if (m_instrument) {
            listLine(" Kontrol af nivellerinstrument");
            listLine(" " + std::string(29, '*'));
            listLine(" ");
        }
        listLine(" Observationer");
        listLine(" " + std::string(13, '*'));
        listLine(" ");
        std::string heads(1, ' ');
        putAt(heads, 4, fixedText(runState().parameters.text(37), 12));
        putAt(heads, 18, "Tilbage");
        putAt(heads, 28, "Frem si.");
        putAt(heads, 38, "Mellem");
        putAt(heads, 47, "Afstand");
        putAt(heads, 58, "Reg. kote");
        listLine(heads);
        const int hd = heightDecimals(), dd = distanceDecimals();
        for (const Raw& r : m_records) {
            std::string line(1, ' ');
            putAt(line, 4, fixedText(r.number, 12));
            putAt(line, 18, fieldOrFiller(r.back, 8, hd));
            putAt(line, 28, fieldOrFiller(r.fore, 8, hd));
            putAt(line, 38, fieldOrFiller(r.middle, 8, hd));
            putAt(line, 47, fieldOrFiller(r.distance, 9, dd));
            putAt(line, 58, fieldOrFiller(r.registered, 9, hd));
            listLine(line);
        }
        listLine(" ");
    }

    void listStaffCheck(std::size_t i) {
        const double a = m_records[i].back;
        const double b = i + 1 < m_records.size() ? m_records[i + 1].fore : kMissingReal;
        listLine(" ");
        listLine(" Kontrol af stadier");
        listLine(" " + std::string(18, '*'));
        listLine(" ");
        std::string heads = " Stadie";
        putAt(heads, 20, "Aflæsning"_cp);
        putAt(heads, 38, "Dif. A, B");
        listLine(heads);
        std::string lineA = "   A";
        putAt(lineA, 20, present(a) ? formatF(a, 9, 4) : std::string(9, ' '));
        listLine(lineA);
        std::string lineB = "   B";
        putAt(lineB, 20, present(b) ? formatF(b, 9, 4) : std::string(9, ' '));
        if (present(a) && present(b))
            putAt(lineB, 38, formatF(a - b, 6, 4));
        listLine(lineB);
        listLine(" ");
    }

    void addSection(const std::string& from, const std::string& to, double difference,
                    double distance) {
        if (m_sections.size() >= kTableSize)
            failRun(std::string("Der er for mange strækninger i nivellementslinien i "_cp) +
                    channelName(kInputUnit) + std::string(" (max. 1000) ! - intet er ændret"_cp));
        m_sections.push_back({from, to, difference, distance, false});
    }

    void writeSection(const Section& s) {
        if (!m_outputOpen || (m_lineCounter == 1 && m_instrument))
            return;
        const std::string code = runState().fillerField(10);
        _wkom_(kOutputUnit, std::string(51, '-'));
        _wsta_(kOutputUnit, s.from, code, kMissingReal,
               {kMissingInteger, kMissingInteger, kMissingInteger, kMissingInteger});
        _wniv_(kOutputUnit, s.to, code, s.difference, s.distance);
    }

    void reduceAndList() {
        listHead();
        listObservations();
        m_sections.clear();
        std::string from;
        bool haveFrom = false;
        double distanceSum = 0, heightSum = 0;
        for (std::size_t i = 0; i < m_records.size(); ++i) {
            const Raw& r = m_records[i];
            const bool heightPoint = r.length >= m_minimumLength;
            if (present(r.back)) {
                if (heightPoint) {
                    from = r.number;
                    haveFrom = true;
                    distanceSum = r.distance;
                    heightSum = r.back;
                } else {
                    distanceSum += r.distance;
                    heightSum += r.back;
                }
            } else if (present(r.fore)) {
                if (heightPoint) {
                    if (haveFrom)
                        addSection(from, r.number, heightSum - r.fore, distanceSum + r.distance);
                } else {
                    heightSum -= r.fore;
                    distanceSum += r.distance;
                }
            } else if (present(r.middle)) {
                if (heightPoint && haveFrom)
                    addSection(from, r.number, heightSum - r.middle, distanceSum + r.distance);
            }
            if (m_staff && static_cast<int>(i) + 1 == m_staffPosition) {
                listStaffCheck(i);
                if (!m_instrument)
                    return;
                break;
            }
        }
        listLine(" ", 1, pageLength() - 8);
        if (m_sections.empty()) {
            listLine(" Fejl: Der er registreret < 2 kote punkter");
            listLine(" " + std::string(41, '*'));
            listLine(" ", 1);
            if (!m_endOfFile)
                return;
        }
        listSections();
    }

    void listSections() {
        if (m_instrument) {
            listLine(" Kontrol af instrument");
            listLine(" " + std::string(21, '*'));
        } else {
            listLine(" Højde forskelle:"_cp);
            listLine(" " + std::string(16, '*'));
        }
        listLine(" ");
        std::string heads(1, ' ');
        putAt(heads, 3, "Fra pkt.");
        putAt(heads, 19, "Til pkt.");
        putAt(heads, 33, "Højdeforskel"_cp);
        putAt(heads, 52, "Afstand");
        putAt(heads, 67, "Dif.");
        listLine(heads);
        listLine(" ");
        const int hd = heightDecimals(), dd = distanceDecimals();
        auto row = [&](const Section& s) {
            std::string line(1, ' ');
            putAt(line, 3, fixedText(s.from, 12));
            putAt(line, 19, fixedText(s.to, 12));
            putAt(line, 33, formatF(s.difference, 12, hd));
            putAt(line, 50, formatF(s.distance, 9, dd));
            return line;
        };
        for (std::size_t i = 0; i < m_sections.size(); ++i) {
            Section& s = m_sections[i];
            if (s.consumed)
                continue;
            s.consumed = true;
            listLine(row(s));
            writeSection(s);
            for (std::size_t k = i + 1; k < m_sections.size(); ++k) {
                Section& back = m_sections[k];
                if (back.consumed || back.from != s.to || back.to != s.from)
                    continue;
                back.consumed = true;
                std::string line = row(back);
                putAt(line, 63, formatF(s.difference + back.difference, 8, hd));
                listLine(line);
                writeSection(back);
            }
            listLine(" ");
        }
    }

    int m_minimumLength;
    std::string m_heightSystem;
    bool m_outputOpen;
    std::vector<Raw> m_records;
    std::vector<Section> m_sections;
    std::optional<Raw> m_givenBack;
    bool m_instrument = false, m_instrumentPending = false, m_staff = false, m_endOfFile = false;
    bool m_headWritten = false, m_anyMeasurement = false;
    int m_staffPosition = 0, m_lineCounter = 0, m_inputLine = 0;
};

} // namespace
} // namespace nivred

ZOV_EXPORT void NIVRED(std::int32_t* /*unused*/, std::int32_t* minimumLength,
                       const char* heightSystem, const char* folder, const char* input,
                       const char* output, const char* listing, int heightSystemLength,
                       int folderLength, int inputLength, int outputLength, int listingLength) {
    using namespace nivred;
    runExport([&] {
        const ProgramEntry& entry = program("NIVRED");
        startProgram(entry, kListingUnit, textArgument(folder, folderLength));
        _inikat_();
        const ReductionFiles files = openReductionFiles(
            kInputUnit, textArgument(input, inputLength), kOutputUnit,
            textArgument(output, outputLength), kListingUnit, textArgument(listing, listingLength));
        if (!files.inputOpen)
            return;

        NivredRun run(integerArgument(minimumLength),
                      fixedText(textArgument(heightSystem, heightSystemLength), 6),
                      files.outputOpen);
        if (!run.run())
            return; // fatal read error: no end message
        // Nothing reduced: the run failed, and an earlier result stays as it was.
        if (!run.reducedAny())
            failRun();
        sendEndMessage(entry);
    });
}
