#include "kuz/model/render/stroke_vectors.h"

#include "base/core/text.h"
#include "platform/cp1252.h"

#include <fstream>

namespace zov::kuz::render {

bool parseStrokeVertexLine(std::string_view line, std::string& number, std::string& code,
                           double& value1, double& value2) {
    int pos = 1, status = 0;
    if (base::nextInteger(line, pos, status) != 6 || status != 0)
        return false;
    number = base::nextToken(line, pos, status);
    if (status != 0)
        return false;
    status = base::tokenKeepCase; // the font's characters differ by case
    code = base::nextToken(line, pos, status);
    if (status != 0)
        return false;
    int s1 = 0, s2 = 0;
    value1 = base::nextReal(line, pos, s1);
    value2 = base::nextReal(line, pos, s2);
    if (s1 != 0 && s2 != 0)
        return false;
    if (s1 != 0)
        value1 = 0;
    if (s2 != 0)
        value2 = 0;
    return true;
}

namespace {
char penOf(const std::string& number) {
    const std::string n = base::trimBlanks(number);
    return n.empty() ? ' ' : n.back();
}

template <typename Add> void readLines(const std::string& path, Add add) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        add(line);
    }
}
} // namespace

const StrokeVertices* VectorSymbols::find(std::string_view name) const {
    const auto it = byName.find(base::danishUpperCase(base::trimBlanks(name)));
    return it == byName.end() ? nullptr : &it->second;
}

void addSymbolVertex(std::string_view line, std::string_view axisOrder, VectorSymbols& symbols) {
    std::string number, code;
    double v1 = 0, v2 = 0;
    if (!parseStrokeVertexLine(line, number, code, v1, v2))
        return;
    StrokeVertex v{penOf(number), v2, v1};
    if (axisOrder == "EN")
        v = {v.pen, -v1, v2};
    else if (axisOrder == "NE")
        v = {v.pen, -v2, v1};
    symbols.byName[base::danishUpperCase(code)].push_back(v);
}

void readSymbolFile(const std::string& path, std::string_view axisOrder, VectorSymbols& symbols) {
    symbols = {};
    std::ifstream probe(path, std::ios::binary);
    if (!probe)
        return;
    probe.close();
    readLines(path, [&](const std::string& line) { addSymbolVertex(line, axisOrder, symbols); });
    symbols.loaded = true;
}

void addFontVertex(std::string_view line, StrokeFont& font) {
    std::string number, code;
    double v1 = 0, v2 = 0;
    if (!parseStrokeVertexLine(line, number, code, v1, v2))
        return;
    const std::string c = base::trimTrailingBlanks(code);
    if (c.empty())
        return;
    font.characters[static_cast<unsigned char>(c.back())].push_back({penOf(number), v2, v1});
}

void readStrokeFont(const std::string& path, StrokeFont& font) {
    font = {};
    std::ifstream probe(path, std::ios::binary);
    if (!probe)
        return;
    probe.close();
    readLines(path, [&](const std::string& line) { addFontVertex(line, font); });
    font.loaded = true;
}

std::vector<StrokeStep> strokeSteps(const StrokeVertices& v) {
    std::vector<StrokeStep> steps;
    for (std::size_t i = 1; i < v.size(); ++i) {
        const char prev = v[i - 1].pen, cur = v[i].pen;
        if (prev == '3' && i >= 2 && (cur == '8' || cur == '9' || cur == '1')) {
            steps.push_back({cur == '8' ? StrokeStep::Circle : StrokeStep::Arc, i - 2, i - 1, i});
            continue;
        }
        if (prev == '1' && cur != '0' && cur != ' ')
            steps.push_back({StrokeStep::Line, i - 1, i, 0});
    }
    return steps;
}

} // namespace zov::kuz::render
