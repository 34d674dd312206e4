// zovkms without its window: packed angles, labels and system rules, the file run (headers,
// exchanges, error records, nothing written as if transformed, other records unchanged), the
// single point, the clipboard and the number fields.
#include "base/core/admin_lines.h"
#include "base/core/number_format.h"
#include "base/core/record_lines.h"
#include "base/core/text_file.h"
#include "base/core/transform_binding.h"
#include "platform/tests/scratch_folder.h"
#include "transform/core/kms_angles.h"
#include "transform/core/kms_run.h"
#include "transform/core/kms_systems.h"

#include "platform/atomic_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <numbers>

using namespace zov::transform;
using zov::platform::testing::ScratchFolder;

namespace {

constexpr double kDegree = std::numbers::pi / 180;

// Adds 1 to x and 2 to y, 3 to z; status 7 for the label "bad", 2 (a label outside the
// syntax, as the library answers it) for "ukendt".
std::int32_t fakeTransform(const char* from, const char*, double x, double y, double z,
                           double* xOut, double* yOut, double* zOut) {
    if (std::string(from) == "bad")
        return 7;
    if (std::string(from) == "ukendt")
        return 2;
    *xOut = x + 1;
    *yOut = y + 2;
    *zOut = z + 3;
    return 0;
}

KmsSides sides(const char* fromSystem, const char* toSystem, const char* fromLabel = "a",
               const char* angleFormat = "GMS") {
    return {fromSystem, toSystem, fromLabel, "b", angleFormat};
}

std::vector<std::string> body(const std::vector<std::string>& lines, const KmsFileRun& run,
                              KmsFileResult* counts = nullptr) {
    KmsFileResult result;
    auto out = kmsTransformLines(lines, run, fakeTransform, result);
    if (counts)
        *counts = result;
    return out;
}

} // namespace

TEST(KmsAngles, PackedFormatsReadAndWrite) {
    EXPECT_NEAR(angleToRadians(553015.5, "GMS") / kDegree, 55 + 30 / 60.0 + 15.5 / 3600, 1e-12);
    EXPECT_NEAR(angleToRadians(5530.25, "GM") / kDegree, 55 + 30.25 / 60, 1e-12);
    EXPECT_NEAR(angleToRadians(55.5, "G") / kDegree, 55.5, 1e-12);
    // Exactly 55 degrees keeps its minutes at 0, not 59 (nor 60).
    EXPECT_NEAR(radiansToAngle(55 * kDegree, "GMS"), 550000, 1e-6);
    EXPECT_NEAR(radiansToAngle(55 * kDegree, "GM"), 5500, 1e-6);
    EXPECT_NEAR(radiansToAngle(angleToRadians(553015.5, "GMS"), "GMS"), 553015.5, 1e-6);
    EXPECT_NEAR(radiansToAngle(angleToRadians(5530.25, "GM"), "GM"), 5530.25, 1e-7);
    double d = 0, m = 0, s = 0;
    radiansToDegMinSec(angleToRadians(553015.5, "GMS"), d, m, s);
    EXPECT_EQ(d, 55);
    EXPECT_EQ(m, 30);
    EXPECT_NEAR(s, 15.5, 1e-6);
    radiansToDegMinSec(12 * kDegree, d, m, s);
    EXPECT_EQ(d, 12);
    EXPECT_EQ(m, 0);
    EXPECT_NEAR(s, 0, 1e-6);
    radiansToDegMin(angleToRadians(5530.25, "GM"), d, m);
    EXPECT_EQ(d, 55);
    EXPECT_NEAR(m, 30.25, 1e-8);
    EXPECT_DOUBLE_EQ(packedAngle("GMS", 55, 30, 15.5), 553015.5);
    EXPECT_DOUBLE_EQ(packedAngle("GM", 55, 30.25, 0), 5530.25);
}

TEST(KmsSystems, LabelsAndRules) {
    EXPECT_EQ(kmsSystemLabel("utm32", "euref89", "Ellipsoide"), "utm32Eeuref89");
    EXPECT_EQ(kmsSystemLabel("s34j", " ", "H_dvr90"), "s34jH_h_dvr90");
    EXPECT_EQ(kmsSystemLabel("utm32", "ed50", "_"), "utm32_ed50");
    EXPECT_EQ(kmsSystemLabel("crt", "euref89", "H_msl"), "crtHeuref89_h_msl");
    EXPECT_EQ(kmsSystemLabel("kp2000s", " ", "H_dnn"), "kp2000sH_h_dnn");
    const KmsSystemRules s34 = kmsSystemRules("s34j", "GMS");
    EXPECT_TRUE(s34.datumFixed);
    EXPECT_FALSE(s34.heightFixed);
    EXPECT_EQ(s34.group, KmsFieldGroup::Plain);
    EXPECT_TRUE(kmsSystemRules("crt", "G").heightFixed);
    EXPECT_TRUE(kmsSystemRules("dktm2", "G").datumFixed);
    EXPECT_TRUE(kmsSystemRules("kp2000b", "G").datumFixed);
    EXPECT_FALSE(kmsSystemRules("utm32", "G").datumFixed);
    EXPECT_EQ(kmsSystemRules("geo", "GMS").group, KmsFieldGroup::DegreesMinutesSeconds);
    EXPECT_EQ(kmsSystemRules("geo", "GM").group, KmsFieldGroup::DegreesMinutes);
    EXPECT_EQ(kmsSystemRules("geo", "G").group, KmsFieldGroup::Plain);
}

