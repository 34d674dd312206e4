#pragma once
// The plot settings of the project that the outside plot program reads from kelu.par,
// as the plot parameters dialog shows and stores them: one table of fields (page, group,
// caption, entry number, kind, list items), the values read from the entries and the
// values stored back.

#include "base/core/project_parameters.h"

#include <string>
#include <string_view>
#include <vector>

namespace zov::kuz {

enum class PlotFieldKind { Check, List, Text, Spin, File };

struct PlotParameterField {
    const char* page;    // "Design", "Tekster", "Symboler", "Tabeller", "Plotter" (UTF-8)
    const char* group;   // empty: none
    const char* caption; // UTF-8
    int entry;           // kelu.par entry
    PlotFieldKind kind;
    std::vector<std::string> items; // the list's codes
};

// Every field of the dialog in page order.
const std::vector<PlotParameterField>& plotParameterFields();

// What a control shows: a check box its state, a list the index of the item equal to
// the entry (-1: none), a spin box its integer (0 for an entry that is not one), a text
// field its text.
struct PlotFieldValue {
    bool checked = false;
    int listIndex = -1;
    int spin = 0;
    std::string text;
};
std::vector<PlotFieldValue> readPlotParameters(const base::ProjectParameters& parameters);
// "&OK": check boxes as "JA"/"NEJ", lists as the chosen item (a list without one keeps
// its entry), spins as integers, texts as typed.
void storePlotParameters(base::ProjectParameters& parameters,
                         const std::vector<PlotFieldValue>& values);

// The browse dialogs of the file fields: title, filter, default extension.
struct PlotFileBrowse {
    int entry;
    const char* title; // UTF-8
    const char* filter;
    const char* defaultExtension;
};
const std::vector<PlotFileBrowse>& plotFileBrowses();

} // namespace zov::kuz
