// Symbols (vector, bitmap, font), the stroke font, point labels, the bitmap stretch and
// the symbology previews, pixel by pixel on small images.

#include "kuz/model/render/primitives.h"
#include "kuz/model/render/stroke_vectors.h"
#include "platform/fake_ui_port.h"

#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <string>

#include <unistd.h>

namespace zov::kuz::render {
namespace symbols_test {

constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kRed = 0xFFFF0000;

QImage white(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

DrawContext contextFor(QImage& image) {
    DrawContext ctx;
    ctx.canvas = &image;
    ctx.width = image.width();
    ctx.height = image.height();
    ctx.pixelsPerMetre = 100;
    ctx.colourOfIndex = [](int index) { return index == 0 ? QColor(Qt::black) : QColor(Qt::red); };
    ctx.worldToPixel = [](double x, double y) { return QPointF(x, y); };
    ctx.symbolFont = "DejaVu Sans";
    return ctx;
}

// The box of the pixels that are not white: left, top, right, bottom; all -1 when none.
QRect inkBox(const QImage& image) {
    int l = image.width(), t = image.height(), r = -1, b = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != kWhite) {
                l = std::min(l, x), t = std::min(t, y), r = std::max(r, x), b = std::max(b, y);
            }
    return r < 0 ? QRect() : QRect(QPoint(l, t), QPoint(r, b));
}

StrokeVertices vertices(std::initializer_list<std::tuple<char, double, double>> list) {
    StrokeVertices v;
    for (const auto& [pen, a, b] : list)
        v.push_back({pen, a, b});
    return v;
}

TEST(StrokeVectorsTest, PenDigitsGiveLinesCirclesAndArcs) {
    using K = StrokeStep::Kind;
    struct Case {
        std::string pens;
        std::vector<std::tuple<K, std::size_t, std::size_t>> steps; // kind, first and last vertex
    } cases[] = {
        {"119", {{K::Line, 0, 1}, {K::Line, 1, 2}}},
        {"101", {}}, // "0" lifts the pen, and a "0" vertex draws nothing onwards
        {"1 1", {}}, // a blank digit too
        {"338", {{K::Circle, 0, 2}}},
        {"139", {{K::Line, 0, 1}, {K::Arc, 0, 2}}},
        {"1331", {{K::Line, 0, 1}, {K::Arc, 1, 3}}},
        {"38", {}}, // no circle without two vertices before
        {"9", {}},
    };
    for (const Case& c : cases) {
        StrokeVertices v;
        for (char pen : c.pens)
            v.push_back({pen, 0, 0});
        const auto steps = strokeSteps(v);
        ASSERT_EQ(steps.size(), c.steps.size()) << c.pens;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            EXPECT_EQ(steps[i].kind, std::get<0>(c.steps[i])) << c.pens;
            EXPECT_EQ(steps[i].a, std::get<1>(c.steps[i])) << c.pens;
            EXPECT_EQ(steps[i].kind == K::Line ? steps[i].b : steps[i].c, std::get<2>(c.steps[i]))
                << c.pens;
        }
    }
}

TEST(StrokeVectorsTest, VertexLinesByAxisOrder) {
    struct Case {
        const char* order;
        double first, second;
    } cases[] = {{"", 20, 10}, {"EN", -10, 20}, {"NE", -20, 10}};
    for (const Case& c : cases) {
        VectorSymbols symbols;
        EXPECT_TRUE(addSymbolVertexLine("6 11 brnd 10.0 20.0", c.order, symbols));
        EXPECT_FALSE(
            addSymbolVertexLine("5 11 brnd 10.0 20.0", c.order, symbols));    // not a vertex line
        EXPECT_FALSE(addSymbolVertexLine("6 12 brnd x y", c.order, symbols)); // no number at all
        const StrokeVertices* v = symbols.find("Brnd ");
        ASSERT_NE(v, nullptr) << c.order;
        ASSERT_EQ(v->size(), 1u);
        EXPECT_EQ((*v)[0].pen, '1');
        EXPECT_NEAR((*v)[0].first, c.first, 1e-9) << c.order;
        EXPECT_NEAR((*v)[0].second, c.second, 1e-9) << c.order;
    }
    // The font keeps the character's case and ignores the axis order.
    StrokeFont font;
    EXPECT_TRUE(addFontVertexLine("6 9 xa 1.5 0.25", font));
    EXPECT_TRUE(addFontVertexLine("6 1 xA 0 0", font));
    ASSERT_EQ(font.characters['a'].size(), 1u);
    EXPECT_EQ(font.characters['a'][0].pen, '9');
    EXPECT_NEAR(font.characters['a'][0].first, 0.25, 1e-9);
    EXPECT_NEAR(font.characters['a'][0].second, 1.5, 1e-9);
    EXPECT_EQ(font.characters['A'].size(), 1u);
}

TEST(StrokeVectorsTest, FilesLoadOnlyWhenPresent) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("kuz_stroke_files_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
        std::FILE* f = std::fopen((dir / "kuz.fon").c_str(), "wb");
        std::fputs("6 1 A 0 0\r\n6 9 A 0 1\r\n", f);
        std::fclose(f);
    }
    // The drawing layer draws with what the start-up load gives it.
    StartupFilesRequest request;
    request.projectFolder = platform::SystemPath(dir.string());
    request.programFolder = platform::SystemPath(dir.string());
    request.symbolFile = "absent.sym";
    StartupFiles files = loadStartupFiles(request);
    const StrokeFont& font = files.font;
    EXPECT_TRUE(font.loaded);
    EXPECT_EQ(font.characters['A'].size(), 2u);
    const VectorSymbols& symbols = files.symbols;
    EXPECT_FALSE(symbols.loaded);
    EXPECT_TRUE(files.messages.empty()); // a missing optional file is no error
    std::filesystem::remove_all(dir);
}

