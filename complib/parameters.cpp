#include "complib/parameters.h"

#include "complib/files.h"
#include "complib/messages.h"
#include "complib/parameter_entries.h"
#include "complib/run_state.h"
#include "complib/text.h"
#include "complib/tokens.h"
#include "platform/cp1252.h"

#include <array>
#include <atomic>
#include <charconv>
#include <cmath>

namespace zov::complib {

using detail::Check;
using detail::EntryRule;
using detail::Form;
using namespace platform::literals;

namespace {

const EntryRule& ruleOf(int entry) {
    return detail::entryRules()[static_cast<std::size_t>(entry)];
}

std::size_t fieldWidthOf(const EntryRule& rule) {
    return static_cast<std::size_t>(rule.fieldWidth > 0 ? rule.fieldWidth : rule.width);
}

bool validParameterEntry(int entry) {
    return entry >= 1 && entry <= Parameters::kLastEntry;
}

} // namespace

std::uint64_t Parameters::Stamp::next() {
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}

Parameters::Parameters() {
    for (int entry = 1; entry <= kLastEntry; ++entry) {
        const EntryRule& rule = ruleOf(entry);
        Value& v = m_values[static_cast<std::size_t>(entry)];
        switch (rule.form) {
        case Form::Integer:
            v.kind = Kind::Integer;
            v.integer = static_cast<std::int32_t>(rule.numberDefault);
            break;
        case Form::Real:
            v.kind = Kind::Real;
            v.real = rule.numberDefault;
            break;
        case Form::Logical:
            v.kind = Kind::Logical;
            v.logical = rule.numberDefault != 0;
            break;
        default:
            v.kind = Kind::Text;
            v.text = fixedText(rule.textDefault, fieldWidthOf(rule));
            break;
        }
    }
}

Parameters::Kind Parameters::kind(int entry) const {
    return validParameterEntry(entry) ? m_values[static_cast<std::size_t>(entry)].kind : Kind::Text;
}

const std::string& Parameters::text(int entry) const {
    static const std::string empty;
    return validParameterEntry(entry) ? m_values[static_cast<std::size_t>(entry)].text : empty;
}

std::int32_t Parameters::integer(int entry) const {
    return validParameterEntry(entry) ? m_values[static_cast<std::size_t>(entry)].integer : 0;
}

double Parameters::real(int entry) const {
    return validParameterEntry(entry) ? m_values[static_cast<std::size_t>(entry)].real : 0;
}

bool Parameters::logical(int entry) const {
    return validParameterEntry(entry) && m_values[static_cast<std::size_t>(entry)].logical;
}

int Parameters::digit(int entry) const {
    const std::string& t = text(entry);
    if (!t.empty() && t.front() >= '0' && t.front() <= '9')
        return t.front() - '0';
    const std::string_view def =
        validParameterEntry(entry) ? ruleOf(entry).textDefault : std::string_view{};
    return !def.empty() && def.front() >= '0' && def.front() <= '9' ? def.front() - '0' : 0;
}

bool Parameters::yes(int entry) const {
    return textEquals(text(entry), kYesWord);
}

void Parameters::setText(int entry, std::string_view value) {
    m_stamp.value = Stamp::next();
    if (validParameterEntry(entry))
        m_values[static_cast<std::size_t>(entry)].text = fixedText(value, width(entry));
}

void Parameters::setInteger(int entry, std::int32_t value) {
    m_stamp.value = Stamp::next();
    if (validParameterEntry(entry))
        m_values[static_cast<std::size_t>(entry)].integer = value;
}

void Parameters::setReal(int entry, double value) {
    m_stamp.value = Stamp::next();
    if (validParameterEntry(entry))
        m_values[static_cast<std::size_t>(entry)].real = value;
}

void Parameters::setLogical(int entry, bool value) {
    m_stamp.value = Stamp::next();
    if (validParameterEntry(entry))
        m_values[static_cast<std::size_t>(entry)].logical = value;
}

std::size_t Parameters::width(int entry) const {
    return validParameterEntry(entry) ? fieldWidthOf(ruleOf(entry)) : 0;
}

std::string dumpParameters(const Parameters& parameters) {
    std::string out;
    for (int entry = 1; entry <= Parameters::kLastEntry; ++entry) {
        std::array<char, 32> number{};
        auto append = [&](auto value) {
            const auto r = std::to_chars(number.data(), number.data() + number.size(), value);
            out.append(number.data(), r.ptr);
        };
        std::string label = std::to_string(entry);
        out += std::string(3 - label.size(), ' ') + label;
        switch (parameters.kind(entry)) {
        case Parameters::Kind::Text:
            out += " T" + std::to_string(parameters.width(entry)) + " [" +
                   platform::cp1252ToUtf8(trimRight(parameters.text(entry))) + "]";
            break;
        case Parameters::Kind::Integer:
            out += " I ";
            append(parameters.integer(entry));
            break;
        case Parameters::Kind::Real:
            out += " R ";
            append(parameters.real(entry));
            break;
        case Parameters::Kind::Logical:
            out += parameters.logical(entry) ? " L true" : " L false";
            break;
        }
        out += '\n';
    }
    return out;
}

int _chk_sprog_(std::string& text, int& status) {
    const std::string before = text;
    if (textEquals(text, "JA") || textEquals(text, "YES"))
        assignText(text, kYesWord);
    else if (textEquals(text, "NEJ") || textEquals(text, "NO"))
        assignText(text, kNoWord);
    status = textEquals(text, kYesWord) || textEquals(text, kNoWord) ? 0 : 1;
    if (status != 0)
        text = before;
    return 0;
}

namespace {

// Reads one entry's value from the line as `_rdrec_` left it; false when it is bad.
class EntryReader {
public:
    EntryReader(Parameters& parameters, std::string& line)
        : m_parameters(parameters), m_line(line) {}

