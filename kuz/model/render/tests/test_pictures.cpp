// The picture list round trip with real pictures, world files that GDAL reads back,
// bitmap files by extension, and the colour filters and rotations of pictures.

#include "kuz/model/catalogue_writer.h"
#include "kuz/model/model.h"
#include "kuz/model/picture_list.h"
#include "kuz/model/render/bitmap_files.h"
#include "kuz/model/render/picture_effects.h"
#include "kuz/model/render/picture_slots.h"
#include "kuz/model/tests/catalogue_fixture.h"
#include "kuz/model/tests/scripted_ui.h"
#include "platform/cp1252.h"
#include "tests/support/peers.h"
#include "tests/support/program_run.h"

#include <gtest/gtest.h>

#include <QImage>

#include <charconv>
#include <cmath>
#include <filesystem>

namespace zov::kuz::render {
namespace {

using kuz::testing::readBytes;
using kuz::testing::writeBytes;
using namespace platform::literals;

QImage gradient(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb((x * 7) % 256, (y * 5) % 256, (x + y) % 256));
    return image;
}

class PictureTest : public ::testing::Test {
protected:
    std::vector<std::string> shownErrors() const {
        return ui.port.texts(platform::UiCallKind::ShowError);
    }
    kuz::testing::ScriptedUi ui;
    kuz::testing::TempFolder folder;
};

TEST_F(PictureTest, PictureListRoundTripRestoresPlacementAndLook) {
    const std::string plain = folder.file("luftfoto.png");
    const std::string placed = folder.file("kort.png");
    ASSERT_TRUE(saveBitmapFile(plain, gradient(40, 20)));
    ASSERT_TRUE(saveBitmapFile(placed, gradient(30, 30)));
    // The placed picture's world file: 30 pixels of 2 units from (-1000, 6000).
    ASSERT_TRUE(writeWorldFile(placed, 30, 30, 60, 6000, 1000, "NW"));

    Model m;
    const int a = openPicture(m, plain);
    const int b = openPicture(m, placed);
    ASSERT_EQ(a, 1);
    ASSERT_EQ(b, 2);
    EXPECT_FALSE(m.pictures[1].located);
    EXPECT_TRUE(m.pictures[2].located);
    m.pictures[1].Rect = {-120.5, 10.25, -80.5, 30.25, 0};
    m.pictures[1].AlphaPct = 40;
    m.pictures[1].Contrast = -20;
    m.pictures[1].Light = 15;
    m.pictures[1].Mono = true;
    m.pictures[1].TransP = true;
    m.pictures[1].onTop = true;
    m.pictures[2].Vis = false;
    const view_type placedRect = m.pictures[2].Rect;
    // The terrain picture is never written.
    m.pictures[3].Used = true;
    m.pictures[3].PictName = std::string(terrainPictureName);
    m.pictures[3].FileName = folder.file("dhm.png");

    const std::string list = folder.file("sag.lis");
    ASSERT_TRUE(savePictlist(m, list));
    const std::string text = readBytes(list);
    EXPECT_EQ(text.find("dhm.png"), std::string::npos);
    EXPECT_NE(text.find(plain + "; 4,      10.250,    -120.500,      30.250,    -120.500,      "
                                "30.250,     -80.500,      10.250,     -80.500,"
                                "40,-20,15,1,1,1,1\r\n"),
              std::string::npos)
        << text;

    Model back;
    ASSERT_TRUE(getPictlist(back, list, pictureListHooks()));
    const Picture_type& p1 = back.pictures[1];
    const Picture_type& p2 = back.pictures[2];
    ASSERT_TRUE(p1.Used);
    ASSERT_TRUE(p2.Used);
    EXPECT_FALSE(back.pictures[3].Used);
    EXPECT_EQ(p1.FileName, plain);
    EXPECT_EQ(p1.Rect, (view_type{-120.5, 10.25, -80.5, 30.25, 0}));
    EXPECT_EQ(p1.AlphaPct, 40);
    EXPECT_EQ(p1.Contrast, -20);
    EXPECT_EQ(p1.Light, 15);
    EXPECT_TRUE(p1.Mono && p1.TransP && p1.onTop && p1.Vis);
    // The world file's placement wins over the list's corners; hidden stays hidden.
    EXPECT_EQ(p2.Rect, placedRect);
    EXPECT_FALSE(p2.Vis);
    EXPECT_EQ(back.currentPicture, 2);
}

TEST_F(PictureTest, PictureListLinesThatCannotBeRead) {
    const std::string pic = folder.file("a.png");
    ASSERT_TRUE(saveBitmapFile(pic, gradient(4, 4)));
    const std::string list = folder.file("a.lis");
    // A missing file is skipped; a line without its corners ends the reading.
    writeBytes(list, folder.file("mangler.png") + "; 4,1,2,3,4,5,6,7,8,0,0,0,0,0,0,1\r\n" + pic +
                         "; 4, 1.0, 2.0\r\n" + pic + "; 4,1,2,3,4,5,6,7,8,0,0,0,0,0,0,1\r\n");
    Model m;
    EXPECT_FALSE(getPictlist(m, list, pictureListHooks()));
    ASSERT_EQ(shownErrors().size(), 1u);
    EXPECT_EQ(shownErrors()[0], "Filen " + list + std::string(" kan ikke læses !"_cp));
    EXPECT_FALSE(m.pictures[1].Used);
}

TEST_F(PictureTest, PictureListOfAnotherMachineFindsItsPicturesBesideIt) {
    const std::string pic = folder.file("Ørsted.png");
    ASSERT_TRUE(saveBitmapFile(pic, gradient(4, 4)));
    const std::string list = folder.file("b.lis");
    writeBytes(list, std::string("C:\\Sager\\Ørsted.png"_cp) +
                         ";    4,  1,  2,  3,  4,  5,  6,  7,  8,0,0,0,0,0,0,1\r\n");
    Model m;
    ASSERT_TRUE(getPictlist(m, list, pictureListHooks()));
    EXPECT_TRUE(m.pictures[1].Used);
    EXPECT_EQ(m.pictures[1].FileName, pic);
}

TEST_F(PictureTest, SavingACatalogueWritesItsListAndMiniViewButNeverOverAPicture) {
    Model m;
    const std::string catalogue = folder.file("sag.pkt");
    m.catalogueFile = platform::SystemPath(catalogue);
    SaveSession session;
    MiniViews views;
    views.shown = true;
    views.bitmaps[1] = gradient(16, 16);
    attachMiniViews(session, views);
    ASSERT_TRUE(Save_win(m, session, false));
    EXPECT_FALSE(std::filesystem::exists(folder.file("sag.lis")));
    const auto bmp = loadBitmapFile(folder.file("sag.bmp"));
    ASSERT_TRUE(bmp);
    EXPECT_EQ(bmp->size(), QSize(16, 16));

    // sag.bmp loaded as a picture: the list is written, the picture kept.
    ASSERT_EQ(openPicture(m, folder.file("sag.bmp")), 1);
    views.bitmaps[1] = gradient(8, 8);
    ASSERT_TRUE(Save_win(m, session, false));
    EXPECT_TRUE(std::filesystem::exists(folder.file("sag.lis")));
    EXPECT_EQ(loadBitmapFile(folder.file("sag.bmp"))->size(), QSize(16, 16));
}

TEST_F(PictureTest, WorldFileNamesAndGdalReadsThemBack) {
    EXPECT_EQ(worldFileName("/x/map.png"), "/x/map.pgw");
    EXPECT_EQ(worldFileName("/x/ORTO.TIF"), "/x/ORTO.tfw");
    EXPECT_EQ(worldFileName("/x/a.jpg"), "/x/a.jgw");
    ZOV_REQUIRE_PEER(test_support::onPath("gdalinfo"), "gdalinfo (gdal-bin)");
    struct Case {
        const char* axis;
        double left;
        double top;
        double expectedWest;
    };
    // 200 x 100 pixels of 0.5 m; "NW" holds the first map axis negated.
    for (const Case& c :
         {Case{"NW", -700000.0, 6200000.0, 700000.0}, Case{"EN", 512000.0, 6150000.0, 512000.0}}) {
        const std::string pic = folder.file(std::string("map_") + c.axis + ".png");
        ASSERT_TRUE(saveBitmapFile(pic, gradient(200, 100)));
        ASSERT_TRUE(writeWorldFile(pic, 200, 100, 100, c.top, c.left, c.axis));
        const std::string info = test_support::runProgram({"gdalinfo", "-json", pic}).out;
        const auto at = info.find("\"geoTransform\"");
        ASSERT_NE(at, std::string::npos) << info;
        const auto open = info.find('[', at);
        const auto close = info.find(']', open);
        std::string numbers = info.substr(open + 1, close - open - 1);
        double gt[6];
        std::size_t pos = 0;
        for (double& v : gt) {
            while (pos < numbers.size() &&
                   (numbers[pos] == ' ' || numbers[pos] == ',' || numbers[pos] == '\n'))
                ++pos;
            const auto end = numbers.find_first_of(",\n", pos);
            const std::string n = numbers.substr(pos, end - pos);
            const auto b = n.find_first_not_of(' ');
            ASSERT_EQ(std::from_chars(n.data() + b, n.data() + n.size(), v).ec, std::errc()) << n;
            pos = end;
        }
        EXPECT_NEAR(gt[0], c.expectedWest, 1e-6) << c.axis;
        EXPECT_NEAR(gt[1], 0.5, 1e-9);
        EXPECT_NEAR(gt[3], c.top, 1e-6);
        EXPECT_NEAR(gt[5], -0.5, 1e-9);
        // And our reader gives the same box back.
        const auto world = readWorldFile(pic);
        ASSERT_TRUE(world);
        double xmin, ymin, xmax, ymax;
        ASSERT_TRUE(placementFromWorldFile(*world, 200, 100, xmin, ymin, xmax, ymax));
        EXPECT_NEAR(-xmax, c.expectedWest, 1e-6);
        EXPECT_NEAR(xmax - xmin, 100, 1e-9);
        EXPECT_NEAR(ymax, c.top, 1e-6);
        EXPECT_NEAR(ymax - ymin, 50, 1e-9);
    }
}

TEST_F(PictureTest, BitmapFilesByExtension) {
    EXPECT_FALSE(loadBitmapFile(folder.file("findes_ikke.png")));
    EXPECT_TRUE(shownErrors().empty());
    writeBytes(folder.file("a.jpeg"), "x");
    EXPECT_FALSE(loadBitmapFile(folder.file("a.jpeg")));
    ASSERT_EQ(shownErrors().size(), 1u);
    EXPECT_EQ(shownErrors()[0], std::string("Vælg et gyldigt bitmap format.."_cp));
    writeBytes(folder.file("b.png"), "not a picture");
    EXPECT_FALSE(loadBitmapFile(folder.file("b.png")));
    ASSERT_EQ(shownErrors().size(), 2u);
    EXPECT_EQ(shownErrors()[1], "Fejl i fil:\n\r" + folder.file("b.png"));
    for (const char* ext : {".bmp", ".png", ".tif", ".jpg", ".GIF"}) {
        const std::string f = folder.file(std::string("c") + ext);
        if (!saveBitmapFile(f, gradient(12, 7)))
            continue; // a codec this Qt lacks (GIF writing)
        const auto back = loadBitmapFile(f);
        ASSERT_TRUE(back) << ext;
        EXPECT_EQ(back->size(), QSize(12, 7)) << ext;
    }
}

TEST(PictureEffectsTest, TablesAndFilters) {
    const ColourTable identityB = brightnessTable(0);
    const ColourTable identityC = contrastTable(0);
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(identityB[static_cast<std::size_t>(i)], i);
        EXPECT_EQ(identityC[static_cast<std::size_t>(i)], i);
    }
    // Brighter starts at the level; darker ends at 255 + level; steeper is flat at both ends.
    EXPECT_EQ(brightnessTable(40)[0], 40);
    EXPECT_EQ(brightnessTable(40)[255], 255);
    EXPECT_EQ(brightnessTable(-55)[255], 200);
    EXPECT_EQ(brightnessTable(300), brightnessTable(255));
    const ColourTable steep = contrastTable(50);
    EXPECT_EQ(steep[49], 0);
    EXPECT_EQ(steep[50], 0);
    EXPECT_EQ(steep[205], 255);
    EXPECT_EQ(steep[206], 255);
    const ColourTable flat = contrastTable(-50);
    EXPECT_EQ(flat[0], 50);
    EXPECT_EQ(flat[255], 205);

