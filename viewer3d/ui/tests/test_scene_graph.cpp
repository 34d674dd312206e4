// The OpenSceneGraph nodes of the model: a picture or model that cannot be read (missing,
// corrupt, truncated) gives its message and a placeholder, never a crash; cubes of one
// look share one geometry.

#include "viewer3d/core/scene_builder.h"
#include "viewer3d/ui/scene_graph.h"

#include "base/core/record_lines.h"

#include <QTemporaryDir>
#include <QTest>

#include <osg/Geode>
#include <osg/Geometry>
#include <osg/NodeVisitor>
#include <osg/Texture2D>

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
};

QTEST_MAIN(TestSceneGraph)
#include "test_scene_graph.moc"
