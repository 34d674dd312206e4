/*
 * Turns the viewer's data into OpenSceneGraph nodes: scene objects, terrain surface, sky dome,
 * target sprite and plain lines. buildSceneGraph() walks the object tables kind by kind and passes
 * the visible objects to a Builder, which gathers cubes, lines and points in shared geometries and
 * gives other shapes nodes of their own. A picture or model that cannot be read becomes a
 * placeholder and a message in the result, and the build goes on. The terrain, sky and sprite
 * functions work without the Builder. twinkleStars() relies on the node structure and drawable
 * name that buildSkyNode() sets up.
 */
#include "viewer3d/ui/scene_graph.h"

#include "base/core/terrain_grid.h"
#include "platform/cp1252.h"

#include <osg/Billboard>
#include <osg/BlendFunc>
#include <osg/CullFace>
#include <osg/Depth>
#include <osg/Geode>
#include <osg/Geometry>
#include <osg/LightModel>
#include <osg/LineWidth>
#include <osg/Material>
#include <osg/MatrixTransform>
#include <osg/Point>
#include <osg/ShapeDrawable>
#include <osg/TexEnv>
#include <osg/Texture2D>
#include <osgDB/ReadFile>
#include <osgParticle/FireEffect>
#include <osgText/Font>
#include <osgText/Text3D>
#include <osgText/Text>
#include <osgUtil/CullVisitor>
#include <osgUtil/SmoothingVisitor>
#include <osgUtil/Tessellator>

#include <QColor>
#include <QImage>

#include <cmath>
#include <cstring>
#include <map>
#include <tuple>

using namespace zov::platform::literals;

namespace zov::viewer3d {

namespace {

// Vertices are kept in single precision. Near 700000 neighbouring floats lie 0.0625 apart, so
// coordinates need to be close to the origin for fine detail to survive.
osg::Vec3 v3(const Vec3& p) {
    return osg::Vec3(float(p.x), float(p.y), float(p.z));
}
osg::Vec4 v4(const Colour& c) {
    return osg::Vec4(c.r, c.g, c.b, c.a);
}

// A bold sans font with the Danish letters; the kit's built-in font has none of them.
osgText::Font* textFont() {
    // The names are tried in order and the first font that reads is kept for the rest of the run.
    // A failure is kept as well: the result is then null and the text code stays with the kit's
    // built-in font.
    static osg::ref_ptr<osgText::Font> font = [] {
        for (const char* name :
             {"DejaVuSans-Bold.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
              "LiberationSans-Bold.ttf",
              "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf"})
            if (osg::ref_ptr<osgText::Font> f = osgText::readRefFontFile(name))
                return f;
        return osg::ref_ptr<osgText::Font>();
    }();
    return font.get();
}

// A grey and white checker: what a picture that cannot be read shows.
osg::ref_ptr<osg::Image> placeholderImage() {
    osg::ref_ptr<osg::Image> image = new osg::Image;
    image->allocateImage(8, 8, 1, GL_RGB, GL_UNSIGNED_BYTE);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            unsigned char* p = image->data(x, y);
            // Dividing by 2 makes squares of 2 x 2 pixels: at y = 0 the pixels x = 0 and 1 are
            // grey (128), x = 2 and 3 white (255).
            const unsigned char v = ((x / 2 + y / 2) % 2) != 0 ? 255 : 128;
            p[0] = p[1] = p[2] = v;
        }
    return image;
}

// Serves a single build: the create methods hang nodes under m_root, and result() returns the root
// with the messages gathered on the way. The materials are held by reference and must outlive the
// builder. The texture and batch caches go away with it.
class Builder {
public:
    explicit Builder(const Materials& materials) : m_materials(materials) {
        m_root = new osg::Group;
        m_root->setName("Data");
    }

