#include "kuz/terrain/parametric_object.h"

#include "base/core/text.h"
#include "base/core/text_file.h"
#include "kuz/model/model.h"
#include "kuz/model/model_tools.h"
#include "platform/cp1252.h"
#include "platform/number_text.h"
#include "platform/ui_port.h"

#include <muParser.h>

#include <charconv>
#include <cmath>

namespace zov::kuz {

using namespace platform::literals;

namespace {

double tg(double x) {
    return std::tan(x);
}
double ctg(double x) {
    return 1 / std::tan(x);
}
double arcctg(double x) {
    return std::atan2(1.0, x);
}
double cth(double x) {
    return 1 / std::tanh(x);
}
double sgn(double x) {
    return x > 0 ? 1 : x < 0 ? -1 : 0;
}
double heaviside(double x) {
    return x >= 0 ? 1 : 0;
}
double asinOf(double x) {
    return std::asin(x);
}
double acosOf(double x) {
    return std::acos(x);
}
double atanOf(double x) {
    return std::atan(x);
}
double sinhOf(double x) {
    return std::sinh(x);
}
double coshOf(double x) {
    return std::cosh(x);
}
double tanhOf(double x) {
    return std::tanh(x);
}

} // namespace

struct ParametricFormula::Impl {
    mu::Parser parser;
    double u = 0, v = 0;
    Impl() {
        // The original evaluator's names beside muparser's own (sin, cos, exp, ln, sqrt,
        // abs, sign, sinh, cosh, tanh).
        parser.DefineFun("tg", tg);
        parser.DefineFun("ctg", ctg);
        parser.DefineFun("arcsin", asinOf);
        parser.DefineFun("arccos", acosOf);
        parser.DefineFun("arctg", atanOf);
        parser.DefineFun("arctan", atanOf);
        parser.DefineFun("arcctg", arcctg);
        parser.DefineFun("sh", sinhOf);
        parser.DefineFun("ch", coshOf);
        parser.DefineFun("th", tanhOf);
        parser.DefineFun("cth", cth);
        parser.DefineFun("coth", cth);
        parser.DefineFun("sgn", sgn);
        parser.DefineFun("heaviside", heaviside);
    }
};

ParametricFormula::ParametricFormula() : m_impl(new Impl) {}
ParametricFormula::~ParametricFormula() {
    delete m_impl;
}

bool ParametricFormula::set(const std::string& formula, const std::string& first,
                            const std::string& second, std::string& error) {
    try {
        m_impl->parser.ClearVar();
        m_impl->parser.DefineVar(first, &m_impl->u);
        m_impl->parser.DefineVar(second, &m_impl->v);
        m_impl->parser.SetExpr(formula);
        m_impl->parser.Eval(); // parses now, so a bad formula is found before any point
        return true;
    } catch (const mu::Parser::exception_type&) {
        error = "Error in formula.";
        return false;
    }
}

std::optional<double> ParametricFormula::value(long double u, long double v) {
    m_impl->u = double(u);
    m_impl->v = double(v);
    try {
        const double value = m_impl->parser.Eval();
        if (!std::isfinite(value))
            return std::nullopt;
        return value;
    } catch (const mu::Parser::exception_type&) {
        return std::nullopt;
    }
}

namespace {

// A limit or step in extended precision (as the original's extended reals accumulate:
// 0.314 twenty times stays within 6.28); never through the locale.
std::optional<long double> limitValue(const std::vector<std::string>& lines, std::size_t index) {
    if (index >= lines.size())
        return std::nullopt;
    std::string text = base::trimBlanks(lines[index]);
    if (!text.empty() && text.front() == '+')
        text.erase(text.begin());
    long double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() ||
        !std::isfinite(value))
        return std::nullopt;
    return value;
}

struct Evaluators {
    ParametricFormula x, y, z;
};

} // namespace

