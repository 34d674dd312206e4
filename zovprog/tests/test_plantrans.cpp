// PLANTRANS end to end: a chosen similarity comes back from exact common points, the
// points and texts are moved by it, the fixed-point modes decide what the new
// catalogue holds, and the failures give their messages.

#include "project_fixture.h"

#include <cctype>
#include <cmath>

namespace zovprog_test {
namespace plantrans_test {

constexpr double kPi = 3.14159265358979;

std::string fixed(double value, int decimals) {
    std::ostringstream s;
    s.imbue(std::locale::classic());
    s.setf(std::ios::fixed);
    s.precision(decimals);
    s << value;
    return s.str();
}

std::string point(const std::string& number, const std::string& code, double first, double second,
                  double height, int decimals) {
    return " 6 " + number + std::string(13 - number.size(), ' ') + code + "  " +
           fixed(first, decimals) + "  " + fixed(second, decimals) + "  " + fixed(height, 3) +
           "\r\n";
}

// The similarity: first = a A + b B + d, second = a B - b A + c.
struct Similarity {
    double a, b, c, d;
    double first(double A, double B) const { return a * A + b * B + d; }
    double second(double A, double B) const { return a * B - b * A + c; }
};

const Similarity kTruth = [] {
    const double theta = 37.5 * kPi / 200.0, m = 1.0001;
    return Similarity{m * std::cos(theta), m * std::sin(theta), 2345.6789, -1234.5678};
}();

struct Source {
    const char* number;
    double A, B;
};
const Source kSources[] = {{"P1", 1000.0, 2000.0},     {"P2", 1350.25, 2100.5},
                           {"P3", 1180.125, 2600.75},  {"P4", 900.5, 2450.0},
                           {"N1", 1111.111, 2222.222}, {"N2", 1500.0, 1800.0}};

class PlantransTest : public ProjectTest {
protected:
    void catalogues(int commonPoints, const Similarity& t = kTruth) {
        std::string source = " 8  lokale koordinater\r\n";
        for (const Source& s : kSources)
            source += point(s.number, "K", s.A, s.B, 10.0, 4);
        source += "10 SKILT      1100.0000  2100.0000   50       2  1 Tekst ved P1\r\n";
        put("lokal.pkt", source);
        std::string fixedPoints;
        for (int k = 0; k < commonPoints; ++k)
            fixedPoints += point(kSources[k].number, "F", t.first(kSources[k].A, kSources[k].B),
                                 t.second(kSources[k].A, kSources[k].B), 20.0, 10);
        put("fix.fix", fixedPoints);
        control({"lokal.pkt", "fix.fix", "ny.pkt", "plan.res"});
    }
    // The control file names the files with their folder: a bare name would be taken
    // from the working folder of its kind, which these projects leave empty.
    void control(const std::vector<std::string>& names) {
        std::string text;
        for (const std::string& name : names)
            text += at(name).string() + "\r\n";
        put("styr.txt", text);
    }
    HostResult plantrans(int mode, int scaleFixed, int pointCatalogues = 1,
                         int fixedCatalogues = 1) {
        return host({"PLANTRANS", std::to_string(pointCatalogues), std::to_string(fixedCatalogues),
                     std::to_string(mode), std::to_string(scaleFixed), project.string(),
                     at("styr.txt").string()});
    }
};

TEST_F(PlantransTest, ChosenSimilarityIsRecoveredAndAppliedToPointsAndTexts) {
    catalogues(4);
    const HostResult r = plantrans(0, 0);
    EXPECT_EQ(r.out, "MSG: Slut ...\n");
    EXPECT_EQ(r.err, "");
    const std::string listing = file("plan.res");
    const std::string one = lineStarting(listing, " Yt = "), two = lineStarting(listing, " Xt = ");
    ASSERT_EQ(one.size(), 76u);
    ASSERT_EQ(two.size(), 76u);
    const double sign1 = one[56] == '-' ? -1 : 1, sign2 = two[56] == '-' ? -1 : 1;
    EXPECT_NEAR(numberAt(one, 7, 24), kTruth.b, 1e-9);
    EXPECT_NEAR(numberAt(one, 33, 50), kTruth.a, 1e-9);
    EXPECT_NEAR(sign1 * numberAt(one, 59, 76), kTruth.d, 1e-9);
    EXPECT_NEAR(numberAt(two, 7, 24), kTruth.a, 1e-9);
    EXPECT_NEAR(numberAt(two, 33, 50), kTruth.b, 1e-9);
    EXPECT_NEAR(sign2 * numberAt(two, 59, 76), kTruth.c, 1e-9);
    EXPECT_NE(listing.find(cp(" Målestoksfaktor :        1.000100000")), std::string::npos);
    EXPECT_NE(listing.find(" Indpasningsmiddelfejl :     0.0000 m"), std::string::npos);
    EXPECT_NE(listing.find(" Drejningsvinkel       :    37.5000"), std::string::npos);
    expectGolden(maskedFile("plan.res"), "plantrans_mode0.res");

    // Mode 0: the common points stay out; the other points and the text are moved.
    const std::vector<std::string> out = lines(file("ny.pkt"));
    ASSERT_EQ(out.size(), 5u);
    for (int k = 4; k < 6; ++k) {
        std::istringstream in(out[static_cast<std::size_t>(k - 2)]);
        in.imbue(std::locale::classic());
        int code = 0;
        std::string number, pointCode;
        double first = 0, second = 0, height = 0;
        in >> code >> number >> pointCode >> first >> second >> height;
        EXPECT_EQ(number, kSources[k].number);
        EXPECT_NEAR(first, kTruth.first(kSources[k].A, kSources[k].B), 0.0005);
        EXPECT_NEAR(second, kTruth.second(kSources[k].A, kSources[k].B), 0.0005);
        EXPECT_NEAR(height, 10.0, 1e-9);
    }
    std::istringstream text(out[4]);
    text.imbue(std::locale::classic());
    int code = 0;
    std::string textCode;
    double first = 0, second = 0;
    text >> code >> textCode >> first >> second;
    EXPECT_EQ(code, 10);
    EXPECT_NEAR(first, kTruth.first(1100.0, 2100.0), 0.0005);
    EXPECT_NEAR(second, kTruth.second(1100.0, 2100.0), 0.0005);
    EXPECT_NE(out[4].find("Tekst ved P1"), std::string::npos);
}

TEST_F(PlantransTest, FixedPointModesDecideWhatTheNewCatalogueHolds) {
    struct Case {
        int mode;
        std::vector<std::string> numbers;
        const char* modeLine;
    };
    const std::vector<Case> cases = {
        {0, {"N1", "N2"}, " Fixpunkter overføres ikke til nyt katalog."},
        {1,
         {"P1", "P2", "P3", "P4", "N1", "N2"},
         " Fixpunkter overføres u-transformerede til nyt katalog."},
        {2,
         {"P1", "P2", "P3", "P4", "N1", "N2"},
         " Fixpunkter overføres transformerede til nyt katalog."},
    };
    catalogues(4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        const HostResult r = plantrans(c.mode, 0);
        EXPECT_EQ(r.out, "MSG: Slut ...\n");
        std::vector<std::string> numbers;
        std::string p1Code;
        for (const std::string& line : lines(file("ny.pkt"))) {
            if (line.rfind(" 6 ", 0) != 0)
                continue;
            std::istringstream in(line);
            int code = 0;
            std::string number, pointCode;
            in >> code >> number >> pointCode;
            numbers.push_back(number);
            if (number == "P1")
                p1Code = pointCode;
        }
        EXPECT_EQ(numbers, c.numbers);
        if (c.mode == 1) {
            EXPECT_EQ(p1Code, "F"); // the fixed point itself
        }
        if (c.mode == 2) {
            EXPECT_EQ(p1Code, "K");
        }
        EXPECT_NE(file("plan.res").find(cp(c.modeLine)), std::string::npos);
    }
}

TEST_F(PlantransTest, FixedScaleGivesARotationAndTheNote) {
    catalogues(4);
    const HostResult r = plantrans(0, 1);
    EXPECT_EQ(r.out, "MSG: Slut ...\n");
    const std::string listing = file("plan.res");
    EXPECT_NE(listing.find(cp(" NB: Beregning er foretaget uden målestoksændring")),
              std::string::npos);
    EXPECT_NE(listing.find(cp(" Målestoksfaktor :        1.000100000")), std::string::npos);
    const double a = numberAt(lineStarting(listing, " Xt = "), 7, 24);
    const double b = numberAt(lineStarting(listing, " Yt = "), 7, 24);
    EXPECT_NEAR(a * a + b * b, 1.0, 1e-8);
    EXPECT_NEAR(std::atan2(b, a) * 200.0 / kPi, 37.5, 1e-7);
}

TEST_F(PlantransTest, FewerThanTwoCommonPointsFailTheRunWithoutAnEndMessage) {
    catalogues(1);
    put("ny.pkt", " 8  tidligere resultat\r\n");
    put("plan.res", " tidligere liste\r\n");
    const HostResult r = plantrans(0, 0);
    // The fit's own words, then the catalogues it is about; an end message after them
    // would read as a run that went well.
    const std::string err = zov::test_support::joinedErrorLines(r.err);
    EXPECT_EQ(err.rfind("ERR: Der er < 2 punkter til tranformations beregning\nERR: Fejl i "
                        "transformation !\nERR:  Katalogerne /",
                        0),
              0u)
        << err;
    // The long folder is broken across lines: its catalogue names are looked for.
    EXPECT_NE(err.find("lokal.pkt og "), std::string::npos) << err;
    EXPECT_NE(err.find("fix.fix har 1 fælles punkt - intet er ændret\n"), std::string::npos) << err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.exitCode, 1);
    // A failed run puts none of its files in place, its listing neither.
    EXPECT_EQ(file("ny.pkt"), " 8  tidligere resultat\r\n");
    EXPECT_EQ(file("plan.res"), " tidligere liste\r\n");
}

TEST_F(PlantransTest, NorthFirstSystemSwapsTheColumnPairs) {
    parameters("2 UTM\r\n");
    catalogues(4);
    const HostResult r = plantrans(0, 0);
    EXPECT_EQ(r.out, "MSG: Slut ...\n");
    // The rows show the catalogue's own first column first.
    std::string row;
    bool inTable = false;
    for (const std::string& line : lines(file("plan.res"))) {
        if (line.find("Beregnede koordinater") != std::string::npos)
            inTable = true;
        if (inTable && line.rfind(" N1", 0) == 0)
            row = line;
    }
    ASSERT_FALSE(row.empty());
    EXPECT_NEAR(numberAt(row, 13, 24), 1111.111, 1e-9);
    EXPECT_NEAR(numberAt(row, 25, 36), 2222.222, 1e-9);
    EXPECT_NEAR(numberAt(row, 39, 50), kTruth.first(1111.111, 2222.222), 0.0005);
    EXPECT_NEAR(numberAt(row, 51, 62), kTruth.second(1111.111, 2222.222), 0.0005);
    const std::string n1 = lineStarting(file("ny.pkt"), " 6 N1");
    std::istringstream in(n1);
    in.imbue(std::locale::classic());
    int code = 0;
    std::string number, pointCode;
    double first = 0, second = 0;
    in >> code >> number >> pointCode >> first >> second;
    EXPECT_NEAR(first, kTruth.first(1111.111, 2222.222), 0.0005);
    EXPECT_NEAR(second, kTruth.second(1111.111, 2222.222), 0.0005);
}

TEST_F(PlantransTest, ControlFileAndCountProblemsAreReported) {
    catalogues(4);
    const HostResult tooMany = plantrans(0, 0, 4, 1);
    EXPECT_NE(
        tooMany.err.find("ERR:  Der kan højst angives 3 punktkataloger og 3 fikspunktkataloger !"),
        std::string::npos);
    EXPECT_EQ(tooMany.exitCode, 1);
    control({"lokal.pkt"});
    const HostResult shortFile = plantrans(0, 0);
    EXPECT_NE(shortFile.err.find("har for få linier: 4 forventes, 1 fundet - intet er ændret"),
              std::string::npos)
        << shortFile.err;
    EXPECT_EQ(shortFile.exitCode, 1);
    control({"lokal.pkt", "findes-ikke.fix", "ny.pkt", "plan.res"});
    const HostResult missing = plantrans(0, 0);
    EXPECT_NE(missing.err.find("ERR: Filen " + at("findes").string().substr(0, 20)),
              std::string::npos)
        << missing.err;
    // The run stops at the catalogue it cannot read, and says it failed.
    EXPECT_EQ(missing.exitCode, 1);
}

} // namespace plantrans_test
} // namespace zovprog_test

