// The OpenSceneGraph nodes of the model: a picture or model that cannot be read (missing,
// corrupt, truncated) gives its message and a placeholder, never a crash; cubes of one
// look share one geometry.

#include "viewer3d/core/scene_builder.h"
#include "viewer3d/ui/scene_graph.h"

#include "base/core/record_lines.h"
#include "base/core/terrain_grid.h"

#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <osg/Geode>
#include <osg/Geometry>
#include <osg/NodeVisitor>
#include <osg/Texture2D>
#include <osgParticle/FireEffect>

#include <fstream>

using namespace zov::viewer3d;

namespace {

std::string point(const std::string& number, const std::string& code, double a, double b) {
    zov::base::PointRecord p;
    p.number = number;
    p.code = code;
    p.first = a;
    p.second = b;
    p.height = 10;
    return zov::base::formatPointRecord(p).line;
}

struct Counter : osg::NodeVisitor {
    Counter() : osg::NodeVisitor(TRAVERSE_ALL_CHILDREN) {}
    void apply(osg::Geode& geode) override {
        for (unsigned i = 0; i < geode.getNumDrawables(); ++i) {
            ++drawables;
            if (const osg::StateSet* state = geode.getDrawable(i)->getStateSet())
                if (state->getTextureAttribute(0, osg::StateAttribute::TEXTURE) != nullptr)
                    ++textured;
        }
        traverse(geode);
    }
    int drawables = 0;
    int textured = 0;
};

} // namespace

class TestSceneGraph : public QObject {
    Q_OBJECT
private slots:
    void unreadableFilesGivePlaceholders() {
        QTemporaryDir folder;
        const std::string dir = folder.path().toStdString();
        std::ofstream(dir + "/corrupt.png", std::ios::binary) << "\x89PNG\r\n\x1a\n not really";
        // A 3DS file cut after its chunk header, an OBJ cut in the middle of a face.
        std::ofstream(dir + "/cut.3ds", std::ios::binary)
            << std::string("\x4d\x4d\xff\xff\x00\x00", 6);
        std::ofstream(dir + "/cut.obj", std::ios::binary) << "v 0 0 0\nv 1 0";
        CodeTable3D table;
        auto add = [&](const std::string& type, const std::string& code, const std::string& file) {
            table_data_3d e = defaultEntry3D(table.count() + 1);
            e.mat_type = type;
            e.mat_code = code;
            e.mat_filename = file;
            e.mat_direction = {0, 0, 0};
            e.mat_txtCoord = {0, 1, 0, 0, 0, 0, 0, 0, 0, 0};
            table.append(e);
        };
        add("SPHERE", "TEX", dir + "/corrupt.png");
        add("3DS", "SYM", dir + "/cut.3ds");
        add("3DS", "OBJ", dir + "/cut.obj");
        Materials materials;
        SceneObjects objects;
        SceneGeometry geometry;
        SceneBuilder builder(table, materials, objects, geometry);
        const BuildResult result = builder.GetPntFile(
            {point("1", "TEX.0", 0, 0), point("2", "SYM.0", 1, 1), point("3", "OBJ.0", 2, 2)});
        QVERIFY(result.messages.empty());
        QCOMPARE(objects.count(ObjectKind::Symbol), 2);
        const SceneGraphResult graph = buildSceneGraph(objects, materials);
        QVERIFY(graph.root.valid());
        QCOMPARE(int(graph.messages.size()), 3);
        QVERIFY(QString::fromStdString(graph.messages[0]).contains(QStringLiteral("corrupt.png")));
        Counter counter;
        graph.root->accept(counter);
        // The sphere keeps a (checker) texture; each symbol became a cube.
        QCOMPARE(counter.textured, 1);
        QVERIFY(counter.drawables >= 2);
    }

