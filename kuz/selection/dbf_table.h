#pragma once
// The dBase attribute table of the "Database" window: a shapefile's .dbf read through
// shapelib's DBF API, searched, and edited record by record. Edits are kept until
// `save`, which writes them into a temporary copy beside the file and renames the copy
// over it, so a failure never leaves a half-written table. Only text fields are
// written; a value keeps its field's type and width (a longer one is refused, never cut).
//
// Texts are the file's bytes (Windows-1252 in our tables), as all model strings.

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zov::kuz::selection {

enum class DbfFieldKind { Text, Integer, Floating, Other };

struct DbfField {
    std::string name;
    DbfFieldKind kind = DbfFieldKind::Other;
    char typeLetter = 'C'; // the letter of the file's field descriptor
    int width = 0;
    int decimals = 0;
};

// One row of the dialog "Redigér": key "<field> (S)", "(I)", "(F)" or the bare name,
// and the shown value (with the dBase letter repair).
struct DbfEditRow {
    std::string key;
    std::string value;
    bool edited = false; // the key then ends in "(*)"
};

class DbfTable {
public:
    // Opens the table; false with the reason in error() (a Danish message naming the
    // file) when the file cannot be read, is cut short, or its fields do not fit the
    // record length its header gives.
    bool open(const std::string& path);
    void close();
    bool isOpen() const { return !m_path.empty(); }
    const std::string& path() const { return m_path; }
    const std::string& error() const { return m_error; }

    const std::vector<DbfField>& fields() const { return m_fields; }
    int fieldIndex(std::string_view name) const; // -1 when absent (case ignored)
    int recordCount() const { return static_cast<int>(m_values.size()); }
    // The stored text of a field (trailing blanks removed), pending edits included.
    std::string value(int record, int field) const;

    // "&Find": the first record from `from` on whose field starts with `text`, case
    // ignored; nothing when none does.
    std::optional<int> find(int field, std::string_view text, int from = 0) const;

    // The rows of "Redigér" for a record.
    std::vector<DbfEditRow> editRows(int record) const;
    // OK of "Redigér": every edited row of a text field is taken into the record; the
    // other rows are left alone. False with error() when a value does not fit its field.
    bool applyEditRows(int record, const std::vector<DbfEditRow>& rows);
    // One text field's value; false with error() for another field type, a value wider
    // than the field, or a record out of range.
    bool setValue(int record, int field, std::string_view text);
    bool modified() const { return !m_edits.empty(); }

    // Writes the pending edits through a temporary copy renamed over the file; false
    // with error() when the file cannot be written (the file is then unchanged).
    bool save();

private:
    std::string m_path;
    std::string m_error;
    std::vector<DbfField> m_fields;
    std::vector<std::vector<std::string>> m_values;
    std::map<std::pair<int, int>, std::string> m_edits;
};

// The key of a dialog row for a field, without the edit mark.
std::string dbfRowKey(const DbfField& field);

} // namespace zov::kuz::selection
