// A network does not depend on the angle unit it is written in: the same survey in a
// gon project and in a degree project ("360 GMS" packed, "360 GRAD" decimal), every
// angle and every a-priori direction error converted, gives the same coordinates,
// standard error of unit weight and residuals. The a-priori direction error is in
// 10⁻⁴ of the project's unit (cc with gon, 10⁻⁴ degree with degrees); reading it in
// any other unit weighs directions against distances wrongly and moves the points.
// The height network reads its zenith-angle error in cc whatever the unit, so the
// same heights must come out of the converted zenith angles with that error unchanged.
//
// The run is the one netud makes, in process, from a project folder: the parameters,
// the catalogues, the stage driver; only the writing of the results is left out.
#include "complib/messages.h"
#include "complib/result_listing.h"
#include "complib/run_setup.h"
#include "complib/run_state.h"
#include "host/zovdll.h"
#include "zovnet/height_network.h"
#include "zovnet/network_loading.h"
#include "zovnet/network_run.h"

#include "tests/support/zovhost_run.h"

#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <numbers>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace zov::zovnet {
namespace {

namespace fs = std::filesystem;
namespace cl = zov::complib;

std::string fixed(double value, int decimals) {
    std::array<char, 64> buffer{};
    const auto r = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                 std::chars_format::fixed, decimals);
    return std::string(buffer.data(), r.ptr);
}