TEST(KmsFileRun, HeaderLinesEvenForAnEmptyInput) {
    ScratchFolder folder;
    zov::base::projectAdminLines().lines[6] = "Vejprojekt";
    zov::base::projectAdminLines().lines[7] = " 17-4 ";
    zov::base::projectAdminLines().lines[8] = "ABC";
    KmsFileRun run;
    run.sides = {"utm32", "s34j", "utm32Eeuref89", "s34jH_h_dvr90", "GMS"};
    run.inputPath = folder.write("tom.pkt", "");
    run.outputPath = folder.file("ud.pkt");
    run.geoidFolder = "/geoide/";
    const KmsFileResult result = kmsRunFile(run, fakeTransform);
    EXPECT_EQ(result.outcome, KmsFileResult::Outcome::Done);
    const std::string out = ScratchFolder::read(run.outputPath);
    const std::vector<std::string> lines = zov::base::splitTextLines(out);
    ASSERT_EQ(lines.size(), 5u) << out;
    EXPECT_EQ(lines[0].rfind(" 8 1==> Kmstrans 2014                 , Katalog oprettet: ", 0), 0u);
    EXPECT_EQ(lines[1], " 8 2==> Opgave: Vejprojekt, Jnr.: 17-4, Init.: ABC");
    EXPECT_EQ(lines[2], " 8 3==> Fra koordinatsystem: utm32Eeuref89");
    EXPECT_EQ(lines[3], " 8 3==> Til koordinatsystem: s34jH_h_dvr90");
    EXPECT_EQ(lines[4], " 8 4==> Geoide: /geoide/");
    EXPECT_NE(out.find("\r\n"), std::string::npos); // project files end lines with CRLF

    run.inputPath = folder.file("findes-ikke.pkt");
    EXPECT_EQ(kmsRunFile(run, fakeTransform).outcome, KmsFileResult::Outcome::InputUnreadable);
}

TEST(KmsFileRun, PointsTextsAndOtherLines) {
    KmsFileRun run;
    run.sides = sides("utm32", "kp2000s");
    KmsFileResult counts;
    const std::vector<std::string> out =
        body({" 6 101          KS         6100000.000    500000.000       12.345  GPS",
              " 6 102          KS         6100010.000    500010.000", " 8 en kommentar",
              "12 TXT 6100000.000 500000.000 10.000 0.0 100 1 \"med hoejde\"",
              "10 TXT 6100000.000 500000.000 0.0 250 1 \"Vej\"", "ikke en post"},
             run, &counts);
    ASSERT_EQ(out.size(), 6u);
    // first + 2 (the library's y), second + 1, height + 3; no height stays no height; the
    // fields after the height as they stood.
    EXPECT_EQ(out[0], " 6 101          KS          6100002.000    500001.000        15.345  GPS");
    EXPECT_EQ(out[1], " 6 102          KS          6100012.000    500011.000  ------------");
    EXPECT_EQ(out[2], " 8 en kommentar");
    // A text with height is transformed with its height.
    EXPECT_EQ(out[3],
              "12 TXT         6100002.000   500001.000       13.000 0.0 100 1 \"med hoejde\"");
    EXPECT_EQ(out[4].substr(0, 3), "10 ");
    EXPECT_NE(out[4].find("6100002.000"), std::string::npos) << out[4];
    EXPECT_NE(out[4].find("Vej"), std::string::npos);
    EXPECT_EQ(out[5], "ikke en post");
    EXPECT_EQ(counts.points, 2);
    EXPECT_EQ(counts.texts, 2);
    EXPECT_EQ(counts.failed, 0);
}

