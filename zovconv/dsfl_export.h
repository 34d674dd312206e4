#pragma once
// ZOV2DSFL: a point catalogue with its code table written as a DSFL file. Header
// records from the caller's texts, the data's extents and an answer file; an object
// pass that turns consecutive points into single points, lines and areas by their
// geometry digits; texts, point-number and height texts; the carried DSFL lines of
// catalogue records 90-92; the result listing with the list of the codes used.

#include <cstdint>
#include <string>
#include <string_view>

namespace zov::zovconv::dsfl {

struct ExportOptions {
    bool filter = false;                        // argument 2 is 1
    bool heights = false;                       // three values a point, %H2, height extents
    bool carriedLines = false;                  // copy records 90-92
    bool closeAreas = false;                    // areas as lines closed by their first point
    bool pointNumberTexts = false;              // argument 6
    bool cells = false;                         // argument 7
    bool heightTexts = false;                   // argument 8
    bool textSizes = false;                     // argument 9 is 1
    std::int32_t scale = 0;                     // argument 10
    std::string_view originSecond, originFirst; // arguments 11 and 12
    std::string_view h1, h3, h2;
    std::string_view dsflFile, catalogue, codeTable, answerFile, listing, filterCatalogue;
};

// Runs the export after the frame's set-up: files, passes, listing and end message.
// Returns the number of point records the object pass handled.
std::int64_t exportDsfl(const ExportOptions& options);

} // namespace zov::zovconv::dsfl
