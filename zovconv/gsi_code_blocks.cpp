// The code block of the GSI import (label type 10): measuring-method and
// repeated-measurement marks, ordinary point codes and the INFO codes 1 to 31.
#include "zovconv/gsi_import.h"

#include "complib/fortran_format.h"
#include "complib/missing_values.h"
#include "complib/record_writers.h"
#include "complib/run_state.h"
#include "complib/text.h"
#include "zovconv/converter_texts.h"

#include <cmath>

namespace zov::zovconv::gsi {

using namespace complib;

namespace {

double thousandth(double value) {
    return defined(value) ? value * 0.001 : value;
}

bool hasPoint(std::string_view text) {
    return text.find('.') != std::string_view::npos;
}

// A whole number as the code tests see it; the text of a zero word ("-") is 0.
bool isWholeNumber(std::string_view text) {
    const std::string_view bare = trimRight(text);
    return bare == "-" || wholeNumber(bare).has_value();
}

int lastNonBlank(std::string_view text) {
    int first = 1;
    int last = 1;
    _chrnbl_(text, first, last);
    return isBlank(text) ? 0 : last;
}

// Code-system type (entry 70) and INFO code system (entry 208).
char codeSystemType() {
    const std::string& type = runState().parameters.text(70);
    return type.empty() ? '1' : type.front();
}

int infoSystem() {
    const std::string& system = runState().parameters.text(208);
    if (textEquals(system, "1"))
        return 1;
    if (textEquals(system, "2"))
        return 2;
    return 0;
}

// The code tests of step 3: an ordinary code, or a special (INFO) code.
bool isOrdinaryCode(std::string_view text) {
    const int length = lastNonBlank(text);
    if (hasPoint(text) || !isWholeNumber(text) || length >= 3)
        return true;
    if (length == 2) {
        const std::string padded = fixedText(text, 10);
        const std::string threshold = fixedText(runState().parameters.text(171), 10);
        return !(padded < threshold);
    }
    return false;
}

std::string leftJustified(std::string text) {
    _stgbln_(text);
    return text;
}

} // namespace

void GsiImport::appendCode(std::array<std::string, kMaxCodes>& list, std::size_t& count,
                           std::string_view code) {
    if (count >= kMaxCodes) {
        note(std::string(texts::kCodeListFull) + std::string(trimRight(code)));
        return;
    }
    list[count++] = fixedText(code, 10);
}

void GsiImport::codeBlock() {
    ImportState& s = m_state;
    const Word first = word(1);
    // The two marks stand in the first and the last data character of word 1.
    const std::size_t start = m_block->wordStart(1);
    const char firstData = m_block->column(start + 7);
    const char lastData = m_block->column(start + 6 + dataWidth(first.form));
    if (firstData == '?') {
        s.methodFlag = true;
        if (lastData == '1')
            comment(texts::kMethodBF);
        else if (lastData == '2')
            comment(texts::kMethodBFFB);
        else
            comment(std::string(texts::kMethodBF).substr(0, 12));
        ++s.counter;
        return;
    }
    if (firstData == '!') {
        comment(texts::kRepeated);
        ++s.counter;
        return;
    }

    const std::string t = text(1, 16);
    if (isOrdinaryCode(t)) {
        s.mainCodes[0] = fixedText(t, 10);
        s.mainCount = 1;
        s.alternate = false;
        const char type = codeSystemType();
        if ((type == '3' || type == '4') && !word(2).blank()) {
            const std::int32_t n = integer(2);
            std::string code = std::string(trimRight(fixedText(t, 10))) + "." +
                               (n == kMissingInteger ? std::string("-") : std::to_string(n));
            if (!word(3).blank())
                code += "." + std::string(trimRight(text(3, 10)));
            s.mainCodes[0] = leftJustified(fixedText(code, 10));
        } else {
            for (int k = 2; k <= 4; ++k) {
                if (word(k).blank())
                    continue;
                const std::string code = text(k, 10);
                if (!textEquals(code, "-") && !textEquals(code, "0"))
                    appendCode(s.mainCodes, s.mainCount, code);
            }
        }
        return;
    }

    const std::int32_t info = integer(1);
    if (info <= 0 || info >= 32) {
        comment(texts::kUnidentified);
        s.unidentified = true;
        ++s.counter;
        return;
    }
    infoCode(info);
}

// The INFO codes, one named step each. A case that ends with `++s.counter` makes one
// record (or stands for one); the others change the state the next records take.
void GsiImport::infoCode(int info) {
    ImportState& s = m_state;
    const int system = infoSystem();
    switch (info) {
    case 1:
        if (system == 1)
            infoStationWithCode();
        else if (system == 2)
            infoJobAndDate();
        ++s.counter;
        break;
    case 2:
        infoTargetHeight();
        break;
    case 3:
        infoAdministration();
        ++s.counter;
        break;
    case 4:
        comment(text(2, 16));
        ++s.counter;
        break;
    case 5:
        atmosphericCorrection();
        ++s.counter;
        break;
    case 6:
    case 7:
        infoEccentricity(info);
        break;
    case 8:
        s.operatorName = text(2, 10);
        break;
    case 9:
        infoGiveBack();
        break;
    case 10:
        comment(texts::kInstrumentCheck);
        ++s.counter;
        break;
    case 11:
        if (system == 1)
            comment(texts::kStaffCheck);
        else if (system == 2)
            infoStation();
        ++s.counter;
        break;
    case 12:
    case 13:
    case 14:
    case 15:
    case 17:
    case 18:
    case 19:
        infoFourWords(info);
        ++s.counter;
        break;
    case 16:
        if (system == 1)
            infoFourWords(info);
        else if (system == 2)
            s.pendingExtra = thousandth(plain(2));
        ++s.counter;
        break;
    case 20:
    case 21:
    case 22:
    case 23:
    case 25:
    case 26:
        infoDirectLine(info);
        ++s.counter;
        break;
    case 24:
        extraCode();
        break;
    case 27:
        infoAddCodes();
        ++s.counter;
        break;
    case 28:
        infoRemoveCode();
        break;
    case 29:
        infoAlternateCodes();
        ++s.counter;
        break;
    case 30:
        s.alternate = false;
        ++s.counter;
        break;
    case 31:
        s.pendingExtra = thousandth(plain(2));
        ++s.counter;
        break;
    default:
        break;
    }
}

double GsiImport::infoInstrumentHeight(int k) {
    if (word(k).blank())
        return kMissingReal;
    const double v = plain(k);
    return hasPoint(text(k, 16)) ? v : thousandth(v);
}

void GsiImport::infoStationWithCode() {
    ImportState& s = m_state;
    s.pointNumber = text(2, 12);
    s.instrumentHeight = infoInstrumentHeight(3);
    s.stationCode = word(4).blank() ? s.missingText(10) : text(4, 10);
    station(s.instrumentHeight);
    s.offset = 0;
    s.stationCode = s.missingText(10);
}

void GsiImport::infoStation() {
    ImportState& s = m_state;
    s.pointNumber = text(3, 12);
    s.instrumentHeight = infoInstrumentHeight(2);
    station(s.instrumentHeight);
    s.offset = 0;
}

void GsiImport::infoJobAndDate() {
    ImportState& s = m_state;
    s.jobNumber = text(2, 10);
    s.date = text(3, 8);
    administrationRecords();
}

void GsiImport::infoAdministration() {
    ImportState& s = m_state;
    s.date = text(2, 8);
    s.jobNumber = text(3, 10);
    s.temperature = integer(4);
    s.pressure = integer(5);
    administrationRecords();
}

void GsiImport::administrationRecords() {
    const ImportState& s = m_state;
    const int channel = m_channel;
    m_sink.add(8, [channel] {
        _wakom_(channel);
        return true;
    });
    m_sink.add(1, [channel, job = s.jobNumber, op = s.operatorName, date = s.date, time = s.time,
                   t = s.temperature, p = s.pressure, instrument = s.instrument] {
        _wadm_(channel, job, op, date, time, t, p, instrument);
        return true;
    });
}

void GsiImport::infoTargetHeight() {
    const double v = plain(2);
    if (!defined(v) || (v > -1.5 && v < -0.5))
        m_state.targetHeight = kMissingReal;
    else
        m_state.targetHeight = hasPoint(text(2, 16)) ? v : v * 0.001;
}

void GsiImport::infoEccentricity(int info) {
    if (!canRewrite())
        return;
    (info == 6 ? m_state.eccentricity1 : m_state.eccentricity2) = thousandth(plain(2));
    rewrite();
}

void GsiImport::infoGiveBack() {
    if (m_sink.giveBack())
        --m_state.counter;
    else
        note(texts::kNothingToGiveBack);
}

void GsiImport::infoFourWords(int info) {
    const std::string line = formatI(info, 2) + " ==> " + text(2, 16) + " " + text(3, 16) + " " +
                             text(4, 16) + " " + text(5, 16);
    comment(fixedText(line, 80));
}

void GsiImport::infoDirectLine(int info) {
    switch (info) {
    case 20:
    case 21:
        directLine(info, formatI(info, 2) + " " + text(2, 16));
        break;
    case 22:
    case 23:
        directLine(info, formatI(info, 2) + "  " + formatF(thousandth(plain(2)), 8, 4));
        break;
    case 25: {
        const double v = plain(2) * 0.001;
        directLine(info, "25  " + formatF(v, 9, 3));
        m_state.extras.reals[2] = v;
        break;
    }
    case 26: {
        const double v = plain(2);
        const std::int64_t whole =
            std::fabs(v) < 9.0e15 ? static_cast<std::int64_t>(v) : 999999999999LL;
        directLine(info, "26  " + formatI(whole, 9));
        break;
    }
    default:
        break;
    }
}

void GsiImport::infoAddCodes() {
    ImportState& s = m_state;
    for (int k = 2; k <= 5; ++k) {
        if (word(k).blank())
            continue;
        const std::string code = text(k, 10);
        if (!textEquals(code, "-") && !textEquals(code, "0"))
            appendCode(s.mainCodes, s.mainCount, code);
    }
}

void GsiImport::infoRemoveCode() {
    ImportState& s = m_state;
    if (word(2).blank()) {
        ++s.counter;
        return;
    }
    const std::string code = text(2, 10);
    for (std::size_t i = 0; i < s.mainCount; ++i) {
        if (s.mainCodes[i] == code) {
            for (std::size_t j = i; j + 1 < s.mainCount; ++j)
                s.mainCodes[j] = s.mainCodes[j + 1];
            --s.mainCount;
            ++s.counter;
            return;
        }
    }
}

void GsiImport::infoAlternateCodes() {
    ImportState& s = m_state;
    s.alternate = true;
    if (!word(2).blank()) {
        s.alternateCodes[0] = text(2, 10);
        s.alternateCount = 1;
    }
    for (int k = 3; k <= 5; ++k)
        if (!word(k).blank())
            appendCode(s.alternateCodes, s.alternateCount, text(k, 10));
}

void GsiImport::atmosphericCorrection() {
    ImportState& s = m_state;
    const std::int32_t t = integer(2);
    const std::int32_t p = integer(3);
    if (t > -99 && t < 99 && p > 700 && p < 1300) {
        // The constants are those of the single-precision formula.
        const double x =
            std::trunc(7.5 * t / (static_cast<double>(237.3F) + t) + static_cast<double>(0.7857F));
        const double b = 1.0 + static_cast<double>(0.003661F) * t;
        const double k = x < 0 ? 0.0 : std::pow(10.0, x);
        const double ppm =
            std::trunc((static_cast<double>(281.8F) - static_cast<double>(0.29065F) * p / b) +
                       static_cast<double>(0.0248F) / b * k);
        s.scale = 1.0 + ppm * 0.000001;
        comment("Temperatur (C): " + formatI(t, 3) + ",  Tryk (mb): " + formatI(p, 4));
        return;
    }
    const Word w2 = word(2);
    const Word w3 = word(3);
    comment(fixedText(std::string(w2.text) + " " + std::string(w3.text), 80));
}

void GsiImport::extraCode() {
    ImportState& s = m_state;
    const std::string t = text(2, 16);
    const std::string saved = s.mainCodes[0];
    if (!isWholeNumber(t) || hasPoint(t)) {
        s.mainCodes[0] = text(2, 10);
    } else if (isOrdinaryCode(t)) {
        s.mainCodes[0] = text(2, 10);
        if (codeSystemType() == '3') {
            if (word(3).blank()) {
                const auto n = wholeNumber(trimRight(t));
                s.mainCodes[0] = fixedText(n ? std::to_string(*n) : std::string(trimRight(t)), 10);
            } else {
                std::string third = std::string(trimRight(text(3, 10)));
                if (third.empty())
                    third = "0";
                s.mainCodes[0] =
                    leftJustified(fixedText(std::string(trimRight(t)) + "." + third, 10));
            }
        }
    }
    ++s.counter;
    observation(s.mainCodes[0]);
    s.mainCodes[0] = saved;
}

} // namespace zov::zovconv::gsi