TEST(KmsFileRun, ExchangesOfDktmAndTheCheckBoxes) {
    const std::string point = " 6 1            K          100.000      200.000";
    struct Case {
        const char* name;
        const char* from;
        const char* to;
        bool exchangeIn, exchangeOut;
        const char* first;
        const char* second;
    };
    // The fake adds 2 to what goes in as y (the first after the exchanges) and 1 to x.
    const Case cases[] = {
        {"plain", "utm32", "utm32", false, false, "102.000", "201.000"},
        {"dktm from-side", "dktm1", "utm32", false, false, "202.000", "101.000"},
        {"dktm and the input box cancel", "dktm1", "utm32", true, false, "102.000", "201.000"},
        {"dktm to-side", "utm32", "dktm2", false, false, "201.000", "102.000"},
        {"dktm to-side and the output box cancel", "utm32", "dktm2", false, true, "102.000",
         "201.000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KmsFileRun run;
        run.sides = sides(c.from, c.to);
        run.exchangeInput = c.exchangeIn;
        run.exchangeOutput = c.exchangeOut;
        const auto out = body({point}, run);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_NE(out[0].find(std::string(c.first) + "  "), std::string::npos) << out[0];
        EXPECT_LT(out[0].find(c.first), out[0].find(c.second)) << out[0];
    }
}

TEST(KmsFileRun, AFailedPointIsMarkedAndNeverWrittenAsIfTransformed) {
    KmsFileRun run;
    run.sides = sides("utm32", "kp2000s", "bad");
    KmsFileResult counts;
    const auto out = body({" 6 101          KS         6100000.000    500000.000       12.345",
                           " 6 102          KS         ugyldig        500000.000"},
                          run, &counts);
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[0], " 8  Transformationsfejl: 7");
    EXPECT_EQ(out[1], " 6 101          KS         ------------  ------------  ------------");
    EXPECT_EQ(out[1].find("6100000"), std::string::npos);
    // An unreadable coordinate is not sent to the library at all: the line stays as it stood,
    // behind the error line.
    EXPECT_EQ(out[2], " 8  Transformationsfejl: 5");
    EXPECT_EQ(out[3], " 6 102          KS         ugyldig        500000.000");
    EXPECT_EQ(counts.failed, 2);
}

TEST(KmsFileRun, GeographicCoordinatesInPackedAngles) {
    zov::base::FormatDecimals decimals;
    decimals.geographic = 5;
    zov::base::setFormatDecimals(decimals);
    const auto identity = [](const char*, const char*, double x, double y, double z, double* xo,
                             double* yo, double* zo) {
        *xo = x;
        *yo = y;
        *zo = z;
        return std::int32_t{0};
    };
    KmsFileRun run;
    run.sides = {"geo", "geo", "geoEeuref89", "geoEeuref89", "GMS"};
    KmsFileResult counts;
    const auto out = kmsTransformLines({" 6 1 K 553015.5 121000 10.0"}, run, identity, counts);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_NE(out[0].find("553015.50000"), std::string::npos) << out[0];
    EXPECT_NE(out[0].find("121000.00000"), std::string::npos) << out[0];
}

TEST(KmsFileRun, ThroughTheLibraryOutputFileAgainstSinglePoints) {
    int status = -1;
    std::string error;
    zov::base::bindTransformLibrary(status, &error, {ZOV_TRF_LIB_DIR});
    ASSERT_EQ(status, 0) << error;
    auto& trf = zov::base::transformLibrary();
    ASSERT_EQ(trf.initLibrary2(""), 0);
    const PointTransform transform = trf.transform;
    KmsFileRun run;
    run.sides = {"utm32", "s34j", "utm32Eeuref89", "s34j_", "G"};
    KmsFileResult counts;
    const auto out = kmsTransformLines(
        {" 6 1 K 6300000.000 530000.000", " 6 2 K 6100000.000 880000.000"}, run, transform, counts);
    // The second lies on Bornholm, outside Jutland's polynomials.
    ASSERT_EQ(out.size(), 3u);
    const KmsPointResult one =
        kmsTransformPoint(run.sides, {"1", "K", 6300000, 530000, 0}, transform);
    ASSERT_EQ(one.status, 0);
    EXPECT_NE(out[0].find(zov::base::formatCoordinate(one.first)), std::string::npos) << out[0];
    EXPECT_EQ(out[1].rfind(" 8  Transformationsfejl: ", 0), 0u) << out[1];
    EXPECT_EQ(counts.failed, 1);
    trf.terminateLibrary();
    trf.release();
}