    // Makes a new state set on each call; sharing happens one level up, in batch(), and for
    // pictures in texture().
    osg::ref_ptr<osg::StateSet> stateOf(const Look& look, bool twoSided) {
        osg::ref_ptr<osg::StateSet> state = new osg::StateSet;
        osg::ref_ptr<osg::Material> material = new osg::Material;
        material->setDiffuse(osg::Material::FRONT_AND_BACK, v4(look.diffuse));
        material->setAmbient(osg::Material::FRONT_AND_BACK, v4(look.ambient));
        material->setSpecular(osg::Material::FRONT_AND_BACK, v4(look.specular));
        material->setEmission(osg::Material::FRONT_AND_BACK, v4(look.emission));
        material->setShininess(osg::Material::FRONT_AND_BACK, look.shininess);
        state->setAttributeAndModes(material);
        // A diffuse alpha below 1 is enough to switch blending on. The transparent bin is drawn
        // after the opaque objects and sorted from back to front, which blending needs to come out
        // right.
        if (look.blending || look.diffuse.a < 1) {
            state->setAttributeAndModes(new osg::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA));
            state->setRenderingHint(osg::StateSet::TRANSPARENT_BIN);
        }
        // Culling off shows the back faces, and two-sided lighting flips the normal for them;
        // without the latter they would be lit as if seen from the front.
        if (twoSided) {
            state->setMode(GL_CULL_FACE, osg::StateAttribute::OFF);
            state->setAttribute(new osg::LightModel);
            static_cast<osg::LightModel*>(state->getAttribute(osg::StateAttribute::LIGHTMODEL))
                ->setTwoSided(true);
        }
        if (look.textureOn) {
            TextureMaterial material;
            // A texture name that is not among the materials leaves the object with its plain
            // colours and adds no message.
            if (textureOf(look, material)) {
                state->setTextureAttributeAndModes(0, texture(material));
                if (material.transparency != TextureMaterial::Transparency::None) {
                    state->setAttributeAndModes(
                        new osg::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA));
                    state->setRenderingHint(osg::StateSet::TRANSPARENT_BIN);
                }
            }
        }
        return state;
    }

    // Fills material and returns true when the look has a picture. The first texture with the name
    // wins. For a cube map just the file is set, so the other fields keep the defaults of the
    // object passed in.
    bool textureOf(const Look& look, TextureMaterial& material) const {
        if (look.kind == Look::Kind::Texture) {
            for (const TextureMaterial& t : m_materials.textures())
                if (t.name == look.textureName) {
                    material = t;
                    return true;
                }
        } else if (look.kind == Look::Kind::CubeMap && !look.cubeFaces[0].empty()) {
            // Drawn with the first face; the reflection itself is the environment's.
            material.file = look.cubeFaces[0];
            return true;
        }
        return false;
    }

    // The picture with its transparent pixels: the top-left pixel's colour or black.
    static osg::ref_ptr<osg::Image> withTransparency(osg::Image* source,
                                                     TextureMaterial::Transparency mode) {
        // The other modes hand back the source itself, not a copy.
        if (mode != TextureMaterial::Transparency::TopLeftPixel &&
            mode != TextureMaterial::Transparency::Black)
            return source;
        // getColor() reads the pixels whatever the source's format is. Rows are copied in the
        // kit's order, so row 0 of this QImage is still the bottom row of the picture.
        const QImage rgba = [&] {
            osg::ref_ptr<osg::Image> copy = new osg::Image(*source, osg::CopyOp::DEEP_COPY_ALL);
            QImage image(copy->s(), copy->t(), QImage::Format_RGBA8888);
            for (int y = 0; y < copy->t(); ++y)
                for (int x = 0; x < copy->s(); ++x) {
                    const osg::Vec4 c = copy->getColor(x, y);
                    image.setPixelColor(x, y, QColor::fromRgbF(c.r(), c.g(), c.b(), c.a()));
                }
            return image;
        }();
        // Image rows run upwards in the kit: the picture's top-left pixel is in its last row.
        const QColor key = mode == TextureMaterial::Transparency::Black
                               ? QColor(0, 0, 0)
                               : rgba.pixelColor(0, rgba.height() - 1);
        osg::ref_ptr<osg::Image> out = new osg::Image;
        out->allocateImage(rgba.width(), rgba.height(), 1, GL_RGBA, GL_UNSIGNED_BYTE);
        for (int y = 0; y < rgba.height(); ++y)
            for (int x = 0; x < rgba.width(); ++x) {
                const QColor c = rgba.pixelColor(x, y);
                unsigned char* p = out->data(x, y);
                p[0] = (unsigned char)c.red();
                p[1] = (unsigned char)c.green();
                p[2] = (unsigned char)c.blue();
                // The match is exact and covers the whole picture, not just its border: with black
                // as key, (0, 0, 0) becomes clear wherever it occurs, while (0, 0, 1) stays
                // opaque. The source's own alpha is replaced by 0 or 255.
                p[3] = (c.red() == key.red() && c.green() == key.green() && c.blue() == key.blue())
                           ? 0
                           : 255;
            }
        return out;
    }

    osg::ref_ptr<osg::Texture2D> texture(const TextureMaterial& material) {
        // The transparency mode belongs in the key because it is baked into the pixels: one file
        // used in two modes needs two textures. Failed files are cached with their placeholder
        // too, so the message comes once for a file and mode.
        const std::string key = material.file + "#" + std::to_string(int(material.transparency));
        auto it = m_textures.find(key);
        if (it != m_textures.end())
            return it->second;
        const std::string& file = material.file;
        osg::ref_ptr<osg::Image> image = osgDB::readRefImageFile(file);
        if (!image || image->s() <= 0 || image->t() <= 0) {
            m_messages.push_back(std::string("Billedet kan ikke læses: "_cp) + file);
            image = placeholderImage();
        } else {
            image = withTransparency(image.get(), material.transparency);
        }
        osg::ref_ptr<osg::Texture2D> t = new osg::Texture2D(image);
        // Repeating lets coordinates above 1 tile the picture, which plane() uses for its repeat
        // counts.
        t->setWrap(osg::Texture::WRAP_S, osg::Texture::REPEAT);
        t->setWrap(osg::Texture::WRAP_T, osg::Texture::REPEAT);
        m_textures.emplace(key, t);
        return t;
    }

    // One shared geometry per kind and look.
    osg::Geometry* batch(ObjectKind kind, const Look& look, GLenum mode, bool twoSided,
                         double width = 0) {
        // The drawing mode and twoSided are not in the key, because each kind reaches this method
        // with one fixed pair of them. A kind drawn in two modes would mix both in one geometry
        // unless the mode were added here.
        const auto key = std::make_tuple(int(kind), int(look.kind), look.diffuse.r, look.diffuse.g,
                                         look.diffuse.b, look.diffuse.a, look.textureName, width);
        auto it = m_batches.find(key);
        if (it != m_batches.end())
            return it->second;
        osg::ref_ptr<osg::Geometry> geometry = new osg::Geometry;
        geometry->setVertexArray(new osg::Vec3Array);
        geometry->setNormalArray(new osg::Vec3Array, osg::Array::BIND_PER_VERTEX);
        geometry->setTexCoordArray(0, new osg::Vec2Array, osg::Array::BIND_PER_VERTEX);
        geometry->setStateSet(stateOf(look, twoSided));
        // Lines and points take their colour per vertex and without lighting, so a red and a blue
        // line of width 2 share one geometry. Width is render state and not vertex data, so a line
        // of width 3 gets another geometry. Widths below 1 are raised to 1.
        if (mode == GL_LINES || mode == GL_POINTS) {
            osg::Vec4Array* colours = new osg::Vec4Array;
            geometry->setColorArray(colours, osg::Array::BIND_PER_VERTEX);
            geometry->getOrCreateStateSet()->setMode(GL_LIGHTING, osg::StateAttribute::OFF);
            if (mode == GL_LINES)
                geometry->getOrCreateStateSet()->setAttributeAndModes(
                    new osg::LineWidth(float(std::max(width, 1.0))));
            else
                geometry->getOrCreateStateSet()->setAttributeAndModes(
                    new osg::Point(float(std::max(width, 1.0))));
        }
        geometry->setUseDisplayList(false);
        geometry->setUseVertexBufferObjects(true);
        auto* geode = new osg::Geode;
        geode->addDrawable(geometry);
        m_root->addChild(geode);
        // The map holds a plain pointer; the geode under m_root keeps the geometry alive.
        m_batches.emplace(key, geometry.get());
        return geometry.get();
    }

    static void addPrimitive(osg::Geometry* g, GLenum mode, unsigned first, unsigned count) {
        g->addPrimitiveSet(new osg::DrawArrays(mode, GLint(first), GLsizei(count)));
    }

    // Appends 24 vertices and not 8, because each face needs its own normal and texture corners.
    // The size is the edge length, and scaleY stretches about the centre: size 2 with scaleY 3
    // reaches 1 to the sides and 3 up and down.
    void cube(const SceneObject& o) {
        osg::Geometry* g = batch(o.kind, o.look, GL_QUADS, false);
        auto* vertices = static_cast<osg::Vec3Array*>(g->getVertexArray());
        auto* normals = static_cast<osg::Vec3Array*>(g->getNormalArray());
        auto* tex = static_cast<osg::Vec2Array*>(g->getTexCoordArray(0));
        const float h = float(o.size / 2);
        const float hy = float(o.size / 2 * o.scaleY);
        const osg::Vec3 c = v3(o.position);
        // Each face lists its corners counter-clockwise as seen from outside, and the rows match
        // those of faceNormals. Reordering one table alone would give wrong lighting or faces lost
        // to culling.
        static const float faces[6][4][3] = {{{1, -1, -1}, {1, 1, -1}, {1, 1, 1}, {1, -1, 1}},
                                             {{-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}, {-1, -1, -1}},
                                             {{-1, 1, -1}, {-1, 1, 1}, {1, 1, 1}, {1, 1, -1}},
                                             {{-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}},
                                             {{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}},
                                             {{1, -1, -1}, {-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}}};
        static const float faceNormals[6][3] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                                {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
        static const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        const unsigned first = unsigned(vertices->size());
        for (int f = 0; f < 6; ++f)
            for (int k = 0; k < 4; ++k) {
                vertices->push_back(
                    c + osg::Vec3(faces[f][k][0] * h, faces[f][k][1] * hy, faces[f][k][2] * h));
                normals->push_back(
                    osg::Vec3(faceNormals[f][0], faceNormals[f][1], faceNormals[f][2]));
                tex->push_back(osg::Vec2(corners[k][0], corners[k][1]));
            }
        // The first cube creates the primitive set; later ones just lengthen it, since the batch's
        // quads lie one after another from vertex 0. After the third cube the count is 72.
        if (g->getNumPrimitiveSets() == 0)
            addPrimitive(g, GL_QUADS, first, 24);
        else
            static_cast<osg::DrawArrays*>(g->getPrimitiveSet(0))
                ->setCount(GLsizei(vertices->size()));
    }

    // Writes each segment as its own pair of vertices, so that many lines fit in one draw call
    // without being joined to each other: 4 nodes give 3 segments and 6 vertices. The object's
    // size is the line width in pixels. Fewer than two nodes draw nothing.
    void polyline(const SceneObject& o, const Colour& colour) {
        if (o.nodes.size() < 2)
            return;
        osg::Geometry* g = batch(o.kind, Look{}, GL_LINES, false, o.size);
        auto* vertices = static_cast<osg::Vec3Array*>(g->getVertexArray());
        auto* colours = static_cast<osg::Vec4Array*>(g->getColorArray());
        auto* normals = static_cast<osg::Vec3Array*>(g->getNormalArray());
        auto* tex = static_cast<osg::Vec2Array*>(g->getTexCoordArray(0));
        for (std::size_t i = 0; i + 1 < o.nodes.size(); ++i)
            for (std::size_t k : {i, i + 1}) {
                vertices->push_back(v3(o.nodes[k]));
                colours->push_back(v4(colour));
                // Normal and texture point are fillers without effect on unlit, untextured lines;
                // they keep the per-vertex arrays equally long.
                normals->push_back(osg::Vec3(0, 1, 0));
                tex->push_back(osg::Vec2());
            }
        if (g->getNumPrimitiveSets() == 0)
            addPrimitive(g, GL_LINES, 0, unsigned(vertices->size()));
        else
            static_cast<osg::DrawArrays*>(g->getPrimitiveSet(0))
                ->setCount(GLsizei(vertices->size()));
    }

    // One vertex per node, in a batch shared by clouds of the same size; here the object's size is
    // the point size in pixels.
    void points(const SceneObject& o) {
        osg::Geometry* g = batch(o.kind, Look{}, GL_POINTS, false, o.size);
        auto* vertices = static_cast<osg::Vec3Array*>(g->getVertexArray());
        auto* colours = static_cast<osg::Vec4Array*>(g->getColorArray());
        auto* normals = static_cast<osg::Vec3Array*>(g->getNormalArray());
        auto* tex = static_cast<osg::Vec2Array*>(g->getTexCoordArray(0));
        for (const Vec3& p : o.nodes) {
            vertices->push_back(v3(p));
            colours->push_back(v4(o.lineColour));
            normals->push_back(osg::Vec3(0, 1, 0));
            tex->push_back(osg::Vec2());
        }
        if (g->getNumPrimitiveSets() == 0)
            addPrimitive(g, GL_POINTS, 0, unsigned(vertices->size()));
        else
            static_cast<osg::DrawArrays*>(g->getPrimitiveSet(0))
                ->setCount(GLsizei(vertices->size()));
    }

    // A polygon (with rings) tessellated into triangles, drawn from both sides.
    void polygon(const SceneObject& o) {
        if (o.nodes.size() < 3)
            return;
        osg::ref_ptr<osg::Geometry> g = new osg::Geometry;
        osg::ref_ptr<osg::Vec3Array> vertices = new osg::Vec3Array;
        for (const Vec3& p : o.nodes)
            vertices->push_back(v3(p));
        g->setVertexArray(vertices);
        // Each entry is the node index where a ring begins, and a ring ends where the next one
        // starts. With 10 nodes and starts 0 and 6 the rings are nodes 0 to 5 and 6 to 9. No
        // entries means one ring of all nodes; rings with fewer than 3 nodes are left out.
        std::vector<int> starts = o.ringStarts;
        if (starts.empty())
            starts.push_back(0);
        for (std::size_t r = 0; r < starts.size(); ++r) {
            const int from = starts[r];
            const int to = r + 1 < starts.size() ? starts[r + 1] : int(o.nodes.size());
            if (to - from >= 3)
                g->addPrimitiveSet(new osg::DrawArrays(GL_POLYGON, from, to - from));
        }
        osg::ref_ptr<osgUtil::Tessellator> tessellator = new osgUtil::Tessellator;
        tessellator->setTessellationType(osgUtil::Tessellator::TESS_TYPE_GEOMETRY);
        // The odd rule makes a ring inside another one a hole, and a ring inside that hole filled
        // again, whichever way the rings run.
        tessellator->setWindingType(osgUtil::Tessellator::TESS_WINDING_ODD);
        // The tessellator replaces the polygons by triangles and may add vertices where edges
        // cross, so normals and texture points have to be made after it.
        tessellator->retessellatePolygons(*g);
        osgUtil::SmoothingVisitor::smooth(*g);
        osg::ref_ptr<osg::Vec2Array> tex = new osg::Vec2Array;
        // The picture is laid on from above by scene X and Z, with one repeat per scene unit.
        for (const osg::Vec3& p : *static_cast<osg::Vec3Array*>(g->getVertexArray()))
            tex->push_back(osg::Vec2(p.x(), p.z()));
        g->setTexCoordArray(0, tex, osg::Array::BIND_PER_VERTEX);
        g->setStateSet(stateOf(o.look, true));
        add(g);
    }

    // Draws the nodes as loose cells of 3, 4 or 5 corners. Nodes are taken in sequence and not
    // shared between cells.
    void mesh(const SceneObject& o) {
        osg::ref_ptr<osg::Geometry> g = new osg::Geometry;
        osg::ref_ptr<osg::Vec3Array> vertices = new osg::Vec3Array;
        osg::ref_ptr<osg::Vec2Array> tex = new osg::Vec2Array;
        for (std::size_t i = 0; i < o.nodes.size(); ++i) {
            vertices->push_back(v3(o.nodes[i]));
            // texCoords is a flat list of u, v pairs. A list that is too short is not used at all:
            // 4 nodes need 8 numbers, and with 6 just 3 pairs are collected, so the size test
            // below drops them.
            if (2 * i + 1 < o.texCoords.size())
                tex->push_back(osg::Vec2(o.texCoords[2 * i], o.texCoords[2 * i + 1]));
        }
        g->setVertexArray(vertices);
        if (tex->size() == vertices->size())
            g->setTexCoordArray(0, tex, osg::Array::BIND_PER_VERTEX);
        // The colours are bound per vertex, so a list that is not empty must hold one for each
        // node.
        if (!o.nodeColours.empty()) {
            osg::ref_ptr<osg::Vec4Array> colours = new osg::Vec4Array;
            for (const Colour& c : o.nodeColours)
                colours->push_back(v4(c));
            g->setColorArray(colours, osg::Array::BIND_PER_VERTEX);
        }
        // Any meshMode other than 3 and 4 means five corners. Left-over nodes that do not fill a
        // cell are ignored: 10 nodes in mode 4 give two quads and leave the last two out.
        const std::size_t per = o.meshMode == 3 ? 3 : (o.meshMode == 4 ? 4 : 5);
        const GLenum mode =
            o.meshMode == 3 ? GL_TRIANGLES : (o.meshMode == 4 ? GL_QUADS : GL_POLYGON);
        for (std::size_t first = 0; first + per <= o.nodes.size(); first += per)
            g->addPrimitiveSet(new osg::DrawArrays(mode, GLint(first), GLsizei(per)));
        osgUtil::SmoothingVisitor::smooth(*g);
        g->setStateSet(stateOf(o.look, o.twoSided));
        add(g);
    }

    // Draws a width by height rectangle about the position, facing along direction. The up vector
    // is used as it comes, so it has to be a unit vector at right angles to direction; another
    // length would change the height, and one parallel to direction would leave no width.
    void plane(const SceneObject& o) {
        const osg::Vec3 c = v3(o.position);
        const osg::Vec3 up = v3(o.up);
        osg::Vec3 normal = v3(o.direction);
        normal.normalize();
        // With up (0, 1, 0) and normal (0, 0, 1) this gives (1, 0, 0). The four corners then run
        // counter-clockwise as seen from the side the normal points to.
        osg::Vec3 across = up ^ normal;
        across.normalize();
        const float hw = float(o.width / 2), hh = float(o.height / 2);
        osg::ref_ptr<osg::Geometry> g = new osg::Geometry;
        osg::ref_ptr<osg::Vec3Array> vertices = new osg::Vec3Array;
        vertices->push_back(c - across * hw - up * hh);
        vertices->push_back(c + across * hw - up * hh);
        vertices->push_back(c + across * hw + up * hh);
        vertices->push_back(c - across * hw + up * hh);
        osg::ref_ptr<osg::Vec2Array> tex = new osg::Vec2Array;
        tex->push_back(osg::Vec2(0, 0));
        // A repeatU of 3 puts the picture three times across the width.
        tex->push_back(osg::Vec2(o.look.repeatU, 0));
        tex->push_back(osg::Vec2(o.look.repeatU, o.look.repeatV));
        tex->push_back(osg::Vec2(0, o.look.repeatV));
        osg::ref_ptr<osg::Vec3Array> normals = new osg::Vec3Array;
        normals->push_back(normal);
        g->setVertexArray(vertices);
        g->setTexCoordArray(0, tex, osg::Array::BIND_PER_VERTEX);
        g->setNormalArray(normals, osg::Array::BIND_OVERALL);
        g->addPrimitiveSet(new osg::DrawArrays(GL_QUADS, 0, 4));
        g->setStateSet(stateOf(o.look, false));
        add(g);
    }

    // Adds a kit shape with the object's look; the drawable takes over the shape passed in, so
    // callers may hand it a fresh pointer.
    void shape(const SceneObject& o, osg::Shape* s) {
        osg::ref_ptr<osg::ShapeDrawable> drawable = new osg::ShapeDrawable(s);
        drawable->setColor(v4(o.look.diffuse));
        drawable->setStateSet(stateOf(o.look, false));
        const bool stretched =
            (o.kind == ObjectKind::Sphere || o.kind == ObjectKind::Arrow) && o.scaleY != 1;
        if (!stretched) {
            add(drawable);
            return;
        }
        // The "Data" height scale stretches the shape upright about its own place.
        const osg::Vec3 c = v3(o.position);
        // The kit multiplies from left to right: move the place to the origin, scale Y, move back.
        // With the place at y = 10 and scaleY 2, a point at y = 11 ends at 12. An arrow's shaft
        // and head use the same place and so stay together.
        osg::ref_ptr<osg::MatrixTransform> stretch = new osg::MatrixTransform(
            osg::Matrix::translate(-c) * osg::Matrix::scale(1, float(o.scaleY), 1) *
            osg::Matrix::translate(c));
        // Scaling changes the length of the normals too, and without renormalising the brightness
        // would change with it.
        stretch->getOrCreateStateSet()->setMode(GL_NORMALIZE, osg::StateAttribute::ON);
        auto* geode = new osg::Geode;
        geode->addDrawable(drawable);
        stretch->addChild(geode);
        m_root->addChild(stretch);
    }

    // A fire: flames and smoke rising from its place, the flames' size from the object's.
    void fire(const SceneObject& o) {
        osg::ref_ptr<osgParticle::FireEffect> effect =
            new osgParticle::FireEffect(v3(o.position), float(std::max(o.size, 0.1)), 1.0f);
        // The kit's effect starts with a wind of its own, which would drive the flames sideways.
        effect->setWind(osg::Vec3(0, 0, 0));
        m_root->addChild(effect);
    }

    // Puts one cylinder on each segment, centred halfway between its nodes, with the object's size
    // as radius. The joints between segments are not filled.
    void pipe(const SceneObject& o) {
        for (std::size_t i = 0; i + 1 < o.nodes.size(); ++i) {
            const osg::Vec3 a = v3(o.nodes[i]), b = v3(o.nodes[i + 1]);
            const osg::Vec3 d = b - a;
            // Two equal nodes give no direction to turn the cylinder to, so the segment is left
            // out.
            if (d.length() <= 0)
                continue;
            auto* cylinder = new osg::Cylinder((a + b) / 2, float(o.size), d.length());
            osg::Quat rotation;
            // The kit's cylinders and cones stand along Z, so the rotation takes Z to the wanted
            // direction.
            rotation.makeRotate(osg::Vec3(0, 0, 1), d);
            cylinder->setRotation(rotation);
            shape(o, cylinder);
        }
    }

    // Centres the shaft on the position and puts the head at its front end. The direction has to
    // be a unit vector, because the head's offset is measured with it. Size 1 and height 10 give a
    // shaft of radius 1 and a cone of radius 2 and length 5, placed 5 from the centre.
    void arrow(const SceneObject& o) {
        const osg::Vec3 d = v3(o.direction);
        osg::Quat rotation;
        rotation.makeRotate(osg::Vec3(0, 0, 1), d);
        const float length = float(o.height);
        const float r = float(o.size);
        auto* shaft = new osg::Cylinder(v3(o.position), r, length);
        shaft->setRotation(rotation);
        shape(o, shaft);
        auto* head = new osg::Cone(v3(o.position) + d * (length / 2), 2 * r, 5 * r);
        head->setRotation(rotation);
        shape(o, head);
    }

    void text(const SceneObject& o) {
        osg::ref_ptr<osg::MatrixTransform> place = new osg::MatrixTransform;
        // Text is made upright in the XY plane. It is turned by the roll angle, then tipped back
        // onto the ground so that it faces up, then moved. Roll 90 leaves the writing along +X
        // with the letters' tops towards -Z; roll 0 lets it run along +Z. The tipping has to
        // follow the roll, or the text would turn out of the ground plane.
        osg::Matrix m =
            osg::Matrix::rotate(osg::DegreesToRadians(o.rollAngle - 90), osg::Vec3(0, 0, 1)) *
            osg::Matrix::rotate(-osg::PI_2, osg::Vec3(1, 0, 0)) *
            osg::Matrix::translate(v3(o.position));
        place->setMatrix(m);
        osg::ref_ptr<osg::Geode> geode = new osg::Geode;
        // The object's text is Windows-1252, while the kit is told to expect UTF-8; passing the
        // bytes on directly would garble the Danish letters.
        const std::string utf8 = zov::platform::cp1252ToUtf8(o.text);
        if (o.kind == ObjectKind::SpaceText) {
            osg::ref_ptr<osgText::Text3D> t = new osgText::Text3D;
            if (osgText::Font* font = textFont())
                t->setFont(font);
            t->setText(utf8, osgText::String::ENCODING_UTF8);
            t->setCharacterSize(float(std::max(o.size, 0.01)));
            // The letters are a fifth of their height thick. The lower limit of 0.01 keeps a size
            // of zero from making empty glyphs.
            t->setCharacterDepth(0.2f * float(std::max(o.size, 0.01)));
            t->setStateSet(stateOf(o.look, false));
            geode->addDrawable(t);
        } else {
            osg::ref_ptr<osgText::Text> t = new osgText::Text;
            if (osgText::Font* font = textFont())
                t->setFont(font);
            t->setText(utf8, osgText::String::ENCODING_UTF8);
            // The size scales glyphs of 27 pixels.
            t->setCharacterSize(float(std::max(o.size * 27, 0.01)));
            t->setColor(v4(o.lineColour));
            static const osgText::Text::AlignmentType alignments[3][3] = {
                {osgText::Text::LEFT_TOP, osgText::Text::LEFT_CENTER, osgText::Text::LEFT_BOTTOM},
                {osgText::Text::CENTER_TOP, osgText::Text::CENTER_CENTER,
                 osgText::Text::CENTER_BOTTOM},
                {osgText::Text::RIGHT_TOP, osgText::Text::RIGHT_CENTER,
                 osgText::Text::RIGHT_BOTTOM}};
            // The alignment picks the row (left, centre, right) and the layout the column (top,
            // centre, bottom), each from 0 to 2. A negative value in either leaves the kit's
            // default alignment.
            if (o.alignment >= 0 && o.layout >= 0)
                t->setAlignment(alignments[o.alignment][o.layout]);
            // Flat text can then be read from above and seen, mirrored, from below.
            t->getOrCreateStateSet()->setMode(GL_CULL_FACE, osg::StateAttribute::OFF);
            geode->addDrawable(t);
        }
        place->addChild(geode);
        m_root->addChild(place);
    }

    // Loads the object's model file and places it by size, direction and up vector. An unreadable
    // model is replaced by a cube, with one message for each object that uses it.
    void symbol(const SceneObject& o) {
        osg::ref_ptr<osg::Node> model =
            o.modelFile.empty() ? nullptr : osgDB::readRefNodeFile(o.modelFile);
        // A truncated file may read as a model without any geometry: unreadable too.
        if (!model || !model->getBound().valid() || model->getBound().radius() <= 0) {
            m_messages.push_back(std::string("3D-symbolet kan ikke læses: "_cp) + o.modelFile);
            // The copy keeps the kind Symbol, so these cubes get a batch apart from the real
            // cubes. The default look and an edge of at least 0.3 keep a tiny symbol findable.
            SceneObject placeholder = o;
            placeholder.look = Look{};
            placeholder.size = std::max(o.size, 0.3);
            cube(placeholder);
            return;
        }
        osg::ref_ptr<osg::MatrixTransform> place = new osg::MatrixTransform;
        osg::Vec3 direction = v3(o.direction), up = v3(o.up);
        // A missing direction becomes +Z, and a missing up vector, or one parallel to the
        // direction, becomes +Y, because the cross products below need two vectors that span a
        // plane.
        if (direction.length2() <= 0)
            direction = osg::Vec3(0, 0, 1);
        if (up.length2() <= 0 || std::abs((direction ^ up).length()) < 1e-6)
            up = osg::Vec3(0, 1, 0);
        direction.normalize();
        // Up is computed anew from side and direction, which gives three unit axes at right angles
        // even when the given up was just roughly upright. Direction +Z with up +Y gives side +X,
        // which leaves the model unturned.
        osg::Vec3 side = up ^ direction;
        side.normalize();
        up = direction ^ side;
        // The kit multiplies row vectors, so the rows are the scene directions of the model's own
        // X, Y and Z axes.
        const osg::Matrix orient(side.x(), side.y(), side.z(), 0, up.x(), up.y(), up.z(), 0,
                                 direction.x(), direction.y(), direction.z(), 0, 0, 0, 0, 1);
        // Scaling comes first and so works along the model's own axes: scaleY stretches the symbol
        // along its own height even when it is tilted.
        place->setMatrix(
            osg::Matrix::scale(float(o.size), float(o.size * o.scaleY), float(o.size)) * orient *
            osg::Matrix::translate(v3(o.position)));
        place->addChild(model);
        m_root->addChild(place);
    }

    void add(osg::Drawable* drawable) {
        auto* geode = new osg::Geode;
        geode->addDrawable(drawable);
        m_root->addChild(geode);
    }

    SceneGraphResult result() { return {m_root, m_messages}; }

private:
    const Materials& m_materials;
    osg::ref_ptr<osg::Group> m_root;
    std::vector<std::string> m_messages;
    std::map<std::string, osg::ref_ptr<osg::Texture2D>> m_textures;
    std::map<std::tuple<int, int, float, float, float, float, std::string, double>, osg::Geometry*>
        m_batches;
};

} // namespace