TEST(SymbolTest, VectorSymbolOffsetFromThePoint) {
    QImage image = white(40, 40);
    DrawContext ctx = contextFor(image);
    VectorSymbols symbols;
    symbols.loaded = true;
    // A horizontal stroke of 8 units and a circle of radius 6 about the point.
    symbols.byName["BRND"] =
        vertices({{'1', 0, 0}, {'9', 8, 0}, {'3', -6, 0}, {'3', 0, 6}, {'8', 6, 0}});
    ctx.symbols = &symbols;
    ctx.useSymbolFile = true;
    punkttype p;
    p.xp = 20;
    p.yp = 20;
    const SymbolLook look{"brnd", 1, 1, 0, 1};
    plot_symb(ctx, p, &look, 1, 20, 20);
    EXPECT_EQ(image.pixel(24, 20), kRed);
    EXPECT_EQ(image.pixel(27, 20), kRed);
    EXPECT_EQ(image.pixel(24, 21), kWhite);
    EXPECT_EQ(image.pixel(20, 26), kRed); // on the circle, below the point
    EXPECT_EQ(image.pixel(20, 14), kRed);
    EXPECT_EQ(image.pixel(17, 17), kWhite);
}

TEST(SymbolTest, SettingOffForgetsTheFileAndUnknownCodesGetAMarker) {
    QImage image = white(40, 40);
    DrawContext ctx = contextFor(image);
    ctx.pointSize = 2;
    VectorSymbols symbols;
    symbols.loaded = true;
    symbols.byName["BRND"] = vertices({{'1', 0, 0}, {'9', 8, 0}});
    ctx.symbols = &symbols;
    ctx.useSymbolFile = false;
    punkttype p;
    p.xp = p.yp = 20;
    const SymbolLook none{"brnd", 0, 1, 0, 1};
    plot_symb(ctx, p, &none, 1, 20, 20);
    EXPECT_FALSE(symbols.loaded);
    EXPECT_EQ(image.pixel(26, 20), kWhite);
    EXPECT_EQ(image.pixel(22, 20), kRed); // the hollow marker's side
    EXPECT_EQ(image.pixel(20, 20), kWhite);
    QImage other = white(40, 40);
    DrawContext o = contextFor(other);
    plot_symb(o, p, nullptr, 1, 10, 10);
    EXPECT_EQ(other.pixel(12, 10), kRed);
    EXPECT_EQ(other.pixel(10, 10), kWhite);
}

