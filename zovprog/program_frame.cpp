#include "zovprog/program_frame.h"

#include "complib/angles.h"
#include "complib/files.h"
#include "complib/fortran_format.h"
#include "complib/messages.h"
#include "complib/record_writers.h"
#include "complib/result_listing.h"
#include "complib/run_setup.h"
#include "complib/run_state.h"
#include "complib/text.h"
#include "platform/cp1252.h"

#include <cmath>
#include <stdexcept>

namespace zov::zovprog {

using namespace zov::complib;
using namespace zov::platform::literals;

const std::array<ProgramEntry, 9>& programTable() {
    static const std::array<ProgramEntry, 9> table = {{
        {"HORUD", "Horisont udjævning"_cp, "Slut ..."},
        {"NIVRED", "Nivellements reduktion", "Slut ..."},
        {"PLANTRANS", "Plan transformation", "Slut ..."},
        {"POLDET", "Polær detailmåling"_cp, " Der er udregnet <n> punkter"},
        {"POLYTRANS", "Polygon (transformation)", "Slut.."},
        {"POLYALM", "Polygon (alm. beregning)", "Slut"},
        {"SUB9B", "Afsætning"_cp, "Slut ..."},
        {"SUB9C", "Stationering & afsætning"_cp, "Slut ..."},
        {"SUB9D", "Tracé stationering"_cp, "Slut ..."},
    }};
    return table;
}

const ProgramEntry& program(std::string_view exportName) {
    for (const ProgramEntry& entry : programTable())
        if (entry.exportName == exportName)
            return entry;
    throw std::logic_error("unknown export");
}

std::string_view yesNo(std::int32_t option) {
    return option != 0 ? kYesWord : kNoWord;
}

void startProgram(const ProgramEntry& entry, int listingUnit, std::string_view folder) {
    setProgramTitle(entry.title);
    ListingState& listing = listingState();
    listing.channel = listingUnit;
    listing.pageCount = 0;
    listing.lineCount = 1;
    runState().listingOpen = false;
    _dattid_();
    _getpar_(folder);
    // The set-up starts the run state afresh; the page state is the frame's.
    listing.pageCount = 0;
    listing.lineCount = 1;
}

int openFile(int unit, std::string_view name, int mode, int kind) {
    int status = kind;
    _opfile_(unit, name, mode, status);
    return status;
}

int openListing(int unit, std::string_view name) {
    const int status = openFile(unit, name, kModeOpenOrCreate, kKindListing);
    // A name beginning with "-" opens nothing: the listing stays silent. One that cannot
    // be opened is named; the run goes on with its other outputs.
    if (status == kOpened && isChannelOpen(unit))
        runState().listingOpen = true;
    else
        outputReady(unit, name, status);
    return status;
}

ReductionFiles openReductionFiles(int inputUnit, std::string_view inputName, int outputUnit,
                                  std::string_view outputName, int listingUnit,
                                  std::string_view listingName) {
    ReductionFiles files;
    if (openFile(inputUnit, inputName, kModeExisting, kKindObservations) != kOpened) {
        failRun(cannotOpenText(inputName));
        return files;
    }
    requireContent(inputUnit, inputName);
    files.inputOpen = true;
    const int outputStatus = openFile(outputUnit, outputName, kModeOpenOrCreate, kKindObservations);
    files.outputOpen = outputStatus == kOpened && isChannelOpen(outputUnit);
    // The reduced observations are the run's result: a catalogue that was asked for and
    // cannot be opened ends the run before anything is reduced (the error line names it).
    if (!outputReady(outputUnit, outputName, outputStatus)) {
        files.inputOpen = false;
        return files;
    }
    openListing(listingUnit, listingName);
    if (files.outputOpen)
        _wfilhead_(outputUnit);
    return files;
}

int pageLength() {
    return listingState().pageLength;
}

void listLine(std::string_view text, int spacing) {
    _wrres_(text, spacing, pageLength());
}

void listLine(std::string_view text, int spacing, int length) {
    _wrres_(text, spacing, length);
}

void putAt(std::string& line, int column, std::string_view text) {
    const std::size_t at = static_cast<std::size_t>(column - 1);
    if (line.size() < at + text.size())
        line.resize(at + text.size(), ' ');
    line.replace(at, text.size(), text);
}

void writeListingHead(std::string_view extraLine) {
    const Parameters& p = runState().parameters;
    listingState().lineCount = 2;
    listLine(" Koordinatsystem : " + fixedText(p.text(2), 20), 0, 1);
    listLine(" Gradsystem      : " + fixedText(p.text(1), 10));
    if (!extraLine.empty())
        listLine(extraLine);
    listLine(" Mål og koordinater i meter"_cp);
    listLine(" " + std::string(30, '-'), 1);
    _wrkata_();
}

void sendEndMessage(const ProgramEntry& entry) {
    _wrmsg_(entry.endMessage);
}

namespace {

AngleUnit currentUnit() {
    return angleUnitFromText(runState().parameters.text(1)).value_or(AngleUnit::Gon);
}

double unitsPerRadian(AngleUnit unit) {
    switch (unit) {
    case AngleUnit::Gon:
        return 200.0 / kPi;
    case AngleUnit::Degrees:
    case AngleUnit::DegreesMinutesSeconds:
        return 180.0 / kPi;
    case AngleUnit::Radians:
        return 1.0;
    }
    return 200.0 / kPi;
}

} // namespace

double smallDifferenceUnits(double radians) {
    const AngleUnit unit = currentUnit();
    if (unit == AngleUnit::DegreesMinutesSeconds)
        return radians * unitsPerRadian(unit) * 3600.0;
    return radians * unitsPerRadian(unit) * 10000.0;
}

std::string angleUnitName() {
    return std::string(trimRight(fixedText(runState().parameters.text(1), 10).substr(4)));
}

std::string smallDifferenceUnitName() {
    switch (currentUnit()) {
    case AngleUnit::Gon:
        return "cc";
    case AngleUnit::DegreesMinutesSeconds:
        return "sek";
    case AngleUnit::Degrees:
        return std::string("0.0001°"_cp);
    case AngleUnit::Radians:
        return "e-4rad";
    }
    return "cc";
}

int wholeUnits(double radians) {
    return static_cast<int>(std::trunc(radians * unitsPerRadian(currentUnit())));
}

int lastWholeUnit() {
    const double full = kTwoPi * unitsPerRadian(currentUnit());
    return static_cast<int>(std::trunc(std::round(full - 1.0)));
}

double oneUnitInRadians() {
    return 1.0 / unitsPerRadian(currentUnit());
}

namespace {

std::string equationLine(std::string_view head, double coefficient, std::string_view middle,
                         double second, std::string_view last, double third) {
    return std::string(head) + formatF(coefficient, 18, 9) + std::string(middle) +
           formatF(std::fabs(second), 18, 9) + std::string(last) + formatF(std::fabs(third), 18, 9);
}

} // namespace

std::array<std::string, 2> similarityEquations(char first, char second, double a, double b,
                                               double c, double d) {
    std::string one = equationLine(" Yt = ", b, " * Xp + ", a, " * Yp + ", d);
    one[1] = first;
    one[27] = second;
    one[53] = first;
    if (a < 0)
        one[30] = '-';
    if (d < 0)
        one[56] = '-';
    std::string two = equationLine(" Xt = ", a, " * Xp - ", b, " * Yp + ", c);
    two[1] = second;
    two[27] = second;
    two[53] = first;
    if (b < 0)
        two[30] = '+';
    if (c < 0)
        two[56] = '-';
    return {one, two};
}

} // namespace zov::zovprog
