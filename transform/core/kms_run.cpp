#include "transform/core/kms_run.h"

#include "base/core/admin_lines.h"
#include "base/core/number_format.h"
#include "base/core/record_lines.h"
#include "base/core/text.h"
#include "base/core/text_file.h"
#include "transform/core/kms_angles.h"
#include "transform/core/kms_systems.h"

#include <cmath>
#include <utility>

namespace zov::transform {

using namespace zov::base;

namespace {

// A blank name field is written as dashes of its width (as every catalogue writer of the
// suite does), so the next field is not read in its place.
std::string nameField(const std::string& text, int width) {
    const std::string t = trimBlanks(text);
    return t.empty() ? std::string(static_cast<std::size_t>(width), '-') : padRight(t, width);
}

std::string coordinateText(const KmsSides& sides, double value) {
    if (!isGeographicSystem(sides.toSystem) || isUndefinedReal(value))
        return formatCoordinate(value);
    return formatGeographicCoordinate(radiansToAngle(value, sides.angleFormat));
}

std::string pointLine(const KmsSides& sides, const std::string& number, const std::string& code,
                      double first, double second, double height, const std::string& origin) {
    std::string line = " 6 " + nameField(number, 12) + " " + nameField(code, 10) + " " +
                       coordinateText(sides, first) + "  " + coordinateText(sides, second) + "  " +
                       formatHeight(height);
    if (!trimBlanks(origin).empty())
        line += "  " + padRight(trimBlanks(origin), 10);
    return line;
}

std::string errorLine(std::int32_t status) {
    return " 8  Transformationsfejl: " + std::to_string(status);
}

struct Transformed {
    std::int32_t status = 0;
    double first = undefinedReal, second = undefinedReal, height = undefinedReal;
};

// One position through the library with the exchanges of both sides.
Transformed transformPosition(const KmsFileRun& run, double first, double second, double height,
                              const PointTransform& transform) {
    Transformed t;
    if (isUndefinedReal(first) || isUndefinedReal(second) || !std::isfinite(first) ||
        !std::isfinite(second)) {
        t.status = kmsUnreadableCoordinates;
        return t;
    }
    const KmsSides& sides = run.sides;
    if (isGeographicSystem(sides.fromSystem)) {
        first = angleToRadians(first, sides.angleFormat);
        second = angleToRadians(second, sides.angleFormat);
    }
    if (isDktmSystem(sides.fromSystem))
        std::swap(first, second);
    if (run.exchangeInput)
        std::swap(first, second);
    double x = 0, y = 0, z = 0;
    const double heightIn = isUndefinedReal(height) ? 0.0 : height;
    t.status = transform(sides.fromLabel.c_str(), sides.toLabel.c_str(), second, first, heightIn,
                         &x, &y, &z);
    if (t.status != 0)
        return t; // the results stay undefined: nothing is written as if transformed
    t.first = y;
    t.second = x;
    t.height = isUndefinedReal(height) ? undefinedReal : z;
    if (run.exchangeOutput)
        std::swap(t.first, t.second);
    if (isDktmSystem(sides.toSystem))
        std::swap(t.first, t.second);
    return t;
}

} // namespace

std::vector<std::string> kmsFileHeader(const KmsSides& sides, const std::string& geoidFolder) {
    const auto& admin = projectAdminLines().lines;
    return {
        " 8 1==> Kmstrans 2014                 , Katalog oprettet: " + currentDateText() + "," +
            currentTimeText(),
        " 8 2==> Opgave: " + admin[6] + ", Jnr.: " + trimBlanks(admin[7]) +
            ", Init.: " + trimBlanks(admin[8]),
        " 8 3==> Fra koordinatsystem: " + sides.fromLabel,
        " 8 3==> Til koordinatsystem: " + sides.toLabel,
        " 8 4==> Geoide: " + geoidFolder,
    };
}

std::vector<std::string> kmsTransformLines(const std::vector<std::string>& input,
                                           const KmsFileRun& run, const PointTransform& transform,
                                           KmsFileResult& result) {
    std::vector<std::string> out;
    out.reserve(input.size() + input.size() / 8);
    for (const std::string& line : input) {
        const int type = catalogueRecordType(line);
        if (type == recordPoint) {
            PointRecord point;
            const bool readable = parsePointRecord(line, point);
            const Transformed t = readable ? transformPosition(run, point.first, point.second,
                                                               point.height, transform)
                                           : Transformed{kmsUnreadableCoordinates};
            ++result.points;
            if (t.status != 0) {
                ++result.failed;
                out.push_back(errorLine(t.status));
            }
            out.push_back(pointLine(run.sides, point.number, point.code, t.first, t.second,
                                    t.height, point.origin));
        } else if (type == recordText) {
            TextRecord text;
            const bool readable = parseTextRecord(line, text);
            // A text has no height of its own: it stays a record 10.
            const Transformed t =
                readable ? transformPosition(run, text.first, text.second, undefinedReal, transform)
                         : Transformed{kmsUnreadableCoordinates};
            ++result.texts;
            if (t.status != 0) {
                ++result.failed;
                out.push_back(errorLine(t.status));
            }
            TextRecord moved = text;
            moved.first = t.first;
            moved.second = t.second;
            moved.height = undefinedReal;
            out.push_back(formatTextRecord(moved).line);
        } else {
            out.push_back(line);
        }
    }
    return out;
}

KmsFileResult kmsRunFile(const KmsFileRun& run, const PointTransform& transform) {
    KmsFileResult result;
    const std::optional<std::vector<std::string>> input = readTextLines(run.inputPath);
    if (!input) {
        result.outcome = KmsFileResult::Outcome::InputUnreadable;
        return result;
    }
    std::vector<std::string> lines = kmsFileHeader(run.sides, run.geoidFolder);
    std::vector<std::string> body = kmsTransformLines(*input, run, transform, result);
    lines.insert(lines.end(), std::make_move_iterator(body.begin()),
                 std::make_move_iterator(body.end()));
    if (!writeTextLines(run.outputPath, lines))
        result.outcome = KmsFileResult::Outcome::OutputFailed;
    return result;
}

KmsPointResult kmsTransformPoint(const KmsSides& sides, const KmsPointInput& input,
                                 const PointTransform& transform) {
    KmsPointResult r;
    r.number = trimBlanks(input.number).empty() ? "1" : trimBlanks(input.number);
    r.code = trimBlanks(input.code).empty() ? "1" : trimBlanks(input.code);
    r.inputHeight = input.height;
    double first = input.first, second = input.second;
    if (isGeographicSystem(sides.fromSystem)) {
        first = angleToRadians(first, sides.angleFormat);
        second = angleToRadians(second, sides.angleFormat);
    }
    if (isDktmSystem(sides.fromSystem))
        std::swap(first, second);
    double x = 0, y = 0, z = 0;
    r.status = transform(sides.fromLabel.c_str(), sides.toLabel.c_str(), second, first,
                         input.height, &x, &y, &z);
    if (r.status != 0) {
        r.first = r.second = r.height = undefinedReal;
        return r;
    }
    r.first = y;
    r.second = x;
    r.height = z;
    if (isDktmSystem(sides.toSystem))
        std::swap(r.first, r.second);
    return r;
}

KmsPointFields kmsPointFields(const KmsSides& sides, const KmsPointResult& result) {
    KmsPointFields f;
    f.number = result.number;
    const bool failed = result.status != 0;
    f.height = trimBlanks(formatHeight(result.height));
    f.heightDifference =
        trimBlanks(formatHeight(failed ? undefinedReal : result.height - result.inputHeight));
    const KmsSystemRules rules = kmsSystemRules(sides.toSystem, sides.angleFormat);
    const int decimals = formatDecimals().geographic;
    const auto parts = [&](double value) -> std::vector<std::string> {
        if (failed)
            return rules.group == KmsFieldGroup::DegreesMinutesSeconds ? std::vector<std::string>(3)
                   : rules.group == KmsFieldGroup::DegreesMinutes      ? std::vector<std::string>(2)
                                                                  : std::vector<std::string>(1);
        if (!isGeographicSystem(sides.toSystem))
            return {trimBlanks(formatCoordinate(value))};
        double d = 0, m = 0, s = 0;
        switch (rules.group) {
        case KmsFieldGroup::DegreesMinutesSeconds:
            radiansToDegMinSec(value, d, m, s);
            return {formatInteger(static_cast<int>(d), 1), formatInteger(static_cast<int>(m), 1),
                    trimBlanks(formatReal(s, 12, decimals))};
        case KmsFieldGroup::DegreesMinutes:
            radiansToDegMin(value, d, m);
            return {formatInteger(static_cast<int>(d), 1), trimBlanks(formatReal(m, 12, decimals))};
        case KmsFieldGroup::Plain:
            break;
        }
        return {trimBlanks(formatReal(radiansToAngle(value, "G"), 12, decimals))};
    };
    f.first = parts(result.first);
    f.second = parts(result.second);
    return f;
}

std::vector<std::string> kmsResultFileLines(const KmsSides& sides, const KmsPointResult& result) {
    return {" 8 " + sides.fromLabel + " --> " + sides.toLabel,
            " 6 " + padRight(result.number, 12) + " " + padRight(result.code, 10) + " " +
                coordinateText(sides, result.first) + "  " + coordinateText(sides, result.second) +
                "  " + formatHeight(result.height)};
}

bool kmsPointFromClipboard(const std::string& text, KmsClipboardPoint& point) {
    const std::vector<std::string> lines = splitTextLines(text);
    if (lines.empty() || catalogueRecordType(lines.front()) != recordPoint)
        return false;
    PointRecord record;
    if (!parsePointRecord(lines.front(), record) || isUndefinedReal(record.first) ||
        isUndefinedReal(record.second))
        return false;
    point.number = record.number;
    point.first = trimBlanks(formatCoordinate(record.first));
    point.second = trimBlanks(formatCoordinate(record.second));
    point.height = trimBlanks(formatHeight(record.height));
    return true;
}

std::string kmsClipboardLine(const std::string& number, const std::string& first,
                             const std::string& second, const std::string& height) {
    return " 6 " + padRight(number, 12) + " " + padRight("-", 10) + " " + padRight(first, 12) +
           "  " + padRight(second, 12) + "  " + padRight(height, 12);
}

KmsFieldCheck kmsCheckNumericField(const std::string& text, bool integer) {
    KmsFieldCheck check;
    check.text = trimBlanks(text).empty() ? "0" : text;
    int pos = 1, status = 0;
    if (integer)
        nextInteger(check.text, pos, status);
    else
        nextReal(check.text, pos, status);
    if (status != tokenFound) {
        check.message = "Fejl i input, Indtast tal";
        return check;
    }
    int after = 0;
    nextToken(check.text, pos, after);
    if (after != tokenEndOfLine)
        check.message = "Fejl i input";
    return check;
}

} // namespace zov::transform
