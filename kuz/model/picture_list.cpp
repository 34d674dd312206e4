#include "kuz/model/picture_list.h"

#include "platform/paths.h"

#include "base/core/number_format.h"
#include "base/core/text.h"
#include "base/core/text_file.h"
#include "kuz/model/model.h"
#include "platform/atomic_file.h"
#include "platform/cp1252.h"
#include "platform/ui_port.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace zov::kuz {

using namespace zov::platform::literals;

namespace {

std::string trimmed(std::string_view s) {
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string_view::npos)
        return {};
    const auto e = s.find_last_not_of(" \t");
    return std::string(s.substr(b, e - b + 1));
}

void appendInt(std::string& out, int value) {
    char buffer[16];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, r.ptr);
}

std::string upperExtension(const std::string& file) {
    std::string ext = std::filesystem::path(file).extension().string();
    for (char& c : ext)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return ext;
}

bool exists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// The file of a list line. Names are kept as written (file systems here tell case
// apart); a name that is not found as written is looked for beside the list, also by
// its last component when it carries a folder of another machine, and in the Windows
// code page of lists written there.
std::string locate(const std::string& name, const std::string& listFile) {
    const std::filesystem::path folder = std::filesystem::path(listFile).parent_path();
    const auto candidates = [&](const std::string& n) {
        std::vector<std::string> out{n};
        if (!std::filesystem::path(n).is_absolute())
            out.push_back((folder / n).string());
        const auto slash = n.find_last_of("/\\");
        if (slash != std::string::npos)
            out.push_back((folder / n.substr(slash + 1)).string());
        return out;
    };
    for (const std::string& c : candidates(name))
        if (exists(c))
            return c;
    const std::string utf8 = platform::cp1252ToUtf8(name);
    if (utf8 != name)
        for (const std::string& c : candidates(utf8))
            if (exists(c))
                return c;
    return {};
}

} // namespace

std::string formatPictureList(const Model& model) {
    std::string out;
    const int last = std::min<int>(model.pictureCount, static_cast<int>(model.pictures.size()) - 1);
    for (int i = 1; i <= last; ++i) {
        const Picture_type& p = model.pictures[static_cast<std::size_t>(i)];
        if (!p.Used || p.PictName == terrainPictureName)
            continue;
        out += trimmed(p.FileName);
        out += "; 4";
        const double corners[8] = {p.Rect.ymin, p.Rect.xmin, p.Rect.ymax, p.Rect.xmin,
                                   p.Rect.ymax, p.Rect.xmax, p.Rect.ymin, p.Rect.xmax};
        for (const double c : corners) {
            out += ',';
            base::appendReal(out, c, 12, 3);
        }
        for (const int v : {p.AlphaPct, p.Contrast, p.Light, int(p.Mono), int(p.TransP),
                            int(p.onTop), int(p.Vis)}) {
            out += ',';
            appendInt(out, v);
        }
        out += "\r\n";
    }
    return out;
}

bool savePictlist(const Model& model, const std::string& file) {
    if (platform::writeFileAtomically(file, formatPictureList(model)))
        return true;
    platform::ui().showError("Fejl ved skrivning");
    return false;
}

bool getPictlist(Model& model, const std::string& file, const PictureListHooks& hooks) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return true; // no list: nothing to do
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto fail = [&] {
        platform::ui().showError(base::cannotReadText(file));
        return false;
    };
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        std::string_view line(text.data() + at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (trimmed(line).empty())
            continue;
        const auto semicolon = line.find(';');
        const std::string name = trimmed(line.substr(0, semicolon));
        const std::string path = locate(name, file);
        if (path.empty())
            continue;
        if (upperExtension(path) == ".ASC") {
            if (hooks.loadTerrainGrid && hooks.loadTerrainGrid(model, path))
                model.terrainGridActive = true;
            continue;
        }
        if (semicolon == std::string_view::npos)
            return fail();
        const std::string_view rest = line.substr(semicolon + 1);
        int pos = 1;
        int status = 0;
        const int format = base::nextInteger(rest, pos, status);
        if (status != base::tokenFound || format != 4)
            return fail();
        double c[8];
        for (double& v : c) {
            v = base::nextReal(rest, pos, status);
            if (status != base::tokenFound)
                return fail();
            v -= std::copysign(1e-13, v); // the reader's mark of a written value
        }
        int values[7];
        bool read[7];
        for (int k = 0; k < 7; ++k) {
            values[k] = base::nextInteger(rest, pos, status);
            read[k] = status == base::tokenFound;
        }
        const int slot = hooks.openPicture ? hooks.openPicture(model, path) : -1;
        if (slot < 1 || slot >= static_cast<int>(model.pictures.size()))
            continue; // not loaded (or no room): the rest of the line has nowhere to go
        Picture_type& p = model.pictures[static_cast<std::size_t>(slot)];
        if (!p.located) {
            p.Rect.xmin = std::min(c[1], c[5]);
            p.Rect.xmax = std::max(c[1], c[5]);
            p.Rect.ymin = std::min(c[0], c[4]);
            p.Rect.ymax = std::max(c[0], c[4]);
            p.located = true;
        }
        if (read[0])
            p.AlphaPct = values[0];
        if (read[1])
            p.Contrast = values[1];
        if (read[2])
            p.Light = values[2];
        p.Mono = read[3] && values[3] == 1;
        p.TransP = read[4] && values[4] == 1;
        p.onTop = read[5] && values[5] == 1;
        if (read[6])
            p.Vis = values[6] != 0;
    }
    return true;
}