TEST(KmsSinglePoint, NamesFieldsAndResultFile) {
    const KmsSides s = sides("utm32", "kp2000s");
    const KmsPointResult r = kmsTransformPoint(s, {" ", "", 6100000, 500000, 10}, fakeTransform);
    EXPECT_EQ(r.number, "1");
    EXPECT_EQ(r.code, "1");
    const KmsPointFields f = kmsPointFields(s, r);
    ASSERT_EQ(f.first.size(), 1u);
    EXPECT_EQ(f.first[0], "6100002.000");
    EXPECT_EQ(f.second[0], "500001.000");
    EXPECT_EQ(f.height, "13.000");
    EXPECT_EQ(f.heightDifference, "3.000");
    const auto lines =
        kmsResultFileLines({"utm32", "kp2000s", "utm32Eeuref89", "kp2000sE", "G"}, r);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], " 8 utm32Eeuref89 --> kp2000sE");
    EXPECT_EQ(lines[1], " 6 1            1           6100002.000    500001.000        13.000");

    // A failure fills nothing.
    const KmsPointResult bad =
        kmsTransformPoint(sides("utm32", "kp2000s", "bad"), {"1", "K", 1, 2, 3}, fakeTransform);
    EXPECT_EQ(bad.status, 7);
    const KmsPointFields empty = kmsPointFields(s, bad);
    EXPECT_EQ(empty.first[0], "");
    EXPECT_EQ(empty.height, "------------");

    // Degrees, minutes and seconds out.
    const auto identity = [](const char*, const char*, double x, double y, double z, double* xo,
                             double* yo, double* zo) {
        *xo = x;
        *yo = y;
        *zo = z;
        return std::int32_t{0};
    };
    const KmsSides geo{"geo", "geo", "geoEeuref89", "geoEeuref89", "GMS"};
    const KmsPointResult g = kmsTransformPoint(geo, {"7", "K", 553015.5, 121000, 0}, identity);
    const KmsPointFields gf = kmsPointFields(geo, g);
    ASSERT_EQ(gf.first.size(), 3u);
    EXPECT_EQ(gf.first[0], "55");
    EXPECT_EQ(gf.first[1], "30");
    EXPECT_EQ(gf.first[2], "15.50000");
    EXPECT_EQ(gf.second[0], "12");
    EXPECT_EQ(gf.second[1], "10");
}

TEST(KmsClipboard, RecordSixLineInAndTheLineOut) {
    KmsClipboardPoint p;
    ASSERT_TRUE(kmsPointFromClipboard(" 6 101 KS 6100000.1234 500000.5 12.3456\r\n", p));
    EXPECT_EQ(p.number, "101");
    EXPECT_EQ(p.first, "6100000.123");
    EXPECT_EQ(p.second, "500000.500");
    EXPECT_EQ(p.height, "12.346");
    EXPECT_FALSE(kmsPointFromClipboard(" 8 kommentar", p));
    EXPECT_FALSE(kmsPointFromClipboard(" 6 101 KS tekst", p));
    EXPECT_FALSE(kmsPointFromClipboard("", p));
    EXPECT_EQ(kmsClipboardLine("101", "6100000.123", "500000.500", "12.346"),
              " 6 101          -          6100000.123   500000.500    12.346      ");
}

