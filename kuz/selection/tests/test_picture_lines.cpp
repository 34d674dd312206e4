// The image-map area and the texture line of a picked area over a picture: pixel pairs
// up to the closing vertex, the HTML accepted by xmllint, and blanks of the picture
// name written as "#".

#include "kuz/selection/picture_lines.h"
#include "kuz/selection/tests/selection_fixture.h"

#include <fstream>

namespace zov::kuz::selection::testing {
namespace picture_lines_test {

// The frame keeps a pointer to the picture member, so a name changed through the frame is visible
// in picture. The frame is 200 by 100 over a rectangle of 100 by 50, which makes two pixels per
// unit.
struct PictureLines : SelectionFixture {
    Picture_type picture;
    PictureFrame frame;
    PictureLines() {
        picture.PictName = "luftfoto 2024 syd";
        picture.Rect = {0, 0, 100, 50, 0};
        frame = {200, 100, &picture};
    }
};

TEST_F(PictureLines, ImageMapListsEveryPairUpToTheClosingVertex) {
    const punkttype* first =
        object({{10, 10, '1'}, {90, 10, '1'}, {90, 40, '1'}, {10, 40, '1'}, {10, 10, '8'}});
    std::vector<std::string> lines;
    // The answers are consumed in this order: first the link, then the alternative text.
    ui.answerText("https://example.org/skel?a=1").answerText("Skel \xE6ndret");
    ASSERT_TRUE(imageMapArea(frame, first, lines));
    ASSERT_EQ(lines.size(), 1u);
    // Taken in vertex order, the pairs fit 200 - 2x and 100 - 2y: (10,10) becomes 180,80 and
    // (90,40) becomes 20,20. The repeated closing vertex is listed too.
    EXPECT_EQ(lines[0], "<AREA SHAPE=POLY COORDS=\"180,80,20,80,20,20,180,20,180,80\" "
                        "HREF=\"https://example.org/skel?a=1\"  ALT=\"Skel \xE6ndret\">");
}

TEST_F(PictureLines, ImageMapPassesXmllint) {
    ZOV_REQUIRE_PEER(test_support::onPath("xmllint"), "xmllint (libxml2-utils)");
    const punkttype* first = object({{10, 10, '1'}, {90, 10, '1'}, {90, 40, '8'}});
    const std::string area = imageMapAreaLine(frame, first, "kort.html", "Parcel");
    ASSERT_FALSE(area.empty());
    construct::testing::TempFolder folder;
    const std::string file = folder.file("kort.html");
    {
        // The inner block closes the stream, so the whole page is on disk before xmllint reads it.
        std::ofstream out(file);
        out << "<!DOCTYPE html>\n<html><head><title>Kort</title></head><body>\n"
               "<img src=\"kort.png\" usemap=\"#kort\" alt=\"Kort\">\n<map name=\"kort\">\n"
            << area << "\n</map>\n</body></html>\n";
    }
    const auto run = test_support::runProgram({"xmllint", "--html", "--noout", file});
    EXPECT_EQ(run.exitCode, 0) << run.out;
    // Output is checked besides the exit code, so that a message printed with code 0 still fails
    // the test.
    EXPECT_EQ(run.out, "");
}

// The digit 9 ends a line and not an area, so both builders return an empty string.
TEST_F(PictureLines, OpenObjectAddsNothing) {
    const punkttype* first = object({{10, 10, '1'}, {90, 10, '9'}});
    EXPECT_TRUE(imageMapAreaLine(frame, first, "a", "b").empty());
    EXPECT_TRUE(textureMeshLine(frame, first, "K1").empty());
}

// The fields of the line are separated by blanks, so a name with blanks would split into several
// fields.
TEST_F(PictureLines, MeshLineWritesBlanksOfTheNameAsHashes) {
    const punkttype* first = object({{0, 0, '1'}, {100, 0, '1'}, {100, 50, '8'}});
    std::vector<std::string> lines;
    ui.answerText("TAG");
    ASSERT_TRUE(textureMeshLine(frame, first, lines));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "    MESH      TAG $00000000 luftfoto#2024#syd 0.00 0.00 0.00 0.00 "
                        "1.00 0.00 0.00 0.00 0.00 1.00 ");
    // The replacement is made in the picture itself and not just in the written line, so the
    // caller's name is changed after the call.
    EXPECT_EQ(picture.PictName, "luftfoto#2024#syd");
}

} // namespace picture_lines_test
} // namespace zov::kuz::selection::testing
