// Looks from the code table: texture materials once per entry and build, transparency by
// direction value 1, cube maps falling back to the entry's picture, and picture names
// found whatever their letter case.

#include "viewer3d/core/materials.h"

#include "base/core/tests/project_fixture.h"

#include <gtest/gtest.h>

using namespace zov::viewer3d;
using zov::base::testing::ProjectFixture;

namespace {

// Puts entries in a code table, lets Materials look them up, and checks which texture,
// transparency or cube faces come out. The order matters: the entries go in first, startBuild()
// opens the build, and the lookups then fill textures() in the order they are made. The picture
// files hold only an "x", so the tests rest on file names and not on picture contents. Googletest
// makes a new fixture for each test, so no entry or texture carries over.
class MaterialsTest : public ProjectFixture {
protected:
    // The count returned after the append is also the new entry's number, counted from 1 as
    // table.entry() takes it.
    int add(const std::string& code, const std::string& file, float d = 0, float cube = 0) {
        table_data_3d e = defaultEntry3D(table.count() + 1);
        e.mat_type = "POLYGON";
        e.mat_code = code;
        e.mat_filename = file;
        e.mat_direction = {d, 0, cube};
        EXPECT_TRUE(table.append(e));
        return table.count();
    }
    CodeTable3D table;
    Materials materials;
};

} // namespace

TEST_F(MaterialsTest, OneTextureMaterialPerEntry) {
    write("Sten.BMP", "x");
    // Written on Windows in another letter case.
    const std::string asked = path("STEN.bmp");
    add("A", asked);
    add("B", asked);
    add("C", "-");
    materials.startBuild(table);
    // Blanks around the code must not matter: this has to reach the same slot as the bare "A"
    // below.
    const MaterialLookup a = materials.getMaterial(table, " A ");
    const MaterialLookup again = materials.getMaterial(table, "A");
    const MaterialLookup b = materials.getMaterial(table, "B");
    const MaterialLookup c = materials.getMaterial(table, "C");
    const MaterialLookup none = materials.getMaterial(table, "X");
    EXPECT_TRUE(a.bitmapMat);
    EXPECT_EQ(again.slot, a.slot);
    // A and B share one picture but are two entries, so there are two materials; the second lookup
    // of A adds none.
    ASSERT_EQ(materials.textures().size(), 2u);
    EXPECT_EQ(materials.textures()[0].name, "IMG0");
    EXPECT_EQ(materials.textures()[1].name, "IMG1");
    EXPECT_EQ(materials.textures()[0].file, path("Sten.BMP"));
    EXPECT_TRUE(b.bitmapMat);
    EXPECT_TRUE(c.found);
    EXPECT_FALSE(c.bitmapMat);
    EXPECT_FALSE(none.found);
    // A new build starts the numbering again.
    materials.startBuild(table);
    // B is looked up first this time, so it gets IMG0 where it had IMG1 before.
    EXPECT_EQ(table.entry(1).mat_lib_used, -1);
    materials.getMaterial(table, "B");
    EXPECT_EQ(materials.textures()[0].name, "IMG0");
}

TEST_F(MaterialsTest, TransparencyByDirectionValueOne) {
    write("p.png", "x");
    using T = TextureMaterial::Transparency;
    // Only exactly 1 and exactly 2 select a colour to see through; 1.01 is an ordinary alpha and
    // is passed on unclamped.
    const struct {
        float d;
        T transparency;
        float alpha;
    } cases[] = {{0, T::None, 1},
                 {0.5f, T::Alpha, 0.5f},
                 {1, T::TopLeftPixel, 1},
                 {1.01f, T::Alpha, 1.01f},
                 {2, T::Black, 1}};
    // Each case has its own code, looked up in the same order, so textures()[i] belongs to
    // cases[i].
    int n = 0;
    for (const auto& c : cases)
        add("K" + std::to_string(n++), path("p.png"), c.d);
    materials.startBuild(table);
    for (int i = 0; i < n; ++i)
        materials.getMaterial(table, "K" + std::to_string(i));
    ASSERT_EQ(materials.textures().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(materials.textures()[i].transparency, cases[i].transparency) << cases[i].d;
        EXPECT_FLOAT_EQ(materials.textures()[i].alpha, cases[i].alpha) << cases[i].d;
    }
    // Entries count from 1, so entry 2 is the case with 0.5.
    const Look look = materials.setMaterial(table.entry(2));
    EXPECT_TRUE(look.blending);
    EXPECT_FLOAT_EQ(look.diffuse.a, 0.5f);
}

TEST_F(MaterialsTest, CubeMapFacesFallBackToThePicture) {
    write("sky.jpg", "x");
    write("SKY_px.JPG", "x");
    const int slot = add("S", path("sky.jpg"), 0, 1);
    materials.startBuild(table);
    Look look;
    ASSERT_TRUE(materials.cubeMapLoad(table.entry(slot), look));
    EXPECT_EQ(look.kind, Look::Kind::CubeMap);
    EXPECT_EQ(look.cubeFaces[0], path("SKY_px.JPG"));
    for (std::size_t face = 1; face < 6; ++face)
        EXPECT_EQ(look.cubeFaces[face], path("sky.jpg"));
    // At most 49 cube maps a build.
    for (int i = 2; i < 50; ++i)
        materials.cubeMapLoad(table.entry(slot), look);
    // The call above and the 48 in the loop make 49, so the next is refused and must leave the
    // caller's look as it was.
    Look untouched;
    EXPECT_FALSE(materials.cubeMapLoad(table.entry(slot), untouched));
    EXPECT_EQ(untouched.kind, Look::Kind::Colour);
}
