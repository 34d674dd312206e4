#include "zovconv/gsi_labels.h"

#include "complib/files.h"
#include "complib/fortran_format.h"
#include "complib/messages.h"
#include "complib/text.h"
#include "complib/tokens.h"
#include "zovconv/converter_texts.h"

namespace zov::zovconv::gsi {

using namespace complib;

WordPattern patternOf(const Block& block) {
    return WordPattern(block.pattern());
}

void LabelTable::read(int channel) {
    std::string line;
    for (int number = 1; complib::readLine(channel, line) == kLineRead; ++number)
        readLabelsLine(line, number);
}

void LabelTable::readLabelsLine(std::string_view line, int lineNumber) {
    int cursor = 1;
    int status = 0;
    std::int32_t type = 0;
    _rditas_(line, type, cursor, status);
    if (status == -1)
        return; // a blank line
    if (status != 0) {
        _wrerr_(std::string(texts::kLabelsLinePrefix) + std::to_string(lineNumber) +
                std::string(texts::kLabelTypeUnreadable));
        return;
    }
    if (type > kMaxLabelType) {
        _wrerr_(std::string(texts::kLabelTypePrefix) + formatI(type, 3) +
                std::string(texts::kLabelTypeSuffix));
        return;
    }
    Label label;
    label.type = type;
    label.pattern.assign(3 * kBlockWords, ' ');
    for (std::size_t slot = 0; slot < kBlockWords; ++slot) {
        std::string token;
        int tokenStatus = 0;
        std::string whole;
        int wholeCursor = cursor;
        _rdatas_(line, whole, wholeCursor, tokenStatus, line.size());
        if (tokenStatus == -1)
            break;
        // Cut to its slot it would match other blocks than the ones meant: the line is
        // named and left out.
        if (trimRight(whole).size() > 3) {
            _wrerr_(std::string(texts::kLabelsLinePrefix) + std::to_string(lineNumber) +
                    std::string(texts::kLongWordIndex) + std::string(trimRight(whole)));
            return;
        }
        _rdatas_(line, token, cursor, tokenStatus, 3);
        label.pattern.replace(3 * slot, 3, token);
    }
    if (++m_accepted > kMaxLabels) {
        _wrerr_(texts::kTooManyLabels);
        return;
    }
    m_labels.push_back(std::move(label));
}

int LabelTable::typeOf(const Block& block) const {
    const std::string_view pattern = block.pattern();
    for (const Label& label : m_labels)
        if (label.pattern == pattern)
            return label.type;
    return 0;
}

} // namespace zov::zovconv::gsi
