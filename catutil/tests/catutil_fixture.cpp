#include "catutil/tests/catutil_fixture.h"

#include "platform/cp1252.h"

#include <cctype>

#include <unistd.h>

namespace fs = std::filesystem;

namespace zov::catutil::test {

std::string cp(const std::string& utf8) {
    return zov::platform::utf8ToCp1252(utf8);
}

std::string crlf(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines)
        all += line + "\r\n";
    return all;
}

std::string maskDateTime(std::string text) {
    for (const std::string label : {"oprettet: ", "Dato    : ", "Tid     : ", "kodetabel ("}) {
        for (std::size_t at = text.find(label); at != std::string::npos;
             at = text.find(label, at + 1)) {
            std::size_t i = at + label.size();
            while (i < text.size() &&
                   (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == ',')) {
                if (text[i] != ',')
                    text[i] = '#';
                ++i;
            }
        }
    }
    return text;
}

void ProjectTest::SetUp() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    project = fs::temp_directory_path() / ("zov_catutil_" + std::to_string(getpid()) + "_" +
                                           info->test_suite_name() + "_" + info->name());
    fs::remove_all(project);
    fs::create_directories(project);
    writeParameters();
}

void ProjectTest::TearDown() {
    if (!HasFailure())
        fs::remove_all(project);
}

void ProjectTest::writeParameters(const std::vector<std::string>& parameterLines) {
    std::vector<std::string> adm(8, " 8  ");
    adm[5] = " 8  Testopgave";
    adm[6] = " 8  J-17";
    adm[7] = " 8  ABC";
    writeFile(project / "kelu.adm", crlf(adm));
    writeFile(project / "kelu.par", crlf(parameterLines));
}

HostRun ProjectTest::host(const std::vector<std::string>& arguments) const {
    const fs::path outFile = project / ".host.out";
    const fs::path errFile = project / ".host.err";
    // Relative names are the project folder's, as when the host runs in it.
    HostRun run = test_support::runHost(arguments, {outFile, errFile, project});
    fs::remove(outFile);
    fs::remove(errFile);
    return run;
}

} // namespace zov::catutil::test

namespace zov::catutil::test {

std::string pointLine(const std::string& number, const std::string& code, const std::string& first,
                      const std::string& second, const std::string& third,
                      const std::string& origin) {
    auto right = [](const std::string& s, std::size_t w) {
        return std::string(w - s.size(), ' ') + s;
    };
    auto left = [](const std::string& s, std::size_t w) {
        return s + std::string(w - s.size(), ' ');
    };
    std::string line = " 6 " + left(number, 12) + " " + left(code, 10) + " " + right(first, 12) +
                       "  " + right(second, 12) + "  " + right(third, 12) + " " + origin;
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    return line;
}

std::string headerLines(const std::string& title) {
    auto left = [](const std::string& s, std::size_t w) {
        return s.substr(0, w) + std::string(w > s.size() ? w - s.size() : 0, ' ');
    };
    const std::string first =
        " 8  1==> " + left(title, 30) + ", Katalog oprettet: ########,####    ";
    const std::string second = " 8  2==> Opgave: " + left("Testopgave", 20) +
                               ", Jnr.: " + left("J-17", 8) + ", Init.: " + left("ABC", 8);
    // Comment records are written 80 columns wide.
    return left(first, 80) + "\r\n" + left(second, 80) + "\r\n";
}

} // namespace zov::catutil::test

namespace zov::catutil::test {

std::string listingHeader(const std::string& title) {
    auto at = [](std::string& line, std::size_t column, const std::string& text) {
        line.replace(column - 1, text.size(), text);
    };
    const std::string dashes = " " + std::string(79, '-');
    std::string page(80, ' ');
    at(page, 2, title.substr(0, 30));
    at(page, 32, "Vers: 6.2");
    at(page, 72, "Side  1");
    std::vector<std::string> lines = {"\f", dashes, page, dashes};
    const char* labels[] = {"Opgave  : ", "Journal : ", "Dato    : ", "Tid     : ", "Init.   : "};
    const char* values[] = {"Testopgave", "J-17", "########", "####", "ABC"};
    for (int k = 0; k < 5; ++k) {
        std::string line(80, ' ');
        at(line, 51, labels[k]);
        at(line, 61, values[k]);
        lines.push_back(line);
    }
    lines.push_back(dashes);
    lines.push_back(std::string(80, ' '));
    lines.push_back(std::string(80, ' '));
    return crlf(lines);
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        const auto end = text.find("\r\n", at);
        if (end == std::string::npos) {
            lines.push_back(text.substr(at));
            break;
        }
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

} // namespace zov::catutil::test
