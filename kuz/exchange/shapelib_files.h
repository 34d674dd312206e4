#pragma once
// What the shapefile reader and writer share of shapelib: owning handles, the hooks that
// keep shapelib's own messages off standard error, and the memory folder the writer makes
// its files in before they go to the disk whole.

#include <shapefil.h>

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zov::kuz::shapelib {

struct ShpCloser {
    void operator()(SHPInfo* h) const { SHPClose(h); }
};
struct DbfCloser {
    void operator()(DBFInfo* h) const { DBFClose(h); }
};
struct ObjectDestroyer {
    void operator()(SHPObject* o) const { SHPDestroyObject(o); }
};
using ShpFile = std::unique_ptr<SHPInfo, ShpCloser>;
using DbfFile = std::unique_ptr<DBFInfo, DbfCloser>;
using ShapeObject = std::unique_ptr<SHPObject, ObjectDestroyer>;

// The system's files, with shapelib's messages silenced (the callers say what failed).
const SAHooks& quietHooks();
// The files of the thread's current MemoryFolder.
const SAHooks& memoryHooks();

SHPHandle openShape(const std::string& path);
DBFHandle openTable(const std::string& path);

// The file beside `shapeFile` (a Windows-1252 name) with extension `ext` (".dbf"), as a
// file-system name, in the spelling it has on disk when one exists.
std::string besideShapeFile(const std::string& shapeFile, std::string_view ext);

bool hasZ(int type);

// The writer's files are made in memory and written out whole when the export is done.
// shapelib seeks before every record, rereads and rewrites the table's header for every
// record it appends, and flushes: on files of the system some five calls a record. The
// files of one export live in a MemoryFolder, which the hooks find through the thread
// that writes (shapelib's hooks carry no pointer of their own).
class MemoryFolder {
public:
    std::map<std::string, std::vector<char>> files;

    MemoryFolder() : m_outer(s_current) { s_current = this; }
    ~MemoryFolder() { s_current = m_outer; }
    MemoryFolder(const MemoryFolder&) = delete;
    MemoryFolder& operator=(const MemoryFolder&) = delete;

    static MemoryFolder* current() { return s_current; }

    // Room for a file of about `bytes` before it is made: a file grown by doubling from
    // nothing is copied and takes fresh pages from the system at every step.
    void expect(const std::string& name, std::size_t bytes) { m_expected[name] = bytes; }
    std::size_t expected(const std::string& name) const {
        const auto found = m_expected.find(name);
        return found == m_expected.end() ? 0 : found->second;
    }

    // Every file onto the disk under its name; false when one cannot be written whole (a
    // full disk, a file size limit, a folder that refuses it).
    bool writeOut() const;

private:
    MemoryFolder* m_outer;
    std::map<std::string, std::size_t> m_expected;
    static thread_local MemoryFolder* s_current;
};

} // namespace zov::kuz::shapelib
