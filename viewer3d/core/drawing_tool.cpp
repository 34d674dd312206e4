#include "viewer3d/core/drawing_tool.h"

#include "base/core/record_lines.h"
#include "base/core/text.h"
#include "viewer3d/core/terrain_analysis.h"

#include <charconv>

namespace zov::viewer3d {

DrawnDigits drawnDigitsOf(const std::string& type) {
    if (type == "SLINE" || type == "SPIPE")
        return {'2', '9'};
    if (type == "POLYGON" || type == "PLANE")
        return {'1', '8'};
    if (drawnAsPoints(type))
        return {'0', '0'};
    return {'1', '9'};
}

bool drawnAsPoints(const std::string& type) {
    return type == "SPHERE" || type == "CUBE" || type == "3DS";
}

bool drawableType(const std::string& type) {
    for (const char* t : {"SPHERE", "CUBE", "LINE", "SLINE", "POLYGON", "PIPE", "SPIPE"})
        if (type == t)
            return true;
    return false;
}

void DrawingTool::start() {
    drawing = true;
    points.clear();
}

bool DrawingTool::place(const Vec3& target, double dataHeightScale) {
    // The profile and the plane share the same points; slot 0 is never used.
    if (!drawing || points.size() + 1 >= maxDrawnPoints)
        return false;
    points.push_back({target.x, target.y + deltaZ * dataHeightScale, target.z});
    return true;
}

std::string DrawingTool::prompt() const {
    return "Udpeg " + std::to_string(points.size() + 1) + ". punkt";
}

void splitCodeChoice(const std::string& choice, std::string& code, std::string& type) {
    const auto bar = choice.find('|');
    code = base::trimBlanks(choice.substr(0, bar));
    type = bar == std::string::npos ? std::string() : base::trimBlanks(choice.substr(bar + 1));
}

namespace {

std::string pointLine(const std::string& number, const std::string& code, const std::string& origin,
                      const Vec3& scene, const SceneGeometry& geometry) {
    base::PointRecord record;
    record.number = number;
    record.code = code;
    record.origin = origin;
    geometry.ScreenToWorld(scene, record.first, record.second, record.height);
    record.rotation = 0;
    record.group = 0;
    return base::formatPointRecord(record).line;
}

} // namespace

std::vector<std::string> drawnRecords(const std::vector<Vec3>& points, const std::string& code,
                                      const std::string& type, const SceneGeometry& geometry) {
    const DrawnDigits digits = drawnDigitsOf(type);
    const std::string trimmed = base::trimBlanks(code);
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const char digit = i + 1 == points.size() ? digits.last : digits.middle;
        const std::string recordCode = trimmed + "." + digit;
        lines.push_back(
            pointLine(recordCode + std::to_string(i + 1), recordCode, "NEW", points[i], geometry));
    }
    return lines;
}

std::string nextNewPointNumber(const std::string& previous) {
    const std::string t = base::trimBlanks(previous);
    long long value = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    if (t.empty() || ec != std::errc() || end != t.data() + t.size())
        return "1";
    return std::to_string(value + 1);
}

std::string codeWithDigit(const std::string& code, char digit, int codeSystemType) {
    if (codeSystemType == 1 || codeSystemType == 2)
        return code + digit;
    return code + "." + digit;
}

std::string codeOfHint(const std::string& hint, ObjectKind kind) {
    if (kind == ObjectKind::Symbol) {
        const auto comma = hint.find(',');
        return comma == std::string::npos ? hint : hint.substr(comma + 1);
    }
    const auto blank = hint.find(' ');
    if (blank == std::string::npos)
        return hint;
    // An eye point: "<number> VPO <zoom>".
    int pos = 1, status = 0;
    base::nextToken(hint, pos, status);
    return base::trimBlanks(base::nextToken(hint, pos, status));
}

std::vector<std::string> saveDataRecords(const SceneObjects& objects, const SceneGeometry& geometry,
                                         int codeSystemType) {
    std::vector<std::string> lines;
    std::string number = "0";
    auto write = [&](const SceneObject& o, const Vec3& at, char digit) {
        number = nextNewPointNumber(number);
        lines.push_back(pointLine(number,
                                  codeWithDigit(codeOfHint(o.Hint, o.kind), digit, codeSystemType),
                                  "----------", at, geometry));
    };
    auto nodesOf = [&](ObjectKind kind, char last) {
        for (const SceneObject& o : objects.table(kind)) {
            if (o.Tag == -1)
                continue;
            for (std::size_t i = 0; i < o.nodes.size(); ++i)
                write(o, o.nodes[i], i + 1 == o.nodes.size() ? last : '1');
        }
    };
    auto single = [&](ObjectKind kind) {
        for (const SceneObject& o : objects.table(kind)) {
            if (o.Tag == -1 ||
                (kind == ObjectKind::Cube && o.Hint.find("SNP") != std::string::npos))
                continue;
            write(o, o.position, '0');
        }
    };
    nodesOf(ObjectKind::Polygon, '8');
    nodesOf(ObjectKind::Line, '9');
    single(ObjectKind::Cube);
    single(ObjectKind::Sphere);
    nodesOf(ObjectKind::Pipe, '9');
    single(ObjectKind::Symbol);
    return lines;
}

} // namespace zov::viewer3d
