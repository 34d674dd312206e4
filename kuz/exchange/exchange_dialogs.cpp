/*
 * Adds each dBase table to the list once and makes the latest one active.
 */
#include "kuz/exchange/exchange_dialogs.h"

#include <algorithm>

namespace zov::kuz {

void addDbaseTable(DbaseState& state, const std::string& file) {
    if (std::find(state.tables.begin(), state.tables.end(), file) == state.tables.end())
        state.tables.push_back(file);
    state.activeDbfFile = file;
    state.databaseLinked = true;
}

// Lists an active file that was set without addDbaseTable; unlinked or with an empty name, nothing
// changes.
void dbaseListShown(DbaseState& state) {
    if (state.databaseLinked && !state.activeDbfFile.empty() &&
        std::find(state.tables.begin(), state.tables.end(), state.activeDbfFile) ==
            state.tables.end())
        state.tables.push_back(state.activeDbfFile);
}

} // namespace zov::kuz
