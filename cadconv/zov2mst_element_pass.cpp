// Element pass of the catalogue-to-design-file conversion (see zov2mst_element_pass.h).
#include "cadconv/zov2mst_element_pass.h"

#include "cadconv/dgn_messages.h"

#include <cmath>
#include <numbers>

namespace zov::cadconv {

namespace {

// The angle runs counterclockwise from the x axis, so from (0,0) to (0,2) it is π/2 before
// normalizing. `arc` compares and subtracts such angles to find the turning sense and the sweeps.
double direction(const Point3& from, const Point3& to) {
    return normalizeAngle(std::atan2(to.y - from.y, to.x - from.x));
}

} // namespace

// Moves `a` to the origin and solves for the point equally far from all three. For (0,0), (2,0),
// (0,2): d = 8, ux = uy = 1, so the centre is (1,1) and the radius √2. The centre takes its z from
// `c`.
bool circleThrough(const Point3& a, const Point3& b, const Point3& c, Point3& centre,
                   double& radius) {
    const double bx = b.x - a.x, by = b.y - a.y, cx = c.x - a.x, cy = c.y - a.y;
    const double d = 2 * (bx * cy - by * cx);
    const double scale = std::max({std::fabs(bx), std::fabs(by), std::fabs(cx), std::fabs(cy)});
    // `d` is four times the signed area of the triangle, so it is compared with the square of the
    // largest offset; the test for points on one line then works alike for small and large
    // figures. A zero scale means that the three points coincide. Both cases return before
    // `centre` and `radius` are written.
    if (!(scale > 0) || std::fabs(d) <= 1e-9 * scale * scale)
        return false;
    const double b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
    const double ux = (cy * b2 - by * c2) / d, uy = (bx * c2 - cx * b2) / d;
    centre = {a.x + ux, a.y + uy, c.z};
    radius = std::hypot(ux, uy);
    // An overflow or a NaN in the coordinates ends up in the radius, so this one test rejects it;
    // the outputs have been overwritten by then and must not be used after a false return.
    return std::isfinite(radius);
}

// The table, the cells and `used` are held by reference and must outlive the pass. The writer
// starts on output 0, so an empty `outputs` makes `at(0)` throw; `m_outputs` has to stay declared
// before `m_writer`, which reads it after the move.
Zov2MstElementPass::Zov2MstElementPass(const PassSettings& settings, const MstCodeTable& table,
                                       const DgnCellLibrary& cells,
                                       std::vector<DgnWordStream*> outputs, std::vector<bool>& used,
                                       DgnElementCounts& counts,
                                       std::function<void(const std::string&)> listing)
    : m_settings(settings), m_table(table), m_cells(cells), m_outputs(std::move(outputs)),
      m_used(used), m_listing(std::move(listing)),
      m_writer(settings.writer, *m_outputs.at(0), counts) {
    // The vertices of the longest element and its closing vertex: no growth while a
    // figure is gathered.
    m_vertices.reserve(kElementVertices + 2);
}

const MstCodeRow& Zov2MstElementPass::rowOf(const PassRecord& r) const {
    const int i = r.row >= 0 ? r.row : m_table.defaultRow();
    return m_table.row(i);
}

// Points the writer at the layer, look and file of the record's code row. It must run before
// anything of the record is written, because the writing methods take symbology and output from
// the writer's current state.
void Zov2MstElementPass::select(const PassRecord& r) {
    const MstCodeRow& row = rowOf(r);
    m_writer.symbology = {row.level, row.colour, row.weight, row.style};
    m_writer.complexMember = false;
    std::size_t file = m_table.themeIndex(row.theme);
    // A theme index beyond the given streams falls back to the main file. `m_used` is indexed by
    // the same number without a check, so it needs an entry for each output.
    if (file >= m_outputs.size())
        file = 0;
    m_writer.setOutput(*m_outputs[file]);
    m_used[file] = true;
}

bool Zov2MstElementPass::peek(std::size_t at, const PassRecord*& r) const {
    if (at >= m_records.size())
        return false;
    r = &m_records[at];
    return true;
}

// Each text read here is consumed for good, even when the record behind it turns out not to belong
// to the figure. On return `m_next` stands on the first record that is not a text, or at the end.
bool Zov2MstElementPass::peekVertexBehindTexts(int key, const PassRecord*& r) {
    // A text inside a figure is written where it stands; the figure goes on.
    while (peek(m_next, r) && r->isText) {
        // The text's own row may choose another level, colour or theme file. Without saving and
        // restoring these three, the rest of the figure would be written with the text's settings.
        const DgnSymbology keep = m_writer.symbology;
        const bool member = m_writer.complexMember;
        DgnWordStream* output = m_writer.output();
        ++m_next;
        select(*r);
        text(*r);
        m_writer.symbology = keep;
        m_writer.complexMember = member;
        m_writer.setOutput(*output);
    }
    return peek(m_next, r) && r->key == key && isVertexDigit(r->digit);
}

// Reads the records once, and the digit of the record at hand picks the handler. Handlers look
// ahead from `m_next` and consume what belongs to their element, so the loop resumes at the first
// record they left. Only a span and a pointer are kept, so records and texts must stay alive
// during the call.
void Zov2MstElementPass::run(std::span<const PassRecord> records,
                             const std::vector<PassText>& texts) {
    m_records = records;
    m_texts = &texts;
    m_next = 0;
    bool skipSymbol = false;
    while (m_next < records.size()) {
        const std::size_t at = m_next++;
        const PassRecord& r = records[at];
        // The flag holds for one record: it is taken over here and cleared, so that a symbol is
        // left out just for the vertex that the element before stepped back to.
        const bool skip = skipSymbol;
        skipSymbol = false;
        select(r);
        m_vertices.clear();
        m_parts.clear();
        switch (r.digit) {
        case 0:
            singlePoint(r);
            break;
        case 10:
            text(r);
            break;
        case 1:
        case 2:
            string(r, skip);
            break;
        case 3:
            arc(r, skip);
            break;
        default:
            break; // digits 4 to 9 start nothing
        }
        // An element that ended on a vertex that starts the next one has stepped
        // back to it; its symbol is already placed.
        skipSymbol = m_restart;
        m_restart = false;
    }
}

// A point is written as a line of zero length. A failure is reported under `m_line`, which the
// caller has to set beforehand.
void Zov2MstElementPass::pointAt(const Point3& p) {
    if (!m_writer.line(p, p))
        m_listing(msg::cannotWrite(m_line));
}

void Zov2MstElementPass::polyline(const std::vector<Point3>& points) {
    if (points.size() == 1) {
        pointAt(points.front());
        return;
    }
    if (!m_writer.lineString(points))
        m_listing(msg::cannotWrite(m_line));
}

// With neither font nor cell name in the row, a plain point is written and a following digit 7
// record stays unread; `run` then passes over it. Otherwise that record is consumed here and sets
// the rotation.
void Zov2MstElementPass::singlePoint(const PassRecord& r) {
    m_line = r.line;
    const MstCodeRow& row = rowOf(r);
    if (row.font == 0 && row.cellName.empty()) {
        pointAt(r.p);
        return;
    }
    const bool asCell =
        m_settings.symbolKind == '1' || (m_settings.symbolKind == '0' && row.font == 0);
    const PassRecord* ahead = nullptr;
    const bool turnedBy = peek(m_next, ahead) && !ahead->isText && ahead->digit == 7;
    const bool turnedAxes = m_settings.axisOrientation == 1 || m_settings.axisOrientation == 3;
    // The bearing of the direction point: from the second axis toward the first.
    const double b =
        turnedBy ? normalizeAngle(std::atan2(ahead->p.x - r.p.x, ahead->p.y - r.p.y)) : 0;
    if (turnedBy)
        ++m_next; // the direction point is consumed
    double rotation = turnedAxes ? 0 : 3 * std::numbers::pi / 2;
    if (asCell) {
        if (turnedBy)
            rotation = normalizeAngle(3 * std::numbers::pi / 2 - b -
                                      (turnedAxes ? std::numbers::pi / 2 : 0));
        // When no cell could be placed, the point is still written, so the record leaves a trace
        // in the drawing.
        if (!placeCell(r, row, rotation))
            pointAt(r.p);
    } else {
        if (turnedBy)
            rotation =
                normalizeAngle(std::numbers::pi / 2 - b + (turnedAxes ? std::numbers::pi / 2 : 0));
        symbolText(r, row, rotation);
    }
}

// A row without a cell name borrows name and level from the default row but keeps its own sizes as
// scale. False means that nothing was placed; `singlePoint` then writes a point, while `symbolAt`
// leaves the vertex without a symbol.
bool Zov2MstElementPass::placeCell(const PassRecord& r, const MstCodeRow& row, double rotation) {
    const MstCodeRow& cellRow = row.cellName.empty() ? m_table.row(m_table.defaultRow()) : row;
    const int index = m_cells.find(cellRow.cellName);
    if (index < 0) {
        // The insert succeeds once per name, so a cell used by thousands of records gives a single
        // listing line.
        if (!cellRow.cellName.empty() && m_missingCells.insert(cellRow.cellName).second)
            m_listing(msg::cellMissing(cellRow.cellName));
        return false;
    }
    CellPlacement p;
    p.at = r.p;
    p.rotation = rotation;
    p.scaleX = row.size1;
    p.scaleY = row.size2;
    p.level = cellRow.level;
    p.symbology = m_writer.symbology;
    std::string problem;
    const bool placed = m_cells.place(index, p, m_writer, problem);
    // The message is listed whatever `place` returns, so a cell that was placed can still produce
    // a line.
    if (!problem.empty())
        m_listing(problem);
    return placed;
}

void Zov2MstElementPass::symbolText(const PassRecord& r, const MstCodeRow& row, double rotation) {
    const MstCodeRow& symbolRow = row.cellName.empty() ? m_table.row(m_table.defaultRow()) : row;
    // The label holds a view into this string, so it must live until the writer has been called. A
    // blank stands in for an empty name, which leaves at least one character to write.
    const std::string name = symbolRow.cellName.empty() ? std::string(" ") : symbolRow.cellName;
    DgnTextLabel label;
    label.characters = std::string_view(name).substr(0, 1);
    label.nextCharacter = name.size() > 1 ? name[1] : ' ';
    label.font = symbolRow.font;
    label.justification = m_settings.symbolCentred ? 7 : 2;
    label.heightSize = symbolRow.size1;
    label.widthSize = symbolRow.size2;
    label.rotation = rotation;
    if (!m_writer.text(r.p, label))
        m_listing(msg::cannotWrite(r.line));
}

// Runs while the figure's vertices are still being gathered, so symbols come before their figure
// in the file. The member flag is cleared so that a symbol does not become part of a complex
// element, and the figure's state is put back afterwards.
void Zov2MstElementPass::symbolAt(const PassRecord& r) {
    if (!hasVertexSymbol(r))
        return;
    const MstCodeRow& row = rowOf(r);
    const DgnSymbology keep = m_writer.symbology;
    const bool member = m_writer.complexMember;
    m_writer.complexMember = false;
    if (m_settings.symbolKind == '1')
        placeCell(r, row, 0);
    else if (m_settings.symbolKind == '2' && row.font != 0)
        symbolText(r, row, 3 * std::numbers::pi / 2);
    m_writer.symbology = keep;
    m_writer.complexMember = member;
}

void Zov2MstElementPass::text(const PassRecord& r) {
    const MstCodeRow& row = rowOf(r);
    // A text record must carry a valid index: the default -1 turns into a huge unsigned number and
    // `at` throws.
    const PassText& t = m_texts->at(static_cast<std::size_t>(r.text));
    std::string_view chars = t.characters;
    const auto last = chars.find_last_not_of(' ');
    // Trailing blanks are cut and leading ones kept. A text of blanks alone shrinks to one blank,
    // and an empty one is replaced by one below, so the writer gets at least one character.
    chars = last == std::string_view::npos ? chars.substr(0, 1) : chars.substr(0, last + 1);
    const std::string one = " ";
    DgnTextLabel label;
    label.characters = chars.empty() ? std::string_view(one) : chars;
    label.font = row.font;
    label.justification = t.justification;
    // A size of 0.001 or less counts as not given, and both sizes then come from the code row.
    label.heightSize = t.size > 0.001 ? t.size : row.size1;
    label.widthSize = t.size > 0.001 ? t.size : row.size2;
    label.rotation = t.rotation;
    if (!m_writer.text(r.p, label))
        m_listing(msg::cannotWrite(r.line));
}

// Gathers vertices until the figure ends. The digit of a vertex governs the stretch after it: for
// 1, 1, 2, 2, 9 the line part runs up to the third vertex and the curve part starts on that same
// vertex.
void Zov2MstElementPass::string(const PassRecord& r, bool skipFirstSymbol) {
    m_line = r.line;
    const int key = r.key;
    std::size_t first = 0;
    int partDigit = r.digit;
    m_vertices.push_back(r.p);
    if (!skipFirstSymbol)
        symbolAt(r);
    const PassRecord* last = &r;
    for (;;) {
        // 9 stands for an open end, so a figure that runs out of vertices takes the same path as
        // one ended by a digit 9 record.
        int d = 9;
        const PassRecord* nx = nullptr;
        if (peekVertex(key, nx)) {
            ++m_next;
            m_vertices.emplace_back(nx->p);
            if (hasVertexSymbol(*nx))
                symbolAt(*nx);
            last = nx;
            m_line = nx->line;
            d = nx->digit;
        }
        // Otherwise the figure is open: the catalogue ended, the key changed, or
        // a record of another kind broke it; that record is read next.
        const std::size_t inPart = m_vertices.size() - first;
        if (d == partDigit && inPart < kPartVertices) {
            if (m_vertices.size() < kElementVertices)
                continue;
            // The element is full: it ends here as an open figure and the
            // string goes on in a new element from its last vertex.
            m_parts.push_back({first, m_vertices.size() - 1, partDigit});
            writeFigure(false);
            // Stepping back makes the last vertex the first of the next element, so the two meet
            // without a gap. `m_restart` keeps its symbol from being placed twice.
            --m_next;
            m_restart = true;
            return;
        }
        if (d == 1 || d == 2) {
            // A new part (digit changed, or 92 vertices): it starts at the junction.
            m_parts.push_back({first, m_vertices.size() - 1, partDigit});
            if (m_vertices.size() >= kElementVertices) {
                writeFigure(false);
                --m_next;
                m_restart = true;
                return;
            }
            // The junction is stored twice, so each part is a contiguous range of `m_vertices`. An
            // open string of 200 line vertices gives parts of 92, 92 and 18 vertices, which is 200
            // plus two junctions.
            m_vertices.push_back(m_vertices.back());
            first = m_vertices.size() - 1;
            partDigit = d;
            continue;
        }
        m_parts.push_back({first, m_vertices.size() - 1, partDigit});
        if (d == 8) {
            writeFigure(true);
            return;
        }
        // 9 or 3: the closing test may close the figure.
        const bool closed =
            m_settings.closingTest && m_vertices.size() > 2 &&
            std::hypot(m_vertices.front().x - m_vertices.back().x,
                       m_vertices.front().y - m_vertices.back().y) < m_settings.closingDistance;
        writeFigure(closed);
        if (d == 3) {
            m_vertices.clear();
            m_parts.clear();
            // The vertex with digit 3 ends this string and is also the arc's first point. It is
            // already consumed and has its symbol, so the arc starts from it directly, after the
            // gathered vertices are cleared.
            arc(*last, true);
        }
        return;
    }
}

// Chooses the simplest element that fits: a point for one vertex, a line string or shape for a
// single line part, a curve for a single open curve part, and a complex element for the rest,
// which includes a closed curve of one part.
void Zov2MstElementPass::writeFigure(bool closed) {
    // A trailing part of just a junction adds nothing.
    if (m_parts.size() > 1 && m_parts.back().first == m_parts.back().last) {
        m_vertices.pop_back();
        m_parts.pop_back();
    }
    const int v = m_writer.wordsPerVertex();
    auto span = [&](const Part& p) {
        return std::span<const Point3>(m_vertices.data() + p.first, p.last - p.first + 1);
    };
    bool ok = true;
    if (m_parts.size() == 1 && m_vertices.size() < 2) {
        pointAt(m_vertices.front());
        return;
    }
    if (m_parts.size() == 1 && m_parts[0].digit == 1) {
        ok = closed && m_vertices.size() > 2 ? m_writer.shape(m_vertices)
                                             : m_writer.lineString(m_vertices);
    } else if (m_parts.size() == 1 && !closed) {
        ok = m_writer.curve(m_vertices, 1, m_vertices.size());
    } else {
        if (closed) {
            // The members of a complex shape have to meet at the ends, so the first vertex is
            // repeated in the last part. This must come before the count below, which includes it.
            m_vertices.push_back(m_vertices.front());
            m_parts.back().last = m_vertices.size() - 1;
        }
        // The header is written ahead of its members and needs their length, so a change in what
        // the members write must be followed here. A curve counts four vertices extra: with v = 4,
        // a line part of 3 vertices and a curve part of 2 give 3 + 31 + 43 = 77.
        int total = v - 1;
        for (const Part& p : m_parts) {
            const int n = static_cast<int>(p.last - p.first + 1);
            total += 19 + (p.digit == 2 ? n + 4 : n) * v;
        }
        ok = m_writer.complexHeader(closed ? dgntype::ComplexShape : dgntype::ComplexChain, total,
                                    static_cast<int>(m_parts.size()), m_vertices);
        if (ok) {
            m_writer.complexMember = true;
            for (const Part& p : m_parts) {
                if (p.digit == 2)
                    ok = m_writer.curve(m_vertices, p.first + 1, p.last + 1) && ok;
                else
                    ok = m_writer.lineString(span(p)) && ok;
            }
            m_writer.complexMember = false;
        }
    }
    if (!ok)
        m_listing(msg::cannotWrite(m_line));
}

// A second point with digit 3 is a middle point and a third is read; with another digit it is
// already the end, and the circle needs a point from the arc before. Both cases then share the
// code from the circle on.
void Zov2MstElementPass::arc(const PassRecord& r, bool skipFirstSymbol) {
    m_line = r.line;
    const int key = r.key;
    auto nextOfArc = [&](const PassRecord*& out) { return peekVertex(key, out); };
    Point3 p1 = r.p, p2, p3;
    if (!skipFirstSymbol)
        symbolAt(r);
    const PassRecord* r2 = nullptr;
    if (!nextOfArc(r2)) {
        m_listing(msg::arcWithoutCircle(r.line));
        pointAt(p1);
        return;
    }
    ++m_next;
    symbolAt(*r2);
    m_line = r2->line;
    int d = r2->digit;
    bool threeNew = true;
    if (r2->digit != 3) {
        // Two new points: the arc goes on along the circle of the arc before.
        threeNew = false;
        p3 = r2->p;
        p2 = p1;
        if (!m_haveArcPoint) {
            m_listing(msg::arcWithoutCircle(r2->line));
            polyline({p2, p3});
            if (d == 1 || d == 2) {
                --m_next;
                m_restart = true;
            }
            return;
        }
        // For points P1 to P3 followed by P4 with digit 9, the second arc takes its circle through
        // P2, P3 and P4 and draws just P3 to P4.
        p1 = m_arcPoint;
    } else {
        p2 = r2->p;
        const PassRecord* r3 = nullptr;
        if (!nextOfArc(r3)) {
            m_listing(msg::arcWithoutCircle(r2->line));
            polyline({p1, p2});
            return;
        }
        ++m_next;
        symbolAt(*r3);
        m_line = r3->line;
        p3 = r3->p;
        d = r3->digit;
        if (d == 3) {
            const PassRecord* r4 = nullptr;
            // A closing 8 behind the third point asks for the whole circle. Its own position does
            // not enter the circle, which stays defined by the first three points.
            if (nextOfArc(r4) && r4->digit == 8) {
                ++m_next;
                symbolAt(*r4);
                d = 8;
            }
        }
    }
    Point3 c;
    double radius = 0;
    if (!circleThrough(p1, p2, p3, c, radius)) {
        m_listing(msg::arcWithoutCircle(m_line));
        if (threeNew)
            polyline({p1, p2, p3});
        else
            polyline({p2, p3});
    } else if (d == 8) {
        if (!m_writer.circle(c, radius))
            m_listing(msg::cannotWrite(m_line));
    } else {
        const double t1 = direction(c, p1), t2 = direction(c, p2), t3 = direction(c, p3);
        const double a1 = direction(p1, p3), a2 = direction(p1, p2);
        // The arc runs counterclockwise when P3 lies to the left of the line from P1 to P2; the
        // first half covers directions that wrap past the full turn. For (1,0), (0,1), (-1,0), a1
        // is π and a2 is 3π/4, so it is counterclockwise.
        const bool ccw =
            (a1 < a2 && a2 - a1 > std::numbers::pi) || (a1 > a2 && a1 - a2 < std::numbers::pi);
        double d21 = t2 - t1, d32 = t3 - t2;
        // Turns each difference into the size of the sweep in the chosen sense. Clockwise from 10°
        // to 350° the difference is 340°, which becomes 360° - 340° = 20°.
        for (double* s : {&d21, &d32}) {
            if (ccw && *s < 0)
                *s += 2 * std::numbers::pi;
            if (!ccw && *s > 0)
                *s = 2 * std::numbers::pi - *s;
            *s = std::fabs(*s);
        }
        // A clockwise arc keeps its start at P1 with a negative sweep, so that
        // it reads back in the order the catalogue gave it. Three new points are
        // written as the two halves meeting at P2: one arc element has no room for
        // its middle point, and the reader joins the halves into P1, P2, P3 again.
        const double sign = ccw ? 1.0 : -1.0;
        bool ok = true;
        if (threeNew)
            ok = m_writer.arc(c, radius, t1, sign * d21) && ok;
        ok = m_writer.arc(c, radius, t2, sign * d32) && ok;
        if (!ok)
            m_listing(msg::cannotWrite(m_line));
    }
    // Keeps the point before the end, not the end itself: the next arc already has the end as its
    // own first point and needs a different one for its circle.
    m_arcPoint = p2;
    m_haveArcPoint = true;
    if (d == 1 || d == 2 || d == 3) {
        // P3 starts the next element with that digit.
        --m_next;
        m_restart = true;
    }
}

} // namespace zov::cadconv
