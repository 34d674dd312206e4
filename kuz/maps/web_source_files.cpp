#include "kuz/maps/web_source_files.h"

#include "base/core/number_format.h"
#include "base/core/text.h"
#include "base/core/text_file.h"
#include "platform/atomic_file.h"
#include "platform/cp1252.h"
#include "platform/paths.h"
#include "platform/ui_port.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace zov::kuz {

using namespace platform::literals;

namespace {

// Builds one line: each field trimmed, followed by its separator.
class Line {
public:
    Line& text(std::string_view value, std::string_view separator = "; ") {
        m_line += base::trimBlanks(value);
        m_line += separator;
        return *this;
    }
    // A field behind a bare ";": the reader takes a run of ";" as one separator, so an empty
    // value is written as a blank, which it trims away again.
    Line& textAfterBare(std::string_view value, std::string_view separator) {
        const std::string t = base::trimBlanks(value);
        m_line += t.empty() ? std::string(" ") : t;
        m_line += separator;
        return *this;
    }
    Line& flag(bool value, std::string_view separator = "; ") {
        m_line += value ? "1" : "0";
        m_line += separator;
        return *this;
    }
    Line& real(double value, std::string_view separator) {
        m_line += base::trimBlanks(base::formatCoordinate(value));
        m_line += separator;
        return *this;
    }
    std::string str() && { return std::move(m_line); }

private:
    std::string m_line;
};

template <typename T> Line head(const T& s) {
    Line l;
    l.text(s.Navn).text(s.URL).text(s.RefSys).text(s.ServiceName).text(s.Layers).text(s.Wmtver);
    return l;
}

bool writeLines(const std::string& path, const std::string& bytes) {
    if (platform::writeFileAtomically(platform::pathFromText(path), bytes))
        return true;
    platform::ui().showError(base::cannotOpenText(path));
    return false;
}

// Passwords go to the store; the file keeps only the login. A password the store cannot
// keep stays in the file only when the file held it already (an older file's): dropped, it
// would be gone at the next start. None is written there anew.
template <typename T, typename Format>
std::string linesStoringPasswords(const std::string& path, const base::WebServiceList<T>& list,
                                  std::string_view kind, PasswordStore* store,
                                  void (*parse)(const std::vector<std::string>&,
                                                base::WebServiceList<T>&),
                                  Format format) {
    base::WebServiceList<T> before;
    if (const auto lines = base::readTextLines(path))
        parse(*lines, before);
    auto heldBefore = [&](const T& s) {
        for (int i = 0; i <= before.lastIndex && i < base::maxWebServices; ++i) {
            const T& b = before.services[static_cast<std::size_t>(i)];
            if (b.Navn == s.Navn && b.URL == s.URL && b.loginString == s.loginString &&
                b.passwordString == s.passwordString)
                return true;
        }
        return false;
    };
    std::string bytes;
    for (int i = 0; i <= list.lastIndex && i < base::maxWebServices; ++i) {
        const T& s = list.services[static_cast<std::size_t>(i)];
        const std::string key = credentialKey(s.URL, base::trimBlanks(s.loginString));
        const bool stored =
            s.passwordString.empty() ||
            (store && !key.empty() && store->storePassword(kind, key, s.passwordString));
        bytes += format(s, !stored && heldBefore(s) ? s.passwordString : std::string());
        bytes += "\r\n";
    }
    return bytes;
}

template <typename T, typename Format>
std::string allLines(const base::WebServiceList<T>& list, Format format) {
    std::string bytes;
    for (int i = 0; i <= list.lastIndex && i < base::maxWebServices; ++i) {
        bytes += format(list.services[static_cast<std::size_t>(i)]);
        bytes += "\r\n";
    }
    return bytes;
}

template <typename T>
void fillFromStore(base::WebServiceList<T>& list, std::string_view kind, PasswordStore& store) {
    for (int i = 0; i <= list.lastIndex && i < base::maxWebServices; ++i) {
        T& s = list.services[static_cast<std::size_t>(i)];
        const std::string login = base::trimBlanks(s.loginString);
        const std::string key = credentialKey(s.URL, login);
        if (login.empty() || !s.passwordString.empty() || key.empty())
            continue;
        auto p = store.password(kind, key);
        if (p && key.rfind("http://", 0) == 0 &&
            !platform::ui().accept(base::trimBlanks(s.Navn) +
                                   ": adgangskoden sendes ukrypteret (http) til " +
                                   key.substr(7, key.find(' ') - 7) + ". Send den alligevel?"))
            continue;
        if (p)
            s.passwordString = *p;
    }
}

bool refuseFullList() {
    platform::ui().showError("Der kan højst være 51 kilder i listen."_cp);
    return false;
}

} // namespace

