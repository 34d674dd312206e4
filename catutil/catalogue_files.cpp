#include "catutil/catalogue_files.h"

#include "complib/files.h"
#include "complib/fortran_format.h"
#include "complib/messages.h"
#include "complib/missing_values.h"
#include "complib/record_writers.h"
#include "complib/records.h"
#include "complib/run_state.h"
#include "complib/text.h"
#include "complib/tokens.h"
#include "platform/cp1252.h"

#include <cstdio>

namespace zov::catutil {

using namespace zov::complib;
using namespace zov::platform::literals;

namespace {

bool open(int channel, std::string_view name, int mode, int kind) {
    const std::string given = trimmed(name);
    if (!given.empty() && given.front() == '-')
        return false;
    int status = kind;
    _opfile_(channel, name, mode, status);
    if (status == kOpened && isChannelOpen(channel))
        return true;
    // The run cannot do its job without the file: it stops, and nothing it wrote is kept.
    failRun(cannotOpenText(given));
    return false;
}

} // namespace

bool openInput(int channel, std::string_view name, int mode, int kind) {
    // A catalogue of 0 bytes has not even its header: whatever it was, it is gone.
    const bool catalogue = kind >= kKindObservations && kind <= kKindFixedPoints;
    return open(channel, name, mode, kind) && (!catalogue || requireContent(channel, name));
}

bool openOutput(int channel, std::string_view name, int mode, int kind) {
    return open(channel, name, mode, kind);
}

bool openListing(int channel, std::string_view name, int mode) {
    RunState& state = runState();
    state.listingOpen = !isBlank(name) && open(channel, name, mode, kKindListing);
    return state.listingOpen;
}

void deleteFile(std::string_view name, int kind) {
    const std::string path = projectFilePath(name, kind);
    if (!path.empty())
        std::remove(path.c_str());
}

PointRecord readPoint(std::string_view line) {
    PointRecord p;
    int cursor = 1;
    _rpkt_(line, cursor, p.number, p.code, p.first, p.second, p.third, p.origin);
    p.number = fixedText(p.number, 12);
    p.code = fixedText(p.code, 10);
    p.origin = fixedText(p.origin, 12);
    p.extraReals = runState().extraReals;
    p.extraIntegers = runState().extraIntegers;
    std::string whole;
    int wholeCursor = 1, wholeStatus = 0;
    readTextToken(line, whole, wholeCursor, wholeStatus, line.size(), fillerFirst());
    p.wholeNumber = trimmed(whole);
    if (p.wholeNumber.size() <= 12)
        p.wholeNumber = trimmed(p.number);
    return p;
}

void writePoint(int channel, PointRecord point) {
    RunState& state = runState();
    state.extraReals = point.extraReals;
    state.extraIntegers = point.extraIntegers;
    _wpkt_(channel, point.number, point.code, point.first, point.second, point.third, point.origin);
}

void put(std::string& line, int column, std::string_view text) {
    if (column < 1)
        return;
    const std::size_t at = static_cast<std::size_t>(column - 1);
    if (line.size() < at + text.size())
        line.resize(at + text.size(), ' ');
    line.replace(at, text.size(), text);
}

int lastNonBlank(std::string_view text) {
    int first = 1, last = 1;
    _chrnbl_(text, first, last);
    return last;
}

std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return std::string(trimRight(text.substr(first)));
}

int coordinateDecimals() {
    return runState().parameters.digit(7);
}
int heightDecimals() {
    return runState().parameters.digit(123);
}
int distanceDecimals() {
    return runState().parameters.digit(6);
}

std::string listingReal(double value, int width, int decimals) {
    return complib::_miss_real_(value) ? std::string(static_cast<std::size_t>(width), ' ')
                                       : complib::formatF(value, width, decimals);
}

std::string listingCoordinate(double value, int width, int decimals) {
    return complib::_miss_real_(value) ? std::string(static_cast<std::size_t>(width), ' ')
                                       : complib::formatCoordinate(value, width, decimals);
}

} // namespace zov::catutil
