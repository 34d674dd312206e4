#pragma once
// The values of one call of an export, converted from its arguments as a user types
// them (UTF-8 texts, numbers in the classic notation). zovhost and the fuzz targets of
// the computation libraries call the exports through them.

#include "host/export_table.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace zov::host {

struct CallValues {
    // In deques, so that their addresses stay put while the lists grow.
    std::deque<std::int32_t> integers;
    std::deque<float> floats;
    std::deque<double> doubles;
    std::deque<std::string> texts; // Windows-1252
    std::vector<void*> pointers;   // one per argument, in the export's order
    std::vector<int> lengths;      // one per text, in order
    // For each text that had characters outside Windows-1252, which became '?': "argument N
    // (name) har tegn, som Windows-tegnsættet ikke har: <the text>".
    std::vector<std::string> lossyTexts;
};

// Converts `given` (as many as the entry has arguments) into `values`; false, with
// `error` (Danish, naming the argument), when one is no number of its kind.
bool convertArguments(const ExportEntry& entry, const std::vector<std::string>& given,
                      CallValues& values, std::string& error);

} // namespace zov::host