std::string credentialKey(std::string_view url, std::string_view login) {
    const std::string address = base::trimBlanks(url);
    const auto schemeEnd = address.find("://");
    if (schemeEnd == std::string::npos || schemeEnd == 0)
        return {};
    std::string scheme = address.substr(0, schemeEnd);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::string authority = address.substr(schemeEnd + 3);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    if (const auto at = authority.rfind('@'); at != std::string::npos)
        authority.erase(0, at + 1);
    // The port after the host ("[...]" holds an IPv6 address with its own colons).
    const auto close = authority.rfind(']');
    const auto colon = authority.rfind(':');
    std::string host = authority, port;
    if (colon != std::string::npos && (close == std::string::npos || colon > close)) {
        host = authority.substr(0, colon);
        port = authority.substr(colon + 1);
    }
    if (host.empty())
        return {};
    std::transform(host.begin(), host.end(), host.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (port.empty())
        port = scheme == "https" ? "443" : scheme == "http" ? "80" : "";
    return scheme + "://" + host + ":" + port + " " + std::string(login);
}

std::string formatWmsLine(const base::WMS_Type& s, std::string_view keptPassword) {
    Line l = head(s);
    l.text(s.maxWidth).text(s.maxHeight).flag(s.Transparent).flag(s.Aktiv).text(s.imageType);
    l.text(s.minScale).text(s.maxScale).text(s.loginString).text(keptPassword);
    l.flag(s.useTiles, ";").real(s.minx, ";").real(s.miny, ";").real(s.maxx, ";");
    l.real(s.maxy, ";").flag(s.sepLayers, ";");
    return std::move(l).str();
}

std::string formatWfsLine(const base::WFS_Type& s) {
    Line l = head(s);
    l.flag(s.Aktiv).text(s.minScale).text(s.maxScale, ";");
    l.textAfterBare(s.maxFeatures, ";").textAfterBare(s.GeomFields, ";");
    l.flag(s.simpleFilter, ";").flag(s.d3, ";").flag(s.FnameToCode).text(s.kode, "");
    return std::move(l).str();
}

std::string formatWcsLine(const base::WCS_Type& s, std::string_view keptPassword) {
    Line l = head(s);
    l.text(s.maxWidth).text(s.maxHeight).flag(s.Aktiv).text(s.imageType).text(s.minScale);
    l.text(s.maxScale).text(s.CellSize).text(s.loginString).text(keptPassword);
    l.real(s.minx, ";").real(s.miny, ";").real(s.maxx, ";").real(s.maxy, ";");
    return std::move(l).str();
}

bool writeWmsServers(const std::string& path, const base::WebServiceList<base::WMS_Type>& list,
                     PasswordStore* store) {
    return writeLines(path, linesStoringPasswords(path, list, "WMS", store, &base::parseWmsLines,
                                                  [](const auto& s, const std::string& kept) {
                                                      return formatWmsLine(s, kept);
                                                  }));
}

bool writeWfsServers(const std::string& path, const base::WebServiceList<base::WFS_Type>& list) {
    return writeLines(path, allLines(list, formatWfsLine));
}

bool writeWcsServers(const std::string& path, const base::WebServiceList<base::WCS_Type>& list,
                     PasswordStore* store) {
    return writeLines(path, linesStoringPasswords(path, list, "WCS", store, &base::parseWcsLines,
                                                  [](const auto& s, const std::string& kept) {
                                                      return formatWcsLine(s, kept);
                                                  }));
}

void fillPasswords(base::WebServiceList<base::WMS_Type>& list, PasswordStore& store) {
    fillFromStore(list, "WMS", store);
}

void fillPasswords(base::WebServiceList<base::WCS_Type>& list, PasswordStore& store) {
    fillFromStore(list, "WCS", store);
}

template <typename T> bool appendSource(base::WebServiceList<T>& list, const T& source) {
    if (list.lastIndex + 1 >= base::maxWebServices)
        return refuseFullList();
    ++list.lastIndex;
    T added = source;
    added.Aktiv = false;
    list.services[static_cast<std::size_t>(list.lastIndex)] = std::move(added);
    list.currentIndex = list.lastIndex;
    return true;
}

template <typename T> bool copySource(base::WebServiceList<T>& list) {
    if (list.currentIndex < 0 || list.currentIndex > list.lastIndex)
        return false;
    if (list.lastIndex + 1 >= base::maxWebServices)
        return refuseFullList();
    T copy = list.services[static_cast<std::size_t>(list.currentIndex)];
    copy.Navn += " - kopi";
    ++list.lastIndex;
    list.services[static_cast<std::size_t>(list.lastIndex)] = std::move(copy);
    list.currentIndex = list.lastIndex;
    return true;
}

template <typename T> void removeSource(base::WebServiceList<T>& list) {
    const int at = list.currentIndex;
    if (at < 0 || at > list.lastIndex)
        return;
    for (int i = at; i < list.lastIndex; ++i)
        list.services[static_cast<std::size_t>(i)] =
            std::move(list.services[static_cast<std::size_t>(i) + 1]);
    list.services[static_cast<std::size_t>(list.lastIndex)] = T{};
    --list.lastIndex;
    if (list.currentIndex > list.lastIndex)
        list.currentIndex = std::max(list.lastIndex, 0);
}

template <typename T> void moveSourceUp(base::WebServiceList<T>& list) {
    const int at = list.currentIndex;
    if (at <= 0 || at > list.lastIndex)
        return;
    std::swap(list.services[static_cast<std::size_t>(at)],
              list.services[static_cast<std::size_t>(at) - 1]);
    --list.currentIndex;
}

template <typename T> void moveSourceDown(base::WebServiceList<T>& list) {
    const int at = list.currentIndex;
    if (at < 0 || at >= list.lastIndex)
        return;
    std::swap(list.services[static_cast<std::size_t>(at)],
              list.services[static_cast<std::size_t>(at) + 1]);
    ++list.currentIndex;
}

template <typename T> void deselectAllSources(base::WebServiceList<T>& list) {
    for (int i = 0; i <= list.lastIndex && i < base::maxWebServices; ++i)
        list.services[static_cast<std::size_t>(i)].Aktiv = false;
}

#define ZOV_SOURCE_LIST_OPERATIONS(T)                                                              \
    template bool appendSource<T>(base::WebServiceList<T>&, const T&);                             \
    template bool copySource<T>(base::WebServiceList<T>&);                                         \
    template void removeSource<T>(base::WebServiceList<T>&);                                       \
    template void moveSourceUp<T>(base::WebServiceList<T>&);                                       \
    template void moveSourceDown<T>(base::WebServiceList<T>&);                                     \
    template void deselectAllSources<T>(base::WebServiceList<T>&);
ZOV_SOURCE_LIST_OPERATIONS(base::WMS_Type)
ZOV_SOURCE_LIST_OPERATIONS(base::WFS_Type)
ZOV_SOURCE_LIST_OPERATIONS(base::WCS_Type)
#undef ZOV_SOURCE_LIST_OPERATIONS

std::string wmsPicturePrefix(std::string_view tempFolder, std::string_view name) {
    std::string n(name);
    for (char& c : n)
        if (c == ' ')
            c = '_';
    return std::string(tempFolder) + "wms_" + n;
}

} // namespace zov::kuz
