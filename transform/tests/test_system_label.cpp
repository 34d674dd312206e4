// The label syntax: every label zovkms and the other programs build reads as the system,
// datum and heights it names, and nothing else reads at all.
#include "transform/core/system_label.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using namespace zov::transform;

TEST(SystemLabel, ReadsTheLabelsTheProgramsBuild) {
    struct Case {
        const char* label;
        CoordinateSystem system;
        Datum datum;
        HeightKind kind;
        HeightSystem height;
    };
    const Case cases[] = {
        {"utm32Eeuref89", CoordinateSystem::Utm32, Datum::Etrs89, HeightKind::Ellipsoidal,
         HeightSystem::None},
        {"s34jH_h_dvr90", CoordinateSystem::S34J, Datum::Unnamed, HeightKind::Orthometric,
         HeightSystem::Dvr90},
        {"utm32_ed50", CoordinateSystem::Utm32, Datum::Ed50, HeightKind::None, HeightSystem::None},
        {"utm32nEwgs84", CoordinateSystem::Utm32, Datum::Etrs89, HeightKind::Ellipsoidal,
         HeightSystem::None},
        {"geoEwgs84", CoordinateSystem::Geographic, Datum::Etrs89, HeightKind::Ellipsoidal,
         HeightSystem::None},
        {"kp2000s_", CoordinateSystem::Kp2000S, Datum::Unnamed, HeightKind::None,
         HeightSystem::None},
        {"crtHeuref89_h_msl", CoordinateSystem::Cartesian, Datum::Etrs89, HeightKind::Orthometric,
         HeightSystem::MeanSeaLevel},
        {"gsbH_h_dnn", CoordinateSystem::GeneralStaffBornholm, Datum::Unnamed,
         HeightKind::Orthometric, HeightSystem::Dnn},
        {"gs_", CoordinateSystem::GeneralStaff, Datum::Unnamed, HeightKind::None,
         HeightSystem::None},
        {"ssbkpE", CoordinateSystem::StorstromBridge, Datum::Unnamed, HeightKind::Ellipsoidal,
         HeightSystem::None},
        {"DKTM1Heuref89_H_DVR90", CoordinateSystem::Dktm1, Datum::Etrs89, HeightKind::Orthometric,
         HeightSystem::Dvr90},
        {"sb", CoordinateSystem::StoreBaelt, Datum::Unnamed, HeightKind::None, HeightSystem::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto label = parseSystemLabel(c.label);
        ASSERT_TRUE(label.has_value());
        EXPECT_EQ(label->system, c.system);
        EXPECT_EQ(label->datum, c.datum);
        EXPECT_EQ(label->heightKind, c.kind);
        EXPECT_EQ(label->heightSystem, c.height);
    }
}

TEST(SystemLabel, RefusesWhatIsNotALabel) {
    for (const char* label : {"", "xyz", "utm34Eeuref89", "utm32Q", "utm32Eeuref90", "s34jH",
                              "s34jE_h_dvr90", "utm32Eeuref89_h_dvr90x", "geo E", "s34j\xe6"}) {
        SCOPED_TRACE(label);
        EXPECT_FALSE(parseSystemLabel(label).has_value());
    }
}

TEST(SystemLabel, ArbitraryBytesNeverBreakTheReader) {
    // Labels come from project files and other programs: any bytes must read or be refused.
    std::uint32_t state = 12345;
    const auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return state >> 24;
    };
    const std::string alphabet = "geoutm32nEH_dvrsjkpb0145c\xe6\xff ";
    for (int i = 0; i < 20000; ++i) {
        std::string label;
        const std::size_t length = next() % 24;
        for (std::size_t k = 0; k < length; ++k)
            label.push_back(next() % 4 == 0 ? static_cast<char>(next())
                                            : alphabet[next() % alphabet.size()]);
        const auto parsed = parseSystemLabel(label);
        if (parsed && parsed->heightKind == HeightKind::Orthometric) {
            EXPECT_NE(parsed->heightSystem, HeightSystem::None) << label;
        }
    }
}
