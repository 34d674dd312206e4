#pragma once
// The control database: one dBase III table at a time, worked on directly in the
// file's bytes (open, seek by field value, read and write one field, append a
// blank record, close). The DSFL converter keeps zovctrl.dbf this way.

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace zov::complib {

inline constexpr int kDbMaxFields = 30;
inline constexpr int kDbValueWidth = 80;

struct DbField {
    std::string name = std::string(10, ' '); // as stored, NUL padding read as blanks
    char type = ' ';
    int length = 0;
    int decimals = 0;
    int offset = 0; // within a record, after the deletion flag
    std::string value = std::string(kDbValueWidth, ' ');
};

// _db1_, _db2_ and _db3_: the one open table.
struct ControlDatabase {
    std::FILE* file = nullptr;
    std::string fileName;
    std::int64_t recordCount = 0;
    int headerLength = 0;
    int recordLength = 0;
    int fieldCount = 0;
    std::array<DbField, kDbMaxFields> fields;
    bool openFlag = false; // set by a successful open; not cleared by close
};

ControlDatabase& controlDatabase();

// Opens a table and reads its header; a bare name is looked for in the design-file
// folder (file kind 10) and the table is listed among the run's files. Status 0
// opened; 1 a table (or this file) is already open; 2 the file is missing; 3 it
// cannot be opened, or its header is not a sane dBase III header (header and
// record lengths, 1 to 30 fields of 1 to 80 bytes that fit the record, the records
// all present in the file).
void _open_db_(std::string_view fileName, std::int32_t& status);

// The first record from `start` on whose field equals `value` (blank-padded,
// exact case); 0 when none.
void _seek_db_(std::string_view fieldName, std::string_view value, std::int32_t start,
               std::int32_t& found);

// The field of a record into `value`, cut or blank-padded to value's length. An
// unknown field gives blanks; a record outside the table leaves value unchanged.
void _read_db_(std::string_view fieldName, std::int32_t record, std::string& value);

// Writes `value` into the field of a record, right-justified in numeric fields.
void _write_db_(std::string_view fieldName, std::int32_t record, std::string_view value);

// Adds a blank record at the end and counts it in the header.
void _append_db_();

void _close_db_();

} // namespace zov::complib
