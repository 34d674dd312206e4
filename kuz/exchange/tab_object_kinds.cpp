#include "kuz/exchange/tab_object_kinds.h"

#include "platform/paths.h"

#include <array>
#include <filesystem>
#include <system_error>
#include <utility>

namespace zov::kuz {

namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t kMapHeaderBlock = 512;
constexpr std::uint64_t kMapMarkAt = 256;
constexpr std::uint32_t kMapMark = 42424242;

std::uint32_t littleEndian(const unsigned char* b) {
    return std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 |
           std::uint32_t(b[3]) << 24;
}

// The file beside `tab` with extension `ext`, spelt as it is on disk (a table copied
// from a Windows disk often comes as KORT.TAB, KORT.ID, KORT.MAP).
fs::path companion(fs::path tab, const char* ext) {
    return fs::path(platform::existingSpelling(tab.replace_extension(ext).string()));
}

bool openSized(std::ifstream& in, const fs::path& path, std::uint64_t& size) {
    std::error_code ec;
    size = fs::file_size(path, ec);
    if (ec)
        return false;
    in.open(path, std::ios::binary);
    return in.is_open();
}

} // namespace

std::optional<int> tabClassOfObjectCode(unsigned code) {
    // The plain form's code and its class; the compressed form's code is one less.
    static constexpr std::array<std::pair<unsigned, int>, 20> kinds{{
        {0x02, 1},  // symbol
        {0x29, 2},  // font symbol
        {0x2C, 3},  // custom symbol
        {0x11, 4},  // text
        {0x05, 5},  // line
        {0x08, 5},  // polyline
        {0x26, 5},  // multiple polyline
        {0x32, 5},  // multiple polyline, version 450
        {0x41, 5},  // multiple polyline, version 800
        {0x0B, 6},  // arc
        {0x0E, 7},  // region
        {0x2F, 7},  // region, version 450
        {0x3E, 7},  // region, version 800
        {0x14, 8},  // rectangle
        {0x17, 8},  // rounded rectangle
        {0x1A, 9},  // ellipse
        {0x35, 10}, // multipoint
        {0x44, 10}, // multipoint, version 800
        {0x38, 11}, // collection
        {0x47, 11}, // collection, version 800
    }};
    for (const auto& [plain, cls] : kinds)
        if ((code == plain || code + 1 == plain))
            return cls;
    return std::nullopt;
}

int agreedTabClass(std::optional<int> stored, int fromGeometry) {
    if (!stored)
        return fromGeometry;
    int geometry = *stored;
    if (geometry == 2 || geometry == 3)
        geometry = 1;
    else if (geometry == 6)
        geometry = 5;
    else if (geometry == 8 || geometry == 9)
        geometry = 7;
    return geometry == fromGeometry ? *stored : fromGeometry;
}

TabObjectKinds::TabObjectKinds(const std::string& tabFile) {
    const fs::path tab(platform::pathFromText(tabFile));
    if (!platform::namesEqualIgnoringCase(tab.extension().string(), ".tab"))
        return;
    if (!openSized(m_id, companion(tab, ".id"), m_idSize) ||
        !openSized(m_map, companion(tab, ".map"), m_mapSize))
        return;
    std::array<unsigned char, 4> mark{};
    m_ok = readAt(m_map, m_mapSize, kMapMarkAt, mark.data(), mark.size()) &&
           littleEndian(mark.data()) == kMapMark;
}

bool TabObjectKinds::readAt(std::ifstream& in, std::uint64_t size, std::uint64_t at,
                            unsigned char* to, std::size_t count) {
    if (at > size || size - at < count)
        return false;
    in.clear();
    in.seekg(static_cast<std::streamoff>(at));
    in.read(reinterpret_cast<char*>(to), static_cast<std::streamsize>(count));
    return in.gcount() == static_cast<std::streamsize>(count);
}

std::optional<int> TabObjectKinds::classOf(long long fid) {
    if (!m_ok || fid < 1 || static_cast<std::uint64_t>(fid) > m_idSize / 4)
        return std::nullopt;
    std::array<unsigned char, 5> b{};
    if (!readAt(m_id, m_idSize, (static_cast<std::uint64_t>(fid) - 1) * 4, b.data(), 4))
        return std::nullopt;
    const std::uint64_t at = littleEndian(b.data());
    if (at < kMapHeaderBlock || !readAt(m_map, m_mapSize, at, b.data(), b.size()) ||
        littleEndian(b.data() + 1) != static_cast<std::uint64_t>(fid))
        return std::nullopt;
    return tabClassOfObjectCode(b[0]);
}

} // namespace zov::kuz
