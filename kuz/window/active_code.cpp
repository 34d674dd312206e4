#include "kuz/window/active_code.h"

#include "base/core/editor_parameters.h"
#include "kuz/model/code_visibility.h"
#include "kuz/model/model.h"

#include <algorithm>

namespace zov::kuz::window {

std::vector<ActiveCodeItem> activeCodeItems(Model& model) {
    std::vector<ActiveCodeItem> items;
    const CodeLookup& codes = model.codes();
    for (int i = 1; i <= codes.codeCount(); ++i) {
        const CodeEntry e = codes.entry(i);
        items.push_back({e.kode, e.kode + " | " + e.beskriv});
    }
    const auto listed = [&items](const std::string& code) {
        return std::any_of(items.begin(), items.end(),
                           [&code](const ActiveCodeItem& item) { return item.code == code; });
    };
    for (const CodeEntry& used : listUsedCodes(model))
        if (!used.kode.empty() && !listed(used.kode))
            items.push_back({used.kode, used.kode});
    if (!items.empty() && !model.activeCode.empty() && !listed(model.activeCode))
        items.push_back({model.activeCode, model.activeCode});
    return items;
}

void setActiveCode(Model& model, const std::string& code) {
    model.activeCode = code.substr(0, 10);
    base::editorSettings().activeCode = model.activeCode;
}

std::string activeCodeHint(const Model& model) {
    std::string hint = "Objekt-kode\n\r" + model.activeCode;
    const CodeLookup& codes = model.codes();
    if (const int index = codes.findCode(model.activeCode); index > 0)
        hint += " - " + codes.entry(index).beskriv;
    return hint;
}

} // namespace zov::kuz::window
