// NIVRED end to end: sections between height points, a return run with its
// difference, instrument and staff checks, and the error and limit texts.

#include "project_fixture.h"

namespace zovprog_test {
namespace nivred_test {

// A record 11 line: point, backsight, foresight, intermediate, distance, registered height.
std::string raw(const std::string& number, const std::string& back, const std::string& fore,
                const std::string& middle, const std::string& distance,
                const std::string& height = "------") {
    return "11 " + number + std::string(12 - number.size(), ' ') + " " + back + " " + fore + " " +
           middle + " " + distance + " " + height + "\r\n";
}

class NivredTest : public ProjectTest {
protected:
    HostResult nivred(const std::string& input, int minimumLength = 4) {
        put("niv.obs", input);
        return host({"NIVRED", "0", std::to_string(minimumLength), "DVR90", project.string(),
                     at("niv.obs").string(), at("ud.obs").string(), at("niv.res").string()});
    }
};

// A (1.500) - TP (1.200 / 0.800) - C (1.400): -0.300 over 20 + 21 + 19 + 18 m; then back
// from C to A in the same levelling line: +0.301 over 72 m, difference 0.001.
const std::string kThereAndBack = raw("A100", "1.500", "------", "------", "20.00", "10.000") +
                                  raw("TP1", "------", "1.200", "------", "21.00") +
                                  raw("TP1", "0.800", "------", "------", "19.00") +
                                  raw("C100", "------", "1.400", "------", "18.00") +
                                  raw("C100", "1.400", "------", "------", "18.00") +
                                  raw("TP2", "------", "1.100", "------", "18.00") +
                                  raw("TP2", "1.300", "------", "------", "18.00") +
                                  raw("A100", "------", "1.299", "------", "18.00");

TEST_F(NivredTest, SectionsAndTheReturnRunWithItsDifference) {
    const HostResult r = nivred(" 8  linie 1\r\n" + kThereAndBack);
    EXPECT_EQ(r.out, "MSG: Slut ...\n");
    EXPECT_EQ(r.err, "");
    const std::vector<std::string> out = lines(file("ud.obs"));
    ASSERT_EQ(out.size(), 8u);
    EXPECT_EQ(out[2],
              " 8  ---------------------------------------------------" + std::string(25, ' '));
    EXPECT_EQ(out[3].substr(0, 48), " 2 A100         ---------- ------ --  --  --  --");
    EXPECT_EQ(out[4].substr(0, 45), " 7 C100         ----------   -0.300    78.000");
    EXPECT_EQ(out[6].substr(0, 16), " 2 C100         ");
    EXPECT_EQ(out[7].substr(0, 45), " 7 A100         ----------    0.301    72.000");
    const std::string listing = file("niv.res");
    EXPECT_NE(
        listing.find("  A100            C100                -0.300        78.000\r\n"
                     "  C100            A100                 0.301        72.000       0.001\r\n"),
        std::string::npos)
        << listing;
    expectGolden(maskedFile("niv.res"), "nivred_there_and_back.res");
}

TEST_F(NivredTest, RepeatedBacksightReplacesTheEarlierReading) {
    const HostResult r = nivred(raw("A100", "1.700", "------", "------", "20.00") +
                                raw("A100", "1.500", "------", "------", "20.00") +
                                raw("C100", "------", "1.400", "------", "18.00"));
    EXPECT_EQ(r.out, "MSG: Slut ...\n");
    EXPECT_NE(lineStarting(file("ud.obs"), " 7 C100").find("    0.100    38.000"),
              std::string::npos);
    EXPECT_EQ(file("niv.res").find("1.700"), std::string::npos);
}

TEST_F(NivredTest, NoHeightPointsGiveTheErrorText) {
    const HostResult r = nivred(kThereAndBack, 12);
    EXPECT_EQ(r.out, "MSG: Slut ...\n");
    const std::string listing = file("niv.res");
    EXPECT_NE(
        listing.find(" Fejl: Der er registreret < 2 kote punkter\r\n " + std::string(41, '*')),
        std::string::npos);
    EXPECT_EQ(lines(file("ud.obs")).size(), 2u);
}

TEST_F(NivredTest, InstrumentCheckOfTheFirstLineIsListedNotWritten) {
    const std::string check = " 8  10 ==> kontrol\r\n" +
                              raw("A100", "1.500", "------", "------", "20.00") +
                              raw("B100", "------", "1.250", "------", "20.00");
    // A record without readings starts the next levelling line.
    const std::string next = raw("A100", "------", "------", "------", "------", "10.000") +
                             raw("A100", "1.500", "------", "------", "20.00") +
                             raw("C100", "------", "1.400", "------", "18.00");
    const HostResult r = nivred(check + next);
    EXPECT_EQ(r.out, "MSG: Slut ...\n");
    const std::string listing = file("niv.res");
    EXPECT_NE(listing.find(" Kontrol af nivellerinstrument"), std::string::npos);
    EXPECT_NE(listing.find(" Kontrol af instrument\r\n " + std::string(21, '*')),
              std::string::npos);
    const std::vector<std::string> out = lines(file("ud.obs"));
    ASSERT_EQ(out.size(), 5u);
    EXPECT_EQ(out[4].substr(0, 8), " 7 C100 ");
}

TEST_F(NivredTest, StaffCheckListsTheDifferenceOfTheTwoStaffs) {
    const std::string input = " 8  11 ==> stadier\r\n" +
                              raw("S1", "1.2345", "------", "------", "10.00") +
                              raw("S2", "------", "1.2340", "------", "10.00");
    const HostResult r = nivred(input);
    EXPECT_EQ(r.out, "MSG: Slut ...\n");
    const std::string listing = file("niv.res");
    EXPECT_NE(listing.find(" Kontrol af stadier\r\n " + std::string(18, '*')), std::string::npos);
    const std::string staffLines = "   A" + std::string(18, ' ') + "1.2345\r\n   B" +
                                   std::string(18, ' ') + "1.2340" + std::string(9, ' ') +
                                   "0.0005\r\n";
    EXPECT_NE(listing.find(staffLines), std::string::npos) << listing;
}

// A line of more readings than its table holds is not reduced from its first 1000: the run
// fails, names the file and keeps an earlier result.
TEST_F(NivredTest, TooManyReadingsInOneLineFailTheRun) {
    put("ud.obs", "earlier result\r\n");
    std::string input = raw("A100", "1.000", "------", "------", "1.00");
    for (int k = 0; k < 600; ++k)
        input += raw("TP", "------", "1.000", "------", "1.00") +
                 raw("TP", "1.000", "------", "------", "1.00");
    input += raw("C100", "------", "1.000", "------", "1.00");
    const HostResult r = nivred(input);
    const std::string err = zov::test_support::joinedErrorLines(r.err);
    EXPECT_NE(err.find("Der er for mange registreringer i nivellementslinien i "),
              std::string::npos)
        << r.err;
    EXPECT_NE(err.find("niv.obs (max. 1000) ! - intet er ændret"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(file("ud.obs"), "earlier result\r\n");
}

TEST_F(NivredTest, UnreadableReadingEndsTheRun) {
    const HostResult r = nivred(raw("A100", "1.5x0", "------", "------", "20.00"));
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("ERR: Fejl i format af observationsfil !\nERR:  Linie 1: 11 A100"),
              std::string::npos)
        << r.err;
}

TEST_F(NivredTest, AFileWithNothingToReduceIsTold) {
    // Nothing to reduce: the run fails and an earlier result stays.
    put("ud.obs", "earlier result\r\n");
    const HostResult comment = nivred(" 8  kun en kommentar\r\n");
    EXPECT_NE(zov::test_support::joinedErrorLines(comment.err)
                  .find("niv.obs har ingen poster - intet er ændret"),
              std::string::npos)
        << comment.err;
    EXPECT_EQ(comment.out, "");
    EXPECT_EQ(comment.exitCode, 1);
    EXPECT_EQ(file("ud.obs"), "earlier result\r\n");
    // Records, and no levelling among them.
    const HostResult noLevelling = nivred(" 2 S            ST          1.500\r\n");
    EXPECT_EQ(noLevelling.err, "ERR:  Der er ingen nivellementsmålinger i observationsfilen !\n");
    EXPECT_EQ(noLevelling.out, "");
    EXPECT_EQ(noLevelling.exitCode, 1);
    EXPECT_EQ(file("ud.obs"), "earlier result\r\n");
    // An empty file is named and fails the run.
    const HostResult empty = nivred("");
    const std::string said = zov::test_support::joinedErrorLines(empty.err);
    EXPECT_NE(said.find("niv.obs er tom - intet er ændret"), std::string::npos) << empty.err;
    EXPECT_EQ(empty.out, "");
    EXPECT_EQ(empty.exitCode, 1);
}

} // namespace nivred_test
} // namespace zovprog_test
