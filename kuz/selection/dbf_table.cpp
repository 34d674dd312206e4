#include "kuz/selection/dbf_table.h"

#include "base/core/text.h"
#include "base/core/text_file.h"
#include "platform/cp1252.h"
#include "platform/paths.h"

#include <shapefil.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <system_error>
#include <unistd.h>

namespace zov::kuz::selection {

using namespace zov::platform::literals;
namespace fs = std::filesystem;

namespace {

struct DbfCloser {
    void operator()(DBFInfo* h) const { DBFClose(h); }
};
using DbfFile = std::unique_ptr<DBFInfo, DbfCloser>;

// shapelib reports on standard error; the table says why itself.
void quiet(const char*) {}

const SAHooks& hooks() {
    static const SAHooks h = [] {
        SAHooks v;
        SASetupDefaultHooks(&v);
        v.Error = quiet;
        return v;
    }();
    return h;
}

DbfFile openDbf(const std::string& path, const char* mode) {
    return DbfFile(DBFOpenLL(path.c_str(), mode, const_cast<SAHooks*>(&hooks())));
}

std::string cannotRead(const std::string& path) {
    return base::cannotReadText(path);
}

unsigned readU16(const unsigned char* b) {
    return b[0] | (b[1] << 8);
}
std::uint32_t readU32(const unsigned char* b) {
    return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}

// The header's own account of the file, checked before shapelib reads it: the records
// must all be there, and the field descriptors must fill the record exactly.
bool headerIsSound(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char head[32];
    if (!in.read(reinterpret_cast<char*>(head), sizeof head))
        return false;
    const std::uint32_t records = readU32(head + 4);
    const unsigned headerLength = readU16(head + 8);
    const unsigned recordLength = readU16(head + 10);
    if (headerLength < 33 || recordLength < 1)
        return false;
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    if (ec || size < headerLength + static_cast<std::uintmax_t>(records) * recordLength)
        return false;
    unsigned widths = 1; // the deletion flag
    for (unsigned at = 32; at + 32 <= headerLength; at += 32) {
        unsigned char d[32];
        if (!in.read(reinterpret_cast<char*>(d), 1))
            return false;
        if (d[0] == 0x0D)
            break;
        if (!in.read(reinterpret_cast<char*>(d) + 1, 31))
            return false;
        widths += d[16];
    }
    return widths == recordLength;
}

DbfFieldKind kindOf(DBFFieldType t) {
    switch (t) {
    case FTString:
        return DbfFieldKind::Text;
    case FTInteger:
        return DbfFieldKind::Integer;
    case FTDouble:
        return DbfFieldKind::Floating;
    default:
        return DbfFieldKind::Other;
    }
}

std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

std::string dbfRowKey(const DbfField& field) {
    switch (field.kind) {
    case DbfFieldKind::Text:
        return field.name + " (S)";
    case DbfFieldKind::Integer:
        return field.name + " (I)";
    case DbfFieldKind::Floating:
        return field.name + " (F)";
    default:
        return field.name;
    }
}

bool DbfTable::open(const std::string& path) {
    close();
    if (!headerIsSound(path)) {
        m_error = cannotRead(path);
        return false;
    }
    DbfFile dbf = openDbf(path, "rb");
    if (!dbf) {
        m_error = cannotRead(path);
        return false;
    }
    const int n = DBFGetFieldCount(dbf.get());
    for (int i = 0; i < n; ++i) {
        char name[XBASE_FLDNAME_LEN_READ + 1] = {};
        DbfField f;
        const DBFFieldType t = DBFGetFieldInfo(dbf.get(), i, name, &f.width, &f.decimals);
        f.name = name;
        f.kind = kindOf(t);
        f.typeLetter = DBFGetNativeFieldType(dbf.get(), i);
        m_fields.push_back(std::move(f));
    }
    const int records = DBFGetRecordCount(dbf.get());
    m_values.reserve(static_cast<std::size_t>(records));
    for (int r = 0; r < records; ++r) {
        std::vector<std::string> row;
        for (int i = 0; i < n; ++i) {
            const char* raw = DBFReadStringAttribute(dbf.get(), r, i);
            row.push_back(base::trimTrailingBlanks(raw ? raw : ""));
        }
        m_values.push_back(std::move(row));
    }
    m_path = path;
    return true;
}

void DbfTable::close() {
    m_path.clear();
    m_error.clear();
    m_fields.clear();
    m_values.clear();
    m_edits.clear();
}

int DbfTable::fieldIndex(std::string_view name) const {
    const std::string want = upper(name);
    for (std::size_t i = 0; i < m_fields.size(); ++i)
        if (upper(m_fields[i].name) == want)
            return static_cast<int>(i);
    return -1;
}

std::string DbfTable::value(int record, int field) const {
    if (record < 0 || record >= recordCount() || field < 0 ||
        field >= static_cast<int>(m_fields.size()))
        return {};
    const auto e = m_edits.find({record, field});
    return e != m_edits.end() ? e->second : m_values[record][field];
}

std::optional<int> DbfTable::find(int field, std::string_view text, int from) const {
    const std::string want = upper(base::repairDbfDanish(text));
    for (int r = std::max(from, 0); r < recordCount(); ++r) {
        const std::string have = upper(base::repairDbfDanish(value(r, field)));
        if (have.compare(0, want.size(), want) == 0)
            return r;
    }
    return std::nullopt;
}

std::vector<DbfEditRow> DbfTable::editRows(int record) const {
    std::vector<DbfEditRow> rows;
    for (std::size_t i = 0; i < m_fields.size(); ++i)
        rows.push_back({dbfRowKey(m_fields[i]),
                        base::repairDbfDanish(value(record, static_cast<int>(i))), false});
    return rows;
}

bool DbfTable::applyEditRows(int record, const std::vector<DbfEditRow>& rows) {
    for (std::size_t i = 0; i < rows.size() && i < m_fields.size(); ++i)
        if (rows[i].edited && m_fields[i].kind == DbfFieldKind::Text &&
            !setValue(record, static_cast<int>(i), rows[i].value))
            return false;
    return true;
}

bool DbfTable::setValue(int record, int field, std::string_view text) {
    m_error.clear();
    if (record < 0 || record >= recordCount() || field < 0 ||
        field >= static_cast<int>(m_fields.size()))
        return false;
    const DbfField& f = m_fields[field];
    if (f.kind != DbfFieldKind::Text)
        return false;
    if (static_cast<int>(text.size()) > f.width) {
        m_error = "Feltet " + f.name + " har plads til " + std::to_string(f.width) + " tegn !";
        return false;
    }
    m_edits[{record, field}] = base::trimTrailingBlanks(text);
    return true;
}

bool DbfTable::save() {
    m_error.clear();
    if (m_edits.empty())
        return true;
    const fs::path target(m_path);
    // shapelib opens a table by its name with the extension ".dbf": the copy keeps it.
    std::string temp =
        (target.parent_path() / ("." + target.stem().string() + ".XXXXXX.dbf")).string();
    const int fd = ::mkstemps(temp.data(), 4);
    const std::string cannotSave = base::cannotSaveText(m_path);
    if (fd < 0) {
        m_error = cannotSave;
        return false;
    }
    ::close(fd);
    auto fail = [&] {
        std::error_code ec;
        fs::remove(temp, ec);
        m_error = cannotSave;
        return false;
    };
    std::error_code ec;
    fs::copy_file(target, temp, fs::copy_options::overwrite_existing, ec);
    if (ec)
        return fail();
    fs::permissions(temp, fs::status(target, ec).permissions(), ec);
    {
        DbfFile dbf = openDbf(temp, "r+b");
        if (!dbf)
            return fail();
        for (const auto& [at, text] : m_edits)
            if (!DBFWriteStringAttribute(dbf.get(), at.first, at.second, text.c_str()))
                return fail();
    }
    // The copy is complete and closed: flush it before it replaces the table.
    const int sync = ::open(temp.c_str(), O_RDONLY);
    if (sync < 0 || ::fsync(sync) != 0) {
        if (sync >= 0)
            ::close(sync);
        return fail();
    }
    ::close(sync);
    fs::rename(temp, target, ec);
    if (ec)
        return fail();
    for (const auto& [at, text] : m_edits)
        m_values[at.first][at.second] = text;
    m_edits.clear();
    return true;
}

} // namespace zov::kuz::selection
