#include "kuz/terrain/object_view.h"

#include "base/core/number_format.h"
#include "base/core/text.h"
#include "kuz/model/model.h"
#include "kuz/model/view_transform.h"
#include "kuz/terrain/object_points.h"

namespace zov::kuz {

namespace {

bool swapped(const Model& model) {
    return model.settings.axisOrder == "EN";
}

// Whether the text holds a number where a coordinate is read.
bool isNumber(const std::string& text) {
    int status = 0, pos = 1;
    base::nextReal(text, pos, status);
    return status == base::tokenFound;
}

} // namespace

VertexTexts vertexTexts(const Model& model, const punkttype& p) {
    const base::FormatDecimals& d = base::formatDecimals();
    VertexTexts t;
    t.code = std::string(p.pkode.view());
    t.first = coordinateToText(1, p.yp, model.settings.axisOrder, d.coordinate, d.height);
    t.second = coordinateToText(2, p.xp, model.settings.axisOrder, d.coordinate, d.height);
    if (swapped(model))
        std::swap(t.first, t.second);
    t.height = base::formatHeight(p.zp);
    t.origin = std::string(p.oprind.view());
    return t;
}

ObjectViewTree buildObjectView(Model& model, int objectNo) {
    ObjectViewTree tree;
    tree.points = objectPoints(model, objectNo);
    if (tree.points.empty())
        return tree;
    const CodeLookup& codes = model.codes();
    const int index = codes.findCode(codes.codeTableKey(tree.points.front()->pkode.view()));
    const std::string description =
        index > 0 ? base::trimBlanks(codes.entry(index).beskriv) : std::string();
    tree.rootText = "Objektnr: " + std::to_string(objectNo) + " (" + description + ")";
    for (const punkttype* p : tree.points)
        tree.values.push_back(vertexTexts(model, *p));
    return tree;
}

bool applyVertexTexts(Model& model, punkttype& point, const VertexTexts& texts,
                      std::string& error) {
    std::string first = texts.first, second = texts.second;
    if (swapped(model))
        std::swap(first, second);
    if (!isNumber(first) || !isNumber(second)) {
        error = "Ugyldig koordinat: " + base::trimBlanks(isNumber(first) ? second : first);
        return false;
    }
    const std::string code = base::trimBlanks(texts.code).substr(0, 10);
    point.pkode = code;
    const CodeSuffix suffix = model.codes().splitCodeSuffix(code);
    point.gkod = suffix.geometry >= '0' && suffix.geometry <= '9' ? suffix.geometry - '0' : 0;
    point.yp = textToCoordinate(first, 1, model.settings.axisOrder);
    point.xp = textToCoordinate(second, 2, model.settings.axisOrder);
    int status = 0, pos = 1;
    const double z = base::nextReal(texts.height, pos, status);
    point.zp = status == base::tokenFound ? z : base::undefinedReal;
    // One "!" marks a vertex edited by hand, however often it is edited.
    std::string origin = base::trimBlanks(texts.origin);
    if (origin.empty() || origin.back() != '!')
        origin += "!";
    point.oprind = origin.substr(0, 10);
    model.dataChanged = true;
    model.blocksStale = true;
    model.pointsEdited();
    return true;
}

} // namespace zov::kuz
