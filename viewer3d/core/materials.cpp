/*
 * Turns entries of the 3D code table into looks for scene objects. startBuild comes first in a
 * build; getMaterial then finds a code's slot and, for a picture, adds a library material whose
 * number it writes to the entry's mat_lib_used. The look methods read that number back, so an
 * entry must have passed through getMaterial before a texture look is made from it. lookOf chooses
 * between texture, cube map and plain colour, and replaceMaterial applies the same looks to
 * objects already in the scene.
 */
#include "viewer3d/core/materials.h"

#include "base/core/text.h"
#include "platform/paths.h"

#include <cmath>

namespace zov::viewer3d {

namespace {

// The tests run in order, so the exact borders 0.99f and 1.01f fall through to Alpha. For example
// 0.005 gives None, 0.5 Alpha, 1 TopLeftPixel and 2 Black.
TextureMaterial::Transparency transparencyOf(float d) {
    if (d <= 0.01f)
        return TextureMaterial::Transparency::None;
    if (d > 0.99f && d < 1.01f)
        return TextureMaterial::Transparency::TopLeftPixel;
    if (d > 1.01f)
        return TextureMaterial::Transparency::Black;
    return TextureMaterial::Transparency::Alpha;
}

bool blends(const table_data_3d& entry) {
    return entry.mat_direction[0] > 0.01f;
}

} // namespace

// Blanks round the name are trimmed first, so a field of blanks counts as no file. The resolved
// path must also pass fileExists before it is returned.
std::string entryFile(const table_data_3d& entry) {
    const std::string name = zov::base::trimBlanks(entry.mat_filename);
    if (name.empty() || name == "-")
        return {};
    const auto found = zov::platform::resolveExisting(zov::platform::pathFromText(name));
    if (!found || !zov::platform::fileExists(*found))
        return {};
    return *found;
}

// The library and the mat_lib_used numbers must be reset together: a number left from an earlier
// build would make getMaterial skip adding the material. The loop includes slot 0, the entry used
// for unknown codes.
void Materials::startBuild(CodeTable3D& table) {
    m_textures.clear();
    m_imageMaterialCount = -1;
    m_cubeMapCount = 0;
    for (int slot = 0; slot <= maxCodeTable3DEntries; ++slot)
        table.entry(slot).mat_lib_used = -1;
}

MaterialLookup Materials::getMaterial(CodeTable3D& table, std::string_view code) {
    MaterialLookup result;
    const int slot = table.find(code);
    // Slot 0 means the code is not in the table; found stays false and slot stays 0.
    if (slot == 0)
        return result;
    result.found = true;
    result.slot = slot;
    table_data_3d& entry = table.entry(slot);
    const std::string file = entryFile(entry);
    if (file.empty())
        return result;
    // A model file counts as has-texture but gets no library material, so mat_lib_used stays -1.
    if (entry.mat_type == "3DS") {
        result.bitmapMat = true;
        return result;
    }
    // Only the first lookup of an entry in a build adds a material. The count goes up before use,
    // so the first picture becomes "IMG0" at m_textures[0], and number and index stay equal.
    if (entry.mat_lib_used == -1) {
        ++m_imageMaterialCount;
        TextureMaterial material;
        material.name = "IMG" + std::to_string(m_imageMaterialCount);
        material.file = file;
        material.transparency = transparencyOf(entry.mat_direction[0]);
        material.alpha = material.transparency == TextureMaterial::Transparency::Alpha
                             ? entry.mat_direction[0]
                             : 1.0f;
        m_textures.push_back(material);
        entry.mat_lib_used = m_imageMaterialCount;
    }
    result.bitmapMat = entry.mat_lib_used >= 0;
    return result;
}

Look Materials::setMaterial(const table_data_3d& entry) const {
    Look look;
    look.kind = Look::Kind::Colour;
    look.textureOn = false;
    // Ambient is copied before the alpha is set below, so only diffuse takes the direction value
    // as alpha.
    look.diffuse = look.ambient = colourOfWindows(entry.mat_color);
    look.specular = Colour{0, 0, 0, 1};
    look.emission = defaultEmission;
    look.shininess = 5;
    if (blends(entry)) {
        look.diffuse.a = entry.mat_direction[0];
        look.blending = true;
    }
    return look;
}

Look Materials::textureLook(const table_data_3d& entry) const {
    Look look = setMaterial(entry);
    look.kind = Look::Kind::Texture;
    look.textureName = "IMG" + std::to_string(entry.mat_lib_used);
    look.textureOn = true;
    look.blending = blends(entry);
    return look;
}

bool Materials::cubeMapLoad(const table_data_3d& entry, Look& look) {
    ++m_cubeMapCount;
    // The count rises before the test, so call 49 still loads and call 50 does not. It counts
    // calls, not entries: many objects sharing one entry use up the limit together.
    if (m_cubeMapCount >= 50)
        return false;
    const std::string file = entryFile(entry);
    static constexpr std::array<const char*, 6> faces{"_PX", "_NX", "_PY", "_NY", "_PZ", "_NZ"};
    const auto dot = file.find_last_of('.');
    const auto slash = file.find_last_of('/');
    // A dot counts only after the last slash, so a dot in a folder name is no extension.
    // "maps/sky.jpg" gives "maps/sky_PX.jpg", while "maps.d/sky" gives "maps.d/sky_PX".
    const bool hasExtension =
        dot != std::string::npos && (slash == std::string::npos || dot > slash);
    const std::string stem = hasExtension ? file.substr(0, dot) : file;
    const std::string extension = hasExtension ? file.substr(dot) : std::string();
    look.kind = Look::Kind::CubeMap;
    look.textureOn = true;
    for (std::size_t i = 0; i < faces.size(); ++i) {
        const auto face = zov::platform::resolveExisting(stem + faces[i] + extension);
        look.cubeFaces[i] = face && zov::platform::fileExists(*face) ? *face : file;
    }
    return true;
}

Look Materials::lookOf(const table_data_3d& entry, bool bitmapMat) {
    Look look;
    if (bitmapMat && entry.mat_direction[2] < 0.01f) {
        look = textureLook(entry);
    } else if (bitmapMat) {
        // The colour look is made first because cubeMapLoad leaves it untouched once the limit is
        // reached; the object then shows its plain colour.
        look = setMaterial(entry);
        cubeMapLoad(entry, look);
    } else {
        look = setMaterial(entry);
    }
    look.blending = blends(entry);
    return look;
}

double roundHalfEven(double value) {
    // nearbyint follows the current rounding mode, which by default takes halves to the even
    // neighbour: 2.5 gives 2 and 3.5 gives 4.
    return std::nearbyint(value);
}

// The caller passes bitmapMat for entry itag, as getMaterial reports it. An oType outside the
// branches changes nothing and gives 0.
int replaceMaterial(SceneObjects& objects, Materials& materials, const CodeTable3D& table,
                    int oldTag, int itag, std::string_view oType, bool bitmapMat,
                    int lineWidthScale, double pointSize) {
    const table_data_3d& entry = table.entry(itag);
    const double scale = entry.mat_scale;
    int changed = 0;
    // Visits the objects of one kind once each, so apply may change Tag without an object being
    // met again.
    auto each = [&](ObjectKind kind, auto&& apply) {
        for (SceneObject& object : objects.table(kind))
            if (object.Tag == oldTag) {
                apply(object);
                ++changed;
            }
    };
    if (oType == "TGLPlane") {
        each(ObjectKind::Plane, [&](SceneObject& o) {
            o.Tag = itag;
            o.look = materials.textureLook(entry);
            // Repetitions are the side divided by the picture's size: width 25 at scale 10 is 2.5,
            // rounded to 2. A scale of 0.001 or less gives one repetition and avoids dividing by
            // zero.
            o.look.repeatU =
                scale > 0.001 ? static_cast<float>(roundHalfEven(o.width / scale)) : 1.0f;
            o.look.repeatV =
                scale > 0.001 ? static_cast<float>(roundHalfEven(o.height / scale)) : 1.0f;
        });
    } else if (oType == "TGLPolygon" || oType == "TGLMultiPolygon") {
        for (ObjectKind kind : {ObjectKind::Polygon, ObjectKind::MultiPolygon})
            each(kind, [&](SceneObject& o) {
                o.Tag = itag;
                o.look = materials.lookOf(entry, bitmapMat);
            });
    } else if (oType == "TGLCube") {
        each(ObjectKind::Cube, [&](SceneObject& o) {
            o.look = materials.setMaterial(entry);
            // The scale multiplies the point size: 0.5 at scale 2 gives 1. At 0.01 or less the
            // scale counts as unset and the point size is used alone.
            o.size = scale <= 0.01 ? pointSize : pointSize * scale;
        });
    } else if (oType == "TGLSphere") {
        each(ObjectKind::Sphere, [&](SceneObject& o) {
            o.look = materials.lookOf(entry, bitmapMat);
            o.size = scale;
        });
    } else if (oType == "TGLLines") {
        each(ObjectKind::Line, [&](SceneObject& o) {
            o.lineColour = colourOfWindows(entry.mat_color);
            o.nodesDrawn = false;
            o.size = scale <= 0.01 ? lineWidthScale : lineWidthScale * scale;
        });
    } else if (oType == "TGLPipe") {
        each(ObjectKind::Pipe, [&](SceneObject& o) {
            o.look = materials.setMaterial(entry);
            o.size = scale;
        });
    } else if (oType == "TGLSpaceText") {
        each(ObjectKind::SpaceText, [&](SceneObject& o) { o.look = materials.setMaterial(entry); });
    } else if (oType == "TGLArrowLine") {
        each(ObjectKind::Arrow, [&](SceneObject& o) {
            o.look = materials.setMaterial(entry);
            o.size = scale;
        });
    }
    return changed;
}

} // namespace zov::viewer3d
