// The names of the run's files: where a bare name goes by its kind and extension, and how
// a name written on Windows is found on a case-sensitive file system.

#include "complib/file_names.h"

#include "complib/files.h"
#include "complib/run_state.h"
#include "complib/text.h"
#include "platform/cp1252.h"
#include "platform/system_path.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>

namespace zov::complib {

namespace {

// Case-folding key of a file name for the case-insensitive lookup (Windows-1252 upper
// case of the letters of the Latin-1 range). `lossy` tells of a letter Windows-1252 lacks.
std::string foldedName(std::string_view utf8, bool* lossy = nullptr) {
    std::string bytes = platform::utf8ToCp1252(utf8, lossy);
    for (char& c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if ((b >= 'a' && b <= 'z') || (b >= 0xE0 && b <= 0xFE && b != 0xF7))
            c = static_cast<char>(b - 32);
        else if (b == 0x9A || b == 0x9C || b == 0x9E)
            c = static_cast<char>(b - 16);
        else if (b == 0xFF)
            c = static_cast<char>(0x9F);
    }
    return bytes;
}

// The entry of `folder` whose name matches `name` case-insensitively; the smallest in
// byte order when several match, so the choice never depends on the directory order.
std::string findFolded(const std::string& folder, const std::string& name) {
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return {};
    const std::string key = foldedName(name);
    std::string best;
    while (const dirent* entry = readdir(dir)) {
        const std::string candidate = entry->d_name;
        if (candidate == "." || candidate == "..")
            continue;
        // A name Windows-1252 cannot spell is never the one a Windows-1252 name means: its
        // key would hold '?' and match a name with a '?' or another such letter.
        bool lossy = false;
        if (foldedName(candidate, &lossy) == key && !lossy && (best.empty() || candidate < best))
            best = candidate;
    }
    closedir(dir);
    return best;
}

// Standard folder k (1-15) of the parameters; folders 14 and 15 are always blank.
std::string_view standardFolder(int k) {
    const Parameters& p = runState().parameters;
    if (k >= 1 && k <= 10)
        return p.text(50 + k);
    if (k == 11)
        return p.text(76);
    if (k == 12)
        return p.text(77);
    if (k == 13)
        return p.text(163);
    return {};
}

} // namespace

std::string joinPath(const std::string& folder, const std::string& name) {
    if (folder.empty())
        return name;
    if (folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

bool isFixedParameterFileName(std::string_view utf8) {
    std::string lower(utf8);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
    return lower == "kelu.adm" || lower == "kelu.par";
}

std::string resolvePath(std::string_view name, bool creating) {
    // The one place where a library's Windows-1252 name becomes a name on disk.
    const std::string utf8 = platform::SystemPath::fromText(name).native();
    if (utf8.empty())
        return utf8;
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= utf8.size()) {
        const auto slash = utf8.find('/', start);
        const auto end = slash == std::string::npos ? utf8.size() : slash;
        parts.emplace_back(utf8.substr(start, end - start));
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    std::string current = utf8.front() == '/' ? "/" : "";
    bool resolving = true;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        if (part.empty())
            continue;
        const bool last = i + 1 == parts.size();
        if (part == "." || part == ".." || !resolving) {
            current = joinPath(current, part);
            continue;
        }
        const std::string exact = joinPath(current, part);
        struct stat info {};
        if (lstat(exact.c_str(), &info) == 0) {
            current = exact;
            continue;
        }
        const std::string found = findFolded(current, part);
        if (!found.empty()) {
            current = joinPath(current, found);
            continue;
        }
        resolving = false;
        std::string newName = part;
        if (last && creating && isFixedParameterFileName(part))
            std::transform(newName.begin(), newName.end(), newName.begin(), [](char c) {
                return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
            });
        current = joinPath(current, newName);
    }
    return current;
}

std::string _getnavn_(std::string_view name, int kind) {
    const std::string_view bare = trimRight(name);
    auto stripLeading = [](std::string_view s) {
        const auto first = s.find_first_not_of(' ');
        return std::string(first == std::string_view::npos ? std::string_view{} : s.substr(first));
    };
    // A name with a folder stays as it is ("/" is our folder separator as well).
    if (bare.find_first_of("\\:/") != std::string_view::npos)
        return std::string(bare);
    const std::string_view extension =
        bare.size() > 4 ? bare.substr(bare.size() - 4) : std::string_view{};
    if (extension == ".ADM" || extension == ".PAR" || extension == ".PRJ" || extension == ".HLP")
        return std::string(bare);

    const Parameters& p = runState().parameters;
    auto slot = [&](int n) { return "." + p.text(149 + n); };
    struct Row {
        std::array<std::string_view, 5> fixed;
        int slot;
        int folder;
    };
    static const std::array<Row, 11> rows = {{
        {{".LAB", ".KOD", ".TAB", ".SVA", ".SYM"}, 2, 2},
        {{".TMP", ".BAK"}, 3, 3},
        {{".RES"}, 4, 4},
        {{".PLT"}, 5, 5},
        {{".GEO", ".GE3", ".GL1", ".SDR", ".DAT"}, 6, 6},
        {{".OBS"}, 7, 7},
        {{".PKT", ".FOR"}, 8, 8},
        {{".FIX", ".FAS"}, 9, 9},
        {{".MIF", ".DGN", ".CEL"}, 10, 10},
        {{".MAK"}, 0, 11},
        {{".DSF"}, 0, 13},
    }};
    int folder = 0;
    if (!extension.empty()) {
        for (const Row& row : rows) {
            bool match =
                std::find(row.fixed.begin(), row.fixed.end(), extension) != row.fixed.end();
            if (!match && row.slot > 0 && !isBlank(p.text(149 + row.slot)))
                match = slot(row.slot) == extension;
            if (match)
                folder = row.folder;
        }
    }
    if (folder == 0 || isBlank(standardFolder(folder))) {
        folder = (kind > 0 && kind <= 15 && !isBlank(standardFolder(kind))) ? kind : 1;
    }
    std::string folderText = stripLeading(trimRight(standardFolder(folder)));
    if (folderText.empty())
        return stripLeading(bare);
    // The folders are written with their closing separator; one without it still works.
    if (folderText.back() != '\\' && folderText.back() != '/')
        folderText.push_back('\\');
    return folderText + std::string(bare);
}

std::string projectFilePath(std::string_view name, int kind, bool creating) {
    const std::string_view given = trimRight(name);
    const std::string completed = _getnavn_(given, kind);
    if (isBlank(completed))
        return {};
    // A name the user gave without a folder belongs to the project folder.
    std::string location(trimRight(completed));
    const std::string& project = runState().projectFolder;
    const bool absolute = location.front() == '/' || location.front() == '\\' ||
                          location.find(':') != std::string::npos;
    if (!project.empty() && given.find_first_of("\\:/") == std::string_view::npos && !absolute)
        location = joinPath(project, location);
    return resolvePath(location, creating);
}

std::string_view fileKindLabel(int kind) {
    using namespace platform::literals;
    switch (kind) {
    case 1:
        return "Parameterfil";
    case 2:
        return "Kodetabel";
    case 3:
        return "Sikkerhedskopi";
    case 4:
        return "Resultatkatalog";
    case 5:
        return "Plotfil";
    case 6:
        return "Rådata fil"_cp;
    case 7:
        return "Observationskatalog";
    case 8:
        return "Punktkatalog";
    case 9:
        return "Fikspunktkatalog";
    case 10:
        return "IGS fil";
    default:
        return {};
    }
}

} // namespace zov::complib
