// The 3D code table is read in both of its forms (seventeen and nineteen fields), written
// in the 3D viewer's seventeen-field form, and a bad colour or number is reported with
// the field it sits in, never taken as a value.
#include "base/core/material_line.h"

#include <gtest/gtest.h>

using namespace zov::base;

TEST(MaterialLine, SeventeenFieldLineRoundTrips) {
    const std::string line = "    MESH     HUS1 $000000FF tag.bmp 1.50 0.25 0.00 1.00 0.00 0.00 "
                             "1.00 0.00 1.00 1.00 0.00 1.00 0";
    table_data_3d e;
    const auto r = parseMaterialLine(line, e);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.fieldsRead, 17);
    EXPECT_EQ(e.mat_type, "MESH");
    EXPECT_EQ(e.mat_code, "HUS1");
    EXPECT_EQ(e.mat_color, 0xFFu);
    EXPECT_EQ(e.mat_filename, "TAG.BMP");
    EXPECT_FLOAT_EQ(e.mat_scale, 1.5f);
    EXPECT_FLOAT_EQ(e.mat_direction[0], 0.25f);
    EXPECT_FALSE(e.mat_pickable);
    EXPECT_EQ(formatMaterialLine(e), line);
}

TEST(MaterialLine, NineteenFieldLineKeepsAllTenTextureValues) {
    const std::string line = "PLANE 7 255 - 2 0 0 1 0.1 0.2 0.3 0.4 0.5 0.6 0.7 0.8 0.9 0.95 1";
    table_data_3d e;
    e.mat_pickable = false;
    const auto r = parseMaterialLine(line, e);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.fieldsRead, 19);
    EXPECT_FLOAT_EQ(e.mat_txtCoord[8], 0.9f);
    EXPECT_FLOAT_EQ(e.mat_txtCoord[9], 0.95f);
    EXPECT_TRUE(e.mat_pickable);
    // Written in seventeen fields: eight texture values read back, the fifth corner is
    // kept by the caller's entry.
    table_data_3d back = e;
    back.mat_txtCoord.fill(-1.0f);
    back.mat_txtCoord[8] = e.mat_txtCoord[8];
    back.mat_txtCoord[9] = e.mat_txtCoord[9];
    ASSERT_TRUE(parseMaterialLine(formatMaterialLine(e), back).ok());
    EXPECT_EQ(back.mat_txtCoord, e.mat_txtCoord);
    EXPECT_EQ(back.mat_pickable, e.mat_pickable);
    EXPECT_EQ(back.mat_color, e.mat_color);
}

TEST(MaterialLine, ShortLinesKeepDefaultsAndAreNotOk) {
    table_data_3d e;
    // The GML import's sixteen fields: no pickable flag, which keeps its default.
    const auto r = parseMaterialLine("POLYGON 12 $00FF00 - 1 0 0 0 0 0 1 0 1 1 0 1", e);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.badField, 0);
    EXPECT_EQ(r.fieldsRead, 16);
    EXPECT_TRUE(e.mat_pickable);
    EXPECT_EQ(e.mat_color, 0xFF00u);

    table_data_3d d;
    d.mat_scale = 3.0f;
    const auto r2 = parseMaterialLine("CUBE K1 10", d);
    EXPECT_EQ(r2.fieldsRead, 3);
    EXPECT_EQ(d.mat_filename, "-");
    EXPECT_FLOAT_EQ(d.mat_scale, 3.0f);
}

TEST(MaterialLine, TextureDashKeepsValueBadNumbersReported) {
    table_data_3d e;
    e.mat_txtCoord[2] = 0.75f;
    ASSERT_TRUE(parseMaterialLine("MESH A $FF x.bmp 1 0 0 0 0 0 - 0 1 1 0 1 1", e).ok());
    EXPECT_FLOAT_EQ(e.mat_txtCoord[2], 0.75f);

    struct Case {
        const char* name;
        const char* line;
        int badField;
    };
    const Case cases[] = {
        {"colour not a number", "CUBE A red - 1 0 0 0 0 0 0 0 0 0 0 0 1", 3},
        {"colour hex with letters beyond F", "CUBE A $FFG - 1 0 0 0 0 0 0 0 0 0 0 0 1", 3},
        {"colour beyond 32 bits", "CUBE A $1FFFFFFFF - 1 0 0 0 0 0 0 0 0 0 0 0 1", 3},
        {"empty hex", "CUBE A $ - 1 0 0 0 0 0 0 0 0 0 0 0 1", 3},
        {"scale letters", "CUBE A 1 - x 0 0 0 0 0 0 0 0 0 0 0 1", 5},
        {"direction dash", "CUBE A 1 - 1 - 0 0 0 0 0 0 0 0 0 0 1", 6},
        {"texture letters", "CUBE A 1 - 1 0 0 0 0 0 0 0 0 zz 0 0 1", 14},
        {"scale beyond single", "CUBE A 1 - 1e39 0 0 0 0 0 0 0 0 0 0 0 1", 5},
    };
    for (const auto& c : cases) {
        table_data_3d x;
        const auto r = parseMaterialLine(c.line, x);
        EXPECT_FALSE(r.ok()) << c.name;
        EXPECT_EQ(r.badField, c.badField) << c.name;
    }
}

TEST(MaterialLine, LibraryFolderAndFileNames) {
    table_data_3d e;
    e.mat_filename = "C:\\ZOV3D\\Lib\\Mit Tr\xe6.3ds";
    const std::string line = formatMaterialLine(e, " c:\\zov3d\\lib\\ ");
    EXPECT_NE(line.find(" mit#tr\xe6.3ds "), std::string::npos) << line;
    table_data_3d back;
    ASSERT_TRUE(parseMaterialLine(line, back, "C:\\ZOV3D\\LIB\\").ok());
    EXPECT_EQ(back.mat_filename, "C:\\ZOV3D\\LIB\\MIT TR\xe6.3DS");
    // Without a library folder a bare name stays bare; a name in another folder stays whole.
    ASSERT_TRUE(parseMaterialLine(line, back).ok());
    EXPECT_EQ(back.mat_filename, "MIT TR\xe6.3DS");
    e.mat_filename = "D:\\Andet\\x.bmp";
    EXPECT_NE(formatMaterialLine(e, "C:\\ZOV3D\\LIB").find(" d:\\andet\\x.bmp "),
              std::string::npos);
    e.mat_filename = "";
    EXPECT_NE(formatMaterialLine(e).find(" - "), std::string::npos);
}

TEST(MaterialLine, RealsBySignificantDigits) {
    table_data_3d e;
    e.mat_type = "SPHERE";
    e.mat_code = "TOOLONGCODE";
    e.mat_color = 0xABCDEF;
    e.mat_scale = 1234567.891f; // 8 significant digits: 1234567.9
    e.mat_direction = {123.456f, -0.004f, 123456.0f};
    const std::string line = formatMaterialLine(e);
    EXPECT_EQ(line.substr(0, 40), "  SPHERE TOOLONGCODE $00ABCDEF - 1234567");
    EXPECT_NE(line.find(" 1234567.90 123.46 0.00 1.2346E+05 "), std::string::npos) << line;
    table_data_3d back;
    ASSERT_TRUE(parseMaterialLine(line, back).ok());
    EXPECT_FLOAT_EQ(back.mat_direction[2], 123460.0f);
}