    // d = 2 makes black pixels transparent, d = 1 the colour of the top-left pixel.
    void transparentPixels() {
        QTemporaryDir folder;
        QImage picture(2, 2, QImage::Format_RGB32);
        picture.setPixelColor(0, 0, QColor(0, 0, 255)); // top left
        picture.setPixelColor(1, 0, QColor(0, 0, 0));
        picture.setPixelColor(0, 1, QColor(255, 255, 255));
        picture.setPixelColor(1, 1, QColor(0, 0, 255));
        const QString file = folder.path() + QStringLiteral("/p.png");
        QVERIFY(picture.save(file));
        for (const float d : {2.0f, 1.0f}) {
            CodeTable3D table;
            table_data_3d e = defaultEntry3D(1);
            e.mat_type = "SPHERE";
            e.mat_code = "S";
            e.mat_filename = file.toStdString();
            e.mat_direction = {d, 0, 0};
            table.append(e);
            Materials materials;
            SceneObjects objects;
            SceneGeometry geometry;
            SceneBuilder builder(table, materials, objects, geometry);
            builder.GetPntFile({point("1", "S.0", 0, 0)});
            const SceneGraphResult graph = buildSceneGraph(objects, materials);
            QVERIFY(graph.messages.empty());
            struct Find : osg::NodeVisitor {
                Find() : osg::NodeVisitor(TRAVERSE_ALL_CHILDREN) {}
                void apply(osg::Geode& geode) override {
                    for (unsigned i = 0; i < geode.getNumDrawables(); ++i)
                        if (const osg::StateSet* state = geode.getDrawable(i)->getStateSet())
                            if (auto* t = dynamic_cast<const osg::Texture2D*>(
                                    state->getTextureAttribute(0, osg::StateAttribute::TEXTURE)))
                                image = t->getImage();
                }
                const osg::Image* image = nullptr;
            } find;
            graph.root->accept(find);
            QVERIFY(find.image != nullptr);
            // Kit rows run upwards: row 1 is the picture's top row.
            const float blackAlpha = find.image->getColor(1, 1).a();
            const float blueAlpha = find.image->getColor(0, 1).a();
            const float whiteAlpha = find.image->getColor(0, 0).a();
            if (d == 2.0f) {
                QCOMPARE(blackAlpha, 0.0f);
                QCOMPARE(blueAlpha, 1.0f);
            } else {
                QCOMPARE(blueAlpha, 0.0f);
                QCOMPARE(find.image->getColor(1, 0).a(), 0.0f); // the other blue pixel
                QCOMPARE(blackAlpha, 1.0f);
            }
            QCOMPARE(whiteAlpha, 1.0f);
        }
    }

    void cubesOfOneLookShareAGeometry() {
        SceneObjects objects;
        for (int i = 0; i < 1000; ++i) {
            SceneObject* cube = objects.add(ObjectKind::Cube);
            cube->position = {double(i), 0, 0};
            cube->visible = true;
        }
        Materials materials;
        const SceneGraphResult graph = buildSceneGraph(objects, materials);
        Counter counter;
        graph.root->accept(counter);
        QCOMPARE(counter.drawables, 1);
    }

    // The drape spans the grid by its cells wherever they lie: the north-west cell (the
    // last row, column 0) takes the picture's top-left corner, the south-east cell its
    // bottom-right; a fire becomes a particle effect, not a ball.
    void drapeCornersAndFire() {
        zov::base::TGrd grid = zov::base::TGrd::CreateBase(4, 3, 1000, 2000, 1, 5);
        TerrainLook look;
        look.mode = SurfaceMode::Drape;
        look.texture = imageOfPicture(QImage(8, 6, QImage::Format_RGB32));
        look.placement = CellPlacement{-1, 2, 1, 0, 0, -1};
        osg::ref_ptr<osg::Node> node = buildTerrainNode(grid, 1, 1, look);
        auto* geode = node->asGeode();
        QVERIFY(geode != nullptr);
        auto* g = geode->getDrawable(0)->asGeometry();
        auto* vertices = static_cast<osg::Vec3Array*>(g->getVertexArray());
        auto* tex = static_cast<osg::Vec2Array*>(g->getTexCoordArray(0));
        bool northWest = false, southEast = false;
        for (unsigned k = 0; k < vertices->size(); ++k) {
            // Row r lies at X = r - 1, column c at Z = 2 - c.
            const osg::Vec3 v = (*vertices)[k];
            if (v.x() == 1 && v.z() == 2) {
                northWest = true;
                QCOMPARE((*tex)[k], osg::Vec2(0, 0));
            }
            if (v.x() == -1 && v.z() == -1) {
                southEast = true;
                QCOMPARE((*tex)[k], osg::Vec2(1, 1));
            }
        }
        QVERIFY(northWest && southEast);

        SceneObjects objects;
        SceneObject* fire = objects.add(ObjectKind::Fire);
        fire->visible = true;
        fire->size = 2;
        Materials materials;
        const SceneGraphResult graph = buildSceneGraph(objects, materials);
        bool effect = false;
        for (unsigned k = 0; k < graph.root->getNumChildren(); ++k)
            effect = effect || dynamic_cast<osgParticle::FireEffect*>(graph.root->getChild(k));
        QVERIFY(effect);
    }

