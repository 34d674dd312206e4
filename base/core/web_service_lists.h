#pragma once
// Readers of the web service lists kuzwms.par, kuzwfs.par and kuzwcs.par (written by the
// map-service windows): one service a line, fields separated by ";" (the writers put a blank
// after each ";" so an empty field still holds one). Password fields are passed on as stored.

#include <array>
#include <string>
#include <vector>

namespace zov::base {

inline constexpr int maxWebServices = 51;

struct WMS_Type {
    std::string Navn, URL, RefSys, ServiceName, Layers, Wmtver, maxWidth, maxHeight;
    bool Transparent = false, Aktiv = false;
    std::string imageType, minScale, maxScale, loginString, passwordString;
    bool useTiles = false;
    double minx = 0, miny = 0, maxx = 0, maxy = 0;
    bool sepLayers = false;
};

struct WFS_Type {
    std::string Navn, URL, RefSys, ServiceName, Layers, Wmtver;
    bool Aktiv = false;
    std::string minScale, maxScale, maxFeatures, GeomFields;
    bool simpleFilter = false, d3 = false, FnameToCode = false;
    std::string kode;
};

struct WCS_Type {
    std::string Navn, URL, RefSys, ServiceName, Layers, Wmtver, maxWidth, maxHeight;
    bool Aktiv = false;
    std::string imageType, minScale, maxScale, CellSize, loginString, passwordString;
    double minx = 0, miny = 0, maxx = 0, maxy = 0;
};

template <typename T> struct WebServiceList {
    std::array<T, maxWebServices> services{};
    int lastIndex = -1; // index of the last service, -1 for none
    int currentIndex = 0;
    bool loaded = false;
};

WebServiceList<WMS_Type>& wmsServices();
WebServiceList<WFS_Type>& wfsServices();
WebServiceList<WCS_Type>& wcsServices();

// Each reads its file from the project folder (kuzwms.par from the folder of kelu.par entry
// 235 when it is there). A missing file leaves the list as it was and gives false; an
// unreadable one shows "Fejl ved filen: <name>" and gives false.
bool readWmsServers();
bool readWfsServers();
bool readWcsServers();

// The readers over lines already in memory.
void parseWmsLines(const std::vector<std::string>& lines, WebServiceList<WMS_Type>& list);
void parseWfsLines(const std::vector<std::string>& lines, WebServiceList<WFS_Type>& list);
void parseWcsLines(const std::vector<std::string>& lines, WebServiceList<WCS_Type>& list);

} // namespace zov::base