    bool read(int entry) {
        const EntryRule& rule = ruleOf(entry);
        switch (rule.form) {
        case Form::Word:
            return readWord(entry, rule);
        case Form::Digit:
            return readDigit(entry, rule);
        case Form::YesNo:
            return readYesNo(entry, rule);
        case Form::Integer:
            return readInteger(entry, rule);
        case Form::Real:
            return readReal(entry, rule);
        case Form::Columns:
            return readColumns(entry, rule);
        case Form::AngleUnit:
            return readAngleUnit(entry);
        case Form::PlotterType:
            return readPlotterType(entry);
        case Form::Logical:
            return readLogical(entry);
        }
        return true;
    }

private:
    Parameters& m_parameters;
    std::string& m_line;
    int m_cursor = 1;

    std::string word(std::size_t width, int& status) {
        std::string field;
        _rdatas_(m_line, field, m_cursor, status, width);
        return field;
    }

    bool readWord(int entry, const EntryRule& rule) {
        int status = 0;
        const std::string before = m_parameters.text(entry);
        const std::string value = word(fieldWidthOf(rule), status);
        m_parameters.setText(entry, value);
        const bool present = status == 0;
        switch (rule.check) {
        case Check::None:
            return true;
        case Check::Required:
            return present;
        case Check::OneOf:
            if (!present)
                return false;
            for (const std::string_view allowed : rule.words)
                if (textEquals(value, allowed))
                    return true;
            return false;
        case Check::FillerStart: {
            const char first = value.empty() ? ' ' : value.front();
            const bool good =
                present && first != ' ' && first != ',' && !(first >= '0' && first <= '9');
            // A rejected filler would blank missing fields and shift those after them
            // on reading back: keep the filler in force.
            if (!good)
                m_parameters.setText(entry, before);
            return good;
        }
        case Check::CharOrder:
            return present && value >= fixedText("1", value.size()) &&
                   value <= fixedText("4", value.size());
        case Check::FallbackOne:
            if (present &&
                (textEquals(value, "1") || textEquals(value, "2") || textEquals(value, "3")))
                return true;
            m_parameters.setText(entry, "1");
            return false;
        default:
            return present;
        }
    }

    bool readDigit(int entry, const EntryRule& rule) {
        int status = 0;
        const std::string value = word(1, status);
        m_parameters.setText(entry, value);
        if (rule.check == Check::None)
            return true;
        if (status == -1)
            return false;
        if (rule.check == Check::Range) {
            const auto c = static_cast<unsigned char>(value.front());
            return c >= rule.low && c <= rule.high;
        }
        return true;
    }

    bool readYesNo(int entry, const EntryRule& rule) {
        int status = 0;
        std::string value = word(fieldWidthOf(rule), status);
        int check = 0;
        _chk_sprog_(value, check);
        m_parameters.setText(entry, value);
        if (rule.check == Check::YesNoOrS1)
            return check == 0 || textEquals(value, "S1");
        if (entry == 23 && check == 0 && textEquals(value, kYesWord))
            runState().networkSwitch = 1;
        return check == 0;
    }