// The materials are needed during the call only. Objects are added kind by kind, in the order of
// the enumeration and within a kind in table order; hidden ones add neither nodes nor messages.
SceneGraphResult buildSceneGraph(const SceneObjects& objects, const Materials& materials) {
    Builder b(materials);
    for (int k = 0; k < objectKindCount; ++k) {
        const auto kind = static_cast<ObjectKind>(k);
        for (const SceneObject& o : objects.table(kind)) {
            if (!o.visible)
                continue;
            // There is no default case, so a kind without a case here is not drawn.
            switch (kind) {
            case ObjectKind::Cube:
            case ObjectKind::TempPoint:
                b.cube(o);
                break;
            case ObjectKind::Line:
            case ObjectKind::TempLine:
            case ObjectKind::EdgeLine:
                b.polyline(o, o.lineColour);
                break;
            case ObjectKind::PointCloud:
                b.points(o);
                break;
            case ObjectKind::Polygon:
            case ObjectKind::MultiPolygon:
                b.polygon(o);
                break;
            case ObjectKind::Mesh:
            case ObjectKind::MeshGroup:
                b.mesh(o);
                break;
            case ObjectKind::Plane:
                b.plane(o);
                break;
            case ObjectKind::Sphere:
                b.shape(o, new osg::Sphere(v3(o.position), float(std::max(o.size, 0.01))));
                break;
            case ObjectKind::Fire:
                b.fire(o);
                break;
            case ObjectKind::Pipe:
                b.pipe(o);
                break;
            case ObjectKind::Arrow:
                b.arrow(o);
                break;
            case ObjectKind::FlatText:
            case ObjectKind::SpaceText:
                b.text(o);
                break;
            case ObjectKind::Symbol:
                b.symbol(o);
                break;
            }
        }
    }
    return b.result();
}

