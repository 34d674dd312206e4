// zovkatinfo <ZOVDIR> <katalog>: reads a point catalogue of a project folder with the
// record parsers and tells, in Danish, what it holds and whether every point and text
// line re-formats to the same record. Exit status: 0 read and sound, 1 the catalogue
// cannot be read, 2 wrong use, 3 read with unreadable or changed lines.
#include "base/tools/catalogue_summary.h"

#include "platform/cp1252.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

using namespace zov::platform::literals;
namespace fs = std::filesystem;

namespace {

void print(FILE* stream, std::string_view cp1252) {
    const std::string utf8 = zov::platform::cp1252ToUtf8(cp1252);
    std::fwrite(utf8.data(), 1, utf8.size(), stream);
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Names from Windows projects may use "\" and another letter case than the file.
fs::path findInFolder(const fs::path& folder, std::string name) {
    for (char& c : name)
        if (c == '\\')
            c = '/';
    const fs::path wanted = fs::path(name).is_absolute() ? fs::path(name) : folder / name;
    std::error_code error;
    if (fs::exists(wanted, error))
        return wanted;
    for (const auto& entry : fs::directory_iterator(wanted.parent_path(), error))
        if (sameIgnoringCase(entry.path().filename().string(), wanted.filename().string()))
            return entry.path();
    return wanted;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        print(stderr, "ZOV katalog-info startes med: \nzovkatinfo <ZOVDIR> <Punktkatalog>\n"_cp);
        return 2;
    }
    const fs::path folder(argv[1]);
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        print(stderr, "Mappe "_cp);
        std::fputs(argv[1], stderr);
        print(stderr, " findes ikke!\n"_cp);
        return 2;
    }
    const fs::path file = findInFolder(folder, argv[2]);
    std::ifstream in(file, std::ios::binary);
    const std::string shownName = zov::platform::utf8ToCp1252(file.string());
    if (!in) {
        print(stderr, "Filen "_cp);
        print(stderr, shownName);
        print(stderr, " kan ikke åbnes !\n"_cp);
        return 1;
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        print(stderr, "Filen "_cp);
        print(stderr, shownName);
        print(stderr, " kan ikke åbnes !\n"_cp);
        return 1;
    }
    const zov::base::CatalogueSummary summary = zov::base::summarizeCatalogue(bytes);
    print(stdout, zov::base::summaryReport(summary, shownName));
    return summary.unreadable.empty() && summary.roundTripFaults.empty() ? 0 : 3;
}