    const QImage source = gradient(9, 5);
    QImage same;
    applyBrightness(same, source, 0);
    EXPECT_EQ(same, source);
    applyContrast(same, source, 0);
    EXPECT_EQ(same, source);

    const QImage grey = grayscaleBitmap(source);
    const QRgb c = source.pixel(3, 2);
    EXPECT_EQ(grey.pixel(3, 2),
              qRgb((qRed(c) + qGreen(c) + qBlue(c)) / 3, (qRed(c) + qGreen(c) + qBlue(c)) / 3,
                   (qRed(c) + qGreen(c) + qBlue(c)) / 3));

    QImage alpha(2, 1, QImage::Format_ARGB32);
    alpha.fill(qRgba(200, 100, 50, 255));
    setBitmapAlpha(alpha, 40); // alpha 255 - round(102) = 153
    const QRgb a = reinterpret_cast<const QRgb*>(alpha.constScanLine(0))[0];
    EXPECT_EQ(qAlpha(a), 153);
    EXPECT_EQ(qRed(a), 153 * 200 / 255);
    EXPECT_EQ(qBlue(a), 153 * 50 / 255);
}

TEST_F(PictureTest, RotationsKeepThePlacementCentre) {
    Model m;
    const std::string pic = folder.file("r.png");
    ASSERT_TRUE(saveBitmapFile(pic, gradient(200, 100)));
    ASSERT_EQ(openPicture(m, pic), 1);
    m.pictures[1].Rect = {-300, 100, -100, 200, 0};
    ASSERT_TRUE(rotatePicture(m, 1, 90));
    const QImage* turned = pictureBitmap(m.pictures[1]);
    ASSERT_NE(turned, nullptr);
    EXPECT_EQ(turned->size(), QSize(100, 200));
    const view_type& r = m.pictures[1].Rect;
    EXPECT_DOUBLE_EQ((r.xmin + r.xmax) / 2, -200);
    EXPECT_DOUBLE_EQ((r.ymin + r.ymax) / 2, 150);
    EXPECT_DOUBLE_EQ(r.xmax - r.xmin, 100);
    EXPECT_DOUBLE_EQ(r.ymax - r.ymin, 200);
    // The outer border maps to white; inside, a flat picture stays flat.
    QImage flat(20, 10, QImage::Format_RGB32);
    flat.fill(qRgb(10, 20, 30));
    const QImage t = rotateSmoothed(flat, 90);
    EXPECT_EQ(t.size(), QSize(10, 20));
    EXPECT_EQ(t.pixel(5, 10), qRgb(10, 20, 30));
    EXPECT_EQ(t.pixel(0, 0), qRgb(255, 255, 255));

    const QImage blt = rotateBitmap(gradient(40, 20), true, Qt::white, 90);
    EXPECT_EQ(blt.size(), QSize(20, 40));
}

} // namespace
} // namespace zov::kuz::render
