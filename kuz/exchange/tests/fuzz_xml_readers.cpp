// Fuzz target for the exchange readers of outside files: one input is read as KML, GPX,
// GML and as a MIF file (the part after a line "--MID--" its MID file). Whatever the bytes,
// no reader may crash, and the model's point list must stay whole (its count the length of
// the list, every point linked both ways). With clang it is a libFuzzer target
// (zov_fuzz_xml_readers); linked with tests/support/fuzz_replay_main.cpp it replays the files and
// folders given on its command line, so the seed corpus runs with the ordinary tests.
#include "kuz/exchange/geo_transform.h"
#include "kuz/exchange/gml_reader.h"
#include "kuz/exchange/kml_reader.h"
#include "kuz/exchange/mif_files.h"
#include "kuz/model/model.h"
#include "platform/fake_ui_port.h"
#include "platform/ui_port.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

class Identity : public zov::kuz::GeoTransform {
public:
    bool bind() override { return true; }
    int initialise(const std::string&) override { return 0; }
    int transform(const std::string&, const std::string&, double x, double y, double z, double& xo,
                  double& yo, double& zo) override {
        xo = x;
        yo = y;
        zo = z;
        return 0;
    }
    void terminate() override {}
};

const std::filesystem::path& folder() {
    static const std::filesystem::path f = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zov-fuzz-exchange-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(folder(), ec);
        });
        return std::filesystem::path(pattern);
    }();
    return f;
}

void write(const std::filesystem::path& p, std::string_view bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<long>(bytes.size()));
}

void checkModel(const zov::kuz::Model& m, const char* reader) {
    int n = 0;
    const zov::kuz::punkttype* prev = nullptr;
    for (const zov::kuz::punkttype* p = m.pointHead; p; p = p->next) {
        if (p->prev != prev) {
            std::fprintf(stderr, "%s: point list broken\n", reader);
            std::abort();
        }
        prev = p;
        ++n;
    }
    if (n != m.pointCount || prev != m.pointTail) {
        std::fprintf(stderr, "%s: %d points listed, %d counted\n", reader, n, m.pointCount);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    zov::platform::FakeUiPort port;
    zov::platform::ScopedUiPort scope(port);
    Identity transform;
    const auto file = folder() / "input.xml";
    write(file, input);
    {
        zov::kuz::Model m;
        zov::kuz::readKmlFile(m, file.string(), "utm32nEwgs84", transform);
        checkModel(m, "KML");
    }
    {
        zov::kuz::Model m;
        zov::kuz::readGpxFile(m, file.string(), "utm32nEwgs84", transform);
        checkModel(m, "GPX");
    }
    for (const char* theme : {"-", "BYGNING,FEATURE"}) {
        zov::kuz::Model m;
        zov::kuz::GmlOptions o;
        o.themeList = theme;
        o.threeD = true;
        zov::kuz::readGml(m, file.string(), o);
        checkModel(m, "GML");
    }
    {
        const std::size_t split = input.find("--MID--\n");
        write(folder() / "input.mif", input.substr(0, split));
        write(folder() / "input.mid",
              split == std::string_view::npos ? std::string_view() : input.substr(split + 8));
        zov::kuz::Model m;
        zov::kuz::importMifMid(m, (folder() / "input.mif").string(), {});
        checkModel(m, "MIF");
    }
    return 0;
}
