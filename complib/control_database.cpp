#include "complib/control_database.h"

#include <sys/stat.h>

#include <algorithm>

#include "complib/files.h"
#include "complib/text.h"

namespace zov::complib {

ControlDatabase& controlDatabase() {
    static ControlDatabase db;
    return db;
}

namespace {

constexpr int kDescriptorSize = 32;
constexpr int kDbChannel = 12;

bool readAt(std::FILE* f, std::int64_t offset, char* into, std::size_t count) {
    if (fseeko(f, static_cast<off_t>(offset), SEEK_SET) != 0)
        return false;
    return std::fread(into, 1, count, f) == count;
}

bool writeAt(std::FILE* f, std::int64_t offset, const char* from, std::size_t count) {
    if (fseeko(f, static_cast<off_t>(offset), SEEK_SET) != 0)
        return false;
    if (std::fwrite(from, 1, count, f) != count)
        return false;
    return std::fflush(f) == 0;
}

std::uint32_t le32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

void resetState(ControlDatabase& db) {
    db.recordCount = 0;
    db.headerLength = db.recordLength = db.fieldCount = 0;
    db.fields.fill(DbField{});
}

// Reads and checks the header; false leaves the table unusable.
bool readHeader(ControlDatabase& db, std::int64_t fileSize) {
    unsigned char head[32];
    if (!readAt(db.file, 0, reinterpret_cast<char*>(head), sizeof head))
        return false;
    const std::uint32_t records = le32(head + 4);
    const int header = static_cast<std::int16_t>(head[8] | (head[9] << 8));
    const int record = head[10] | (head[11] << 8);
    const int fields = header / kDescriptorSize - 1;
    if (records > 0x7FFFFFFFu || header < kDescriptorSize + 1 || fields < 1 ||
        fields > kDbMaxFields)
        return false;
    if (header > fileSize)
        return false;

    int offset = 0;
    db.fieldCount = fields;
    for (int k = 0; k < fields; ++k) {
        unsigned char d[kDescriptorSize];
        if (!readAt(db.file, kDescriptorSize * (k + 1), reinterpret_cast<char*>(d), sizeof d))
            return false;
        if (d[0] == 0x0D) { // the descriptors' terminator: the header holds fewer fields
            if (k == 0)
                return false;
            db.fieldCount = k;
            break;
        }
        DbField& field = db.fields[static_cast<std::size_t>(k)];
        for (int i = 0; i < 10; ++i)
            field.name[static_cast<std::size_t>(i)] = d[i] == 0 ? ' ' : static_cast<char>(d[i]);
        field.type = static_cast<char>(d[11]);
        field.length = static_cast<signed char>(d[16]);
        field.decimals = static_cast<signed char>(d[17]);
        if (field.length < 1 || field.length > kDbValueWidth)
            return false;
        field.offset = offset;
        offset += field.length;
    }
    if (record < 1 + offset)
        return false;
    if (static_cast<std::int64_t>(header) + static_cast<std::int64_t>(records) * record > fileSize)
        return false;
    db.recordCount = records;
    db.headerLength = header;
    db.recordLength = record;
    return true;
}

// The field named by the non-blank part of `name`, compared at the same positions.
DbField* findField(std::string_view name) {
    ControlDatabase& db = controlDatabase();
    const auto first = name.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return nullptr;
    const auto last = name.find_last_not_of(' ');
    if (last >= 10)
        return nullptr;
    const std::string_view part = name.substr(first, last - first + 1);
    for (int k = 0; k < db.fieldCount; ++k) {
        DbField& field = db.fields[static_cast<std::size_t>(k)];
        if (std::string_view(field.name).substr(first, part.size()) == part)
            return &field;
    }
    return nullptr;
}

bool validRecord(std::int64_t record) {
    const ControlDatabase& db = controlDatabase();
    return db.file != nullptr && record >= 1 && record <= db.recordCount;
}

std::int64_t fieldPosition(const DbField& field, std::int64_t record) {
    const ControlDatabase& db = controlDatabase();
    return db.headerLength + (record - 1) * db.recordLength + 1 + field.offset;
}

// Reads the field of a record into its value buffer (blank beyond the field).
bool readField(DbField& field, std::int64_t record) {
    std::string bytes(static_cast<std::size_t>(field.length), ' ');
    if (!readAt(controlDatabase().file, fieldPosition(field, record), bytes.data(), bytes.size()))
        return false;
    field.value.assign(kDbValueWidth, ' ');
    field.value.replace(0, bytes.size(), bytes);
    return true;
}

std::string padded(std::string_view text, std::size_t width) {
    std::string result(text.substr(0, width));
    result.resize(width, ' ');
    return result;
}

} // namespace

void _open_db_(std::string_view fileName, std::int32_t& status) {
    ControlDatabase& db = controlDatabase();
    if (db.file != nullptr) {
        status = 1;
        return;
    }
    db.fileName.assign(fileName);
    while (!db.fileName.empty() && db.fileName.back() == ' ')
        db.fileName.pop_back();
    db.openFlag = false;
    resetState(db);

    // The file opener completes a bare name with the design-file folder, finds it
    // case-insensitively and lists it among the run's files; the table itself is then
    // worked on byte by byte.
    int kindStatus = kKindDesignFile;
    _opfile_(kDbChannel, db.fileName, kModeExisting, kindStatus);
    if (kindStatus != kOpened) {
        status = kindStatus == kAlreadyOpen ? 1 : kindStatus == kMissing ? 2 : 3;
        return;
    }
    closeChannel(kDbChannel);
    const std::string path = projectFilePath(db.fileName, kKindDesignFile);
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        status = 3;
        return;
    }
    db.file = std::fopen(path.c_str(), "r+b");
    if (db.file == nullptr) {
        status = 3;
        return;
    }
    if (!readHeader(db, static_cast<std::int64_t>(info.st_size))) {
        std::fclose(db.file);
        db.file = nullptr;
        resetState(db);
        status = 3;
        return;
    }
    db.openFlag = true;
    status = 0;
}