    // The night sky's stars twinkle between 40 % and 100 % of their colour; the day sky
    // has none to twinkle.
    void starsTwinkle() {
        const SkyDome night = nightSky();
        osg::ref_ptr<osg::Node> sky = buildSkyNode(night, 100);
        QVERIFY(twinkleStars(sky.get(), night, 1));
        auto* geode = sky->asGroup()->getChild(0)->asGeode();
        const osg::Vec4Array* colours = nullptr;
        for (unsigned d = 0; d < geode->getNumDrawables(); ++d)
            if (geode->getDrawable(d)->getName() == "Stars")
                colours = static_cast<const osg::Vec4Array*>(
                    geode->getDrawable(d)->asGeometry()->getColorArray());
        QVERIFY(colours != nullptr);
        int dimmed = 0;
        for (std::size_t i = 0; i < colours->size(); ++i) {
            const float f = (*colours)[i].r() / night.stars[i].colour.r;
            QVERIFY(f >= 0.399f && f <= 1.001f);
            dimmed += f < 0.9f ? 1 : 0;
        }
        QVERIFY(dimmed > 100);
        const SkyDome day = daySky();
        QVERIFY(!twinkleStars(buildSkyNode(day, 100).get(), day, 1));
    }

    // "Vis detaljer" on a 40 x 30 grid thinned to every third cell: the detail surface is
    // every cell of the block, and the thinned surface leaves out exactly the faces inside
    // it; neither lifts a face to height 0 where the terrain lies below it.
    void detailSurfaceFitsTheHole() {
        zov::base::TGrd grid = zov::base::TGrd::CreateBase(40, 30, 1000, 2000, 1, -7);
        const CellRange block = detailArea(16, 20, 4, 30, 40, 3);
        auto triangles = [](osg::Node* node, float& highest) {
            auto* g = node->asGeode()->getDrawable(0)->asGeometry();
            auto* vertices = static_cast<osg::Vec3Array*>(g->getVertexArray());
            highest = -1e9f;
            for (const osg::Vec3& v : *vertices)
                highest = std::max(highest, v.y());
            return std::pair{int(g->getPrimitiveSet(0)->getNumIndices() / 3),
                             int(vertices->size())};
        };
        float highest = 0;
        const auto whole = triangles(buildTerrainNode(grid, 1, 3).get(), highest);
        const auto holed =
            triangles(buildTerrainNode(grid, 1, 3, {}, nullptr, &block).get(), highest);
        QCOMPARE(highest, -7.0f);
        const auto detail = triangles(buildTerrainNode(grid, 1, 3, {}, &block).get(), highest);
        QCOMPARE(highest, -7.0f);
        const int rows = block.row1 - block.row0, columns = block.column1 - block.column0;
        QCOMPARE(detail.second, (rows + 1) * (columns + 1));
        QCOMPARE(detail.first, rows * columns * 2);
        // The block's sides lie on the thinned surface's lines: its faces are 3 cells wide.
        QCOMPARE(whole.first - holed.first, (rows / 3) * (columns / 3) * 2);
    }
};

QTEST_MAIN(TestSceneGraph)
#include "test_scene_graph.moc"