TEST(KmsFields, NumberChecks) {
    const struct {
        const char* text;
        bool integer;
        const char* after;
        const char* message;
    } cases[] = {
        {"", false, "0", ""},
        {"  ", true, "0", ""},
        {"12.5", false, "12.5", ""},
        {"12 5", false, "12 5", "Fejl i input"},
        {"abc", false, "abc", "Fejl i input, Indtast tal"},
        {"12.5", true, "12.5", "Fejl i input, Indtast tal"},
        {"-7", true, "-7", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const KmsFieldCheck check = kmsCheckNumericField(c.text, c.integer);
        EXPECT_EQ(check.text, c.after);
        EXPECT_EQ(check.message, c.message);
    }
}

namespace {

// Through the library to geographic coordinates: what the catalogue's records come out as.
struct LibraryRun {
    LibraryRun() {
        int status = -1;
        zov::base::bindTransformLibrary(status, &error, {ZOV_TRF_LIB_DIR});
        bound = status == 0 && zov::base::transformLibrary().initLibrary2("") == 0;
    }
    ~LibraryRun() {
        if (bound)
            zov::base::transformLibrary().terminateLibrary();
        zov::base::transformLibrary().release();
    }
    std::string error;
    bool bound = false;
};

} // namespace

TEST(KmsFileRun, EveryRecordComesThroughInTheOneTargetSystem) {
    LibraryRun library;
    ASSERT_TRUE(library.bound) << library.error;
    const PointTransform transform = zov::base::transformLibrary().transform;
    zov::base::FormatDecimals decimals;
    decimals.geographic = 8;
    zov::base::setFormatDecimals(decimals);
    KmsFileRun run;
    run.sides = {"utm32", "geo", "utm32Eeuref89", "geoEeuref89", "G"};
    KmsFileResult counts;
    const std::vector<std::string> input{
        " 8 V1==>  6223880.000   575220.000  6224180.000   574880.000",
        "10 VEJTXT      6224140.000   575040.000 192   300  1 \xC5"
        "byh\xF8j Ringvej",
        "12 KOTE        6224151.664   575160.077       44.206   0   100  1 44.21",
        " 6 B7           BR\xD8ND        6224012.310    575101.220       34.709 ---------- 150 5",
    };
    const auto out = kmsTransformLines(input, run, transform, counts);
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(counts.failed, 0);
    EXPECT_EQ(counts.views, 1);
    // Each position is where the single-point run puts it (the same library call), in degrees.
    const auto degrees = [&](double first, double second) {
        const KmsPointResult r =
            kmsTransformPoint(run.sides, {"1", "K", first, second, 0}, transform);
        EXPECT_EQ(r.status, 0);
        return std::pair{zov::base::formatGeographicCoordinate(radiansToAngle(r.first, "G")),
                         zov::base::formatGeographicCoordinate(radiansToAngle(r.second, "G"))};
    };
    const auto [textLat, textLon] = degrees(6224140.000, 575040.000);
    EXPECT_EQ(out[1], "10 VEJTXT     " + textLat + " " + textLon +
                          " 192   300  1 \xC5"
                          "byh\xF8j Ringvej");
    const auto [koteLat, koteLon] = degrees(6224151.664, 575160.077);
    EXPECT_EQ(out[2],
              "12 KOTE       " + koteLat + " " + koteLon + "       44.206   0   100  1 44.21");
    // The point keeps its origin, rotation and group.
    const auto [pointLat, pointLon] = degrees(6224012.310, 575101.220);
    EXPECT_EQ(out[3], " 6 B7           BR\xD8ND      " + pointLat + "  " + pointLon +
                          "        34.709 ---------- 150 5");
    // The view is the box of its four transformed corners, in the order the line had them:
    // the first coordinate rising, the second falling.
    double lat[2] = {1e9, -1e9}, lon[2] = {1e9, -1e9};
    for (double n : {6223880.0, 6224180.0})
        for (double e : {575220.0, 574880.0}) {
            const KmsPointResult r = kmsTransformPoint(run.sides, {"1", "K", n, e, 0}, transform);
            lat[0] = std::min(lat[0], r.first), lat[1] = std::max(lat[1], r.first);
            lon[0] = std::min(lon[0], r.second), lon[1] = std::max(lon[1], r.second);
        }
    const auto g = [](double r) {
        return zov::base::formatGeographicCoordinate(radiansToAngle(r, "G"));
    };
    EXPECT_EQ(out[0],
              " 8 V1==> " + g(lat[0]) + " " + g(lon[1]) + " " + g(lat[1]) + " " + g(lon[0]));
    // Degrees with eight decimals, not radians: UTM32 575 km east is 1.2 degrees east of 9.
    EXPECT_NEAR(std::stod(textLat), 56.15, 0.02);
    EXPECT_NEAR(std::stod(textLon), 10.21, 0.02);
    zov::base::setFormatDecimals({});
}

TEST(KmsFileRun, LinesThatDoNotReadAreKeptByteForByteNamedAndCounted) {
    // Through the file run: every record kind the run transforms, with a field that does not
    // read, comes out exactly as it stood (every byte: case, tabs, trailing blanks, the fields
    // after the bad one) behind the error line; it is named by its line number and the field
    // as the file holds it, and counted. The good lines between them are transformed.
    const struct {
        const char* line;
        const char* problem;
    } cases[] = {
        {" 6 P4 PKT 6224034.903 575031.433 3l.476 GPS 150 5",
         "h\xF8jden \"3l.476\" er ikke et tal"},
        {" 6 P5 PKT 6224034,903 575031,433 34,709 GPS 150 5",
         "komma som decimaltegn i \"6224034,903\" (brug punktum)"},
        {" 6 p6\tkode 62239x1.408\t574912.121  ", "1. koordinat \"62239x1.408\" er ikke et tal"},
        {" 6 P7 PKT 6224034.903", "2. koordinat mangler"},
        {"10 TXT 6224034,903 575031,433   0  100  1 Vejskilt",
         "komma som decimaltegn i \"6224034,903\" (brug punktum)"},
        {"12 TXT 6224034.903 575031.433 3x.10   0  100  1 Kote",
         "h\xF8jden \"3x.10\" er ikke et tal"},
        {" 8 V1==> 6224000.000 57500O.000 6225000.000 576000.000",
         "visningen \"57500O.000\" er ikke et tal"},
        {" 8 V2==> 6224000.000 575000.000", "visningen mangler en koordinat"},
    };
    ScratchFolder folder;
    const std::string input = folder.path() + "/ind.pkt";
    const std::string good = " 6 1 K 6100000.000 500000.000 12.345";
    {
        std::ofstream in(input, std::ios::binary);
        for (const auto& c : cases)
            in << good << "\r\n" << c.line << "\r\n";
    }
    KmsFileRun run;
    run.sides = sides("utm32", "kp2000s");
    run.inputPath = input;
    run.outputPath = folder.path() + "/ud.pkt";
    const KmsFileResult result = kmsRunFile(run, fakeTransform);
    ASSERT_EQ(result.outcome, KmsFileResult::Outcome::Done);
    const auto out = zov::base::readTextLines(run.outputPath);
    ASSERT_TRUE(out);
    const std::size_t header = kmsFileHeader(run.sides, "").size();
    ASSERT_EQ(out->size(), header + 3 * std::size(cases));
    ASSERT_EQ(result.problems.size(), std::size(cases));
    EXPECT_EQ(result.problemCount, std::size(cases));
    EXPECT_EQ(result.failed, static_cast<int>(std::size(cases)));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const std::size_t at = header + 3 * i;
        EXPECT_NE((*out)[at].find("6100002.000"), std::string::npos) << (*out)[at];
        EXPECT_EQ((*out)[at + 1], " 8  Transformationsfejl: 5") << cases[i].line;
        EXPECT_EQ((*out)[at + 2], cases[i].line);
        EXPECT_EQ(result.problems[i].line, 2 * i + 2) << cases[i].line;
        EXPECT_EQ(result.problems[i].text, cases[i].problem) << cases[i].line;
    }
    // The run's message names and counts them, in Windows-1252.
    const auto told = kmsFileResultText(run, result);
    ASSERT_GE(told.size(), 4u);
    EXPECT_EQ(told[2], "8 linier kunne ikke l\xE6ses:");
    EXPECT_EQ(told[3], std::string("Linie 2: ") + cases[0].problem);
    // A height written as dashes is no height, not a fault.
    KmsFileResult counts;
    body({" 6 5 K 6100000.000 500000.000 ---------- GPS"}, run, &counts);
    EXPECT_EQ(counts.problemCount, 0u);
    EXPECT_EQ(counts.failed, 0);
}

