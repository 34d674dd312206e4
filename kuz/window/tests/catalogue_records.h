#pragma once
// What the edit tests compare: the records a save writes, without the header lines
// (date, task, view extents), which follow the whole catalogue rather than the records.

#include "kuz/model/catalogue_loader.h"
#include "kuz/model/catalogue_writer.h"
#include "kuz/model/model.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace zov::kuz::window {

inline std::string records(const std::string& saved) {
    std::string out;
    std::size_t from = 0;
    while (from < saved.size()) {
        std::size_t end = saved.find('\n', from);
        end = end == std::string::npos ? saved.size() : end + 1;
        const std::string_view line(saved.data() + from, end - from);
        if (line.find("==>") == std::string_view::npos)
            out += line;
        from = end;
    }
    return out;
}

// The records a save writes for a catalogue of these lines, in the given code system.
inline std::string savedBytes(std::string_view catalogue, CodeLookup& codes) {
    Model model;
    model.setCodeLookup(&codes);
    LoadOptions options;
    options.showWait = false;
    EXPECT_TRUE(loadCatalogueText(model, catalogue, "fixture.pkt", options));
    return records(formatCatalogue(model, false));
}

} // namespace zov::kuz::window
