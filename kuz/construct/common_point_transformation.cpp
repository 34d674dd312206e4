#include "kuz/construct/common_point_transformation.h"

#include "base/core/number_format.h"
#include "base/core/text.h"
#include "kuz/construct/field_values.h"
#include "platform/cp1252.h"
#include "platform/ui_port.h"

#include <cmath>
#include <unordered_map>

namespace zov::kuz::construct {

using namespace zov::platform::literals;

bool TransformationTable::excluded(int row) const {
    return rows.at(row)[0].find('*') != std::string::npos;
}

void TransformationTable::toggleExcluded(int row) {
    const bool was = excluded(row);
    rows.at(row)[0] = (was ? "" : "*") + std::to_string(row + 1);
}

namespace {
void writeSide(TransformationRow& row, int column, const punkttype& p, std::string_view axisOrder) {
    const auto c = listedCoordinates(axisOrder, p.xp, p.yp);
    row[column] = std::string(p.pktnr.view());
    row[column + 1] = coordinateField(c[0]);
    row[column + 2] = coordinateField(c[1]);
    row[column + 3] = heightField(p.zp);
}

bool shown(const punkttype& p) {
    return p.slettet == 0 && p.vis;
}

std::string cell(std::string_view text) {
    return base::trimBlanks(text);
}
} // namespace

void putPickIntoRow(TransformationTable& table, int row, bool local, std::string_view axisOrder,
                    std::string_view number, double xp, double yp, double z) {
    TransformationRow& r = table.rows.at(row);
    const int column = local ? 1 : 5;
    const auto c = listedCoordinates(axisOrder, xp, yp);
    r[0] = std::to_string(row + 1);
    r[column] = std::string(number);
    r[column + 1] = coordinateField(c[0]);
    r[column + 2] = coordinateField(c[1]);
    r[column + 3] = heightField(z);
}

std::optional<PlanePoint> rowPosition(const TransformationTable& table, int row, bool local,
                                      std::string_view axisOrder) {
    const TransformationRow& r = table.rows.at(row);
    const int column = local ? 2 : 6;
    const std::optional<double> first = fieldNumber(r[column]);
    const std::optional<double> second = fieldNumber(r[column + 1]);
    if (!first || !second)
        return std::nullopt;
    const auto p = planeFromListed(axisOrder, *first, *second);
    return PlanePoint{p[0], p[1]};
}

FillReport fillCommonPoints(const Model& model, TransformationTable& table) {
    FillReport report;
    std::unordered_map<std::string, const punkttype*> system;
    std::unordered_map<std::string, int> systemCount;
    for (const punkttype* p = model.pointHead; p; p = p->next)
        if (shown(*p) && !p->selected) {
            const std::string nr(base::trimBlanks(p->pktnr.view()));
            if (++systemCount[nr] == 1)
                system[nr] = p;
        }
    std::unordered_map<std::string, int> localCount;
    for (const punkttype* p = model.pointHead; p; p = p->next)
        if (shown(*p) && p->selected)
            ++localCount[std::string(base::trimBlanks(p->pktnr.view()))];
    int row = 0;
    const std::string& axis = model.settings.axisOrder;
    for (const punkttype* p = model.pointHead; p; p = p->next) {
        if (!shown(*p) || !p->selected)
            continue;
        const std::string nr(base::trimBlanks(p->pktnr.view()));
        const auto it = system.find(nr);
        if (it == system.end())
            continue;
        if (systemCount[nr] > 1 || localCount[nr] > 1) {
            if (localCount[nr] != -1)
                report.duplicates.push_back(nr);
            localCount[nr] = -1; // report once
            continue;
        }
        if (row >= transformationRows) {
            report.truncated = true;
            break;
        }
        TransformationRow& r = table.rows[row];
        r.fill({});
        r[0] = std::to_string(row + 1);
        writeSide(r, 1, *p, axis);
        writeSide(r, 5, *it->second, axis);
        ++row;
    }
    for (int i = row; i < transformationRows; ++i)
        table.rows[i].fill({});
    report.pairs = row;
    return report;
}

std::array<double, 3> TransformationResult::apply(double x, double y, double z) const {
    switch (kind) {
    case TransformationKind::Shift:
        return {x + tx, y + ty, (!spatial || z == undefinedReal) ? z : z + tz};
    case TransformationKind::Similarity:
        return {a * x - b * y + tx, b * x + a * y + ty, z};
    case TransformationKind::Affine:
        return {a1 * x + b1 * y + tx, a2 * x + b2 * y + ty, z};
    case TransformationKind::Spatial: {
        const auto& r = rotation;
        return {scale * (r[0][0] * x + r[0][1] * y + r[0][2] * z) + tx,
                scale * (r[1][0] * x + r[1][1] * y + r[1][2] * z) + ty,
                scale * (r[2][0] * x + r[2][1] * y + r[2][2] * z) + tz};
    }
    }
    return {x, y, z};
}

namespace {
struct UsedRow {
    int row = 0;
    std::string number;
    double lx = 0, ly = 0, lz = undefinedReal, sx = 0, sy = 0, sz = undefinedReal;
};

std::string residualText(double v) {
    return base::trimBlanks(base::formatReal(v, 9, base::formatDecimals().coordinate));
}

void writeResidualLine(GeometryWork& work, const UsedRow& u, std::initializer_list<double> v) {
    std::string line = "# " + base::padRight(u.number, 12) + " ";
    for (double d : v)
        base::appendReal(line, d, 12, 3);
    writeResultLine(work, line);
}

void header(GeometryWork& work, std::string_view name, double m0, const TransformationResult* sim,
            bool held) {
    writeResultLine(work, "");
    writeResultLine(work, name);
    writeResultLine(work, "");
    writeResultLine(work, " Vmid.    = " + resultNumber(m0));
    if (sim)
        writeResultLine(work, std::string(" Målestok = "_cp) +
                                  base::trimBlanks(base::formatReal(sim->scale, 12, 6)));
    if (held)
        writeResultLine(work, sim ? std::string(" Målestok fasholdt i beregning = 1.00"_cp)
                                  : std::string(" Målestok fastholdt i beregning = 1.00"_cp));
    writeResultLine(work, "");
    writeResultLine(work, "Beregnede differencer");
    writeResultLine(work, "");
}

constexpr std::string_view undeterminedText =
    "Fælles-punkterne bestemmer ikke transformationen (for få eller på linie) !"_cp;

// The rows of the table that take part: both coordinate pairs given, in the plane of the
// axis order; their residual fields cleared and the points written to the result list.
// Nothing after a point number used twice (told).
std::optional<std::vector<UsedRow>> usedRows(GeometryWork& work, TransformationTable& table,
                                             const std::string& axis) {
    auto& ui = platform::ui();
    std::vector<UsedRow> used;
    std::unordered_map<std::string, int> seen;
    for (int i = 0; i < transformationRows; ++i) {
        TransformationRow& r = table.rows[i];
        if (table.excluded(i))
            continue;
        const auto l1 = fieldNumber(r[2]), l2 = fieldNumber(r[3]);
        const auto s1 = fieldNumber(r[6]), s2 = fieldNumber(r[7]);
        if (!l1 || !l2 || !s1 || !s2)
            continue;
        UsedRow u;
        u.row = i;
        u.number = cell(r[5]);
        const auto lp = planeFromListed(axis, *l1, *l2);
        const auto sp = planeFromListed(axis, *s1, *s2);
        u.lx = lp[0];
        u.ly = lp[1];
        u.sx = sp[0];
        u.sy = sp[1];
        u.lz = fieldNumber(r[4]).value_or(undefinedReal);
        u.sz = fieldNumber(r[8]).value_or(undefinedReal);
        if (!u.number.empty() && ++seen[u.number] == 2) {
            ui.showError("Punktnr. " + u.number + " er brugt flere gange i tabellen !");
            return std::nullopt;
        }
        for (int c = 9; c < 12; ++c)
            r[c].clear();
        writeResultPoint(work, std::to_string(i + 1) + ". lok. punkt", cell(r[1]), u.lx, u.ly,
                         u.lz);
        writeResultPoint(work, std::to_string(i + 1) + ". sys. punkt", u.number, u.sx, u.sy, u.sz);
        used.push_back(u);
    }
    return used;
}

// The 3D fit of the used rows into `res`, with the residuals in the table and the list;
// false when the points do not determine it (told).
bool fitSpatial(GeometryWork& work, TransformationTable& table, const std::vector<UsedRow>& used,
                const base::CommonPoints& points, const TransformationOptions& options,
                TransformationResult& res) {
    const int n = static_cast<int>(used.size());
    base::HelmertFit3D fit;
    if (base::fitHelmert3D(n, options.holdScale, fit, points) != base::FitStatus::Ok) {
        platform::ui().showError(undeterminedText);
        return false;
    }
    res.kind = TransformationKind::Spatial;
    for (int c = 0; c < 3; ++c) {
        const auto& col = fit.rotation[c].column;
        res.rotation[0][c] = col.x;
        res.rotation[1][c] = col.y;
        res.rotation[2][c] = col.z;
    }
    res.scale = fit.scale;
    res.tx = fit.t1;
    res.ty = fit.t2;
    res.tz = fit.t3;
    res.m0 = fit.m0;
    res.used = n;
    header(work, "3D Transformation", res.m0, nullptr, options.holdScale);
    for (const UsedRow& u : used) {
        const auto t = res.apply(u.lx, u.ly, u.lz);
        const double vx = u.sx - t[0], vy = u.sy - t[1], vz = u.sz - t[2];
        TransformationRow& r = table.rows[u.row];
        r[9] = residualText(vy);
        r[10] = residualText(vx);
        r[11] = residualText(vz);
        writeResidualLine(work, u, {vy, vx, vz});
    }
    return true;
}

// The plane fit (affine or similarity) of the used rows into `res`, with the residuals in
// the table and the list; false when the points do not determine it (told).
bool fitPlane(GeometryWork& work, TransformationTable& table, const std::vector<UsedRow>& used,
              const base::CommonPoints& points, const TransformationOptions& options,
              TransformationResult& res) {
    const int n = static_cast<int>(used.size());
    if (options.affine) {
        base::AffineFit2D fit;
        if (base::fitAffine2D(n, fit, points) != base::FitStatus::Ok) {
            platform::ui().showError(undeterminedText);
            return false;
        }
        res.kind = TransformationKind::Affine;
        res.a1 = fit.a1;
        res.b1 = fit.a2;
        res.a2 = fit.b1;
        res.b2 = fit.b2;
        res.tx = fit.a0;
        res.ty = fit.b0;
        res.m0 = n > 3 ? fit.m0 : 0.0; // no redundancy: an exact fit
        header(work, "2D affin Transformation", res.m0, nullptr, false);
    } else {
        base::HelmertFit2D fit;
        if (base::fitHelmert2D(n, options.holdScale, fit, points) != base::FitStatus::Ok) {
            platform::ui().showError(undeterminedText);
            return false;
        }
        res.kind = TransformationKind::Similarity;
        res.a = fit.a;
        res.b = fit.b;
        res.tx = fit.a0;
        res.ty = fit.b0;
        res.scale = fit.scale;
        res.m0 = n > 2 ? fit.m0 : 0.0;
        header(work, "2D Transformation", res.m0, &res, options.holdScale);
    }
    for (const UsedRow& u : used) {
        const auto t = res.apply(u.lx, u.ly, u.lz);
        const double vx = u.sx - t[0], vy = u.sy - t[1];
        TransformationRow& r = table.rows[u.row];
        r[9] = residualText(vy);
        r[10] = residualText(vx);
        writeResidualLine(work, u, {vy, vx});
    }
    return true;
}

} // namespace

std::optional<TransformationResult> computeTransformation(GeometryWork& work,
                                                          TransformationTable& table,
                                                          const TransformationOptions& options) {
    auto& ui = platform::ui();
    const std::string& axis = work.model.settings.axisOrder;
    writeResultHeader(work, "Koordinat-transformation");
    writeResultLine(work, "Fælles-punkter"_cp);
    const auto rows = usedRows(work, table, axis);
    if (!rows)
        return std::nullopt;
    std::vector<UsedRow> used = *rows;
    if (used.empty()) {
        ui.showError("Der er ikke udpeget punkter !");
        return std::nullopt;
    }
    const int k = static_cast<int>(used.size());
    std::string count = std::to_string(k);
    if (count.size() < 2)
        count.insert(0, 2 - count.size(), ' ');
    writeResultLine(work, " Antal fælles-punkter i beregning = "_cp.data() + count);
    writeResultLine(work, " ");

    TransformationResult res;
    res.used = k;
    res.spatial = options.spatial;
    if (k == 1) {
        const UsedRow& u = used[0];
        res.kind = TransformationKind::Shift;
        res.tx = u.sx - u.lx;
        res.ty = u.sy - u.ly;
        res.tz = (u.sz != undefinedReal && u.lz != undefinedReal) ? u.sz - u.lz : 0;
        const auto d = listedCoordinates(axis, res.tx, res.ty);
        writeResultLine(work, "Flytning:");
        writeResultLine(work, " d1 = " + coordinateField(d[0]));
        writeResultLine(work, " d2 = " + coordinateField(d[1]));
        return res;
    }

    base::CommonPoints points;
    if (options.spatial) {
        // Rows without both heights cannot take part in a spatial fit.
        std::vector<UsedRow> withHeights;
        for (const UsedRow& u : used)
            if (u.lz != undefinedReal && u.sz != undefinedReal)
                withHeights.push_back(u);
        used = withHeights;
        if (used.size() < 3) {
            ui.showError("Der skal bruges min. 3 punkter");
            return std::nullopt;
        }
    } else if (options.affine && k < 3) {
        ui.showError("Der skal bruges min. 3 punkter");
        return std::nullopt;
    }
    const int n = static_cast<int>(used.size());
    for (int i = 0; i < n; ++i) {
        points.targetFirst[i] = used[i].sx;
        points.targetSecond[i] = used[i].sy;
        points.targetThird[i] = used[i].sz;
        points.sourceFirst[i] = used[i].lx;
        points.sourceSecond[i] = used[i].ly;
        points.sourceThird[i] = used[i].lz;
    }
    const bool fitted = options.spatial ? fitSpatial(work, table, used, points, options, res)
                                        : fitPlane(work, table, used, points, options, res);
    if (!fitted)
        return std::nullopt;
    return res;
}

int applyTransformation(Model& model, const TransformationResult& result) {
    int moved = 0;
    const bool spatial = result.spatial;
    for (punkttype* p = model.pointHead; p; p = p->next) {
        if (p->slettet != 0 || !p->selected || p->orto)
            continue;
        if (spatial && p->zp == undefinedReal)
            continue;
        const auto t = result.apply(p->xp, p->yp, p->zp);
        p->xp = t[0];
        p->yp = t[1];
        if (spatial)
            p->zp = t[2];
        ++moved;
    }
    if (!spatial)
        for (txt_type* t = model.textHead; t; t = t->next) {
            if (t->slettet != 0 || !t->selected)
                continue;
            const auto v = result.apply(t->xp, t->yp, undefinedReal);
            t->xp = v[0];
            t->yp = v[1];
            ++moved;
        }
    if (moved > 0) {
        model.dataChanged = true;
        model.blocksStale = true;
        model.pointsEdited();
    }
    return moved;
}

} // namespace zov::kuz::construct