TEST(KmsFileRun, ARunThatCannotDoItsJobLeavesTheEarlierOutputAsItWas) {
    ScratchFolder folder;
    const std::string input = folder.path() + "/in.pkt";
    const std::string output = folder.path() + "/out.pkt";
    const std::string earlier = " 8 en god tidligere koersel\r\n 6 1 K 1.000 2.000\r\n";
    zov::platform::writeFileAtomically(output, earlier);
    KmsFileRun run;
    run.sides = sides("utm32", "kp2000s");
    run.inputPath = input;
    run.outputPath = output;
    using Outcome = KmsFileResult::Outcome;
    const struct {
        const char* what;
        std::string content; // of the input
        KmsSides sides;
        bool outputIsInput;
        Outcome outcome;
        const char* message; // the start of the first line told the user
    } cases[] = {
        {"binary input",
         std::string(" 6 1 K 1 2\r\n\x7f"
                     "ELF\x02\x01\x01\0\0\0",
                     20),
         sides("utm32", "kp2000s"), false, Outcome::InputNotText, "Filen "},
        {"no systems chosen", " 6 1 K 1 2\r\n", KmsSides{}, false, Outcome::NoSystems,
         "V\xE6lg Fra-system og Til-system"},
        {"the output is the input", " 6 1 K 1 2\r\n", sides("utm32", "kp2000s"), true,
         Outcome::SameFile, "Output-kataloget er det samme som input-kataloget"},
        {"a pair the library cannot serve", " 6 1 K 1 2\r\n", sides("utm32", "kp2000s", "ukendt"),
         false, Outcome::PairNotServed, "Transformationen ukendt --> b kan ikke udf\xF8res"},
    };
    for (const auto& c : cases) {
        zov::platform::writeFileAtomically(input, c.content);
        run.sides = c.sides;
        run.outputPath = c.outputIsInput ? input : output;
        const KmsFileResult result = kmsRunFile(run, fakeTransform);
        EXPECT_EQ(result.outcome, c.outcome) << c.what;
        EXPECT_EQ(ScratchFolder::read(output), earlier) << c.what;
        EXPECT_EQ(ScratchFolder::read(input), c.content) << c.what;
        const auto text = kmsFileResultText(run, result);
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text[0].rfind(c.message, 0), 0u) << c.what << ": " << text[0];
        EXPECT_EQ(std::find(text.begin(), text.end(), "Slut..."), text.end()) << c.what;
    }
    // Stopped half-way: nothing written either.
    std::string many;
    for (int i = 0; i < 20000; ++i)
        many += " 6 " + std::to_string(i) + " K 6100000.000 500000.000 1.0\r\n";
    zov::platform::writeFileAtomically(input, many);
    run.sides = sides("utm32", "kp2000s");
    run.outputPath = output;
    int reports = 0;
    const KmsFileResult stopped =
        kmsRunFile(run, fakeTransform, [&](std::uint64_t done, std::uint64_t total) {
            EXPECT_LE(done, total);
            return ++reports < 2;
        });
    EXPECT_EQ(stopped.outcome, Outcome::Stopped);
    EXPECT_EQ(ScratchFolder::read(output), earlier);
    // And a full run tells its counts.
    const KmsFileResult done = kmsRunFile(run, fakeTransform);
    EXPECT_EQ(done.outcome, Outcome::Done);
    EXPECT_EQ(done.points, 20000);
    const auto text = kmsFileResultText(run, done);
    EXPECT_EQ(text.front().rfind("20000 punkter og 0 tekster transformeret til ", 0), 0u)
        << text.front();
    EXPECT_EQ(text.back(), "Slut...");
}