TEST(SymbolTest, FontSymbolSizeLimitsAndCentring) {
    punkttype p;
    struct Case {
        double size;
        int iRot;
        bool drawn;
    } cases[] = {
        {0.06, 0, false},                                        // 6 pixels
        {0.16, 0, true},    {0.16, 900, true}, {0.60, 0, false}, // the canvas height
        {655.36, 0, false},                                      // 65536 hundredths wrap to 0
    };
    for (const Case& c : cases) {
        QImage image = white(60, 60);
        DrawContext ctx = contextFor(image);
        p.iRot = c.iRot;
        const SymbolLook look{"X", 1, c.size, 0, 1};
        plot_symb(ctx, p, &look, 1, 30, 30);
        const QRect box = inkBox(image);
        EXPECT_EQ(!box.isNull(), c.drawn) << c.size;
        if (box.isNull())
            continue;
        // The middle of the character cell falls on the pixel.
        EXPECT_NEAR(box.center().x(), 30, 2) << c.iRot;
        EXPECT_NEAR(box.center().y(), 30, 2) << c.iRot;
    }
    // Outside the canvas nothing is drawn.
    QImage image = white(60, 60);
    DrawContext ctx = contextFor(image);
    const SymbolLook look{"X", 1, 0.16, 0, 1};
    plot_symb(ctx, p, &look, 1, 0, 30);
    EXPECT_TRUE(inkBox(image).isNull());
}

TEST(SymbolTest, BitmapSymbolsStretchedIntoTheSquare) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("kuz_symbol_pictures_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    QImage red(2, 2, QImage::Format_ARGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(QString::fromStdString((dir / "sym.png").string())));
    platform::FakeUiPort fake;
    platform::ScopedUiPort scoped(fake);
    SymbolPictures pictures({(dir / "sym.png").string(), (dir / "gone.png").string()});
    punkttype p;
    for (bool printing : {false, true}) {
        QImage image = white(40, 40);
        DrawContext ctx = contextFor(image);
        ctx.symbolPictures = &pictures;
        ctx.printing = printing;
        const SymbolLook look{"1", 2, 0.1, 0, 1}; // 10 pixels
        plot_symb(ctx, p, &look, 1, 20, 20);
        EXPECT_EQ(inkBox(image), QRect(15, 15, 10, 10)) << printing;
        EXPECT_EQ(image.pixel(20, 20), kRed);
    }
    // Beyond the list, or a file that is gone: nothing, and the missing file reported once.
    QImage image = white(40, 40);
    DrawContext ctx = contextFor(image);
    ctx.symbolPictures = &pictures;
    for (const char* number : {"3", "0", "x", "2", "2"}) {
        const SymbolLook look{number, 2, 0.1, 0, 1};
        plot_symb(ctx, p, &look, 1, 20, 20);
    }
    EXPECT_TRUE(inkBox(image).isNull());
    const auto shown = fake.texts(platform::UiCallKind::ShowError);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "Fejl i fil:\n\r" + (dir / "gone.png").string());
    std::filesystem::remove_all(dir);
}

TEST(PrintBitmapTest, StretchesAndCopiesThePixels) {
    QImage canvas(20, 20, QImage::Format_ARGB32);
    canvas.fill(Qt::white);
    QImage bitmap(4, 4, QImage::Format_ARGB32);
    bitmap.fill(Qt::blue);
    for (int y = 0; y < 4; ++y)
        for (int x = 2; x < 4; ++x)
            bitmap.setPixel(x, y, qRgba(0, 0, 0, 0));
    // The opaque left half stretched over 8 x 8; a transparent part copied as it is.
    PrintBitmap(canvas, QRect(4, 4, 8, 8), bitmap, QRect(0, 0, 2, 4));
    EXPECT_EQ(canvas.pixel(4, 4), 0xFF0000FFu);
    EXPECT_EQ(canvas.pixel(11, 11), 0xFF0000FFu);
    EXPECT_EQ(canvas.pixel(12, 8), kWhite);
    EXPECT_EQ(canvas.pixel(3, 8), kWhite);
    PrintBitmap(canvas, QRect(0, 0, 2, 2), bitmap, QRect(2, 0, 2, 2));
    EXPECT_EQ(qAlpha(canvas.pixel(0, 0)), 0);
}

