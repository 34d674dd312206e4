#pragma once
// "Vis objekt": the vertices of one drawing object as a tree of texts (object, vertex,
// five values per vertex), and reading an edited vertex back into its point. No Qt here;
// the window in ui/ shows the tree.

#include <string>
#include <vector>

namespace zov::kuz {

class Model;
struct punkttype;

// The five value texts of a vertex, in the order of the tree.
struct VertexTexts {
    std::string code;
    std::string first;  // the first displayed coordinate
    std::string second; // the second displayed coordinate
    std::string height;
    std::string origin;
};

struct ObjectViewTree {
    std::string rootText; // "Objektnr: <n> (<description>)"
    std::vector<punkttype*> points;
    std::vector<VertexTexts> values; // one per point
};

// The tree of object `objectNo` as the picking commands count objects; the coordinates
// as displayed for the axis order ("EN" swaps them, "EN" and "NE" show xp negated).
ObjectViewTree buildObjectView(Model& model, int objectNo);
VertexTexts vertexTexts(const Model& model, const punkttype& point);

// Reads the five texts back into the point: code (10 characters) and its geometry digit,
// position, height, and the origin marked with one "!" (edited by hand). A coordinate
// that is no number leaves the point unchanged and is refused (false, `error` set), so a
// typo never moves the vertex to the undefined position; a height that is no number is
// an undefined height, as typed heights are.
bool applyVertexTexts(Model& model, punkttype& point, const VertexTexts& texts, std::string& error);

} // namespace zov::kuz
