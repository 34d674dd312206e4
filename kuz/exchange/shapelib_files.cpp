#include "kuz/exchange/shapelib_files.h"

#include "platform/atomic_file.h"
#include "platform/paths.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <unistd.h>

namespace zov::kuz::shapelib {

namespace {

// shapelib reports a file it cannot open on standard error; the caller says so itself.
void quiet(const char*) {}

bool writeWholeFile(const std::string& name, const std::vector<char>& bytes) {
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    const bool ok = platform::writeAll(fd, std::string_view(bytes.data(), bytes.size()));
    return ::close(fd) == 0 && ok;
}

// An open file of the memory folder, with the semantics of a stream opened in that mode.
struct MemoryFile {
    std::vector<char>* bytes;
    std::size_t at;
    bool writable;
};

MemoryFile* memoryFile(SAFile f) {
    return reinterpret_cast<MemoryFile*>(f);
}

SAFile openMemoryFile(const char* name, const char* access) {
    MemoryFolder* folder = MemoryFolder::current();
    if (!folder || !access)
        return nullptr;
    const bool create = access[0] == 'w';
    const bool writable = create || std::strchr(access, '+') != nullptr;
    std::vector<char>* bytes = nullptr;
    if (create) {
        bytes = &folder->files[name];
        bytes->clear();
        bytes->reserve(folder->expected(name));
    } else {
        const auto found = folder->files.find(name);
        if (found == folder->files.end())
            return nullptr;
        bytes = &found->second;
    }
    return reinterpret_cast<SAFile>(new MemoryFile{bytes, 0, writable});
}

SAOffset readMemoryFile(void* p, SAOffset size, SAOffset n, SAFile f) {
    MemoryFile* m = memoryFile(f);
    if (size == 0 || m->at >= m->bytes->size())
        return 0;
    const SAOffset got = std::min<SAOffset>(n, (m->bytes->size() - m->at) / size);
    std::memcpy(p, m->bytes->data() + m->at, got * size);
    m->at += got * size;
    return got;
}

SAOffset writeMemoryFile(void* p, SAOffset size, SAOffset n, SAFile f) {
    MemoryFile* m = memoryFile(f);
    if (!m->writable)
        return 0;
    const std::size_t length = size * n;
    if (m->at + length > m->bytes->size())
        m->bytes->resize(m->at + length); // past the end a seek left zeros, as a file has
    std::memcpy(m->bytes->data() + m->at, p, length);
    m->at += length;
    return n;
}

SAOffset seekMemoryFile(SAFile f, SAOffset offset, int whence) {
    MemoryFile* m = memoryFile(f);
    // SAOffset is unsigned: a negative offset arrives wrapped and adds as one.
    std::size_t base = 0;
    if (whence == SEEK_CUR)
        base = m->at;
    else if (whence == SEEK_END)
        base = m->bytes->size();
    else if (whence != SEEK_SET)
        return static_cast<SAOffset>(-1);
    m->at = base + offset;
    return 0;
}

SAOffset tellMemoryFile(SAFile f) {
    return memoryFile(f)->at;
}

int flushMemoryFile(SAFile) {
    return 0;
}

int closeMemoryFile(SAFile f) {
    delete memoryFile(f);
    return 0;
}

int removeMemoryFile(const char* name) {
    MemoryFolder* folder = MemoryFolder::current();
    return folder && folder->files.erase(name) > 0 ? 0 : -1;
}

} // namespace

thread_local MemoryFolder* MemoryFolder::s_current = nullptr;

bool MemoryFolder::writeOut() const {
    for (const auto& [name, bytes] : files)
        if (!writeWholeFile(name, bytes))
            return false;
    return true;
}

const SAHooks& quietHooks() {
    static const SAHooks h = [] {
        SAHooks v;
        SASetupDefaultHooks(&v);
        v.Error = quiet;
        return v;
    }();
    return h;
}

const SAHooks& memoryHooks() {
    static const SAHooks h = [] {
        SAHooks v = quietHooks();
        v.FOpen = openMemoryFile;
        v.FRead = readMemoryFile;
        v.FWrite = writeMemoryFile;
        v.FSeek = seekMemoryFile;
        v.FTell = tellMemoryFile;
        v.FFlush = flushMemoryFile;
        v.FClose = closeMemoryFile;
        v.Remove = removeMemoryFile;
        return v;
    }();
    return h;
}

SHPHandle openShape(const std::string& path) {
    return SHPOpenLL(path.c_str(), "rb", const_cast<SAHooks*>(&quietHooks()));
}

DBFHandle openTable(const std::string& path) {
    return DBFOpenLL(path.c_str(), "rb", const_cast<SAHooks*>(&quietHooks()));
}

std::string besideShapeFile(const std::string& shapeFile, std::string_view ext) {
    std::filesystem::path p(platform::pathFromText(shapeFile));
    p.replace_extension(std::string(ext));
    return platform::existingSpelling(p.string());
}

bool hasZ(int type) {
    return type == SHPT_POINTZ || type == SHPT_ARCZ || type == SHPT_POLYGONZ ||
           type == SHPT_MULTIPOINTZ || type == SHPT_MULTIPATCH;
}

} // namespace zov::kuz::shapelib
