#pragma once
// What the record editors "Punkt Info" and "Rediger tekst" show and store, without a
// screen: a form of display texts filled from a copy of the record, the check of a
// coordinate field, and the form read back into the copy. The Qt dialogs
// (object_editors_qt.h) are thin forms over these.

#include "kuz/model/records.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zov::kuz {
class Model;
}

namespace zov::kuz::window {

struct PointForm {
    std::string number, code, description; // description empty: not in the code table
    std::string coordinate1, coordinate2;  // Edit3 and Edit4, in the project's axis order
    std::string height;
    std::string origin;
    std::string rotation, group;
    std::string runningNumber, objectNumber;
    int block = 0;
    bool selected = false;
    bool deleted = false;                                  // display only
    std::vector<std::pair<std::string, std::string>> info; // "Felt", "Værdi"
};

struct TextForm {
    std::string text, code, description;
    std::string coordinate1, coordinate2, height;
    int angle = 0;
    std::string size;
    int justification = 0;
    bool selected = false;
};

// The code's description from the code table; empty when the code is not in it.
std::string codeDescription(const Model& model, std::string_view code);

// The labels of number, code and the three coordinates (kelu.par entries 37 to 41).
std::vector<std::string> recordLabels();

PointForm fillPointForm(const Model& model, const punkttype& buffer, int runningNumber,
                        int objectNumber);
// Stores the form into the buffer: texts trimmed and cut to their fields, the
// coordinates parsed in the axis order, rotation and group 0 when they are no integers,
// the code's drawing attributes derived again.
void applyPointForm(Model& model, const PointForm& form, punkttype& buffer);

TextForm fillTextForm(const Model& model, const txt_type& buffer);
// A size that is no integer keeps the text's size.
void applyTextForm(Model& model, const TextForm& form, txt_type& buffer);

// The message of a coordinate field when it is left, none when it is accepted: dashes
// alone (the undefined value as shown) or exactly one number. A "-" in front of letters
// is refused like other letters, since it would store the undefined value as a
// coordinate.
std::optional<std::string> checkCoordinateField(std::string_view text);

// The info grid rows of a block: "<name>: <value>" lines whose ":" stands at position 5
// or later give the name from the 4th character; others a running number and the line.
std::vector<std::pair<std::string, std::string>> infoRows(const infotype* first);
// The lines of a record's info block as the memo of "Info linier" shows them.
std::vector<std::string> infoMemo(const infotype* first);
// The memo's lines as a new block (record number 90 each) that `info` then refers to;
// an empty memo leaves the record's lines as they were.
void replaceInfoLines(Model& model, infotype*& info, const std::vector<std::string>& lines);

} // namespace zov::kuz::window
