#include "base/core/web_service_lists.h"

#include "base/core/project_settings.h"
#include "base/core/text.h"
#include "base/core/text_file.h"
#include "platform/paths.h"

#include <charconv>
#include <vector>

namespace zov::base {

namespace {

// Walks the ";"-separated fields of one line, case kept and trimmed.
class Fields {
public:
    explicit Fields(const std::string& line) : m_line(line) {}
    std::string text() {
        int status = tokenKeepCase;
        return trimBlanks(nextSemicolonField(m_line, m_pos, status));
    }
    std::string textOr(const char* fallback) {
        std::string t = text();
        return t.empty() ? std::string(fallback) : t;
    }
    bool yes() { return isYes(text()); }
    double real() {
        const std::string t = text();
        int pos = 1;
        int status = 0;
        const double v = nextReal(t, pos, status);
        return status == tokenFound ? v : 0.0;
    }

private:
    const std::string& m_line;
    int m_pos = 1;
};

// The fields every list begins with, in the same order.
template <typename T> void readHead(Fields& f, T& s) {
    s.Navn = f.text();
    s.URL = f.text();
    s.RefSys = f.text();
    s.ServiceName = f.text();
    s.Layers = f.text();
    s.Wmtver = f.text();
}

// The bounding box that ends the WMS and WCS lines.
template <typename T> void readBounds(Fields& f, T& s) {
    s.minx = f.real();
    s.miny = f.real();
    s.maxx = f.real();
    s.maxy = f.real();
}

template <typename T, typename Parse>
void parseList(const std::vector<std::string>& lines, WebServiceList<T>& list, Parse parse) {
    int index = -1;
    if (!lines.empty() && !trimBlanks(lines.front()).empty()) {
        for (const std::string& line : lines) {
            if (trimBlanks(line).empty())
                continue;
            if (index + 1 >= maxWebServices)
                break;
            ++index;
            T service{};
            Fields f(line);
            parse(f, service);
            list.services[index] = std::move(service);
        }
    }
    list.lastIndex = index;
    list.currentIndex = 0;
    list.loaded = true;
}

template <typename T>
bool readList(const std::string& path, WebServiceList<T>& list,
              void (*parse)(const std::vector<std::string>&, WebServiceList<T>&)) {
    if (!zov::platform::fileExists(path))
        return false;
    const auto lines = readTextLines(path);
    if (!lines) {
        showFileError(path);
        return false;
    }
    parse(*lines, list);
    return true;
}

} // namespace

WebServiceList<WMS_Type>& wmsServices() {
    static WebServiceList<WMS_Type> instance;
    return instance;
}
WebServiceList<WFS_Type>& wfsServices() {
    static WebServiceList<WFS_Type> instance;
    return instance;
}
WebServiceList<WCS_Type>& wcsServices() {
    static WebServiceList<WCS_Type> instance;
    return instance;
}

void parseWmsLines(const std::vector<std::string>& lines, WebServiceList<WMS_Type>& list) {
    parseList(lines, list, [](Fields& f, WMS_Type& s) {
        readHead(f, s);
        s.maxWidth = f.text();
        s.maxHeight = f.text();
        s.Transparent = f.yes();
        s.Aktiv = f.yes();
        s.imageType = f.text();
        s.minScale = f.textOr("0");
        s.maxScale = f.textOr("0");
        s.loginString = f.text();
        s.passwordString = f.text();
        s.useTiles = f.yes();
        readBounds(f, s);
        s.sepLayers = f.yes();
    });
}

void parseWfsLines(const std::vector<std::string>& lines, WebServiceList<WFS_Type>& list) {
    parseList(lines, list, [](Fields& f, WFS_Type& s) {
        readHead(f, s);
        s.Aktiv = f.yes();
        s.minScale = f.textOr("0");
        s.maxScale = f.textOr("0");
        s.maxFeatures = f.text();
        s.GeomFields = f.text();
        s.simpleFilter = f.yes();
        s.d3 = f.yes();
        s.FnameToCode = f.yes();
        s.kode = f.text();
    });
}

void parseWcsLines(const std::vector<std::string>& lines, WebServiceList<WCS_Type>& list) {
    parseList(lines, list, [](Fields& f, WCS_Type& s) {
        readHead(f, s);
        s.maxWidth = f.text();
        s.maxHeight = f.text();
        s.Aktiv = f.yes();
        s.imageType = f.text();
        s.minScale = f.textOr("0");
        s.maxScale = f.textOr("0");
        s.CellSize = f.textOr("0.40");
        s.loginString = f.text();
        s.passwordString = f.text();
        readBounds(f, s);
    });
}

bool readWmsServers() {
    const std::string path =
        fileInAlternativeFolder(settings().projectFolder, settings().wmsListFolder, "kuzwms.par")
            .native();
    return readList(path, wmsServices(), &parseWmsLines);
}

bool readWfsServers() {
    return readList(fileInFolder(settings().projectFolder, "kuzwfs.par").native(), wfsServices(),
                    &parseWfsLines);
}

bool readWcsServers() {
    return readList(fileInFolder(settings().projectFolder, "kuzwcs.par").native(), wcsServices(),
                    &parseWcsLines);
}

} // namespace zov::base
