#include "kuz/selection/code_conversion.h"

#include "base/core/text.h"
#include "kuz/model/point_numbering.h"
#include "kuz/model/selection.h"

#include <algorithm>
#include <cctype>

namespace zov::kuz::selection {

namespace {

std::string capitals(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

const std::string* newKeyOf(const CodePairs& pairs, const std::string& key) {
    for (const auto& [from, to] : pairs)
        if (capitals(base::trimBlanks(from)) == key)
            return &to;
    return nullptr;
}

} // namespace

int convertCodes(Model& model, const CodePairs& pairs) {
    selectAll(model, false);
    const CodeLookup& codes = model.codes();
    int converted = 0;
    const auto convert = [&](auto* record) {
        if (record->slettet || record->selected)
            return;
        const std::string* to = newKeyOf(pairs, capitals(codes.codeTableKey(record->pkode)));
        if (!to)
            return;
        const CodeSuffix suffix = codes.splitCodeSuffix(record->pkode);
        record->pkode = makePointCode(codes, base::trimBlanks(*to), suffix.geometry, suffix.second);
        model.setSelected(record, true);
        ++converted;
    };
    for (punkttype* p = model.pointHead; p; p = p->next)
        convert(p);
    for (txt_type* t = model.textHead; t; t = t->next)
        convert(t);
    if (converted > 0)
        model.dataChanged = true;
    return converted;
}

} // namespace zov::kuz::selection
