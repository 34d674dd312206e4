#pragma once
// The shared work state of the geometry commands and the helpers every one of them
// uses: result lines, new points and their numbers, and the order in which a model
// position is listed.
//
// A command takes a GeometryWork: the model it changes, the result list it documents
// itself in (optional), the picks of its mouse mode and the values of the main window
// (active code and height). The routines here are plain functions: a dialog or a mouse
// mode fills the work state and calls them; what they show or ask goes through the
// UiPort.

#include "kuz/model/model.h"
#include "kuz/model/records.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace zov::kuz {

class ResultList;

namespace construct {

struct PlanePoint {
    double x = 0; // model xp
    double y = 0; // model yp
};

struct PlanePoint3 {
    double x = 0;
    double y = 0;
    double z = undefinedReal;
};

// One vertex of the area polygon of the area commands.
struct PolygonVertex {
    double x = 0;
    double y = 0;
    int gkod = 1;
};

// The polygon of the area commands holds at most this many vertices.
inline constexpr int maxWorkPolygonVertices = 1000;

// Point numbers already in the model, so that a numbered new point never silently takes
// the number of another one. Built on first use by a command, then kept in step with the
// points the command adds; built again when the model's points changed otherwise (another
// command, a load), since the work state lives for the program run.
class NumberRegister {
public:
    explicit NumberRegister(const Model& model) : m_model(model) {}
    bool inUse(std::string_view number);
    void add(std::string_view number);
    // `candidate` when it is free, else the first free number after it by the model's
    // numbering rule (nextPointNumber); where the rule gives no free number (13 characters
    // that cannot grow), the number after the highest whole number in use.
    std::string firstFree(std::string candidate);

private:
    void build();
    void take(std::string_view number);
    const Model& m_model;
    std::unordered_set<std::string> m_numbers;
    long long m_highestWhole = 0; // of the numbers that are whole numbers
    bool m_built = false;
    std::uint64_t m_seenEdits = 0; // the model's edit count the register follows
};

// One work state per main window, kept for the program run: like the unit's variables it
// stands for, it carries the remembered division mode and the last new number from one
// command to the next.
struct GeometryWork {
    explicit GeometryWork(Model& m, ResultList* list = nullptr)
        : model(m), results(list), numbers(m) {}

    Model& model;
    ResultList* results = nullptr;

    // The values of the main window the commands read.
    double activeHeight = undefinedReal;

    // Picks of the mouse modes.
    PlanePoint3 pickedPoint1;
    PlanePoint pickedPoint2;
    PlanePoint pickedPoint3;
    PlanePoint pickedPoint4;
    std::array<std::string, 3> pickedNumbers;
    std::string reuseNumber;
    std::string lastNewNumber;
    std::array<PlanePoint, 3> circlePoints{};
    PlanePoint circleCentre;
    double circleRadius = 0;
    std::vector<PolygonVertex> workPolygon; // 0-based here; the Parts count from 1

    // Every result line the command wrote (without leading blanks, as the result list
    // takes them), also when no result list is open: tests and the callers read them.
    std::vector<std::string> lines;

    NumberRegister numbers;

    // The remembered mode of area division: true for a known area.
    bool divideByArea = false;
};

// A number in a result line: width 12, three decimals, blanks stripped.
std::string resultNumber(double value);
// An area with " m²".
std::string areaText(double value);

// Writes a result line (leading blanks dropped) and a command's block header.
void writeResultLine(GeometryWork& work, std::string_view text);
void writeResultHeader(GeometryWork& work, std::string_view name);
// A result point: the text on its own line, then "# " number and coordinates in the
// order of the catalogue (listedCoordinates), then the height.
void writeResultPoint(GeometryWork& work, std::string_view text, std::string_view number, double x,
                      double y, double z);

// The two coordinates of a model position as the catalogue lists them (the first and
// the second coordinate of a point line), for the project's axis order: the one rule
// every listing of these commands follows, so a point reads the same everywhere.
std::array<double, 2> listedCoordinates(std::string_view axisOrder, double xp, double yp);

// The number after the last point ("1" in an empty model), moved on past any number the
// model already holds.
std::string numberAfterLastPoint(GeometryWork& work);

// A new point behind the last point, with the default origin; `code` is a full code.
// The number is registered. Returns the new point.
punkttype* appendPoint(GeometryWork& work, std::string_view number, std::string_view code, double x,
                       double y, double z);
// The full code of the active code with a geometry digit.
std::string activeCodeWith(const GeometryWork& work, char digit);

// `insertNewPointAt`: one point at (x, y) with geometry `digit`, the active code and
// height, numbered `reuseNumber` (when `useReuseNumber`) or after lastNewNumber, which
// it updates; lists "Nyt pkt.: ".
punkttype* insertNewPointAt(GeometryWork& work, char digit, bool useReuseNumber, double x,
                            double y);

// `drawListToObject`: the drawing in progress becomes an object after the last point:
// digit 1, the last vertex 9 (lineEnd) or 8; numbers kept or renumbered after the last
// point. The number of vertices made.
int drawListToObject(GeometryWork& work, bool lineEnd, bool renumber);

// Objects of the point list by the object rule: counted over shown points within scale,
// a new object starts after 0, 8 or 9.
// The vertices of the object that holds `hit`, by the object rule; empty when `hit`
// is no shown point.
std::vector<punkttype*> objectOf(const Model& model, const punkttype* hit);
// The number of that object (1-based), 0 when not found.
int objectNumberOf(const Model& model, const punkttype* hit);

// True when the digit ends an object for the commands that walk the selection
// (0, 7, 8, 9 or a code without a digit).
bool endsSelectionObject(int gkod);

// The geometry digit of a point as a character ('0' to '9', ' ' without one).
char geometryDigit(const Model& model, const punkttype& p);

} // namespace construct
} // namespace zov::kuz
