#pragma once
// The record types of the editor's object model. Field names are those every part of
// the editor uses (`pktnr`, `pkode`, `xp` ...); the model's axes are described in
// model.h.

#include "base/core/text.h"
#include "kuz/model/fixed_text.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace zov::kuz {

using base::isUndefinedReal;
using base::undefinedInteger;
using base::undefinedReal;

struct infotype;

// One catalogue line that is neither a point nor a text (comments, stations,
// observations, attribute lines ...), kept so that it is written back unchanged.
struct infotype {
    int infoType = 0;      // record number of the line
    std::string info;      // the whole line, beginning with its record number
    bool seqStart = false; // first line of a block
    infotype* next = nullptr;
};

// One point or vertex. Kept compact (about 150 bytes): a catalogue may hold millions.
struct punkttype {
    double xp = 0;             // model axes: the map's rightward axis is -xp, upward yp;
    double yp = 0;             // for an orthogonal point yp is the station, xp the offset
    double zp = undefinedReal; // height
    double rval1 = 0;          // extra real of field codes (arc radius)
    infotype* info = nullptr;  // first line of the info block before the point
    punkttype* prev = nullptr;
    punkttype* next = nullptr;
    std::int32_t gkod = 0; // geometry digit of the code
    std::int32_t pcolor = 1;
    std::int32_t pStyle = 0;
    std::int32_t pwidth = 1;
    std::int32_t codeTableIdx = 0; // 0 without a code table or for an unknown code
    std::int32_t objekt = 0;
    std::int32_t bloknr = 0; // quad-cell block code
    std::int32_t quadniv = 0;
    std::int32_t slettet = 0; // 0, or the delete generation that removed the point
    std::int32_t iRot = 0;    // symbol rotation
    std::int32_t grp = 0;     // group number
    str13 pktnr;
    str10 pkode;
    str10 oprind;
    bool selected = false;
    bool vis = true;
    bool scaleOK = true;
    bool orto = false; // orthogonal point, placed from its base line
    bool inside = false;
    bool plotramme = false;
};

struct PixelPoint {
    int x = 0;
    int y = 0;
};
using point4Type = std::array<PixelPoint, 4>;

// One text of the map.
struct txt_type {
    double xp = 0;
    double yp = 0;
    double zp = undefinedReal; // undefined for a text without height
    double rot = 0;            // degrees
    infotype* info = nullptr;
    txt_type* next = nullptr;
    std::int32_t pcolor = 1;
    std::int32_t size = 100; // hundredths of a map unit
    std::int32_t just = 0;
    std::int32_t textboks = 0;
    std::int32_t codeTableIdx = 0;
    std::int32_t bloknr = 0;
    std::int32_t quadniv = 0;
    std::int32_t slettet = 0;
    str10 pkode;
    std::string txt;
    std::string font;
    point4Type txtExtend{}; // pixel corners as last drawn
    bool selected = false;
    bool vis = true;
    bool scaleOK = true;
    bool plotramme = false;
};

// The base line of one orthogonal point.
struct orthoBaseNode {
    str13 base1Nr;
    str13 base2Nr;
    str13 orthoNr;
    orthoBaseNode* next = nullptr;
};

// A box of model coordinates with a rotation in degrees.
struct view_type {
    double xmin = 0;
    double ymin = 0;
    double xmax = 0;
    double ymax = 0;
    double rot = 0;
    friend bool operator==(const view_type&, const view_type&) = default;
};

// One georeferenced picture. The decoded bitmap belongs to the drawing layer, which
// keeps it behind the opaque handle.
struct Picture_type {
    std::string PictName;
    std::string FileName;
    std::shared_ptr<void> Bitmap;
    std::int32_t PixFormat = 0;
    view_type Rect;
    bool Used = false;
    bool Vis = false;
    bool Mono = false;
    bool TransP = false;
    std::int32_t AlphaPct = 0;
    std::int32_t Light = 0;
    std::int32_t Contrast = 0;
    bool onTop = false;
    bool plotramme = false;
    bool located = false;
};

} // namespace zov::kuz
