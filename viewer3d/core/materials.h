#pragma once
// The looks of scene objects from their code's entry in the 3D code table: colour
// materials, texture materials shared through the texture library ("IMG<n>", one per
// entry with a usable picture, numbered from 0 within a build), cube maps, and applying
// a changed entry again to the objects already in the scene.
//
// Picture and model files are found whatever the letter case of their names, as
// projects made on Windows name them.

#include "viewer3d/core/code_table_3d.h"
#include "viewer3d/core/scene_objects.h"

#include <string>
#include <string_view>
#include <vector>

namespace zov::viewer3d {

struct TextureMaterial {
    // How the picture's pixels become transparent, by direction value 1 (d) of the entry.
    enum class Transparency {
        None,         // d <= 0.01: the texture replaces the colour, alpha 1
        Alpha,        // 0.01 < d <= 0.99, and d = 1.01: diffuse alpha d
        TopLeftPixel, // 0.99 < d < 1.01: the colour of the top-left pixel is transparent
        Black,        // d > 1.01: black pixels are transparent
    };
    std::string name; // "IMG<n>"
    std::string file; // the file as found on disk
    Transparency transparency = Transparency::None;
    float alpha = 1;
};

struct MaterialLookup {
    bool found = false;     // matfound
    bool bitmapMat = false; // has-texture: a picture (or a 3DS model) that exists
    int slot = 0;
};

// The file an entry names, as found on disk whatever its letter case; empty when the
// entry names none ("-") or the file does not exist.
std::string entryFile(const table_data_3d& entry);

class Materials {
public:
    // The start of every build: the texture library empty, every mat_lib_used -1,
    // imageMaterialCount -1, cubeMapCount 0.
    void startBuild(CodeTable3D& table);

    // getMaterial: the entry of a code and, for a usable picture, its texture material
    // (made once per build).
    MaterialLookup getMaterial(CodeTable3D& table, std::string_view code);
    // setMaterial: the colour look of an entry.
    Look setMaterial(const table_data_3d& entry) const;
    // The library material "IMG<n>" of an entry with user texture coordinates, with
    // transparent blending when d > 0.01.
    Look textureLook(const table_data_3d& entry) const;
    // cubeMapLoad: look turned into a cube map of the entry's six face files (a face file
    // that does not exist is the entry's file itself). At most 49 cube maps a build; the
    // 50th and later leave look as it was and give false.
    bool cubeMapLoad(const table_data_3d& entry, Look& look);
    // The choice of Parts' builders: texture (direction value 3 < 0.01), cube map, or
    // colour; transparent blending when d > 0.01.
    Look lookOf(const table_data_3d& entry, bool bitmapMat);

    const std::vector<TextureMaterial>& textures() const { return m_textures; }
    int imageMaterialCount() const { return m_imageMaterialCount; }
    int cubeMapCount() const { return m_cubeMapCount; }

private:
    std::vector<TextureMaterial> m_textures;
    int m_imageMaterialCount = -1;
    int m_cubeMapCount = 0;
};

// replaceMaterial: applies entry `itag` to every object of class oType ("TGLCube" ...)
// whose Tag is oldTag. Planes, polygons and polygons with rings take the new Tag. Returns
// the number of objects changed.
int replaceMaterial(SceneObjects& objects, Materials& materials, const CodeTable3D& table,
                    int oldTag, int itag, std::string_view oType, bool bitmapMat,
                    int lineWidthScale, double pointSize);

// Round half to even, as the picture repetitions of planes are rounded.
double roundHalfEven(double value);

} // namespace zov::viewer3d
