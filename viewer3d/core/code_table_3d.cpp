/*
 * Keeps the 3D code table in a fixed array and moves it between memory and its file. Loading runs
 * from read_mat_map through readLines, which parses one entry per line into slots 1 upwards;
 * saving runs from save3DCodeTable through formatLines. The two are tied together by readWhole,
 * which read_mat_map clears when part of the file was not taken and which then blocks saving.
 * Lookups by code scan the used slots in order.
 */
#include "viewer3d/core/code_table_3d.h"

#include "base/core/program_services.h"
#include "base/core/text.h"
#include "base/core/text_file.h"
#include "platform/atomic_file.h"
#include "platform/cp1252.h"
#include "platform/paths.h"
#include "platform/ui_port.h"

#include <algorithm>

using namespace zov::platform::literals;

namespace zov::viewer3d {

// Only the code depends on the slot (slot 7 gives "107"); the other fields keep the initial values
// of table_data_3d.
table_data_3d defaultEntry3D(int slot) {
    table_data_3d entry;
    entry.mat_code = std::to_string(slot + 100);
    return entry;
}

std::string codeTable3DHeader(std::string_view date) {
    return "999   ZOV kodetabel V6 (" + std::string(date) + ") #3D";
}

CodeTable3D::CodeTable3D() {
    reset();
}

// Clears slots and count only; the file name, the library folder and the flags stay.
void CodeTable3D::reset() {
    for (std::size_t slot = 0; slot < m_slots.size(); ++slot)
        m_slots[slot] = defaultEntry3D(static_cast<int>(slot));
    m_count = 0;
}

// The slots themselves are not touched: lowering the count hides entries, raising it brings in
// whatever those slots hold.
void CodeTable3D::setCount(int count) {
    m_count = std::clamp(count, 0, maxCodeTable3DEntries);
}

bool CodeTable3D::append(const table_data_3d& entry) {
    if (m_count >= maxCodeTable3DEntries)
        return false;
    // The increment comes first, so the first entry lands in slot 1 and slot 0 keeps the defaults.
    m_slots[static_cast<std::size_t>(++m_count)] = entry;
    return true;
}

// Only the argument is trimmed; stored codes must match exactly. With duplicate codes the lowest
// slot wins, and 0 can mean "none" because slot 0 is not searched.
int CodeTable3D::find(std::string_view code) const {
    const std::string key = zov::base::trimBlanks(code);
    for (int slot = 1; slot <= m_count; ++slot)
        if (m_slots[static_cast<std::size_t>(slot)].mat_code == key)
            return slot;
    return 0;
}

CodeTable3DRead CodeTable3D::readLines(const std::vector<std::string>& lines) {
    reset();
    CodeTable3DRead result;
    int counter = 0;
    for (const std::string& line : lines) {
        // The mark is looked for anywhere in the line and before the capacity check, so such lines
        // use no slot and do not count as ignored.
        if (line.find("#3D") != std::string::npos)
            continue;
        if (counter >= maxCodeTable3DEntries) {
            // Surplus lines are counted without being parsed: 1030 entry lines give 1024 entries,
            // 6 ignored lines and complete = false.
            ++result.ignoredLines;
            continue;
        }
        // Counts entries, not file lines: below a single header line, entry 1 is the second line
        // of the file.
        ++counter;
        table_data_3d entry = defaultEntry3D(0);
        const auto parsed = zov::base::parseMaterialLine(line, entry, libraryFolder);
        if (parsed.badField != 0) {
            result.complete = false;
            result.badEntry = counter;
            result.badLine = line;
            // Slots filled before the bad line keep their contents, but the zero count puts them
            // out of reach of find and formatLines.
            m_count = 0;
            return result;
        }
        m_slots[static_cast<std::size_t>(counter)] = entry;
    }
    m_count = counter;
    result.entries = counter;
    result.complete = result.ignoredLines == 0;
    return result;
}

std::vector<std::string> CodeTable3D::formatLines(std::string_view date) const {
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(m_count) + 1);
    lines.push_back(codeTable3DHeader(date));
    for (int slot = 1; slot <= m_count; ++slot)
        lines.push_back(
            zov::base::formatMaterialLine(m_slots[static_cast<std::size_t>(slot)], libraryFolder));
    return lines;
}

void CodeTable3D::read_mat_map() {
    reset();
    loaded = false;
    // A missing file, or the name "-", leaves this true, so an empty table can still be saved as a
    // new file.
    readWhole = true;
    const std::string path = zov::platform::existingSpelling(zov::platform::pathFromText(fileName));
    if (zov::base::trimBlanks(fileName) == "-" || !zov::platform::fileExists(path))
        return;
    // Set before the read, so loaded stays true even when the lines cannot be read or parsed.
    loaded = true;
    const auto lines = zov::base::readTextLines(path);
    if (!lines) {
        readWhole = false;
        zov::base::writeDebugLog("Fejl i filen: " + fileName);
        zov::platform::ui().showError("Fejl i filen: " + fileName);
        return;
    }
    const CodeTable3DRead read = readLines(*lines);
    if (read.badEntry != 0) {
        readWhole = false;
        const std::string where = std::to_string(read.badEntry) + read.badLine;
        zov::base::writeDebugLog("Fejl i filen: " + fileName);
        zov::base::writeDebugLog(where);
        zov::platform::ui().showError("Fejl i filen: " + fileName);
        zov::platform::ui().showError(where);
        return;
    }
    // Unlike a bad line, this keeps the first 1024 entries in use; only saving is blocked.
    if (read.ignoredLines > 0) {
        readWhole = false;
        zov::platform::ui().showError(
            "3D kodetabel: " + fileName + " har flere end " +
            std::to_string(maxCodeTable3DEntries) + " koder. " + std::to_string(read.ignoredLines) +
            std::string(" linjer er ikke indlæst, og tabellen gemmes ikke over filen!"_cp));
    }
}

bool CodeTable3D::save3DCodeTable() {
    const std::string path = zov::platform::existingSpelling(zov::platform::pathFromText(fileName));
    // After a failed read the table is empty, and saving would replace the file with little more
    // than a header. The flag comes from read_mat_map alone; calling readLines directly does not
    // set it.
    if (!readWhole) {
        zov::platform::ui().showError(
            zov::base::cannotSaveText(fileName) +
            std::string(
                " Filen blev ikke læst helt, og den gemmes ikke over de linjer, der ikke blev læst."_cp));
        return false;
    }
    std::string bytes;
    for (const std::string& line : formatLines(zov::base::currentDateText()))
        bytes += line + "\r\n";
    if (!zov::platform::writeFileAtomically(path, bytes)) {
        zov::base::showCannotSave(fileName);
        return false;
    }
    // Cleared only once the file is written, so a failed save leaves the table marked as it was.
    changed = false;
    zov::platform::ui().showInfo("\"" + fileName + "\" gemt !");
    return true;
}

} // namespace zov::viewer3d
