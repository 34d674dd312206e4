#pragma once
// The result listing (file kind 4, ".RES"): pages of a fixed number of lines under a
// header built from the administration texts, the program title, date and time and
// the page number; page breaks as a form feed or as the carriage-control "1"; paper
// width 72, 80 or 132 (entry 9). Every line reaches the file through `_wrres_`.

#include <cstdint>
#include <string>
#include <string_view>

namespace zov::complib {

inline constexpr int kListingHeaderLines = 11;
inline constexpr std::size_t kListingHeaderWidth = 132;
inline constexpr std::string_view kListingVersionText = "6.2";

// _res2_: the export sets the channel and clears the page counter before the run
// set-up; the line counter is the number of the next body line on the page.
struct ListingState {
    int channel = 0;
    int pageCount = 0;
    int lineCount = 1;
    int pageLength = 55; // entry 10, set by `_filhead_`
};

ListingState& listingState();

// Builds the eleven header lines (page 1) from the run state and takes the page
// length of the parameters; the run set-up calls it after reading the parameters.
void _filhead_();

// Writes one body line with all paging. `mode` 0 the line, 1 the line and an empty
// record after it. `pageLength` normally that of the listing state; 1 forces a new
// page. The text's Danish letters are converted in place.
void _wrres_(std::string& text, int mode, int pageLength);
void _wrres_(std::string_view text, int mode, int pageLength);

// 1 when the next line would start a page for this page length, else 0; writes
// nothing and changes nothing.
void _chk_sideskift_(std::int32_t& result, int pageLength);

// The closing page break, when entry 221 asks for one and the listing is open.
void _close_ref_();

// Empties the list of files opened in the run.
void _inikat_();

// Writes the catalogue overview: the heading, one line per file opened in the run
// (its kind's label and its name), a blank line.
void _wrkata_();

// The console heading of the plane transformation: the libraries have no console.
inline void _wtrhea_() {}

} // namespace zov::complib
