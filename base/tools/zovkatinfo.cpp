// zovkatinfo <ZOVDIR> <katalog>: reads a point catalogue of a project folder with the
// record parsers and tells, in Danish, what it holds and whether every point and text
// line re-formats to the same record. Exit status: 0 read and sound, 1 the catalogue
// cannot be read, 2 wrong use, 3 read with unreadable or changed lines.
#include "base/tools/catalogue_summary.h"

#include "platform/cp1252.h"
#include "platform/paths.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

using namespace zov::platform::literals;

namespace {

void print(FILE* stream, std::string_view cp1252) {
    const std::string utf8 = zov::platform::cp1252ToUtf8(cp1252);
    std::fwrite(utf8.data(), 1, utf8.size(), stream);
}

// Names from Windows projects may use "\" and another letter case than the file.
std::string findCatalogue(std::string_view folder, std::string_view name) {
    const std::string wanted = zov::platform::normalizeSeparators(name);
    const std::string path =
        !wanted.empty() && wanted.front() == '/' ? wanted : zov::platform::joinPath(folder, wanted);
    return zov::platform::resolveExisting(path).value_or(path);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        print(stderr, "ZOV katalog-info startes med: \nzovkatinfo <ZOVDIR> <Punktkatalog>\n"_cp);
        return 2;
    }
    if (!zov::platform::folderExists(argv[1])) {
        print(stderr, "Mappe "_cp);
        std::fputs(argv[1], stderr);
        print(stderr, " findes ikke!\n"_cp);
        return 2;
    }
    const std::string file = findCatalogue(argv[1], argv[2]);
    std::ifstream in(file, std::ios::binary);
    const std::string shownName = zov::platform::pathToText(file);
    auto cannotOpen = [&] {
        print(stderr, "Filen "_cp);
        print(stderr, shownName);
        print(stderr, " kan ikke åbnes !\n"_cp);
        return 1;
    };
    if (!in || !zov::platform::fileExists(file))
        return cannotOpen();
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return cannotOpen();
    const zov::base::CatalogueSummary summary = zov::base::summarizeCatalogue(bytes);
    print(stdout, zov::base::summaryReport(summary, shownName));
    return summary.unreadable.empty() && summary.roundTripFaults.empty() ? 0 : 3;
}
