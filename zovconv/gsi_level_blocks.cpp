// Digital-level lines of the GSI import (label type 11): staff readings with their
// distance, point heights and the results of a set-up, as records 11.
#include "zovconv/gsi_import.h"

#include "complib/fortran_format.h"
#include "complib/missing_values.h"
#include "complib/run_state.h"
#include "complib/text.h"
#include "zovconv/converter_texts.h"

namespace zov::zovconv::gsi {

using namespace complib;

void GsiImport::levelReading() {
    ImportState& s = m_state;
    // A result line completes the record 11 written last; any other record is not
    // its record.
    auto completeLast = [&](double height, double supplement1, double supplement2) {
        if (m_sink.lastRecordCode() != 11) {
            note(texts::kNoLevelRecord);
            return;
        }
        s.height = height;
        m_sink.giveBack();
        level(supplement1, supplement2);
    };

    if (index(4) == "83" && s.methodFlag) {
        const double height = value(4);
        const double first = value(2);
        const double second = value(3);
        completeLast(height, first, second);
        return;
    }
    if (index(3) == "83" && s.methodFlag) {
        const double height = value(3);
        const double first = value(2);
        completeLast(height, first, kMissingReal);
        return;
    }

    s.pointNumber = text(1, 12);
    if (index(4) == "83") {
        s.height = value(4);
    } else if (index(5) == "83") {
        s.height = value(5);
    } else if (index(2) == "83") {
        s.height = value(2);
        if (s.mergeFlag && m_sink.lastRecordCode() == 11) {
            s.mergeFlag = false;
            m_sink.giveBack();
            level(kMissingReal, kMissingReal);
        } else {
            s.mergeFlag = false;
            s.distance = s.backsight = s.foresight = s.intermediate = kMissingReal;
            s.levelText = s.missingText(10);
            level(kMissingReal, kMissingReal);
        }
        return;
    }

    s.distance = value(2);
    const double reading = value(3);
    s.north = reading;
    s.intermediate = kMissingReal;
    s.backsight = kMissingReal;
    s.foresight = kMissingReal;
    const char kind = word(3).text[2];
    switch (kind) {
    case '1':
    case '5':
        s.backsight = reading;
        s.mergeFlag = false;
        break;
    case '0':
    case '2':
    case '6':
        s.foresight = reading;
        s.mergeFlag = false;
        break;
    case '3':
    case '4':
        s.intermediate = reading;
        s.mergeFlag = true;
        break;
    default:
        s.mergeFlag = false;
        if (_miss_real_(reading) == false)
            note(texts::kUnknownReading);
        break;
    }

    s.levelText = s.missingText(10);
    const Word fourth = word(4);
    const std::size_t start = m_block->wordStart(4);
    if (index(4) == "52" && m_block->column(start + 5) == '8') {
        // The last five data characters of word 4.
        const std::size_t last = start + 6 + dataWidth(fourth.form);
        std::string text;
        for (std::size_t c = last - 4; c <= last; ++c)
            text.push_back(m_block->column(c));
        s.levelText = fixedText(text, 10);
    } else if (fourth.text.substr(0, 3) == "390" && word(5).text.substr(0, 3) == "391") {
        const std::int32_t n = integer(4);
        const std::int32_t sub = integer(5);
        std::string text = formatI(n, 1) + "+" + formatI(sub, 3);
        for (std::size_t i = 2; i < 5; ++i)
            if (text[i] == ' ')
                text[i] = '0';
        s.levelText = fixedText(text, 10);
    }
    level(kMissingReal, kMissingReal);
    ++s.counter;
}

} // namespace zov::zovconv::gsi
