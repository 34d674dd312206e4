// NYKODE's table read back through the code-table reader the converters use: every
// code of the catalogue it came from is found under the project's code system, and
// each code has one row.

#include "catutil/tests/catutil_fixture.h"

#include "complib/code_keys.h"
#include "complib/code_table.h"
#include "complib/files.h"
#include "complib/run_state.h"
#include "complib/text.h"

#include <algorithm>
#include <filesystem>

using namespace zov::catutil::test;
namespace cl = zov::complib;

namespace code_table_round_trip_test {

class CodeTableRoundTrip : public ProjectTest {
protected:
    // The codes of the rows of the table `name`, as the reader takes them.
    std::vector<std::string> tableCodes(const std::string& name) {
        std::vector<std::string> codes;
        int status = cl::kKindCodeTable;
        cl::_opfile_(1, path(name), cl::kModeExisting, status);
        EXPECT_EQ(status, cl::kOpened);
        cl::_init_code_tab_(1);
        std::string line;
        while (cl::readLine(1, line) == cl::kLineRead) {
            cl::CodeRow row;
            std::int32_t rowStatus = 0;
            cl::_rcode_(cl::fixedText(line, cl::kCodeRowWidth), row, rowStatus);
            if (rowStatus == 0)
                codes.push_back(std::string(cl::trimRight(row.code)));
        }
        cl::closeChannel(1);
        return codes;
    }
};

TEST_F(CodeTableRoundTrip, EveryCodeOfTheCatalogueHasOneRowTheReaderFinds) {
    struct Case {
        const char* what;
        std::vector<std::string> parameters; // kelu.par lines: the code system
        std::vector<std::string> codes;      // point codes of the catalogue
        std::vector<std::string> given;      // rows of a given table ("-": none)
        std::vector<std::string> rows;       // the codes of the new table, in order
    };
    const std::vector<Case> cases = {
        {"three-character keys (the version-1 layout)",
         {},
         {"KOT", "100", "KOT", "2001"},
         {},
         {"100", "200", "KOT"}},
        {"five-character keys under code length 5, one with its geometry digit",
         {"11 5"},
         {"KOTEA", "KOTEB", "SKELP", "KOTEB1"},
         {},
         {"KOTEA", "KOTEB", "SKELP"}},
        {"type 3 keys of six characters",
         {"70 3"},
         {"SKEL.1", "FIKS.0", "HEGNPL.2", "SKEL.2"},
         {},
         {"FIKS", "HEGNPL", "SKEL"}},
        {"a special row the catalogue uses is written once",
         {},
         {"KOT", "100"},
         {"KOT 1  -          0  1   0 0  0   0 -         1.00    1.00 Koter               -",
          "PKT 1  -          0  1   0 0  0   0 -         1.00    1.00 Punkter             -"},
         {"100", "KOT", "PKT"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeParameters(c.parameters);
        std::vector<std::string> points;
        int n = 0;
        for (const std::string& code : c.codes)
            points.push_back(" 6 " + std::to_string(++n) + " " + code + " 1 1 1");
        writeFile(project / "k.pkt", crlf(points));
        std::string given = "-";
        if (!c.given.empty()) {
            writeFile(project / "given.kod", crlf(c.given));
            given = path("given.kod");
        }
        const HostRun r =
            host({"NYKODE", project.string(), path("k.pkt"), path("ny.kod"), given, "-"});
        EXPECT_EQ(r.err, "");
        const std::vector<std::string> rows = tableCodes("ny.kod");
        EXPECT_EQ(rows, c.rows);

        // Every code of the catalogue, split under the same code system, finds its row.
        cl::runState().startRun();
        for (const std::string& line : c.parameters) {
            const auto blank = line.find(' ');
            cl::runState().parameters.setText(std::stoi(line.substr(0, blank)),
                                              line.substr(blank + 1));
        }
        for (const std::string& code : c.codes) {
            std::string work = cl::fixedText(code, 10), key(10, ' ');
            std::int32_t digit = 0, error = 0;
            cl::_findkod_(work, key, digit, error);
            EXPECT_NE(std::find(rows.begin(), rows.end(), std::string(cl::trimRight(key))),
                      rows.end())
                << code;
        }
    }
}

} // namespace code_table_round_trip_test