double parsed(const std::string& text) {
    double value = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

enum class Unit { Gon, PackedDegrees, Degrees };

// An angle written in gon (as the gon catalogue holds it) in the text of `unit`.
std::string angleText(const std::string& gonText, Unit unit) {
    const double gon = parsed(gonText);
    if (unit == Unit::Gon)
        return gonText;
    if (unit == Unit::Degrees)
        return fixed(gon * 0.9, 10);
    // D.MMSSsssssss from a whole count of 10⁻⁷ arc seconds, so no 60 ever shows.
    const auto total = static_cast<std::int64_t>(std::llround(gon * 0.9 * 3600.0 * 1e7));
    const std::int64_t degrees = total / 36'000'000'000;
    const std::int64_t minutes = total % 36'000'000'000 / 600'000'000;
    const std::int64_t seconds = total % 600'000'000;
    std::string text = std::to_string(degrees) + ".";
    text += (minutes < 10 ? "0" : "") + std::to_string(minutes);
    std::string s = std::to_string(seconds);
    text += std::string(9 - s.size(), '0') + s;
    return text;
}

// An a-priori direction error in cc as 10⁻⁴ of the unit.
double directionError(double cc, Unit unit) {
    return unit == Unit::Gon ? cc : cc * 0.9;
}

struct TruePoint {
    std::string number;
    double x, y, z;
};

// Fixed points around new points, stations on both, directions and distances with
// errors of a few cc and mm, a sight without a distance and one without a direction,
// zenith angles to every target, and an a-priori record that changes the errors from
// the third station on.
class Survey {
public:
    Survey() {
        std::mt19937 random(25);
        std::normal_distribution<double> normal;
        const auto at = [&](const std::string& n) -> const TruePoint& {
            for (const TruePoint& p : m_points)
                if (p.number == n)
                    return p;
            throw std::invalid_argument(n);
        };
        struct Plan {
            std::string station;
            std::vector<std::string> targets;
        };
        const std::vector<Plan> plans{
            {"F1", {"F2", "N1", "N2", "F4"}},       {"F2", {"F3", "N1", "N2", "N3", "F1"}},
            {"F3", {"F4", "N2", "N3", "N4", "F2"}}, {"F4", {"F1", "N4", "N1", "F3"}},
            {"N1", {"F1", "N2", "N4", "F2"}},       {"N2", {"N1", "N3", "F3", "N4"}},
            {"N4", {"F4", "N3", "N1", "N2"}}};
        for (std::size_t si = 0; si < plans.size(); ++si) {
            const Plan& plan = plans[si];
            const TruePoint& s = at(plan.station);
            if (si == 2)
                m_aprioriBefore = m_observations.size();
            const double ih = 1.4 + 0.05 * static_cast<double>(si);
            m_observations.push_back("2 " + plan.station + " ST " + fixed(ih, 3) + " 2 1");
            const double orientation = 0.7 * static_cast<double>(si) + 0.3;
            for (std::size_t k = 0; k < plan.targets.size(); ++k) {
                const TruePoint& t = at(plan.targets[k]);
                const double dx = t.x - s.x, dy = t.y - s.y;
                const double horizontal = std::hypot(dx, dy);
                const double prism = 1.3;
                const double dz = t.z + prism - s.z - ih;
                const double bearingGon = std::atan2(dx, dy) * 200.0 / std::numbers::pi;
                double direction =
                    bearingGon - orientation * 200.0 / std::numbers::pi + 4e-4 * normal(random);
                direction = std::fmod(std::fmod(direction, 400.0) + 400.0, 400.0);
                const double zenith = (std::numbers::pi / 2.0 - std::atan2(dz, horizontal)) *
                                          200.0 / std::numbers::pi +
                                      6e-4 * normal(random);
                const double slope = std::hypot(horizontal, dz) + 0.002 * normal(random);
                const bool noDistance = plan.station == "F2" && k == 3;
                const bool noDirection = plan.station == "N2" && k == 3;
                Sight sight{plan.targets[k], noDirection ? "" : fixed(direction, 8),
                            fixed(zenith, 8), fixed(prism, 3),
                            noDistance ? "-999.999" : fixed(slope, 5)};
                m_sights.push_back(sight);
                m_observations.push_back({});
            }
        }
    }

    std::string fixedCatalogue() const {
        std::string text;
        for (const TruePoint& p : m_points)
            if (p.number.front() == 'F')
                text += "6 " + p.number + " FIKS " + fixed(p.x, 4) + " " + fixed(p.y, 4) + " " +
                        fixed(p.z, 4) + "\r\n";
        return text;
    }

    std::string observationCatalogue(Unit unit) const {
        std::string text;
        std::size_t sight = 0;
        for (std::size_t i = 0; i < m_observations.size(); ++i) {
            if (i == m_aprioriBefore)
                text += "9 " + fixed(directionError(6.0, unit), 2) + " 0.5 3 0.5 8 1 5\r\n";
            if (!m_observations[i].empty()) {
                text += m_observations[i] + "\r\n";
                continue;
            }
            const Sight& s = m_sights[sight++];
            text += "4 " + s.target + " TG " +
                    (s.directionGon.empty() ? "-999.999" : angleText(s.directionGon, unit)) + " " +
                    angleText(s.zenithGon, unit) + " " + s.prism + " " + s.distance + "\r\n";
        }
        return text;
    }

    static std::string parameters(Unit unit) {
        const std::string name = unit == Unit::Gon             ? "400 GON"
                                 : unit == Unit::PackedDegrees ? "360 GMS"
                                                               : "360 GRAD";
        return " 1 " + name + "\r\n 2 LOK\r\n12 " + fixed(directionError(10.0, unit), 2) + "\r\n";
    }

private:
    struct Sight {
        std::string target;
        std::string directionGon; // empty: not observed
        std::string zenithGon;
        std::string prism;
        std::string distance;
    };
    std::vector<TruePoint> m_points{{"F1", 1000.0, 1000.0, 10.0},  {"F2", 2400.0, 1100.0, 14.0},
                                    {"F3", 2300.0, 2500.0, 31.0},  {"F4", 900.0, 2400.0, 22.0},
                                    {"N1", 1500.0, 1400.0, 12.5},  {"N2", 1900.0, 1700.0, 18.25},
                                    {"N3", 2000.0, 2150.0, 24.75}, {"N4", 1300.0, 2000.0, 20.5}};
    std::vector<std::string> m_observations; // station records; empty: the next sight
    std::vector<Sight> m_sights;
    std::size_t m_aprioriBefore = 0; // the a-priori record stands before this entry
};

// The error lines of a run but the set-up's note that it created kelu.adm.
int32_t collectError(const int32_t line[ZOVDLL_LINE_LENGTH], void* user) {
    std::string text;
    for (int i = 0; i < ZOVDLL_LINE_LENGTH; ++i)
        text += static_cast<char>(line[i]);
    if (text.find("(KELU.ADM) findes ikke") == std::string::npos)
        static_cast<std::vector<std::string>*>(user)->push_back(text);
    return 0;
}

class AngleUnits : public ::testing::Test {
protected:
    fs::path dir;
    std::vector<std::string> errors;

    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("zov_angle_units_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        zovdll_set_handlers(nullptr, collectError, &errors);
    }
    void TearDown() override {
        zovdll_set_handlers(nullptr, nullptr, nullptr);
        fs::remove_all(dir);
    }

    // The survey loaded in a project of `unit`, as netud loads it for `mode`.
    NetworkRecords load(const Survey& survey, Unit unit, NetworkMode mode) {
        zov::test_support::writeFile(dir / "kelu.par", Survey::parameters(unit));
        zov::test_support::writeFile(dir / "fix.pkt", survey.fixedCatalogue());
        zov::test_support::writeFile(dir / "obs.obs", survey.observationCatalogue(unit));
        cl::_getpar_(dir.string());
        cl::_inikat_();
        LoadRequest request;
        request.mode = static_cast<int>(mode);
        request.fixedCatalogues = {(dir / "fix.pkt").string()};
        request.observationCatalogues = {(dir / "obs.obs").string()};
        for (int i = 0; i < 7; ++i)
            request.apriori[static_cast<std::size_t>(i)] = cl::runState().parameters.real(12 + i);
        NetworkRecords net;
        net.settings = networkSettings(false);
        net.wrerr = [](std::string_view line) { cl::_wrerr_(line); };
        EXPECT_TRUE(loadNetwork(request, net));
        return net;
    }

    NetworkRecords adjustPlane(const Survey& survey, Unit unit) {
        NetworkRecords net = load(survey, unit, NetworkMode::Plane);
        net.lplan = true;
        _netber_(net, {});
        EXPECT_FALSE(net.lstop);
        return net;
    }
};

const Unit kDegreeUnits[] = {Unit::PackedDegrees, Unit::Degrees};

const char* unitName(Unit unit) {
    return unit == Unit::PackedDegrees ? "360 GMS" : "360 GRAD";
}

TEST_F(AngleUnits, PlaneNetworkIsTheSameInDegreesAsInGon) {
    const Survey survey;
    const NetworkRecords gon = adjustPlane(survey, Unit::Gon);
    const std::vector<std::string> gonErrors = std::exchange(errors, {});
    ASSERT_GT(gon.nny, 0);
    ASSERT_GT(gon.sigma0, 0.1); // the errors were added: a test of weights, not of zeros
    for (const Unit unit : kDegreeUnits) {
        SCOPED_TRACE(unitName(unit));
        const NetworkRecords degrees = adjustPlane(survey, unit);
        EXPECT_EQ(std::exchange(errors, {}), gonErrors);
        ASSERT_EQ(degrees.nny, gon.nny);
        EXPECT_EQ(degrees.redundancy, gon.redundancy);
        EXPECT_NEAR(degrees.sigma0, gon.sigma0, 1e-9 * gon.sigma0);
        for (int i = 0; i < gon.nny; ++i) {
            const NetworkPoint& a = gon.points[static_cast<std::size_t>(i)];
            const NetworkPoint& b = degrees.points[static_cast<std::size_t>(i)];
            ASSERT_EQ(b.pktnr, a.pktnr);
            EXPECT_NEAR(b.x, a.x, 1e-6) << a.pktnr; // 0.001 mm
            EXPECT_NEAR(b.y, a.y, 1e-6) << a.pktnr;
            EXPECT_NEAR(b.mx, a.mx, 1e-9) << a.pktnr;
            EXPECT_NEAR(b.my, a.my, 1e-9) << a.pktnr;
        }
        ASSERT_EQ(degrees.stations.size(), gon.stations.size());
        for (std::size_t si = 0; si < gon.stations.size(); ++si) {
            const auto& sa = gon.stations[si].sights;
            const auto& sb = degrees.stations[si].sights;
            ASSERT_EQ(sb.size(), sa.size());
            for (std::size_t k = 0; k < sa.size(); ++k) {
                SCOPED_TRACE(gon.stations[si].opstnr + " -> " + sa[k].sigtnr);
                EXPECT_EQ(isMissing(sb[k].directionResidual), isMissing(sa[k].directionResidual));
                EXPECT_NEAR(sb[k].directionResidual, sa[k].directionResidual, 1e-10); // radians
                EXPECT_NEAR(sb[k].directionStandardisedResidual,
                            sa[k].directionStandardisedResidual, 1e-6);
                EXPECT_NEAR(sb[k].distanceResidual, sa[k].distanceResidual, 1e-7); // metres
                EXPECT_NEAR(sb[k].distanceStandardisedResidual, sa[k].distanceStandardisedResidual,
                            1e-6);
            }
        }
    }
}

TEST_F(AngleUnits, HeightNetworkIsTheSameInDegreesAsInGon) {
    const Survey survey;
    const auto heights = [&](Unit unit) {
        NetworkRecords net = load(survey, unit, NetworkMode::Height);
        HeightNetwork h;
        _hojber_(net, h, true);
        EXPECT_FALSE(h.failed);
        return std::pair{std::move(net), std::move(h)};
    };
    const auto [gonNet, gon] = heights(Unit::Gon);
    const std::vector<std::string> gonErrors = std::exchange(errors, {});
    ASSERT_GT(gon.nny, 0);
    ASSERT_GT(gon.m0, 0.1);
    for (const Unit unit : kDegreeUnits) {
        SCOPED_TRACE(unitName(unit));
        const auto [net, h] = heights(unit);
        EXPECT_EQ(std::exchange(errors, {}), gonErrors);
        ASSERT_EQ(h.npkt(), gon.npkt());
        EXPECT_NEAR(h.m0, gon.m0, 1e-9 * gon.m0);
        for (int i = 0; i < gon.npkt(); ++i) {
            const HeightPoint& a = gon.points[static_cast<std::size_t>(i)];
            const HeightPoint& b = h.points[static_cast<std::size_t>(i)];
            ASSERT_EQ(b.pktnr, a.pktnr);
            EXPECT_NEAR(b.z, a.z, 1e-6) << a.pktnr;
            EXPECT_NEAR(b.mh, a.mh, 1e-9) << a.pktnr;
        }
        for (std::size_t si = 0; si < gonNet.stations.size(); ++si) {
            const auto& sa = gonNet.stations[si].sights;
            const auto& sb = net.stations[si].sights;
            ASSERT_EQ(sb.size(), sa.size());
            for (std::size_t k = 0; k < sa.size(); ++k) {
                EXPECT_NEAR(sb[k].zenithResidual, sa[k].zenithResidual, 1e-10);
                EXPECT_NEAR(sb[k].zenithStandardisedResidual, sa[k].zenithStandardisedResidual,
                            1e-6);
            }
        }
    }
}

} // namespace
} // namespace zov::zovnet