namespace {

// The drape or colour-scale picture on the terrain's faces, its corner colour transparent
// and its gamma applied when asked.
void applyTerrainTexture(osg::StateSet* state, const TerrainLook& look, SurfaceMode mode) {
    osg::ref_ptr<osg::Image> image = look.texture;
    // The picture may be in use elsewhere, so it is copied before pixels are changed and used
    // directly when nothing changes.
    if (look.gamma != 1 || look.transparentCorner) {
        image = new osg::Image(*look.texture, osg::CopyOp::DEEP_COPY_ALL);
        image->setInternalTextureFormat(GL_RGBA);
        // The corner is read before the loop, which overwrites this very pixel first. Row 0 is the
        // top row for pictures from imageOfPicture().
        const osg::Vec4 corner = image->getColor(0, 0);
        for (int t = 0; t < image->t(); ++t)
            for (int s2 = 0; s2 < image->s(); ++s2) {
                osg::Vec4 c = image->getColor(s2, t);
                // This compares the pixel before its gamma is applied, so that it is measured
                // against the unchanged corner colour.
                if (look.transparentCorner && c == corner)
                    c.a() = 0;
                // The exponent is 1 / gamma: gamma 2 lifts 0.25 to 0.5, while 0 and 1 stay as they
                // are. A gamma of zero or less leaves the colours alone.
                if (look.gamma > 0 && look.gamma != 1)
                    for (int k = 0; k < 3; ++k)
                        c[k] = std::pow(c[k], 1.0f / look.gamma);
                image->setColor(c, s2, t);
            }
    }
    osg::ref_ptr<osg::Texture2D> texture = new osg::Texture2D(image);
    // The kit would otherwise resize the picture to powers of two and mix neighbouring colours on
    // the way.
    texture->setResizeNonPowerOfTwoHint(false);
    // Clamping keeps the picture's opposite edge from bleeding in along the border of the terrain.
    texture->setWrap(osg::Texture::WRAP_S, osg::Texture::CLAMP_TO_EDGE);
    texture->setWrap(osg::Texture::WRAP_T, osg::Texture::CLAMP_TO_EDGE);
    // The scale's columns are colours, not a picture: no blending between them.
    if (mode == SurfaceMode::ColourScale) {
        texture->setFilter(osg::Texture::MIN_FILTER, osg::Texture::NEAREST);
        texture->setFilter(osg::Texture::MAG_FILTER, osg::Texture::NEAREST);
    }
    state->setTextureAttributeAndModes(0, texture);
    // The picture is multiplied by the lit vertex colour, so slopes stay shaded under it.
    state->setTextureAttribute(0, new osg::TexEnv(osg::TexEnv::MODULATE));
    if (look.transparentCorner) {
        state->setAttributeAndModes(new osg::BlendFunc);
        state->setRenderingHint(osg::StateSet::TRANSPARENT_BIN);
    }
}

} // namespace

