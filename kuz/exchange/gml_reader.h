#pragma once
// GML 2 and 3, CityGML and WFS answers into the editor's model. Geometry is recognised by
// element names, so any application schema reads; the features taken are named by a theme
// list (substrings of the upper-cased list, "-" for all geometry with the active code).
// Coordinates are the editor's own plane coordinates: no transformation. A feature's
// attributes become the info lines of its first point.

#include <string>

namespace zov::kuz {

class Model;

struct GmlOptions {
    std::string themeList = "-";
    std::string defaultCode = "-";
    bool threeD = false;    // a height from each tuple, else `activeHeight`
    bool nameToCode = true; // a feature's code from its element name
    bool wfsOrigin = false; // origin "wfs" instead of the feature name
    int codeLength = 3;     // characters of a name that make its code
    double activeHeight = -999.999;
};

// The number of points and vertices made; -1 when the file does not open ("Kan ikke åbne:
// <file>"). Tuples follow the srsDimension the file gives (on the coordinate element or
// the geometry around it); without one they have two numbers, three with `threeD`. A
// point whose numbers cannot be read is skipped. A file that breaks off keeps what came
// before and says so.
int readGml(Model& model, const std::string& file, const GmlOptions& options);

} // namespace zov::kuz
