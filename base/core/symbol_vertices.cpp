#include "base/core/symbol_vertices.h"

#include "base/core/text.h"

namespace zov::base {

namespace {

struct VertexLine {
    std::string code;
    double first = 0;
    double second = 0;
};

bool nextLine(std::istream& file, std::string& line) {
    if (!std::getline(file, line))
        return false;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

// The next record-6 line with at least one numeric value.
bool readVertexLine(std::istream& file, bool keepCodeCase, VertexLine& out) {
    std::string line;
    while (nextLine(file, line)) {
        int pos = 1;
        int status = 0;
        if (nextInteger(line, pos, status) != 6 || status != tokenFound)
            continue;
        status = 0;
        nextToken(line, pos, status); // the point number: not kept
        status = keepCodeCase ? tokenKeepCase : 0;
        std::string code = nextToken(line, pos, status);
        int firstStatus = 0;
        const double first = nextReal(line, pos, firstStatus);
        int secondStatus = 0;
        const double second = nextReal(line, pos, secondStatus);
        if (firstStatus != tokenFound && secondStatus != tokenFound)
            continue;
        if (code.size() > 10)
            code.resize(10);
        out.code = std::move(code);
        out.first = first;
        out.second = second;
        return true;
    }
    return false;
}

} // namespace

bool readSymbolVertex(std::istream& file, std::string_view axisOrder,
                      std::vector<SymbolVertex>& symbols) {
    VertexLine v;
    if (!readVertexLine(file, false, v))
        return false;
    SymbolVertex vertex{v.code, v.second, v.first};
    if (axisOrder == "EN") {
        vertex.x = -v.first;
        vertex.y = v.second;
    } else if (axisOrder == "NE") {
        vertex.x = -v.second;
        vertex.y = v.first;
    }
    symbols.push_back(std::move(vertex));
    return true;
}

bool readFontVertex(std::istream& file, StrokeFontVertices& font) {
    VertexLine v;
    if (!readVertexLine(file, true, v))
        return false;
    const std::string_view code = v.code;
    const auto last = code.find_last_not_of(' ');
    // A vertex line without a code names no character: it is read and dropped.
    if (last == std::string_view::npos)
        return true;
    const auto character = static_cast<unsigned char>(code[last]);
    font.characters[character].push_back(SymbolVertex{v.code, v.second, v.first});
    return true;
}

} // namespace zov::base
