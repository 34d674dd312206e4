// The geometry of the DSFL import: points, lines and arcs, and the texts with their
// attribute links, written into the catalogue.

#include "zovconv/dsfl_importer.h"

namespace zov::zovconv::dsfl::importing {

// ---------------------------------------------------------------- geometry

void Importer::writePoint(std::string_view code, const std::array<double, 3>& slots, bool countIt) {
    if (countIt) {
        ++m_points;
        char digits[7];
        formatITo(digits, 7, m_points + m_options.numberOffset);
        m_lastNumber.assign(m_prefix);
        for (const char c : digits)
            if (c != ' ')
                m_lastNumber.push_back(c);
        m_lastNumber.resize(12, ' ');
    }
    // The code may be the last code itself (an arc's middle point).
    m_lastCode.assign(code.data(), std::min<std::size_t>(code.size(), 10));
    m_lastCode.resize(10, ' ');
    if (!m_catalogueOpen)
        return;
    std::string& number = m_writeNumber;
    std::string& pointCode = m_writeCode;
    number = m_lastNumber;
    pointCode = m_lastCode;
    double first = slots[0], second = slots[1];
    if (runState().northFirst)
        std::swap(first, second);
    _wpkt_(kCatalogueChannel, number, pointCode, first, second, slots[2], runState().originText);
}

Importer::Group Importer::readGroup(int& column, bool marks, bool stripQuotes) {
    Group group;
    const int n = m_frame.order.groupSize();
    for (int k = 1; k <= n;) {
        Field field = column > 0 ? nextField(m_line, column) : Field{};
        if (field.kind == FieldKind::None) {
            if (nextLine() != Read::Line) {
                m_ended = true;
                group.end = GroupEnd::EndOfFile;
                return group;
            }
            if (stripQuotes)
                std::replace(m_line.begin(), m_line.end(), '"', ' ');
            column = 1;
            continue;
        }
        if (field.kind == FieldKind::Number || field.kind == FieldKind::Missing) {
            const double value =
                field.kind == FieldKind::Number ? m_frame.slotValue(k, field.value) : kMissing;
            group.slots[static_cast<std::size_t>(m_frame.order.slotOf(k) - 1)] = value;
            column = field.next;
            ++k;
            continue;
        }
        if (marks && field.text.size() <= 2) {
            std::string mark(field.text);
            for (char& c : mark)
                c = upperDanish(c);
            if (mark == "R" || mark == "H1" || mark == "H2") {
                const Field number = nextField(m_line, field.next);
                if (number.kind == FieldKind::Number) {
                    if (mark == "R") {
                        m_arc = true;
                        m_arcUsable = !m_firstVertex;
                        m_arcStart = m_previous;
                        m_radius = number.value;
                    }
                    column = number.next;
                    k = 1;
                    group.slots = {kMissing, kMissing, kMissing};
                    continue;
                }
            }
        }
        // A field that is neither a number nor the next record ends the record; it is
        // named, so that no coordinates go missing unseen.
        if (!field.text.empty() && field.text[0] != '%')
            _wrerr_(std::string(texts::kArcLinePrefix) + std::to_string(m_lineNumber) +
                    std::string(texts::kBadField) + std::string(field.text.substr(0, 20)));
        group.end = GroupEnd::Field;
        group.fieldColumn = field.start;
        return group;
    }
    return group;
}

std::string Importer::vertexCode(int digit) {
    if (m_system.type != '2')
        return classCode(m_objectCode, digit);
    std::string code = withoutBlanks(m_objectCode);
    const auto add = [&](std::string_view piece) {
        for (char c : piece)
            if (code.size() < 10)
                code.push_back(c);
    };
    add(".");
    add(formatI(m_lineNumberOfFigure, 3));
    char extra = 0;
    if (digit == 8) {
        extra = '6';
        m_spline = false;
    } else if (digit == 2) {
        extra = m_spline ? '9' : '8';
        m_spline = true;
    } else if ((digit == 1 || digit == 9) && m_spline) {
        extra = '8';
        m_spline = false;
    } else {
        m_spline = false;
    }
    if (extra != 0)
        add(std::string_view(&extra, 1));
    return fixedText(code, 10);
}

void Importer::arcError(std::string_view what) {
    _wrerr_(std::string(texts::kArcLinePrefix) + std::to_string(m_lineNumber) + std::string(what));
}

void Importer::arcMiddlePoint(const std::array<double, 3>& end) {
    m_arc = false;
    if (!m_arcUsable) {
        arcError(texts::kArcWithoutEnds);
        return;
    }
    // u is the second, v the first plane value.
    const double u1 = m_arcStart[1], v1 = m_arcStart[0], u2 = end[1], v2 = end[0];
    const double r = std::fabs(m_radius);
    const double d = std::hypot(u2 - u1, v2 - v1);
    double ratio = r > 0.0 ? d / (2.0 * r) : 2.0;
    if (ratio > 1.0 && ratio < 1.0 + 1e-9)
        ratio = 1.0;
    if (_miss_real_(u1) || _miss_real_(v1) || _miss_real_(u2) || _miss_real_(v2) ||
        !(ratio <= 1.0) || d == 0.0) {
        arcError(texts::kArcUnusable);
        return;
    }
    double c = std::acos(ratio);
    if (m_radius < 0.0)
        c = -c;
    const double a = std::atan2(v2 - v1, u2 - u1);
    const double cu = u1 + r * std::cos(a + c), cv = v1 + r * std::sin(a + c);
    const double b1 = std::atan2(v1 - cv, u1 - cu), b2 = std::atan2(v2 - cv, u2 - cu);
    double delta = b2 - b1;
    if (b2 < b1)
        delta += 2.0 * kPi;
    if (delta >= kPi)
        delta = 2.0 * kPi - delta;
    const double base = m_radius >= 0.0 ? b1 : b2;
    const std::array<double, 3> middle{cv + r * std::sin(base + delta / 2.0),
                                       cu + r * std::cos(base + delta / 2.0), m_arcStart[2]};
    writePoint(m_lastCode, middle, false);
}

void Importer::writeVertex() {
    writePoint(m_vertexCode, m_previous, true);
}

Resume Importer::pointRecord(const Token& token) {
    int column = token.column;
    for (;;) {
        const Group group = readGroup(column, false, true);
        if (group.end == GroupEnd::EndOfFile)
            return Resume{Resume::End, -1};
        if (group.end == GroupEnd::Field)
            return Resume::at(group.fieldColumn);
        writePoint(formCode(m_objectCode, 0), group.slots, true);
        if (m_options.directionPoints && m_direction &&
            (m_system.type == '1' || m_system.type == '3')) {
            const std::array<double, 3> direction{group.slots[0] + std::sin(*m_direction),
                                                  group.slots[1] + std::cos(*m_direction),
                                                  group.slots[2]};
            writePoint(formCode(m_objectCode, 7), direction, true);
        }
    }
}

Resume Importer::lineRecord(const Token& token, char letter, int endDigit) {
    const auto partHead = [&](const std::string& text) {
        m_firstVertex = true;
        m_previousDigit = m_digit;
        const char kind = text.size() > 3 ? upperDanish(text[3]) : ' ';
        if (kind == 'R')
            m_digit = 1;
        else if (kind == 'S')
            m_digit = 2;
        else if (kind == 'C')
            m_digit = 3;
        else if (m_digit == 8 || m_digit == 9)
            m_digit = 1; // an unknown segment kind starts a straight line
        if (!m_spline && (m_previousDigit == 9 || m_previousDigit == 8))
            m_lineNumberOfFigure = m_lineNumberOfFigure >= 399 ? 301 : m_lineNumberOfFigure + 1;
    };
    const auto endFigure = [&]() {
        if (!m_firstVertex) {
            m_vertexCode = vertexCode(endDigit);
            writeVertex();
            if (m_arc)
                arcError(texts::kArcWithoutEnds);
        }
        m_arc = false;
        m_digit = endDigit;
        m_firstVertex = true;
    };
    partHead(token.text);
    m_arc = false;
    int column = token.column;
    for (;;) {
        const Group group = readGroup(column, true, false);
        if (group.end == GroupEnd::EndOfFile) {
            // The last vertex of a file that ends inside a figure still ends it.
            endFigure();
            return Resume{Resume::End, -1};
        }
        if (group.end == GroupEnd::Complete) {
            if (!m_firstVertex) {
                writeVertex();
                if (m_arc)
                    arcMiddlePoint(group.slots);
            }
            m_firstVertex = false;
            m_vertexCode = vertexCode(m_digit);
            m_previous = group.slots;
            continue;
        }
        const Token next = nextToken(m_line, group.fieldColumn);
        const bool sameFigure = next.found && next.text.size() >= 2 && next.text[0] == letter &&
                                next.text[1] != '1' && next.text[1] != '2' && next.text[1] != '4';
        if (!sameFigure) {
            endFigure();
            return Resume::at(group.fieldColumn);
        }
        column = next.column;
        m_previousDigit = m_digit;
        const char kind = next.text.size() > 3 ? upperDanish(next.text[3]) : ' ';
        if (kind == 'R')
            m_digit = 1;
        else if (kind == 'S')
            m_digit = 2;
        else if (kind == 'C')
            m_digit = 3;
        if (!m_firstVertex) {
            m_vertexCode = vertexCode(m_digit);
            writeVertex();
            if (m_arc)
                arcError(texts::kArcWithoutEnds);
            m_arc = false;
        }
        partHead(next.text);
    }
}

// The attribute record of a keyed text, and its link point in the catalogue.
void Importer::attributeStep() {
    std::string origin;
    if (!m_link.attributeStep(m_fieldName, m_textPosition[0], m_textPosition[1], m_linkCount,
                              origin) ||
        !m_catalogueOpen)
        return;
    std::string number = fixedText(runState().filler(), 12);
    std::string code = formCode("DBF", 0);
    double first = m_textPosition[0], second = m_textPosition[1];
    if (runState().northFirst)
        std::swap(first, second);
    _wpkt_(kCatalogueChannel, number, code, first, second, kMissing, origin);
}

Resume Importer::textRecord(const Token& token) {
    const std::string& text = token.text;
    const bool blank = isBlank(m_pendingText);
    int column = token.column;
    const bool digit = text.size() >= 2 && text[1] >= '0' && text[1] <= '9';
    // A size record (%TT5, %TT6) and the column after its value.
    const bool size =
        text.size() >= 3 && (text.compare(1, 2, "T5") == 0 || text.compare(1, 2, "T6") == 0);
    int after = column;
    if (size && column > 0) {
        const Field field = nextField(m_line, column);
        if (field.kind == FieldKind::Number) {
            after = field.next;
            if (!blank && text[2] == '5' && m_options.textSizeFromFile && m_options.scale != 0)
                m_textSize = field.value * 100000.0 / m_options.scale;
        }
    }
    if (!digit) {
        if (blank)
            attributeStep();
        // A size record ends its line, but a record that follows it on the same line
        // ("%TT5 1.5 %T5 x y") is read, not dropped.
        if (size && after > 0 &&
            m_line.find('%', static_cast<std::size_t>(after - 1)) != std::string::npos)
            return Resume::at(after);
        return Resume{Resume::NextLine, -1};
    }
    std::array<double, 2> position{kMissing, kMissing};
    bool read = true;
    for (int k = 0; k < 2; ++k) {
        const Field field = column > 0 ? nextField(m_line, column) : Field{};
        if (field.kind != FieldKind::Number) {
            read = false;
            break;
        }
        column = field.next;
        position[static_cast<std::size_t>(k)] =
            field.value + m_frame.origin[static_cast<std::size_t>(k)];
    }
    if (read)
        m_textPosition = position;
    if (!blank && read) {
        ++m_texts;
        if (m_catalogueOpen) {
            std::string code = m_textCode;
            double first = position[0], second = position[1];
            if (runState().northFirst)
                std::swap(first, second);
            _wtext_(kCatalogueChannel, code, first, second, textRotationDegrees(m_direction),
                    m_textSize, catalogueJustification(text[1] - '0'), m_pendingText);
        }
    }
    attributeStep();
    return Resume::at(column);
}

} // namespace zov::zovconv::dsfl::importing
