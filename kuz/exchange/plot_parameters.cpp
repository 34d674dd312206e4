#include "kuz/exchange/plot_parameters.h"

#include "base/core/text.h"

#include <charconv>

namespace zov::kuz {

const std::vector<PlotParameterField>& plotParameterFields() {
    using K = PlotFieldKind;
    static const std::vector<PlotParameterField> fields = {
        {"Design", "Ramme", "Ramme", 26, K::Check, {}},
        {"Design", "Ramme", "Plothoved type", 50, K::List, {"0", "1", "2"}},
        {"Design", "Spline", "Metode", 217, K::List, {"0", "1", "2"}},
        {"Design", "Spline", "Punktinterval", 218, K::Text, {}},
        {"Design", "", "Koordinatkryds", 31, K::List, {"10CM", "AUTO", "12.5", "N"}},
        {"Design", "", "Tegn linier", 30, K::Check, {}},
        {"Tekster", "", "Tekster", 29, K::List, {"FI", "I", "K", "P", "PK", "Z", "PZ"}},
        {"Tekster", "", "Tekst størrelse", 66, K::Text, {}},
        {"Tekster", "", "Tekst drejning", 117, K::Text, {}},
        {"Tekster", "Filter", "Punktnr ", 129, K::Text, {}},
        {"Tekster", "Filter", "Rot.", 133, K::Spin, {}},
        {"Tekster", "Filter", "Kode", 130, K::Text, {}},
        {"Tekster", "Filter", "Rot.", 134, K::Spin, {}},
        {"Tekster", "Filter", "Kote", 131, K::Text, {}},
        {"Tekster", "Filter", "Rot.", 135, K::Spin, {}},
        {"Tekster", "Filter", "Oprindelse", 132, K::Text, {}},
        {"Tekster", "Filter", "Rot.", 136, K::Spin, {}},
        {"Symboler", "", "Symbolfil", 80, K::File, {}},
        {"Symboler", "", "Symbol udtegning", 81, K::Check, {}},
        {"Symboler", "", "Symbol skalering", 82, K::Text, {}},
        {"Symboler", "Punktmarkering", "Markér alle", 105, K::Check, {}},
        {"Symboler", "Punktmarkering", "Symbol", 118, K::Text, {}},
        {"Tabeller", "", "Farvetabel", 126, K::File, {}},
        {"Tabeller", "", "Papir format tabel", 141, K::File, {}},
        {"Tabeller", "", "Linietypetabel", 128, K::File, {}},
        {"Tabeller", "", "Liniestiplings lgd.", 137, K::Text, {}},
        {"Plotter",
         "",
         "HP Plotter type",
         78,
         K::List,
         {"HP75XX", "HP7475", "ROLAND", "GRAPHTEC", "LASER3", "PRINTAPLOT", "HPGL2"}},
        {"Plotter", "", "Pen hastighed (HP:0-60)", 62, K::Spin, {}},
        {"Plotter", "", "Pen tryk      (HP:0-8)", 63, K::Spin, {}},
        {"Plotter", "HPGL2", "Flade udfyldning", 142, K::Check, {}},
        {"Plotter", "HPGL2", "Skrifttype", 143, K::Text, {}},
    };
    return fields;
}

std::vector<PlotFieldValue> readPlotParameters(const base::ProjectParameters& parameters) {
    std::vector<PlotFieldValue> values;
    for (const PlotParameterField& field : plotParameterFields()) {
        const std::string& entry = parameters.value(field.entry);
        PlotFieldValue value;
        switch (field.kind) {
        case PlotFieldKind::Check:
            value.checked = base::isYes(entry);
            break;
        case PlotFieldKind::List:
            for (std::size_t i = 0; i < field.items.size(); ++i)
                if (field.items[i] == entry)
                    value.listIndex = static_cast<int>(i);
            break;
        case PlotFieldKind::Spin: {
            const std::string trimmed = base::trimBlanks(entry);
            int number = 0;
            const char* end = trimmed.data() + trimmed.size();
            const auto [ptr, ec] = std::from_chars(trimmed.data(), end, number);
            value.spin = (ec == std::errc() && ptr == end && !trimmed.empty()) ? number : 0;
            break;
        }
        case PlotFieldKind::Text:
        case PlotFieldKind::File:
            value.text = entry;
            break;
        }
        values.push_back(value);
    }
    return values;
}

void storePlotParameters(base::ProjectParameters& parameters,
                         const std::vector<PlotFieldValue>& values) {
    const auto& fields = plotParameterFields();
    for (std::size_t i = 0; i < fields.size() && i < values.size(); ++i) {
        const PlotParameterField& field = fields[i];
        const PlotFieldValue& value = values[i];
        switch (field.kind) {
        case PlotFieldKind::Check:
            parameters.setValue(field.entry, value.checked ? "JA" : "NEJ");
            break;
        case PlotFieldKind::List:
            if (value.listIndex >= 0 && value.listIndex < static_cast<int>(field.items.size()))
                parameters.setValue(field.entry,
                                    field.items[static_cast<std::size_t>(value.listIndex)]);
            break;
        case PlotFieldKind::Spin:
            parameters.setValue(field.entry, std::to_string(value.spin));
            break;
        case PlotFieldKind::Text:
        case PlotFieldKind::File:
            parameters.setValue(field.entry, value.text);
            break;
        }
    }
}

const std::vector<PlotFileBrowse>& plotFileBrowses() {
    // The three table fields look for tables (*.tab); the symbol file for *.sym.
    static const std::vector<PlotFileBrowse> browses = {
        {80, "Åbn Symbolfil", "Symbolfiler|*.sym|Alle filer|*.*", "sym"},
        {126, "Åbn farvetabel", "Tabeller|*.tab|Alle filer|*.*", "tab"},
        {141, "Åbn Papirformattabel", "Tabeller|*.tab|Alle filer|*.*", "tab"},
        {128, "Åbn Linietypetabel", "Tabeller|*.tab|Alle filer|*.*", "tab"},
    };
    return browses;
}

} // namespace zov::kuz