TEST(KmsFileRun, LineEndsOfEveryKindAndBytesNoCatalogueHolds) {
    ScratchFolder folder;
    KmsFileRun run;
    run.sides = sides("utm32", "kp2000s");
    run.inputPath = folder.path() + "/in.pkt";
    run.outputPath = folder.path() + "/out.pkt";
    // CR LF, LF and CR line ends; a tab, a form feed and the old end-of-file mark inside
    // lines; a CR LF split between the reader's first and second megabyte; no end at the end.
    std::vector<std::string> lines{" 6 1 K 6100000.000 500000.000 1.0",
                                   " 6 2 k\t6100001.000\t500000.000\t2.0 \f",
                                   " 6 3 K 6100002.000 500000.000 3.0 \x1a", " 8 efter CR"};
    std::string content = lines[0] + "\r\n" + lines[1] + "\n" + lines[2] + "\r" + lines[3] + "\r\n";
    constexpr std::size_t kMegabyte = 1 << 20;
    for (int i = 0; content.size() < kMegabyte - 200; ++i) {
        lines.push_back(" 6 " + std::to_string(i) + " K 6100000.000 500000.000 1.0");
        content += lines.back() + "\r\n";
    }
    lines.push_back(" 8 " + std::string(kMegabyte - 1 - content.size() - 3, 'x'));
    content += lines.back() + "\r\n";
    // The CR ends the reader's first megabyte, its LF begins the second.
    ASSERT_EQ(content.substr(kMegabyte - 1, 2), "\r\n");
    lines.push_back(" 6 9 K 6100003.000 500000.000 4.0");
    content += lines.back();
    zov::platform::writeFileAtomically(run.inputPath, content);
    const KmsFileResult result = kmsRunFile(run, fakeTransform);
    ASSERT_EQ(result.outcome, KmsFileResult::Outcome::Done);
    KmsFileResult expectedCounts;
    const std::vector<std::string> expected =
        kmsTransformLines(lines, run, fakeTransform, expectedCounts);
    std::vector<std::string> written =
        zov::base::splitTextLines(ScratchFolder::read(run.outputPath));
    ASSERT_EQ(written.size(), expected.size() + 5);
    written.erase(written.begin(), written.begin() + 5); // the header
    EXPECT_EQ(written, expected);
    EXPECT_EQ(result.points, expectedCounts.points);
    EXPECT_EQ(result.failed, 0);
    EXPECT_EQ(written[1], " 6 2            K           6100003.000    500001.000         5.000 \f");
    // A NUL or another control byte anywhere in a line: the line is named, nothing written.
    const std::string line3 = " 6 3 K 6100002.000 500000.000 3.0 OPR 12 3 og lidt mere tekst her";
    for (const std::size_t at : {0u, 7u, 8u, 15u, 16u, 60u, 64u})
        for (const char byte : {'\0', '\x01', '\x1b'}) {
            std::string bad = line3;
            bad[at] = byte;
            zov::platform::writeFileAtomically(run.inputPath, lines[0] + "\r\n" + lines[1] +
                                                                  "\r\n" + bad + "\r\n" + lines[3] +
                                                                  "\r\n");
            const KmsFileResult refused = kmsRunFile(run, fakeTransform);
            EXPECT_EQ(refused.outcome, KmsFileResult::Outcome::InputNotText) << at;
            EXPECT_EQ(refused.notTextLine, 3u) << at;
        }
}

// The reader looks for commas and quotes as it looks for a line's end, and a line it finds
// one in goes to the general reader: at every place in the line, the file gives what the
// lines give one by one (where the plain reader looks for them itself).
TEST(KmsFileRun, CommasAndQuotesFoundAtEveryPlaceOfALine) {
    ScratchFolder folder;
    KmsFileRun run;
    run.sides = sides("utm32", "kp2000s");
    run.inputPath = folder.path() + "/in.pkt";
    run.outputPath = folder.path() + "/out.pkt";
    const std::string values = " K 6100000.000 500000.000 1.0";
    std::vector<std::string> lines;
    for (std::size_t n = 0; n < 40; ++n) {
        const std::string blanks(n + 1, ' ');
        // A comma or quotes in the number: other fields than the plain reader would take.
        lines.push_back(" 6" + blanks + "1,2" + values);
        lines.push_back(" 6" + blanks + "\"1\"" + values);
        // A decimal comma after the height: the line is named.
        lines.push_back(" 6 1" + values + blanks + "1,5");
        lines.push_back(" 6 1" + values + " OPR" + blanks + "1,5 x");
    }
    std::string content;
    for (const std::string& line : lines)
        content += line + "\r\n";
    zov::platform::writeFileAtomically(run.inputPath, content);
    const KmsFileResult result = kmsRunFile(run, fakeTransform);
    ASSERT_EQ(result.outcome, KmsFileResult::Outcome::Done);
    KmsFileResult expectedCounts;
    const std::vector<std::string> expected =
        kmsTransformLines(lines, run, fakeTransform, expectedCounts);
    std::vector<std::string> written =
        zov::base::splitTextLines(ScratchFolder::read(run.outputPath));
    ASSERT_EQ(written.size(), expected.size() + 5);
    written.erase(written.begin(), written.begin() + 5); // the header
    EXPECT_EQ(written, expected);
    EXPECT_EQ(result.problemCount, expectedCounts.problemCount);
    EXPECT_EQ(result.failed, expectedCounts.failed);
    // Every decimal comma is named, and the line is not transformed.
    EXPECT_EQ(result.problemCount, 3 * 40u);
    EXPECT_EQ(std::count(written.begin(), written.end(), " 8  Transformationsfejl: 5"),
              result.failed);
}