void _seek_db_(std::string_view fieldName, std::string_view value, std::int32_t start,
               std::int32_t& found) {
    found = 0;
    DbField* field = controlDatabase().file ? findField(fieldName) : nullptr;
    if (field == nullptr)
        return;
    const std::string wanted = padded(value, std::max<std::size_t>(value.size(), kDbValueWidth));
    const bool tooLong = wanted.find_first_not_of(' ', kDbValueWidth) != std::string::npos;
    if (tooLong)
        return;
    for (std::int64_t r = std::max<std::int32_t>(start, 1); r <= controlDatabase().recordCount;
         ++r) {
        if (!readField(*field, r))
            return;
        if (field->value == std::string_view(wanted).substr(0, kDbValueWidth)) {
            found = static_cast<std::int32_t>(r);
            return;
        }
    }
}

void _read_db_(std::string_view fieldName, std::int32_t record, std::string& value) {
    DbField* field = controlDatabase().file ? findField(fieldName) : nullptr;
    if (field == nullptr) {
        value.assign(value.size(), ' ');
        return;
    }
    if (!validRecord(record) || !readField(*field, record))
        return;
    value = padded(field->value, value.size());
}

void _write_db_(std::string_view fieldName, std::int32_t record, std::string_view value) {
    DbField* field = controlDatabase().file ? findField(fieldName) : nullptr;
    if (field == nullptr || !validRecord(record))
        return;
    field->value = padded(value, kDbValueWidth);
    std::string bytes = field->value.substr(0, static_cast<std::size_t>(field->length));
    if (field->type == 'N' || field->type == 'F')
        _hjuster_(bytes);
    field->value.replace(0, bytes.size(), bytes);
    writeAt(controlDatabase().file, fieldPosition(*field, record), bytes.data(), bytes.size());
}

void _append_db_() {
    ControlDatabase& db = controlDatabase();
    if (db.file == nullptr || db.recordCount >= 0x7FFFFFFF)
        return;
    const std::int64_t count = db.recordCount + 1;
    const unsigned char le[4] = {
        static_cast<unsigned char>(count), static_cast<unsigned char>(count >> 8),
        static_cast<unsigned char>(count >> 16), static_cast<unsigned char>(count >> 24)};
    if (!writeAt(db.file, 4, reinterpret_cast<const char*>(le), 4))
        return;
    db.recordCount = count;
    // The whole record is written blank, the deletion flag included.
    const std::string blank(static_cast<std::size_t>(db.recordLength), ' ');
    if (!writeAt(db.file, db.headerLength + (count - 1) * db.recordLength, blank.data(),
                 blank.size()))
        return;
    for (int k = 0; k < db.fieldCount; ++k)
        db.fields[static_cast<std::size_t>(k)].value.assign(kDbValueWidth, ' ');
    const char endMark = 26;
    writeAt(db.file, db.headerLength + count * db.recordLength, &endMark, 1);
}

void _close_db_() {
    ControlDatabase& db = controlDatabase();
    if (db.file == nullptr)
        return;
    std::fclose(db.file);
    db.file = nullptr;
}

} // namespace zov::complib
