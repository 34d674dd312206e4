// Fuzz target for the catalogue line parsers. With clang it is a libFuzzer target
// (zov_fuzz_record_lines); linked with tests/support/fuzz_replay_main.cpp it is a program that runs
// the same checks over the files and folders given on its command line, so the seed corpus is
// replayed by the ordinary tests and the target keeps building.
#include "record_line_checks.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // One input may hold several lines, as a catalogue does.
    std::string_view input(reinterpret_cast<const char*>(data), size);
    while (true) {
        const auto end = input.find_first_of("\r\n");
        const std::string_view line = input.substr(0, end);
        const std::string problem = zov::base::testing::checkRecordLine(line);
        if (!problem.empty()) {
            std::fprintf(stderr, "%s\n", problem.c_str());
            std::abort();
        }
        if (end == std::string_view::npos)
            break;
        input.remove_prefix(end + 1);
    }
    return 0;
}