TEST(LabelTest, NumbersAndCodesWithOrWithoutBackground) {
    for (bool transparent : {true, false}) {
        QImage image = white(120, 30);
        DrawContext ctx = contextFor(image);
        ctx.labelFont = QFont("DejaVu Sans");
        ctx.labelFont.setPixelSize(12);
        ctx.labelBackgroundTransparent = transparent;
        ctx.labelBackground = Qt::blue;
        punkttype p;
        p.pktnr = "1234567890123";
        plotpnr(ctx, 5, 5, p);
        // The leading blank: background only.
        EXPECT_EQ(image.pixel(6, 6), transparent ? kWhite : 0xFF0000FFu);
        const QRect box = inkBox(image);
        EXPECT_GE(box.left(), 5);
        EXPECT_GE(box.top(), 5);
        EXPECT_LE(box.bottom(), 5 + 16);
    }
    // Codes are cut to 10 characters: the same ink as the first 10.
    const auto inkOf = [](const std::string& text) {
        QImage image = white(200, 30);
        DrawContext ctx = contextFor(image);
        ctx.labelFont = QFont("DejaVu Sans");
        ctx.labelFont.setPixelSize(12);
        plotkod(ctx, 2, 2, text);
        return image;
    };
    EXPECT_EQ(inkOf("ABCDEFGHIJKLMN"), inkOf("ABCDEFGHIJ"));
    EXPECT_NE(inkOf("ABCDEFGHIJ"), inkOf("ABCDEFGHI"));
}

TEST(LabelTest, AddedPointByLabelKind) {
    punkttype p;
    p.pktnr = "17";
    p.pkode = "KANT";
    p.oprind = "GPS";
    p.pcolor = 1;
    std::vector<QImage> drawn;
    for (const char* kind : {"P", "K", "O", "Z"}) {
        QImage image = white(80, 30);
        DrawContext ctx = contextFor(image);
        ctx.labelFont = QFont("DejaVu Sans");
        ctx.labelFont.setPixelSize(12);
        plot_add_point(ctx, 10, 10, p, kind);
        EXPECT_EQ(image.pixel(8, 10), kRed) << kind; // the hollow marker
        EXPECT_EQ(image.pixel(10, 10), kWhite) << kind;
        drawn.push_back(image);
    }
    EXPECT_NE(drawn[0], drawn[1]);
    EXPECT_NE(drawn[1], drawn[2]);
    EXPECT_TRUE(inkBox(drawn[3]) == QRect(8, 8, 5, 5)); // "Z": the marker only
}

TEST(StrokeTextTest, CharactersPlacedByJustification) {
    StrokeFont font;
    font.loaded = true;
    font.characters['A'] = vertices({{'1', 0, 0}, {'9', 1, 0}}); // one character width along
    font.characters['1'] = vertices({{'1', 0, 0}, {'9', 0, 1}});
    struct Case {
        int just;
        std::string text;
        std::vector<std::pair<int, int>> ink, blank;
    } cases[] = {
        // Upright (180 degrees), r = 10: x = xp + s + u, y = yp + t + w.
        {1, "AA", {{20, 15}, {25, 15}, {10, 15}}, {{20, 16}, {31, 15}}},
        {0, "A", {{25, 10}}, {{25, 15}}},
        {2, "A", {{25, 20}}, {{25, 15}}},
        {7, "A", {{30, 15}, {25, 15}}, {{24, 15}}},
        {13, "A", {{35, 15}, {30, 15}}, {{29, 15}}},
        // "1" below the anchor by half a height, the letter after it on the anchor line.
        {15, "1A", {{30, 15}, {30, 24}, {25, 20}, {20, 20}}, {{25, 15}}},
    };
    for (const Case& c : cases) {
        QImage image = white(60, 60);
        DrawContext ctx = contextFor(image);
        ctx.strokeFont = &font;
        ctx.useStrokeFont = true;
        TextStyle style;
        style.size = 1000;
        style.justification = c.just;
        style.hasWorld = true;
        style.xp = style.yp = 20;
        point4Type corners;
        EXPECT_TRUE(plottxt(ctx, style, c.text, QPointF(20, 20), corners));
        for (const auto& [x, y] : c.ink)
            EXPECT_EQ(image.pixel(x, y), kRed) << c.just << " " << x << "," << y;
        for (const auto& [x, y] : c.blank)
            EXPECT_EQ(image.pixel(x, y), kWhite) << c.just << " " << x << "," << y;
    }
    // With the setting off the font is forgotten and the text drawn with a TrueType font.
    QImage image = white(60, 60);
    DrawContext ctx = contextFor(image);
    ctx.strokeFont = &font;
    ctx.useStrokeFont = false;
    TextStyle style;
    style.size = 1000;
    style.hasWorld = true;
    style.fontName = "DejaVu Sans";
    point4Type corners;
    plottxt(ctx, style, "A", QPointF(20, 20), corners);
    EXPECT_FALSE(font.loaded);
}

