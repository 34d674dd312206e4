#include "base/core/init_lines.h"

#include "base/core/project_settings.h"
#include "base/core/text.h"
#include "base/core/text_file.h"

namespace zov::base {

std::vector<initline>& initLines() {
    static std::vector<initline> instance;
    return instance;
}

void parseInitLines(const std::vector<std::string>& lines, std::vector<initline>& result) {
    result.clear();
    for (std::size_t i = 1; i < lines.size() && result.size() < maxInitLines; ++i) {
        if (trimBlanks(lines[i]).empty())
            continue;
        int pos = 1;
        initline l;
        int status = 0;
        l.kort = nextToken(lines[i], pos, status);
        // The description is shown and the folder opened as written: folder names are
        // case-sensitive here, so only the short name is upper-cased like a token.
        status = tokenKeepCase;
        l.lang = nextToken(lines[i], pos, status);
        status = tokenKeepCase;
        l.sti = nextToken(lines[i], pos, status);
        result.push_back(std::move(l));
    }
}

int readInitLines() {
    const std::string path = fileInFolder(settings().projectFolder, "zovinit.par").native();
    const auto lines = readTextLines(path);
    if (!lines) {
        initLines().clear();
        showCannotOpen(path);
        return 1;
    }
    parseInitLines(*lines, initLines());
    return 0;
}

} // namespace zov::base