namespace zovprog_test {
namespace plantrans_test {

// A coordinate typed with a letter O for a zero is a format error naming the catalogue
// and its line; the fit does not quietly go without the point, and nothing is written.
TEST_F(PlantransTest, ACoordinateThatIsNoNumberIsAFormatErrorAndWritesNothing) {
    struct Case {
        const char* name;
        std::string catalogue, line;
        int lineNumber;
    };
    const Case cases[] = {
        {"in the point catalogue", "lokal.pkt", " 6 P3           K  1180.125  26O0.750  10.000", 4},
        {"in the fixed-point catalogue", "fix.fix", " 6 P9           F  5O41.880  3600.000  20.000",
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        catalogues(2);
        std::vector<std::string> all = lines(file(c.catalogue));
        all.resize(static_cast<std::size_t>(c.lineNumber - 1));
        std::string text;
        for (const std::string& line : all)
            text += line + "\r\n";
        put(c.catalogue, text + c.line + "\r\n");
        put("ny.pkt", " 8 forrige beregning\r\n");
        put("plan.res", "forrige liste\r\n");
        const HostResult r = plantrans(0, 0);
        // The fixture's folder makes the path too long for a message line: the file's name.
        EXPECT_EQ(r.err, std::string("ERR: Fejl i format af katalog !\nERR:  Katalog: ") +
                             c.catalogue + "\nERR:  Linie " + std::to_string(c.lineNumber) + ": " +
                             c.line + "\n");
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(file("ny.pkt"), " 8 forrige beregning\r\n");
        EXPECT_EQ(file("plan.res"), "forrige liste\r\n");
    }
}

TEST_F(PlantransTest, ACommonPointWithoutCoordinatesIsNamedAndLeftOutOfTheFit) {
    catalogues(4);
    // P4's fixed coordinates are the filler of a missing value.
    std::vector<std::string> all = lines(file("fix.fix"));
    all[3] = " 6 P4           F  --------  --------  20.000";
    std::string text;
    for (const std::string& line : all)
        text += line + "\r\n";
    put("fix.fix", text);
    const HostResult r = plantrans(0, 0);
    EXPECT_EQ(r.err, "ERR:  Advarsel: Fællespunkt P4 mangler koordinater og indgår ikke\n");
    EXPECT_EQ(r.out, "MSG: Slut ...\n");
    // The three others still give the exact fit.
    EXPECT_NE(file("plan.res").find(" Indpasningsmiddelfejl :     0.0000 m"), std::string::npos);
}

TEST_F(PlantransTest, DuplicateCommonPointIsWarnedAndBothEnterTheFit) {
    catalogues(4);
    put("lokal.pkt", file("lokal.pkt") + point("P2", "K", 1350.25, 2100.5, 10.0, 4));
    const HostResult r = plantrans(0, 0);
    EXPECT_EQ(r.err, "ERR:  Advarsel: Fællespunkt P2 findes flere gange\n");
    EXPECT_EQ(r.out, "MSG: Slut ...\n");
    // Five rows in the common-point table, and still an exact fit.
    int rows = 0;
    bool inTable = false;
    for (const std::string& line : lines(file("plan.res"))) {
        if (line.find("Fixpunktkatalog") != std::string::npos)
            inTable = true;
        if (line.find("Beregnede koordinater") != std::string::npos)
            inTable = false;
        if (inTable && line.size() > 3 && line.rfind(" P", 0) == 0 &&
            std::isdigit(static_cast<unsigned char>(line[2])))
            ++rows;
    }
    EXPECT_EQ(rows, 5);
    EXPECT_NE(file("plan.res").find(" Indpasningsmiddelfejl :     0.0000 m"), std::string::npos);
}

} // namespace plantrans_test
} // namespace zovprog_test

namespace zovprog_test {
namespace plantrans_test {

TEST_F(PlantransTest, MoreThan2500CommonPointsAreReportedAndTheFirst2500Used) {
    std::string source, fixedPoints;
    for (int k = 0; k < 2501; ++k) {
        const double A = 1000.0 + (k % 50) * 7.0, B = 2000.0 + (k / 50) * 5.0;
        const std::string number = std::to_string(10000 + k);
        source += point(number, "K", A, B, 1.0, 4);
        fixedPoints += point(number, "F", kTruth.first(A, B), kTruth.second(A, B), 2.0, 6);
    }
    put("lokal.pkt", source);
    put("fix.fix", fixedPoints);
    control({"lokal.pkt", "fix.fix", "ny.pkt", "plan.res"});
    const HostResult r = plantrans(0, 0);
    EXPECT_EQ(r.err, "ERR: Der er for mange fælles punkter: >   2500 punkter.\n");
    EXPECT_EQ(r.out, "MSG: Slut ...\n");
    const std::string listing = file("plan.res");
    EXPECT_NE(listing.find(" Drejningsvinkel       :    37.5000"), std::string::npos);
    // The table heads come again on every page of the common points.
    std::size_t heads = 0;
    for (std::size_t at = listing.find("Korrektioner"); at != std::string::npos;
         at = listing.find("Korrektioner", at + 1))
        ++heads;
    EXPECT_GT(heads, 40u);
    // Only the one point beyond the limit is no common point: it alone is written.
    std::vector<std::string> written;
    for (const std::string& line : lines(file("ny.pkt")))
        if (line.rfind(" 6 ", 0) == 0)
            written.push_back(line.substr(3, 5));
    EXPECT_EQ(written, std::vector<std::string>{"12500"});
}

} // namespace plantrans_test
} // namespace zovprog_test