long CalculateExp(Model& model, const ParametricObject& object, double xc, double yc, double zc) {
    platform::UiPort& ui = platform::ui();
    if (object.variables.size() != 2) {
        ui.showInfo("Fejl.");
        return 0;
    }
    Evaluators e;
    std::string error;
    const std::string first = base::trimBlanks(object.variables[0]);
    const std::string second = base::trimBlanks(object.variables[1]);
    if (!e.x.set(object.xFormula, first, second, error) ||
        !e.y.set(object.yFormula, first, second, error) ||
        !e.z.set(object.zFormula, first, second, error)) {
        ui.showError(error);
        return 0;
    }
    const auto min1 = limitValue(object.minima, 0), min2 = limitValue(object.minima, 1);
    const auto max1 = limitValue(object.maxima, 0), max2 = limitValue(object.maxima, 1);
    const auto du = limitValue(object.steps, 0), dv = limitValue(object.steps, 1);
    if (!min1 || !min2 || !max1 || !max2 || !du || !dv) {
        ui.showError("Wrong number.");
        return 0;
    }
    // A step that is not above 0 would never reach the maximum.
    if (!(*du > 0) || !(*dv > 0)) {
        ui.showError("Variable delta skal være større end 0 !"_cp);
        return 0;
    }
    long made = 0;
    auto add = [&](char digit, long double u, long double v) {
        const auto x = e.x.value(u, v), y = e.y.value(u, v), z = e.z.value(u, v);
        if (!x || !y || !z)
            return false;
        addCodedPoint(model, digit, "-", zc + *z, yc + *y, xc + *x);
        ++made;
        return true;
    };
    bool ok = true;
    for (long double u = *min1; ok && u <= *max1; u += *du) {
        for (long double v = *min2; ok && v <= *max2; v += *dv) {
            switch (object.type) {
            case ParametricType::surface:
                ok = add('1', u, v) && add('1', u, v + *dv) && add('1', u + *du, v + *dv) &&
                     add('1', u + *du, v) && add('8', u, v);
                break;
            case ParametricType::line:
                ok = add(v + *dv > *max2 && u + *du > *max1 ? '9' : '1', u, v);
                break;
            case ParametricType::points:
                ok = add('0', u, v);
                break;
            }
        }
    }
    if (made > 0)
        model.pointsEdited();
    if (!ok)
        ui.showError("Error in formula.");
    return made;
}

bool saveFormulaFile(const std::string& path, const ParametricObject& object) {
    auto line = [](const std::vector<std::string>& lines, std::size_t i) {
        return i < lines.size() ? lines[i] : std::string();
    };
    std::vector<std::string> lines = {object.description, object.xFormula, object.yFormula,
                                      object.zFormula};
    for (std::size_t i = 0; i < 2; ++i) {
        lines.push_back(line(object.variables, i));
        lines.push_back(line(object.minima, i));
        lines.push_back(line(object.maxima, i));
        lines.push_back(line(object.steps, i));
    }
    lines.push_back(std::to_string(int(object.type)));
    if (!base::writeTextLines(path, lines)) {
        base::showCannotSave(path);
        return false;
    }
    return true;
}

bool loadFormulaFile(const std::string& path, ParametricObject& object) {
    const auto lines = base::readTextLines(path);
    if (!lines) {
        base::showCannotOpen(path);
        return false;
    }
    const std::vector<std::string>& l = *lines;
    auto fail = [&] {
        base::showFileError(path);
        return false;
    };
    std::size_t i = 0;
    for (std::string* field :
         {&object.description, &object.xFormula, &object.yFormula, &object.zFormula}) {
        if (i >= l.size())
            return fail();
        *field = l[i++];
    }
    object.variables.assign(2, {});
    object.minima.assign(2, {});
    object.maxima.assign(2, {});
    object.steps.assign(2, {});
    for (std::size_t p = 0; p < 2; ++p)
        for (std::vector<std::string>* memo :
             {&object.variables, &object.minima, &object.maxima, &object.steps}) {
            if (i >= l.size())
                return fail();
            (*memo)[p] = l[i++];
        }
    if (i >= l.size())
        return fail();
    const std::optional<int> type = platform::parseIntegerText(base::trimBlanks(l[i]));
    if (!type || *type < 0 || *type > 2)
        return fail();
    object.type = ParametricType(*type);
    return true;
}

} // namespace zov::kuz
