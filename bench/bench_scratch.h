#pragma once
// What the benchmarks of the file converters share beside their floor: a scratch folder of
// their own per process, removed with what they made in it, and the one-million-vertex
// shapefile they read (10,000 lines of 100 vertices, written through shapelib).
#include <shapefil.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace zov::bench {

class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& name)
        : m_path(std::filesystem::temp_directory_path() /
                 (name + "_" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// <folder>/linjer.shp (.shx, .dbf): 10,000 polylines of 100 vertices with a name in the
// table ("Vejkant"), and with `codeField` a code KODE (1000 to 1049) before it. The base
// name, without extension.
inline std::string writeMillionVertexShapefile(const std::filesystem::path& folder,
                                               bool codeField) {
    const std::string b = (folder / "linjer").string();
    SHPHandle shp = SHPCreate(b.c_str(), SHPT_ARC);
    DBFHandle dbf = DBFCreate(b.c_str());
    if (codeField)
        DBFAddField(dbf, "KODE", FTInteger, 6, 0);
    const int name = DBFAddField(dbf, "NAVN", FTString, 20, 0);
    std::vector<double> x(100), y(100);
    for (int s = 0; s < 10000; ++s) {
        for (int j = 0; j < 100; ++j) {
            x[j] = 575000.0 + s * 0.25 + j * 1.125;
            y[j] = 6223000.0 + (s % 100) * 3.5 + j * 0.75;
        }
        SHPObject* o = SHPCreateSimpleObject(SHPT_ARC, 100, x.data(), y.data(), nullptr);
        SHPWriteObject(shp, -1, o);
        SHPDestroyObject(o);
        if (codeField)
            DBFWriteIntegerAttribute(dbf, s, 0, 1000 + s % 50);
        DBFWriteStringAttribute(dbf, s, name, "Vejkant");
    }
    SHPClose(shp);
    DBFClose(dbf);
    return b;
}

} // namespace zov::bench