// Builds one surface in one of two ways: the whole grid, taking every sampling-th cell, or with
// only given that block at full detail. A hole makes the coarse surface leave room for such a
// block. The mesh is a grid of nr by nc vertices, and the vertex, colour and texture arrays are
// filled in the same order so that one index serves all three.
osg::ref_ptr<osg::Node> buildTerrainNode(const zov::base::TGrd& grid, double dataHeightScale,
                                         int sampling, const TerrainLook& look,
                                         const CellRange* only, const CellRange* hole) {
    const int rows = grid.height;
    const int columns = grid.width;
    const int step = only != nullptr ? 1 : std::max(sampling, 1);
    // The sample rows and columns: every step-th cell, or every cell of the block.
    // Without a cell placement a sample lies at its unclamped place (i x step).
    std::vector<int> sampleRows, sampleColumns, rowPlaces, columnPlaces;
    // The block is clipped to the grid, so it may reach past the edges. An empty block leaves the
    // sample lists empty.
    if (only != nullptr && !only->empty()) {
        for (int r = std::max(only->row0, 0); r <= std::min(only->row1, rows - 1); ++r)
            sampleRows.push_back(r);
        for (int c = std::max(only->column0, 0); c <= std::min(only->column1, columns - 1); ++c)
            sampleColumns.push_back(c);
        rowPlaces = sampleRows;
        columnPlaces = sampleColumns;
    } else if (only == nullptr) {
        // The loop runs one sample past the last full step, so the surface spans the whole grid.
        // With 8 rows and step 4 the cells read are 0, 4 and 7, placed at 0, 4 and 8: the cell
        // index is clamped, the place is not.
        for (int i = 0; i <= rows / step; ++i) {
            sampleRows.push_back(std::min(i * step, rows - 1));
            rowPlaces.push_back(i * step);
        }
        for (int j = 0; j <= columns / step; ++j) {
            sampleColumns.push_back(std::min(j * step, columns - 1));
            columnPlaces.push_back(j * step);
        }
    }
    const int nr = int(sampleRows.size());
    const int nc = int(sampleColumns.size());
    // A textured mode without a picture falls back to the plain one here, so the code below has
    // just one case to handle.
    const bool textured = look.mode != SurfaceMode::Plain && look.texture.valid();
    const SurfaceMode mode = textured ? look.mode : SurfaceMode::Plain;
    // A missing colour grid, or a cell outside a smaller one, counts as 0, which the texture
    // choice below takes as not marked.
    auto cell = [](const CellColours* grid, int row, int column) -> std::uint32_t {
        if (grid == nullptr || row >= grid->rows || column >= grid->columns)
            return 0;
        return grid->at(row, column);
    };
    osg::ref_ptr<osg::Geometry> g = new osg::Geometry;
    osg::ref_ptr<osg::Vec3Array> vertices = new osg::Vec3Array;
    osg::ref_ptr<osg::Vec2Array> tex = new osg::Vec2Array;
    osg::ref_ptr<osg::Vec4Array> colours = new osg::Vec4Array;
    vertices->reserve(std::size_t(nr) * std::size_t(nc));
    tex->reserve(vertices->capacity());
    colours->reserve(vertices->capacity());
    for (int i = 0; i < nr; ++i) {
        const int row = sampleRows[std::size_t(i)];
        for (int j = 0; j < nc; ++j) {
            const int column = sampleColumns[std::size_t(j)];
            const float v = grid.pts.empty() ? 0.0f : grid.pts[row][column];
            // No-data cells lie at 0 (within 0.01 of the null value, as the surface counts).
            const float h = std::abs(v - grid.null) <= 0.01f ? 0.0f : v;
            // Scene X runs with the rows, Z against the columns, the centre at the origin;
            // the surface's own sample (x, y) is (-Z, -X).
            double sceneX = rowPlaces[std::size_t(i)] - rows / 2.0;
            double sceneZ = columns / 2.0 - columnPlaces[std::size_t(j)];
            // The placement replaces both scene coordinates and works from the clamped cell, not
            // from the place computed above.
            if (look.placement)
                look.placement->scene(row, column, sceneX, sceneZ);
            vertices->push_back(
                osg::Vec3(float(sceneX), float(h * dataHeightScale), float(sceneZ)));
            // The height goes in as stored, neither scaled nor with no-data set to 0.
            const SampleLook sample = sampleLook(
                mode, cell(look.editMarks, row, column), cell(look.cellColours, row, column), v,
                look.scale, -sceneZ, -sceneX, -columns / 2.0, -rows / 2.0, columns, rows);
            const Colour c = colourOfWindows(sample.colour);
            colours->push_back(osg::Vec4(c.r, c.g, c.b, 1));
            // The drape spans the grid by its cells, north (the last row) at the picture's
            // top, west (column 0) at its left, wherever the cells lie in the scene.
            const osg::Vec2 byCell(float(column) / float(std::max(columns - 1, 1)),
                                   1.0f - float(row) / float(std::max(rows - 1, 1)));
            // In drape mode an unmarked cell takes its texture point from its row and column,
            // while a marked one keeps the point that sampleLook() chose. In the other modes that
            // point is used whenever one is set.
            const bool drapeTexel = mode == SurfaceMode::Drape && sample.setTexturePoint &&
                                    cell(look.editMarks, row, column) == 0;
            tex->push_back(sample.setTexturePoint && !drapeTexel ? osg::Vec2(sample.s, sample.t)
                                                                 : byCell);
        }
    }
    g->setVertexArray(vertices);
    g->setColorArray(colours, osg::Array::BIND_PER_VERTEX);
    g->setTexCoordArray(0, tex, osg::Array::BIND_PER_VERTEX);
    osg::ref_ptr<osg::DrawElementsUInt> triangles = new osg::DrawElementsUInt(GL_TRIANGLES);
    triangles->reserve(std::size_t(nr - 1) * std::size_t(nc - 1) * 6);
    // Faces wound so that their normals point up, however the cells are placed.
    const CellPlacement p = look.placement.value_or(CellPlacement{0, 0, 1, 0, 0, -1});
    // The sign picks the index order below. smooth() derives the normals from that order, so a
    // mirrored placement with the wrong one would get normals pointing down.
    const bool upward = p.zr * p.xc - p.xr * p.zc > 0;
    // A quad is left out only when all of it lies in the hole. With step 4 and a hole over rows 5
    // to 15, the quads of rows 4 to 8 and 12 to 16 stay and 8 to 12 goes, so the two surfaces
    // overlap at the rim and leave no gap.
    auto inHole = [&](int i, int j) {
        return hole != nullptr && !hole->empty() && sampleRows[std::size_t(i)] >= hole->row0 &&
               sampleRows[std::size_t(i) + 1] <= hole->row1 &&
               sampleColumns[std::size_t(j)] >= hole->column0 &&
               sampleColumns[std::size_t(j) + 1] <= hole->column1;
    };
    for (int i = 0; i + 1 < nr; ++i)
        for (int j = 0; j + 1 < nc; ++j) {
            // The coarse surface leaves out the block the detail surface draws.
            if (inHole(i, j))
                continue;
            // Corner a is the sample itself, b its neighbour in the next column, c the one in the
            // next row and d the one diagonally across.
            const unsigned a = unsigned(i * nc + j), b = a + 1, c = unsigned((i + 1) * nc + j),
                           d = c + 1;
            if (upward)
                for (unsigned index : {a, c, b, b, c, d})
                    triangles->push_back(index);
            else
                for (unsigned index : {a, b, c, b, d, c})
                    triangles->push_back(index);
        }
    g->addPrimitiveSet(triangles);
    // Neighbouring triangles share vertices, so the normals come out averaged and the surface
    // looks smooth. The indices must be in place before this call.
    osgUtil::SmoothingVisitor::smooth(*g);
    osg::StateSet* state = g->getOrCreateStateSet();
    // The vertex colours are the surface's ambient and diffuse colour.
    osg::ref_ptr<osg::Material> material = new osg::Material;
    material->setColorMode(osg::Material::AMBIENT_AND_DIFFUSE);
    material->setSpecular(osg::Material::FRONT_AND_BACK, osg::Vec4(0, 0, 0, 1));
    state->setAttributeAndModes(material);
    state->setMode(GL_CULL_FACE, osg::StateAttribute::OFF);
    if (look.twoSided) {
        osg::ref_ptr<osg::LightModel> model = new osg::LightModel;
        model->setTwoSided(true);
        state->setAttributeAndModes(model);
    }
    if (textured)
        applyTerrainTexture(state, look, mode);
    g->setUseDisplayList(false);
    g->setUseVertexBufferObjects(true);
    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    geode->setName("Terrain");
    geode->addDrawable(g);
    return geode;
}

