#pragma once
// The parametric object: a surface, a line or a point cloud from three formulas x(u, v),
// y(u, v), z(u, v) of two parameters over given ranges, placed at a picked position. The
// formulas are evaluated by muparser with the function names of the original evaluator.
// No Qt here.

#include <optional>
#include <string>
#include <vector>

namespace zov::kuz {

class Model;

enum class ParametricType { surface = 0, line = 1, points = 2 }; // "Flade", "Linie", "Punkt"

// The controls of "Parametrisk objekt" as texts; the memos hold one line per parameter.
struct ParametricObject {
    std::string description;
    std::string xFormula = "(1 - 0.5 * cos(v)) * cos(u)";
    std::string yFormula = "(1 - 0.5 * cos(v)) * sin(u)";
    std::string zFormula = "0.5 * (sin(v) + 1.5 * u / 3.14)";
    std::vector<std::string> variables{"u", "v"};
    std::vector<std::string> minima{"0", "0"};
    std::vector<std::string> maxima{"6.28", "6.28"};
    std::vector<std::string> steps{"0.314", "0.314"};
    ParametricType type = ParametricType::surface;
};

// One formula of two named variables. Not ok with the evaluator's message ("Error in
// formula.") when the text does not parse.
class ParametricFormula {
public:
    ParametricFormula();
    ~ParametricFormula();
    ParametricFormula(const ParametricFormula&) = delete;
    ParametricFormula& operator=(const ParametricFormula&) = delete;
    bool set(const std::string& formula, const std::string& first, const std::string& second,
             std::string& error);
    // The value at (u, v); nothing when the evaluation fails.
    std::optional<double> value(long double u, long double v);

private:
    struct Impl;
    Impl* m_impl;
};

// `TCalcExp.CalculateExp`: builds the object at model position (xc, yc) and height zc with
// the active code, numbered after the last point. Shows "Fejl." without exactly two
// variables, and the standard messages for a limit that is no number, a step that is not
// above 0 (which would never end) or a formula the evaluator refuses; points made before
// an evaluation error stay. The number of points made.
long CalculateExp(Model& model, const ParametricObject& object, double xc, double yc, double zc);

// The formula file (".frm"): 13 lines, description, x, y, z, then name, minimum, maximum
// and step of each parameter, then the type index. Saving is atomic.
bool saveFormulaFile(const std::string& path, const ParametricObject& object);
// Reads the lines into `object` in order; false (with the standard file error shown)
// for a missing file, fewer than 13 lines or a type that is no integer 0 to 2. The
// fields read before the fault stay changed.
bool loadFormulaFile(const std::string& path, ParametricObject& object);

} // namespace zov::kuz
