#pragma once
// Code attributes, visibility, filters, the list of used codes and point groups:
// every point and text takes its colour, style, width, visibility and font from the
// code table through its code-table key.

#include "kuz/model/code_lookup.h"

#include <string>
#include <string_view>
#include <vector>

namespace zov::kuz {

class Model;
struct punkttype;
struct txt_type;

struct PointAttributes {
    bool visible = true;
    int color = 1;
    int lineStyle = 0;
    int lineWidth = 1;
    int geometry = 0;
    int tableIndex = 0;
};

struct TextAttributes {
    bool visible = true;
    int color = 1;
    int box = 0;
    std::string font;
    int tableIndex = 0;
};

PointAttributes pointCodeAttributes(CodeLookup& codes, std::string_view code);
TextAttributes textCodeAttributes(CodeLookup& codes, std::string_view code);
// Gives a point its code attributes (colour, style, width, digit, index, visibility).
void applyAttributes(punkttype& p, const PointAttributes& a);
void applyAttributes(txt_type& t, const TextAttributes& a);

bool isCodeVisible(Model& model, std::string_view code);
bool isCodeInScale(Model& model, std::string_view code);
// "Advarsel: Aktuel kode(<code>) er slukket !" or "... vises ikke i denne skala !".
void warnIfCodeHidden(Model& model, std::string_view code);

// Re-applies the code table to every undeleted object.
void applyCodeTable(Model& model);
// Switches a code on or off in the table and on every undeleted object with that key;
// the objects are deselected.
void setCodeVisible(Model& model, std::string_view code, bool visible);
// Every entry and every undeleted object; hiding deselects everything.
void setAllCodesVisible(Model& model, bool visible);
// "Sluk kode" / "Tænd kode": prompts for a code.
void switchCodeOff(Model& model);
void switchCodeOn(Model& model);

// One range of a display filter: one value, or from ">" to.
struct FilterRange {
    std::string from;
    std::string to;
};
struct DisplayFilter {
    std::vector<FilterRange> numberRanges; // kind 47
    std::vector<FilterRange> codeRanges;   // kind 48
    bool active() const { return !numberRanges.empty() || !codeRanges.empty(); }
};
inline constexpr std::size_t maxFilterRanges = 10;
// A text passes a range list when it lies in one of the ranges (numbers compared as
// numbers when both sides are numbers, else as texts).
bool passesRanges(const std::vector<FilterRange>& ranges, std::string_view value);
// Reads a filter file ("<kind> <range>" lines); false when it cannot be read.
bool readFilterFile(const std::string& path, DisplayFilter& filter);
// Applies a filter file: kind 1 "KUZ1.FLT", 2 "KUZ2.FLT" in `folder`, 0 asks for a file.
// A missing file shows "Fejl ved filter-fil :" + name. Deleted points stay hidden.
bool applyFilterFile(Model& model, int kind, bool visible, const std::string& folder);
void applyFilter(Model& model, const DisplayFilter& filter, bool visible);

// The codes in use with their counts, sorted by key (at most 500).
inline constexpr std::size_t maxUsedCodes = 500;
std::vector<CodeEntry> listUsedCodes(Model& model, int* usedCount = nullptr);
std::vector<std::string> codeListForGrid(CodeLookup& codes);

// Point groups.
struct GroupCount {
    int group = 0;
    int count = 0;
};
inline constexpr std::size_t maxGroups = 10000;
std::vector<GroupCount> countGroups(const Model& model);
void setGroupOfSelected(Model& model, int group);
void selectGroup(Model& model, int group);
int highestGroupNumber(const Model& model);
void setGroupOfObject(Model& model, int group);

} // namespace zov::kuz