TEST(TextToVectorTest, PathsOfWhatWouldBeDrawn) {
    QImage image = white(60, 60);
    DrawContext ctx = contextFor(image);
    StrokeFont font;
    font.loaded = true;
    font.characters['A'] = vertices({{'1', 0, 0}, {'9', 1, 0}});
    ctx.strokeFont = &font;
    ctx.useStrokeFont = true;
    TextStyle style;
    style.size = 1000;
    style.justification = 1;
    style.hasWorld = true;
    style.xp = style.yp = 20;
    // One figure a character, at the pixels the stroke font draws.
    const auto figures = textPath(ctx, style, "AA", QPointF(20, 20)).toSubpathPolygons();
    ASSERT_EQ(figures.size(), 2u);
    EXPECT_EQ(figures[0], QPolygonF({QPointF(20, 15), QPointF(30, 15)}));
    EXPECT_EQ(figures[1], QPolygonF({QPointF(10, 15), QPointF(20, 15)}));
    EXPECT_EQ(image, white(60, 60)); // nothing drawn

    // A vector symbol's circle of radius 6 about the point.
    VectorSymbols symbols;
    symbols.loaded = true;
    symbols.byName["RING"] = vertices({{'3', -6, 0}, {'3', 0, 6}, {'8', 6, 0}});
    ctx.symbols = &symbols;
    ctx.useSymbolFile = true;
    punkttype p;
    p.xp = p.yp = 30;
    const SymbolLook ring{"ring", 1, 1, 0, 1};
    const QRectF box = symbolPath(ctx, p, &ring, 30, 30).boundingRect();
    EXPECT_NEAR(box.left(), 24, 1e-6);
    EXPECT_NEAR(box.bottom(), 36, 1e-6);

    // A TrueType text with its box: the box's corner at the anchor (justification 0).
    ctx.useStrokeFont = false;
    style.justification = 0;
    style.boxKind = 1;
    style.fontName = "DejaVu Sans";
    style.size = 1500;
    ctx.pixelsPerMetre = 1; // 15 pixels high
    const QRectF text = textPath(ctx, style, "AB", QPointF(20, 20)).boundingRect();
    EXPECT_NEAR(text.left(), 20, 1e-6);
    EXPECT_NEAR(text.top(), 20, 1e-6);
    style.size = 600; // 6 pixels: nothing
    EXPECT_TRUE(textPath(ctx, style, "AB", QPointF(20, 20)).isEmpty());
    // A font symbol's glyph centred on its pixel; bitmap symbols give no path.
    const SymbolLook x{"X", 1, 0.2, 0, 1};
    ctx.pixelsPerMetre = 100;
    ctx.symbolFont = "DejaVu Sans";
    const QRectF glyph = symbolPath(ctx, p, &x, 30, 30).boundingRect();
    EXPECT_NEAR(glyph.center().x(), 30, 2);
    EXPECT_NEAR(glyph.center().y(), 30, 2);
    const SymbolLook bitmap{"1", 2, 0.2, 0, 1};
    EXPECT_TRUE(symbolPath(ctx, p, &bitmap, 30, 30).isEmpty());
}

TEST(PreviewTest, PointLineAndAreaPreviews) {
    QImage point = white(30, 30), line = white(30, 30), area = white(30, 30);
    point.fill(Qt::black);
    const auto colours = [](int index) {
        return index == 1 ? QColor(Qt::red) : index == 2 ? QColor(Qt::blue) : QColor(Qt::green);
    };
    SymbologyLook look{1, 2, 1, 1, 3, 0};
    updateSymbImg(look, colours, point, line, area);
    EXPECT_EQ(inkBox(point), QRect(10, 10, 10, 10));
    EXPECT_EQ(point.pixel(15, 15), kRed);
    EXPECT_EQ(line.pixel(5, 25), 0xFF0000FFu);  // (w/6, h - h/6)
    EXPECT_EQ(line.pixel(15, 5), 0xFF0000FFu);  // (w/2, h - 5h/6)
    EXPECT_EQ(line.pixel(25, 5), 0xFF0000FFu);  // (w - w/6, h/6)
    EXPECT_EQ(area.pixel(7, 7), kRed);          // the middle half's border
    EXPECT_EQ(area.pixel(15, 15), 0xFF00FF00u); // solid fill
    EXPECT_EQ(area.pixel(24, 24), kWhite);
    look.shapeFillStyle = 9;
    updateSymbImg(look, colours, point, line, area);
    EXPECT_EQ(area.pixel(7, 7), kRed);
    EXPECT_EQ(area.pixel(15, 15), kWhite);
}

} // namespace symbols_test
} // namespace zov::kuz::render