// Copies the rows top first, so row 0 is the picture's top, and texture coordinate 0 is the top
// edge; the terrain's drape coordinates count on this. A null picture gives a null image, which
// buildTerrainNode() treats as no texture.
osg::ref_ptr<osg::Image> imageOfPicture(const QImage& picture) {
    if (picture.isNull())
        return {};
    const QImage rgba = picture.convertToFormat(QImage::Format_RGBA8888);
    osg::ref_ptr<osg::Image> image = new osg::Image;
    image->allocateImage(rgba.width(), rgba.height(), 1, GL_RGBA, GL_UNSIGNED_BYTE);
    image->setInternalTextureFormat(GL_RGBA);
    for (int y = 0; y < rgba.height(); ++y)
        std::memcpy(image->data(0, y), rgba.constScanLine(y), std::size_t(rgba.width()) * 4);
    return image;
}

osg::ref_ptr<osg::Image> imageOfScale(const ColourScale& scale) {
    const int width = 265, height = 30;
    const std::vector<std::uint8_t> bgr = scaleImage(scale, width, height);
    QImage picture(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y) {
        uchar* line = picture.scanLine(y);
        for (int x = 0; x < width; ++x) {
            // The scale's bytes are packed without padding, as blue, green, red: pixel x = 2, y =
            // 1 starts at (265 + 2) * 3 = 801. QImage pads its 795-byte rows to 796, so the rows
            // are written through scanLine() and not copied in one piece.
            const std::size_t at = (std::size_t(y) * width + x) * 3;
            line[x * 3] = bgr[at + 2];
            line[x * 3 + 1] = bgr[at + 1];
            line[x * 3 + 2] = bgr[at];
        }
    }
    return imageOfPicture(picture);
}

