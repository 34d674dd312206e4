/*
 * Holds the chooser's caption table as one static array, built on the first call and shared by
 * later ones, and cuts a chosen caption back to its keyword.
 */
#include "viewer3d/core/object_types.h"

#include "platform/cp1252.h"

using namespace zov::platform::literals;

namespace zov::viewer3d {

const std::array<ObjectTypeCaption, 17>& objectTypeCaptions() {
    static const std::array<ObjectTypeCaption, 17> captions{{
        {"CUBE", "CUBE - Punkt/kasse"},
        {"LINE", "LINE - Linie"},
        {"POLYGON", "POLYGON - Flade"},
        {"PLANE", "PLANE - Flade"},
        {"MESH", "MESH - Flade"},
        {"3DS", "3DS - Punkt/symbol"},
        {"SPHERE", "SPHERE - Punkt/kugle"},
        {"SLINE", "SLINE - Linie/spline"},
        {"PIPE", "PIPE - Linie/rør"_cp},
        {"SPIPE", "SPIPE - Linie/Spline rør"_cp},
        {"TEXT", "TEXT - Tekst"},
        {"3DTEXT", "3DTEXT - 3D Tekst"},
        {"POINT", "POINT - Punktsky"},
        {"MESHGRP", "MESHGRP - Flade-gruppe"},
        {"ARROW", "ARROW - Linie/pil"},
        {"SHPLANE", "SHPLANE - Skygge flade"},
        {"FIRE", "FIRE - Punkt/Ild"},
    }};
    return captions;
}

std::string_view keywordOfCaption(std::string_view caption) {
    // "PIPE - Linie/rør" has the separator at 4 and yields "PIPE"; text without it comes back
    // whole. The result is a view into the caller's text, so that text must outlive it.
    const auto dash = caption.find(" - ");
    return dash == std::string_view::npos ? caption : caption.substr(0, dash);
}

} // namespace zov::viewer3d
