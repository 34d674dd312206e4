// Fuzz target of ZOV2MST's catalogue reading (see zov_add_fuzz_target): each line of an
// input is read as the export reads a catalogue, by the reader that tokenises a line once
// (`readPlainPointLine`, its field bounds carried from line to line as in the export), and
// a line it takes must read exactly as the general readers read it (`readRecordCode`, then
// `readPointOfLine` or `readPointPositionOfLine`): the same code, cursor, fields and bits,
// north first or not, with its origin or not.
#include "complib/point_line_fields.h"
#include "complib/record_readers.h"
#include "complib/run_state.h"
#include "complib/tokens.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

[[noreturn]] void differs(const char* what, std::string_view line) {
    std::fprintf(stderr, "%s differs for the line \"%.*s\"\n", what, int(line.size()), line.data());
    std::abort();
}

bool sameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

void compare(std::string_view line, bool north, bool withOrigin,
             zov::complib::PointLineFields& fields) {
    using namespace zov::complib;
    if (!readPlainPointLine(line, withOrigin, north, fields))
        return;
    runState().northFirst = north;
    int cursor = 0;
    const int code = readRecordCode(line, cursor);
    if (fields.code != code)
        differs("the record code", line);
    if (code != 6 && code != 10)
        return;
    if (fields.codeCursor != cursor)
        differs("the cursor behind the record code", line);
    if (code != 6)
        return;
    std::string number, pointCode, origin;
    double a = 1, b = 2, h = 3;
    if (withOrigin)
        readPointOfLine(line, cursor, number, pointCode, a, b, h, origin);
    else
        readPointPositionOfLine(line, cursor, number, pointCode, a, b, h);
    if (std::string_view(fields.number.data(), 12) != number)
        differs("the point number", line);
    if (std::string_view(fields.pointCode.data(), 10) != pointCode)
        differs("the code", line);
    if (withOrigin && std::string_view(fields.origin.data(), 12) != origin)
        differs("the origin", line);
    if (!sameBits(fields.first, a) || !sameBits(fields.second, b) || !sameBits(fields.third, h))
        differs("a coordinate", line);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    // One set of fields for the four ways, as the export keeps one for its catalogue.
    zov::complib::PointLineFields fields[4];
    while (true) {
        const auto end = input.find_first_of("\r\n");
        const std::string_view line = input.substr(0, end);
        for (int way = 0; way < 4; ++way)
            compare(line, way & 1, way & 2, fields[way]);
        if (end == std::string_view::npos)
            break;
        input.remove_prefix(end + 1);
    }
    zov::complib::runState().northFirst = false;
    return 0;
}