TEST(KmsPrecision, ANoteForEachOutputThatRoundsAwayMoreThanAMillimetre) {
    using zov::base::FormatDecimals;
    const struct {
        const char* toSystem;
        const char* format;
        FormatDecimals decimals;
        std::vector<std::string> notes;
    } cases[] = {
        {"geo",
         "G",
         {},
         {"Grader (G) skrives med 5 decimaler, som kan flytte et punkt op til "
          "0.644 m; 8 decimaler (kelu.par 169) holder 1 mm."}},
        {"geo",
         "GM",
         {},
         {"Minutter (GM) skrives med 5 decimaler, som kan flytte et punkt op til "
          "0.011 m; 7 decimaler (kelu.par 169) holder 1 mm."}},
        {"geo", "GMS", {}, {}},
        {"geo",
         "GMS",
         {3, 4, 3},
         {"Sekunder (GMS) skrives med 4 decimaler, som kan flytte et "
          "punkt op til 0.002 m; 5 decimaler (kelu.par 169) holder 1 mm."}},
        {"geo", "G", {3, 8, 3}, {}},
        {"utm32", "G", {}, {}},
        {"s34j",
         "GMS",
         {2, 5, 3},
         {"Koordinater skrives med 2 decimaler, som kan flytte et punkt op "
          "til 0.007 m; 3 decimaler (kelu.par 49) holder 1 mm."}},
        {"kp2000s",
         "GMS",
         {3, 5, 1},
         {"H\xF8jder skrives med 1 decimal, som kan flytte et punkt op "
          "til 0.050 m; 3 decimaler (kelu.par 124) holder 1 mm."}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kmsPrecisionNotes(c.toSystem, c.format, c.decimals), c.notes)
            << c.toSystem << " " << c.format << " " << c.decimals.geographic;
}

TEST(KmsPrecision, TheProposedDecimalsKeepAMillimetreThroughTheLibrary) {
    // Points of Jutland, Zealand and Bornholm through degrees ("G") and back, by the file run
    // and the library: with kelu.par 169's 5 decimals they move by up to the note's figure
    // and by more than a millimetre; with the 8 the note proposes they stay within one.
    LibraryRun library;
    ASSERT_TRUE(library.bound) << library.error;
    auto& trf = zov::base::transformLibrary();
    std::vector<std::string> points;
    for (int i = 0; i < 40; ++i)
        points.push_back(" 6 " + std::to_string(i) + " K " +
                         zov::base::formatCoordinate(6050000.0 + i * 9876.543) + " " +
                         zov::base::formatCoordinate(450000.0 + i * 12345.678) + " 10.000");
    KmsFileRun there, back;
    there.sides = {"utm32", "geo", "utm32Eeuref89", "geoEeuref89", "G"};
    back.sides = {"geo", "utm32", "geoEeuref89", "utm32Eeuref89", "G"};
    const auto moved = [&](int geographicDecimals) {
        zov::base::setFormatDecimals({3, geographicDecimals, 3});
        KmsFileResult a, b;
        const auto degrees = kmsTransformLines(points, there, trf.transform, a);
        const auto again = kmsTransformLines(degrees, back, trf.transform, b);
        EXPECT_EQ(a.failed + b.failed, 0);
        // The most a point moved, and the most an axis moved.
        std::pair<double, double> most{0, 0};
        for (std::size_t i = 0; i < points.size(); ++i) {
            zov::base::PointRecord in, out;
            zov::base::parsePointRecord(points[i], in);
            zov::base::parsePointRecord(again[i], out);
            const double d1 = std::abs(out.first - in.first), d2 = std::abs(out.second - in.second);
            most.first = std::max(most.first, std::hypot(d1, d2));
            most.second = std::max({most.second, d1, d2});
        }
        return most;
    };
    const auto five = moved(5), eight = moved(8);
    zov::base::setFormatDecimals({});
    EXPECT_GT(five.first, 0.1);
    // The note's 0.644 m, and the millimetres the way back is written in.
    EXPECT_LE(five.first, 0.645);
    // Each coordinate within its own last place: 1 mm.
    EXPECT_LE(eight.second, 0.001 + 1e-9);
}
