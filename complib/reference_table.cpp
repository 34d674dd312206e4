#include "complib/reference_table.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "complib/files.h"
#include "complib/messages.h"
#include "complib/missing_values.h"
#include "complib/point_filter.h"
#include "complib/record_readers.h"
#include "complib/reference_points.h"
#include "complib/text.h"
#include "complib/tokens.h"
#include "platform/cp1252.h"

namespace zov::complib {

namespace {

using namespace zov::platform::literals;

int searchLimit(std::int32_t n) {
    return std::clamp<int>(n, 0, kReferenceCapacity);
}

// The first of entries 1..n equal to the 12-character number, 0 when none. The
// look-up runs once per observation in the network programs, so the 12 bytes are
// compared as two words; an entry a program stored at another width is compared
// blank-padded.
int findEntry(const std::string& number12, std::int32_t n) {
    const ReferencePoints& table = referencePoints();
    const int limit = searchLimit(n);
    std::uint64_t head = 0;
    std::uint32_t tail = 0;
    std::memcpy(&head, number12.data(), 8);
    std::memcpy(&tail, number12.data() + 8, 4);
    for (int i = 0; i < limit; ++i) {
        const std::string& entry = table.pointNumbers[static_cast<std::size_t>(i)];
        if (entry.size() != 12) {
            if (fixedText(entry, 12) == number12)
                return i + 1;
            continue;
        }
        std::uint64_t h = 0;
        std::uint32_t t = 0;
        std::memcpy(&h, entry.data(), 8);
        std::memcpy(&t, entry.data() + 8, 4);
        if (h == head && t == tail)
            return i + 1;
    }
    return 0;
}

} // namespace

void _lref_(int channel, std::int32_t& count) {
    loadReferencePoints(channel, count, {});
}

bool loadReferencePoints(int channel, std::int32_t& count, const PointRecordCheck& accept) {
    ReferencePoints& table = referencePoints();
    count = std::clamp<std::int32_t>(count, 0, kReferenceCapacity);
    std::string line;
    for (int lineNumber = 1;; ++lineNumber) {
        int code = 0, status = 0;
        _rdrec_(channel, line, code, status, 80);
        if (status == kLineEnd)
            return true;
        if (status != kLineRead) {
            _wrerr_("Fejl i format af katalog !");
            return true;
        }
        if (count >= kReferenceCapacity) {
            _wrerr_("Der er indlæst for mange punkter !"_cp);
            return true;
        }
        if (code != 6)
            continue;
        const std::size_t k = static_cast<std::size_t>(count);
        int cursor = 1;
        _rpkt_(line, cursor, table.pointNumbers[k], table.codes[k], table.first[k], table.second[k],
               table.third[k], table.origins[k]);
        table.pointNumbers[k] = fixedText(table.pointNumbers[k], 12);
        table.codes[k] = fixedText(table.codes[k], 10);
        table.origins[k] = fixedText(table.origins[k], 12);
        std::int32_t reject = 0;
        _filter_(table.pointNumbers[k], table.codes[k], reject);
        if (reject != 0)
            continue;
        // Only a point that would be stored and has a value missing is looked at: a
        // field that is no number is one of those.
        const bool missing = _miss_real_(table.first[k]) || _miss_real_(table.second[k]) ||
                             _miss_real_(table.third[k]);
        if (accept && missing && !accept(line, lineNumber))
            return false;
        ++count;
    }
}

void _fpunkt_(std::string_view pointNumber, std::int32_t n, std::string_view message, double& first,
              double& second, double& third, std::int32_t& status) {
    const std::string number = fixedText(pointNumber, 12);
    status = 0;
    if (const int index = findEntry(number, n)) {
        const ReferencePoints& table = referencePoints();
        const std::size_t k = static_cast<std::size_t>(index - 1);
        first = table.first[k];
        second = table.second[k];
        third = table.third[k];
        return;
    }
    status = 2;
    const std::string text = fixedText(message, 40);
    if (text.compare(0, 5, "INGEN") == 0)
        return;
    _wrerr_(std::string(trimRight(text)) + ", punktnr : " + number);
}

void _findit_(std::string_view pointNumber, std::int32_t n, std::int32_t& index) {
    const std::string number = fixedText(pointNumber, 12);
    index = isBlank(number) ? 0 : findEntry(number, n);
}

void _appfil_(int channel) {
    std::string line;
    for (;;) {
        int code = 0, status = 0;
        _rdrec_(channel, line, code, status, 80);
        if (status == kLineEnd)
            break;
        if (status != kLineRead)
            return;
    }
    // The next write goes to the end; a last line without its end would be joined to it.
    if (!seekChannel(channel, 0))
        return;
    std::array<char, 65536> buffer{};
    char last = '\n';
    for (std::size_t n; (n = readBytes(channel, buffer.data(), buffer.size())) > 0;)
        last = buffer[n - 1];
    if (last != '\n' && last != '\r')
        writeBytes(channel, "\r\n", 2);
}

} // namespace zov::complib