    bool readInteger(int entry, const EntryRule& rule) {
        std::int32_t value = 0;
        int status = 0;
        _rditas_(m_line, value, m_cursor, status);
        m_parameters.setInteger(entry, value);
        if (status != 0)
            return false;
        return rule.check != Check::Range || (value >= rule.low && value <= rule.high);
    }

    bool readReal(int entry, const EntryRule& rule) {
        double value = 0;
        int status = 0;
        _rdrtas_(m_line, value, m_cursor, status);
        m_parameters.setReal(entry, value);
        if (rule.check == Check::None)
            return true;
        if (status != 0)
            return false;
        // The reader adds 1e-13 to every number; a bound typed exactly must still pass.
        constexpr double slack = 1e-9;
        if (rule.check == Check::Range)
            return value >= rule.low - slack && value <= rule.high + slack;
        if (rule.check == Check::AtLeast)
            return value >= rule.low - slack;
        return true;
    }

    bool readColumns(int entry, const EntryRule& rule) {
        const auto from = static_cast<std::size_t>(rule.column - 1);
        std::string value = fixedText(from < m_line.size() ? std::string_view(m_line).substr(from)
                                                           : std::string_view{},
                                      static_cast<std::size_t>(rule.width));
        if (rule.shiftLeft)
            _stgbln_(value);
        m_parameters.setText(entry, value);
        return true;
    }

    // Shifts the line so its first non-blank character stands in column 1.
    void shiftLine() { _stgbln_(m_line); }

    bool readAngleUnit(int entry) {
        shiftLine();
        const std::string_view line = m_line;
        // The unit is stored as its canonical text: "400 GONX" is accepted as "400 GON"
        // and never stored as an unknown unit.
        std::string_view unit;
        if (line.substr(0, 7) == "400 GON")
            unit = "400 GON";
        else if (line.substr(0, 8) == "360 GRAD")
            unit = "360 GRAD";
        else if (line.substr(0, 7) == "RAD    ")
            unit = "RAD";
        else if (line.substr(0, 7) == "360 GMS")
            unit = "360 GMS";
        if (unit.empty())
            return false;
        m_parameters.setText(entry, unit);
        return true;
    }

    bool readPlotterType(int entry) {
        shiftLine();
        const std::string_view line = m_line;
        const bool good = line.substr(0, 6) == "HP75XX" || line.substr(0, 6) == "HP7475" ||
                          line.substr(0, 6) == "ROLAND" || line.substr(0, 8) == "GRAPHTEC" ||
                          line.substr(0, 6) == "LASER3" || line.substr(0, 10) == "PRINTAPLOT" ||
                          line.substr(0, 6) == "HPGL2 ";
        if (good)
            m_parameters.setText(entry, line.substr(0, 10));
        return good;
    }

    bool readLogical(int entry) {
        std::int32_t value = 0;
        int status = 0;
        _rditas_(m_line, value, m_cursor, status);
        if (status != 0)
            return false;
        if (value == 0 || value == 1)
            m_parameters.setLogical(entry, value == 1);
        return true;
    }
};

void reportBadLine(int entry, std::string_view line) {
    const std::string number = std::to_string(entry);
    std::string text = " Fejl i parameterfil: KELU.PAR, linie: ";
    text += std::string(3 - std::min<std::size_t>(3, number.size()), ' ') + number;
    text += " ,værdi: "_cp;
    text += fixedText(line, 25);
    _wrerr_(text);
}

} // namespace

int _rpar_() {
    RunState& state = runState();
    const std::string& name = state.parameterFileName;
    int status = kKindNone;
    _opfile_(kParameterChannel, name, kModeExisting, status);
    if (status == kMissing) {
        _wrerr_("Fil med systemparametre (KELU.PAR) findes ikke");
        int created = kKindNone;
        _opfile_(kParameterChannel, name, kModeNew, created);
        closeChannel(kParameterChannel);
        if (created != kOpened)
            _wrerr_(" Kan ikke oprette filen: " + name);
        return 0;
    }
    for (;;) {
        std::string line;
        int entry = 0;
        int readStatus = 0;
        _rdrec_(kParameterChannel, line, entry, readStatus, 80);
        if (readStatus == kLineEnd)
            break;
        if (readStatus == kLineError) {
            _wrerr_(fixedText(" Der er fejl i parameterfil format: KELU.PAR", 80));
            break;
        }
        if (isBlank(line) || entry < 1 || entry > Parameters::kLastEntry)
            continue;
        EntryReader reader(state.parameters, line);
        if (!reader.read(entry))
            reportBadLine(entry, line);
    }
    closeChannel(kParameterChannel);
    return 0;
}

} // namespace zov::complib