void closePictures(Model& model) {
    for (Picture_type& p : model.pictures) {
        if (!p.Used)
            continue;
        p.Bitmap.reset();
        p.FileName.clear();
        p.PictName.clear();
        p.Used = false;
        p.Vis = true;
        p.Mono = false;
        p.onTop = false;
        p.AlphaPct = p.Light = p.Contrast = 0;
        p.located = false;
    }
    model.currentPicture = -1;
}

std::string worldFileName(const std::string& pictureFile) {
    std::filesystem::path p(pictureFile);
    const std::string ext = upperExtension(pictureFile); // ".PNG"
    std::string world = ".";
    if (ext.size() >= 4) {
        world += ext[1];
        world += ext[3];
    } else if (ext.size() >= 2) {
        world += ext.substr(1);
    }
    world += 'W';
    for (char& c : world)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    p.replace_extension(world);
    return p.string();
}

namespace {
std::string worldValue(double v) {
    // Map coordinates with the coordinate decimals, geographic ones with their own.
    return trimmed(std::abs(v) >= 180 ? base::formatCoordinate(v)
                                      : base::formatGeographicCoordinate(v));
}
} // namespace

bool writeWorldFile(const std::string& pictureFile, int pixelWidth, int pixelHeight,
                    double worldWidth, double top, double left, std::string_view axisOrder) {
    (void)pixelHeight; // square pixels: the height follows from the width
    if (pixelWidth <= 0 || !(worldWidth > 0))
        return false;
    const double p = worldWidth / pixelWidth;
    // The world file names the centre of the top-left pixel, half a pixel inside the
    // picture's corner. Six decimals lose the pixel of a geographic picture: small
    // pixels get twelve.
    std::string out = trimmed(base::formatReal(p, 0, std::abs(p) >= 0.01 ? 6 : 12)) +
                      "\r\n0\r\n0\r\n" +
                      trimmed(base::formatReal(-p, 0, std::abs(p) >= 0.01 ? 6 : 12)) + "\r\n";
    const double firstAxis = axisOrder == "NW" ? -left : left;
    out += worldValue(firstAxis + p / 2) + "\r\n";
    out += worldValue(top - p / 2) + "\r\n";
    return platform::writeFileAtomically(worldFileName(pictureFile), out);
}

double worldFileLeft(const view_type& box, std::string_view axisOrder) {
    // The orders that keep the easting negated in xp ("EN", "NE") hand it over as it is;
    // "NW" hands over xp, which writeWorldFile negates.
    return axisOrder == "NW" ? box.xmax : -box.xmax;
}

bool writeWorldFileOfBox(const std::string& pictureFile, int pixelWidth, int pixelHeight,
                         const view_type& box, std::string_view axisOrder) {
    return writeWorldFile(pictureFile, pixelWidth, pixelHeight, box.xmax - box.xmin, box.ymax,
                          worldFileLeft(box, axisOrder), axisOrder);
}

std::optional<WorldFile> readWorldFile(const std::string& pictureFile) {
    // A world file made on another system may be spelt "C.TFW" beside "C.TIF".
    std::ifstream in(platform::existingSpelling(worldFileName(pictureFile)), std::ios::binary);
    if (!in)
        return std::nullopt;
    double v[6];
    std::string line;
    for (double& value : v) {
        if (!std::getline(in, line))
            return std::nullopt;
        int pos = 1;
        int status = 0;
        value = base::nextReal(line, pos, status);
        if (status != base::tokenFound) {
            // A world file may carry an exponent; take it from the standard reader.
            const std::string t = trimmed(line.substr(0, line.find_last_not_of("\r") + 1));
            const char* first = t.data();
            if (!t.empty() && *first == '+')
                ++first;
            const auto r = std::from_chars(first, t.data() + t.size(), value);
            if (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size())
                return std::nullopt;
        } else {
            value -= std::copysign(1e-13, value); // the reader's 1e-13 of a written zero
        }
    }
    return WorldFile{v[0], v[1], v[2], v[3], v[4], v[5]};
}

bool placementFromWorldFile(const WorldFile& world, int pixelWidth, int pixelHeight, double& xmin,
                            double& ymin, double& xmax, double& ymax) {
    const double pw = std::abs(world.pixelWidth);
    const double ph = std::abs(world.pixelHeight);
    if (!(pw > 0) || !(ph > 0) || pixelWidth <= 0 || pixelHeight <= 0)
        return false;
    // The world's first axis is the map's rightward one, -xp.
    xmax = -(world.x - pw / 2);
    xmin = xmax - pixelWidth * pw;
    ymax = world.y + ph / 2;
    ymin = ymax - pixelHeight * ph;
    return true;
}

} // namespace zov::kuz