namespace {

// Follows the eye, so that the sky dome never comes nearer or falls behind.
class AroundEye : public osg::Transform {
public:
    bool computeLocalToWorldMatrix(osg::Matrix& matrix, osg::NodeVisitor* visitor) const override {
        // The eye is known during culling only. Other visitors get no shift and find the dome
        // around the origin.
        if (auto* cull = dynamic_cast<osgUtil::CullVisitor*>(visitor))
            matrix.preMultTranslate(cull->getEyePoint());
        return true;
    }
    bool computeWorldToLocalMatrix(osg::Matrix& matrix, osg::NodeVisitor* visitor) const override {
        // This is the inverse of the shift above, so it is multiplied on from the other side with
        // the sign turned.
        if (auto* cull = dynamic_cast<osgUtil::CullVisitor*>(visitor))
            matrix.postMultTranslate(-cull->getEyePoint());
        return true;
    }
};

// Takes degrees. Azimuth turns from +X towards +Z and elevation rises from the horizon to +Y:
// azimuth 90, elevation 0 and radius 100 give (0, 0, 100).
osg::Vec3 onDome(double azimuth, double elevation, double radius) {
    const double a = osg::DegreesToRadians(azimuth), e = osg::DegreesToRadians(elevation);
    return osg::Vec3(float(radius * std::cos(e) * std::cos(a)), float(radius * std::sin(e)),
                     float(radius * std::cos(e) * std::sin(a)));
}

} // namespace

osg::ref_ptr<osg::Node> buildSkyNode(const SkyDome& sky, double radius) {
    constexpr int slices = 48;
    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    for (const SkyBand& band : sky.bands) {
        const int stacks = std::max(band.stacks, 1);
        osg::ref_ptr<osg::Geometry> g = new osg::Geometry;
        osg::ref_ptr<osg::Vec3Array> vertices = new osg::Vec3Array;
        osg::ref_ptr<osg::Vec4Array> colours = new osg::Vec4Array;
        for (int k = 0; k < stacks; ++k) {
            // A band is cut into equal rings: from 0 to 30 degrees in 3 stacks, the ring k = 1
            // covers 10 to 20.
            const double e0 = band.startAngle + (band.stopAngle - band.startAngle) * k / stacks;
            const double e1 =
                band.startAngle + (band.stopAngle - band.startAngle) * (k + 1) / stacks;
            const GLint first = GLint(vertices->size());
            // The last slice repeats the first at 360 degrees to close the ring, so a strip has 49
            // * 2 = 98 vertices.
            for (int i = 0; i <= slices; ++i) {
                const double a = 360.0 * i / slices;
                for (double e : {e0, e1}) {
                    vertices->push_back(onDome(a, e, radius));
                    // The share of the way through the band, used to mix its two colours. A band
                    // without height, or with its angles reversed, takes the start colour
                    // throughout and avoids dividing by zero.
                    const double t =
                        band.stopAngle > band.startAngle
                            ? (e - band.startAngle) / (band.stopAngle - band.startAngle)
                            : 0;
                    const Colour& c0 = band.startColour;
                    const Colour& c1 = band.stopColour;
                    colours->push_back(osg::Vec4(float(c0.r + (c1.r - c0.r) * t),
                                                 float(c0.g + (c1.g - c0.g) * t),
                                                 float(c0.b + (c1.b - c0.b) * t), 1));
                }
            }
            g->addPrimitiveSet(new osg::DrawArrays(GL_TRIANGLE_STRIP, first, (slices + 1) * 2));
        }
        g->setVertexArray(vertices);
        g->setColorArray(colours, osg::Array::BIND_PER_VERTEX);
        geode->addDrawable(g);
    }
    if (!sky.stars.empty()) {
        osg::ref_ptr<osg::Geometry> g = new osg::Geometry;
        osg::ref_ptr<osg::Vec3Array> vertices = new osg::Vec3Array;
        osg::ref_ptr<osg::Vec4Array> colours = new osg::Vec4Array;
        for (const SkyStar& star : sky.stars) {
            vertices->push_back(onDome(star.azimuth, star.elevation, radius * 0.99));
            colours->push_back(v4(star.colour));
        }
        g->setVertexArray(vertices);
        g->setColorArray(colours, osg::Array::BIND_PER_VERTEX);
        g->addPrimitiveSet(new osg::DrawArrays(GL_POINTS, 0, GLsizei(vertices->size())));
        g->getOrCreateStateSet()->setAttributeAndModes(new osg::Point(2));
        g->setName("Stars");
        // twinkleStars() rewrites the colours while the viewer runs. Marked as dynamic, the
        // drawable is finished by a separate drawing thread before the next update may change it.
        g->setDataVariance(osg::Object::DYNAMIC);
        geode->addDrawable(g);
    }
    osg::StateSet* state = geode->getOrCreateStateSet();
    // PROTECTED keeps an override set higher up in the scene from switching lighting or fog on for
    // the sky.
    state->setMode(GL_LIGHTING, osg::StateAttribute::OFF | osg::StateAttribute::PROTECTED);
    state->setMode(GL_FOG, osg::StateAttribute::OFF | osg::StateAttribute::PROTECTED);
    state->setMode(GL_CULL_FACE, osg::StateAttribute::OFF);
    state->setMode(GL_DEPTH_TEST, osg::StateAttribute::OFF);
    // The sky writes no depth and is drawn in bin -10, ahead of the ordinary scene, so whatever is
    // drawn later covers it however small the radius is.
    state->setAttributeAndModes(new osg::Depth(osg::Depth::LESS, 0, 1, false));
    state->setRenderBinDetails(-10, "RenderBin");
    osg::ref_ptr<AroundEye> transform = new AroundEye;
    // The dome's bounds lie around the origin while it is drawn around the eye, so culling by
    // bounds could drop the sky when the eye is far away.
    transform->setCullingActive(false);
    transform->setName("Sky");
    transform->addChild(geode);
    return transform;
}

