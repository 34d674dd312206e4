// gfortran as an independent peer for Fw.d: for values that are no decimal ties and do
// not round to zero, its output and ours must agree character for character (leading
// zero dropped only when the field is too narrow, asterisks on overflow). The ties and
// the negative zero are where we decide differently on purpose (see fortran_format.h).

#include "capture.h"
#include "complib/fortran_format.h"
#include "tests/support/peers.h"
#include "tests/support/program_run.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace zov::complib;
using namespace zov::complib::testing;

namespace fortran_peer_test {

struct Sample {
    double value;
    int width;
    int decimals;
};

TEST(FortranPeer, AgreesWithGfortran) {
    ZOV_REQUIRE_PEER(zov::test_support::onPath("gfortran"), "gfortran");
    const Sample samples[] = {
        {6123456.789, 12, 3}, {589012.345, 12, 3}, {-12.3456, 9, 4},    {0.5, 4, 3},
        {0.5, 5, 3},          {-0.5, 5, 3},        {-0.5, 4, 3},        {1234.4, 12, 0},
        {99.96, 4, 1},        {999.7, 5, 0},       {1.23456789, 10, 9}, {123456789.0, 8, 1},
        {-1e-3, 8, 3},        {45.678, 9, 3},      {0.0012, 7, 4},      {3.14159265358979, 12, 9},
        {-999.999, 10, 3},    {1e10, 12, 1},       {0.0, 6, 2},         {17.0, 3, 0},
    };
    TempFolder folder("gfortran");
    std::ostringstream program;
    program << "program peer\n  implicit none\n";
    for (const Sample& s : samples) {
        std::ostringstream value;
        value.precision(17);
        value << s.value;
        std::string literal = value.str();
        if (literal.find_first_of(".e") == std::string::npos)
            literal += ".0";
        const auto e = literal.find('e');
        if (e != std::string::npos)
            literal[e] = 'd';
        else
            literal += "d0";
        program << "  write(*,'(F" << s.width << "." << s.decimals << ")') " << literal << "\n";
    }
    program << "end program peer\n";
    writeFile(folder / "peer.f90", program.str());
    const auto build =
        zov::test_support::runProgram({"gfortran", "-o", folder / "peer", folder / "peer.f90"});
    ASSERT_EQ(build.exitCode, 0) << build.out;
    const auto peer = zov::test_support::runProgram({folder / "peer"});
    ASSERT_EQ(peer.exitCode, 0) << peer.out;
    std::istringstream lines(peer.out);
    for (const Sample& s : samples) {
        std::string expected;
        std::getline(lines, expected);
        EXPECT_EQ(formatF(s.value, s.width, s.decimals), expected)
            << s.value << " F" << s.width << "." << s.decimals;
    }
}

} // namespace fortran_peer_test
