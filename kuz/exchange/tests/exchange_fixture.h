#pragma once
// Shared pieces of the exchange tests: the peers, files made by ogr2ogr from GeoJSON, a
// model built point by point, and a dump of the model's points as text.

#include "base/core/text.h"
#include "kuz/model/model.h"
#include "kuz/model/tests/catalogue_fixture.h"
#include "kuz/model/tests/model_points.h"
#include "kuz/model/tests/scripted_ui.h"
#include "platform/number_text.h"
#include "tests/support/program_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <sstream>

namespace zov::kuz::testing {

inline bool haveOgr() {
    using test_support::runProgram;
    return runProgram({"ogr2ogr", "--version"}).exitCode == 0 &&
           runProgram({"ogrinfo", "--version"}).exitCode == 0;
}

// `out` written by ogr2ogr in `format` from GeoJSON features. GeoJSON is WGS84 by its
// definition, but the features here hold metres: a format that declares its system is
// told UTM32 (EPSG:25832) unless `extra` names a system itself.
inline void ogrFile(const std::string& out, const std::string& format, const std::string& features,
                    const std::vector<std::string>& extra = {}) {
    const std::string json = out + ".geojson";
    writeBytes(json, R"({"type":"FeatureCollection","features":[)" + features + "]}");
    std::vector<std::string> args{"ogr2ogr", "-f", format, out, json};
    args.insert(args.end(), extra.begin(), extra.end());
    const bool declares = format == "ESRI Shapefile" || format == "MapInfo File" || format == "GML";
    const auto named = [&](const char* option) {
        return std::find(extra.begin(), extra.end(), option) != extra.end();
    };
    if (declares && !named("-a_srs") && !named("-s_srs") && !named("-t_srs"))
        args.insert(args.end(), {"-a_srs", "EPSG:25832"});
    const auto run = test_support::runProgram(args);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    std::filesystem::remove(json);
}

inline punkttype* addPoint(Model& m, const std::string& nr, const std::string& code, double xp,
                           double yp, double zp = base::undefinedReal, bool selected = true) {
    kuz::testing::appendPoint(m, nr, code, xp, yp, zp, "T");
    m.setSelected(m.pointTail, selected);
    return m.pointTail;
}

// Rounded to the micrometre, in its shortest fixed form.
inline std::string shortReal(double v) {
    char buf[64];
    v = std::round(v * 1e6) / 1e6;
    if (v == 0)
        v = 0; // no "-0"
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    return std::string(buf, r.ptr);
}

// One line per point: number code gkod xp yp height origin (info lines before the point
// that opens their block).
inline std::string dumpPoints(const Model& m) {
    std::ostringstream out;
    const infotype* lastBlock = nullptr;
    for (const punkttype* p = m.pointHead; p; p = p->next) {
        if (p->info && p->info != lastBlock) {
            for (const infotype* i = p->info; i; i = i->next) {
                if (i != p->info && i->seqStart)
                    break;
                out << "  " << base::trimBlanks(i->info) << "\n";
            }
            lastBlock = p->info;
        }
        out << base::trimBlanks(p->pktnr) << " " << base::trimBlanks(p->pkode) << " " << p->gkod
            << " " << shortReal(p->xp) << " " << shortReal(p->yp) << " "
            << (base::isUndefinedReal(p->zp) ? std::string("-") : shortReal(p->zp)) << " "
            << base::trimBlanks(p->oprind) << "\n";
    }
    return out.str();
}

// The geometry lines ("POINT (...)", "LINESTRING (...)" ...) of `ogrinfo -al` in order.
inline std::vector<std::string> ogrGeometries(const std::string& file) {
    const auto run = test_support::runProgram({"ogrinfo", "-ro", "-al", "-q", file});
    EXPECT_EQ(run.exitCode, 0) << run.out;
    std::vector<std::string> out;
    std::istringstream in(run.out);
    for (std::string line; std::getline(in, line);) {
        const std::string t = base::trimBlanks(line);
        for (const char* kind : {"POINT", "LINESTRING", "POLYGON", "MULTI", "GEOMETRYCOLLECTION"})
            if (t.rfind(kind, 0) == 0) {
                out.push_back(t);
                break;
            }
    }
    return out;
}

// An import test's model, scratch folder and the messages it was shown.
class ImportTest : public ::testing::Test {
protected:
    std::vector<std::string> errors() const {
        return ui.port.texts(platform::UiCallKind::ShowError);
    }
    ScriptedUi ui;
    TempFolder dir;
    Model m;
};

// The first position ogrinfo reads from a file, in the file's own axis order.
inline std::pair<double, double> ogrFirstPoint(const std::string& file) {
    const std::vector<std::string> g = ogrGeometries(file);
    if (g.empty())
        return {};
    std::istringstream in(g[0].substr(g[0].find('(') + 1));
    std::string x, y;
    in >> x >> y;
    if (!y.empty() && y.back() == ')')
        y.pop_back();
    return {platform::parseRealText(x).value_or(0), platform::parseRealText(y).value_or(0)};
}

} // namespace zov::kuz::testing
