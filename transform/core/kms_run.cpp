#include "transform/core/kms_run.h"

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

std::string coordinateText(const KmsSides& sides, double value) {
    if (!isGeographicSystem(sides.toSystem) || isUndefinedReal(value))
        return formatCoordinate(value);
    return formatGeographicCoordinate(radiansToAngle(value, sides.angleFormat));
}

} // namespace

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
