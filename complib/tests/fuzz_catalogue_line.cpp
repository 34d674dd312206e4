// Fuzz target for the catalogue line readers: any bytes, as one line, through the token
// readers and every record reader. Built into the unit tests with a deterministic
// corpus (test_fuzz_replay.cpp); under the sanitizer build a read past the line's end or
// an overflow fails the test.

#include "complib/records.h"
#include "complib/run_state.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

using namespace zov::complib;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // An exact-length copy, so that any byte read beyond the line is outside the buffer.
    std::unique_ptr<char[]> bytes(new char[size ? size : 1]);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(data[i]);
    const std::string_view line(bytes.get(), size);

    for (int start = 0; start <= static_cast<int>(size) + 2; start += 7) {
        int cursor = start;
        int status = 0;
        std::string field;
        std::int32_t integer = 0;
        double real = 0;
        _rdatas_(line, field, cursor, status, 10);
        cursor = start;
        _rditas_(line, integer, cursor, status);
        cursor = start;
        _rdrtas_(line, real, cursor, status);
    }
    std::string number, code, origin, text, to;
    double a = 0, b = 0, c = 0, d = 0;
    std::int32_t i = 0, j = 0;
    std::array<std::int32_t, 4> four{};
    std::array<double, 3> r3{};
    std::array<double, 4> r4{};
    std::array<double, 5> r5{};
    std::array<double, 6> r6{};
    std::array<double, 7> r7{};
    int cursor = 1;
    _radm_(line, cursor, number, code, origin, text, i, j, to);
    cursor = 1;
    _rsta_(line, cursor, number, code, a, four);
    cursor = 1;
    _rken_(line, cursor, number, code, r4);
    cursor = 1;
    _rdet_(line, cursor, number, code, r6);
    cursor = 1;
    _rort_(line, cursor, number, code, r3);
    cursor = 1;
    _rpkt_(line, cursor, number, code, a, b, c, origin);
    cursor = 1;
    _rniv_(line, cursor, number, code, a, b);
    cursor = 1;
    _rkom_(line, cursor, text);
    cursor = 1;
    _rmidf_(line, cursor, r7);
    cursor = 1;
    _rtext_(line, cursor, code, a, b, c, d, i, text);
    cursor = 1;
    _rna2000_(line, cursor, number, r5, text);
    cursor = 1;
    _rvector_(line, cursor, number, to, r6);
    return 0;
}