// Gives the stars new brightnesses for this tick and returns whether it did. The node has to come
// from buildSkyNode() with the same sky; a node of another structure, one without stars or one
// with another number of stars is left alone and gives false.
bool twinkleStars(osg::Node* skyNode, const SkyDome& sky, unsigned tick) {
    auto* transform = skyNode != nullptr ? skyNode->asGroup() : nullptr;
    osg::Geode* geode = transform != nullptr && transform->getNumChildren() > 0
                            ? transform->getChild(0)->asGeode()
                            : nullptr;
    if (geode == nullptr)
        return false;
    for (unsigned d = 0; d < geode->getNumDrawables(); ++d) {
        osg::Geometry* g = geode->getDrawable(d)->asGeometry();
        if (g == nullptr || g->getName() != "Stars")
            continue;
        auto* colours = static_cast<osg::Vec4Array*>(g->getColorArray());
        if (colours == nullptr || colours->size() != sky.stars.size())
            return false;
        for (std::size_t i = 0; i < colours->size(); ++i) {
            // A cheap hash of star and tick: each star finds its own brightness.
            unsigned h = unsigned(i) * 2654435761u ^ tick * 40503u;
            h ^= h >> 13;
            h *= 0x5bd1e995u;
            // The factor runs from 0.4 to 1: a remainder of 0 gives 0.4 and 999 gives 1. It is
            // applied to the star's colour in the sky data, not to the last drawn one, so the
            // stars do not grow darker over time.
            const float f = 0.4f + 0.6f * float(h % 1000u) / 999.0f;
            const Colour& c = sky.stars[i].colour;
            (*colours)[i] = osg::Vec4(c.r * f, c.g * f, c.b * f, 1);
        }
        // Without this the graphics card would keep showing the old colours.
        colours->dirty();
        return true;
    }
    return false;
}

namespace {

// The flare picture: a round glow, opaque in the middle and fading out to its edge.
osg::ref_ptr<osg::Image> flareImage(bool red) {
    constexpr int size = 64;
    osg::ref_ptr<osg::Image> image = new osg::Image;
    image->allocateImage(size, size, 1, GL_RGBA, GL_UNSIGNED_BYTE);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Maps pixel centres to the range -1 to 1, so r is 0 in the middle and 1 at the edge
            // of the circle. The corners lie beyond 1 and become fully clear.
            const double dx = (x + 0.5) / size * 2 - 1, dy = (y + 0.5) / size * 2 - 1;
            const double r = std::sqrt(dx * dx + dy * dy);
            // The glow falls off steeply: at r = 0.5 it is 0.0625 * 1.5 = 0.094, an alpha of 24.
            // Inside r = 0.1 the picture is solid, and the glow starts there at about 0.98, so no
            // ring shows.
            const double glow = r >= 1 ? 0 : std::pow(1 - r, 4) * 1.5;
            const double core = r < 0.1 ? 1 : glow;
            unsigned char* p = image->data(x, y);
            p[0] = red ? 255 : 190;
            p[1] = red ? 40 : 190;
            p[2] = red ? 40 : 190;
            p[3] = static_cast<unsigned char>(std::lround(255 * std::min(1.0, core)));
        }
    return image;
}

} // namespace

osg::ref_ptr<osg::Node> buildTargetSprite(const Vec3& at, double size, bool red) {
    // Both textures are made on the first call and shared by all later sprites.
    static const osg::ref_ptr<osg::Texture2D> textures[2] = {new osg::Texture2D(flareImage(false)),
                                                             new osg::Texture2D(flareImage(true))};
    const float w = float(std::max(size, 1e-3));
    // The quad stands in the XZ plane, centred on the origin, because the billboard turns its
    // drawables about their own origin before it moves them to their place.
    osg::ref_ptr<osg::Geometry> quad = osg::createTexturedQuadGeometry(
        osg::Vec3(-w / 2, 0, -w / 2), osg::Vec3(w, 0, 0), osg::Vec3(0, 0, w));
    osg::ref_ptr<osg::Billboard> sprite = new osg::Billboard;
    sprite->setMode(osg::Billboard::POINT_ROT_EYE);
    sprite->addDrawable(quad, v3(at));
    sprite->setName(red ? "Flare_red" : "Flare_gray");
    osg::StateSet* state = sprite->getOrCreateStateSet();
    state->setTextureAttributeAndModes(0, textures[red ? 1 : 0].get());
    state->setTextureAttribute(0, new osg::TexEnv(osg::TexEnv::REPLACE));
    state->setMode(GL_LIGHTING, osg::StateAttribute::OFF | osg::StateAttribute::PROTECTED);
    state->setMode(GL_FOG, osg::StateAttribute::OFF | osg::StateAttribute::PROTECTED);
    // Without the depth test, and in bin 20 after the transparent objects' bin 10, the sprite
    // shows even when terrain or objects lie in front of it.
    state->setMode(GL_DEPTH_TEST, osg::StateAttribute::OFF);
    state->setAttributeAndModes(new osg::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA));
    state->setRenderBinDetails(20, "RenderBin");
    return sprite;
}

// Draws separate segments in one colour without lighting. The width is in pixels, and an empty
// list gives a node that draws nothing.
osg::ref_ptr<osg::Geode> linesNode(const std::vector<std::pair<Vec3, Vec3>>& segments,
                                   const osg::Vec4& colour, float width) {
    osg::ref_ptr<osg::Geometry> g = new osg::Geometry;
    osg::ref_ptr<osg::Vec3Array> vertices = new osg::Vec3Array;
    for (const auto& [a, b] : segments) {
        vertices->push_back(osg::Vec3(float(a.x), float(a.y), float(a.z)));
        vertices->push_back(osg::Vec3(float(b.x), float(b.y), float(b.z)));
    }
    g->setVertexArray(vertices);
    osg::ref_ptr<osg::Vec4Array> colours = new osg::Vec4Array;
    colours->push_back(colour);
    g->setColorArray(colours, osg::Array::BIND_OVERALL);
    g->addPrimitiveSet(new osg::DrawArrays(GL_LINES, 0, GLsizei(vertices->size())));
    osg::StateSet* state = g->getOrCreateStateSet();
    state->setMode(GL_LIGHTING, osg::StateAttribute::OFF);
    state->setAttributeAndModes(new osg::LineWidth(width));
    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    geode->addDrawable(g);
    return geode;
}

} // namespace zov::viewer3d
