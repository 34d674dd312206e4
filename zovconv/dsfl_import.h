#pragma once
// DSFL2ZOV: a DSFL file read into a point catalogue. Object classes become catalogue
// codes through the code table (or, in new-table mode, a new code table is written
// from the classes met); points, line and area vertices, arc middle points and texts
// become records 6 and 10; data fields can be carried as records 90 and 91; keyed
// texts can be linked to a dBase attribute database.

#include <cstdint>
#include <string_view>

namespace zov::zovconv::dsfl {

struct ImportOptions {
    std::int32_t listingMode = -1;
    bool directionPoints = false;
    bool carryFields = false;
    bool attributeDatabase = false;
    std::int32_t numberOffset = 0;
    std::int32_t* attributeCount = nullptr; // out; may be null
    bool newTable = false;
    bool textSizeFromFile = false;
    std::int32_t scale = 0;
    std::string_view dsflFile, codeTable, catalogue, listing;
    // The attribute database's name: the import completes it in place (".DBF"), within
    // the characters the host passed.
    char* databaseName = nullptr;
    int databaseNameLength = 0;
    std::string_view prefix;
};

// Runs the import after the frame's set-up; sends its own end lines.
void importDsfl(const ImportOptions& options);

} // namespace zov::zovconv::dsfl
