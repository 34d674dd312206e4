// Every request a source builds carries its values (layer names, login, password, service
// name) whole: whatever '&', '=', '+', '%', '#', blank or Danish letter they hold, the
// server that splits the query at '&' and '=' and decodes it reads back exactly the values
// of the source and no parameter more. Sent to a server on the loopback interface.

#include "kuz/maps/capabilities.h"
#include "kuz/maps/http_download.h"
#include "kuz/maps/service_requests.h"
#include "kuz/maps/tests/loopback_server.h"
#include "kuz/maps/wms_requests.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace zov::kuz {
namespace request_values_test {

const std::string layers = "veje&stier,a+b";
const std::string login = "user=\xE5se"; // "åse", Windows-1252
const std::string password = "password=p+ss&w%41rd#1";
const std::string service = "kort&x=1 #2";

// The query of the request line as a server reads it: split at '&', each part at its first
// '=', then decoded ('+' a blank, "%XX" a byte). A key given twice is a fault of its own.
std::multimap<std::string, std::string> queryOf(const std::string& sent) {
    const auto start = sent.find('?'), end = sent.find(" HTTP/1.1");
    std::multimap<std::string, std::string> out;
    if (start == std::string::npos || end == std::string::npos)
        return out;
    auto decode = [](const std::string& text) {
        std::string d;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '+') {
                d += ' ';
            } else if (text[i] == '%' && i + 2 < text.size()) {
                d += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
                i += 2;
            } else {
                d += text[i];
            }
        }
        return d;
    };
    const std::string query = sent.substr(start + 1, end - start - 1);
    for (std::size_t at = 0; at <= query.size();) {
        std::size_t amp = query.find('&', at);
        if (amp == std::string::npos)
            amp = query.size();
        const std::string part = query.substr(at, amp - at);
        const auto eq = part.find('=');
        out.emplace(decode(part.substr(0, eq)),
                    eq == std::string::npos ? std::string() : decode(part.substr(eq + 1)));
        at = amp + 1;
    }
    return out;
}

MapCanvas canvas() {
    MapCanvas c;
    c.width = 100;
    c.height = 80;
    c.screenToWorld = [](double col, double row) {
        return std::pair<double, double>(-(500000 + col), 6200800 - row);
    };
    return c;
}

template <typename T> T source(const std::string& url) {
    T s;
    s.URL = url;
    s.Layers = layers;
    s.ServiceName = service;
    s.RefSys = "EPSG:25832";
    if constexpr (!std::is_same_v<T, base::WFS_Type>) {
        s.loginString = login;
        s.passwordString = password;
    }
    return s;
}

struct Row {
    const char* name;
    const char* layerKey; // the parameter that carries the layers, or ""
    const char* serviceKey;
    bool credentials;
    std::function<std::string(const std::string& url)> address;
};

TEST(RequestValues, EveryRequestCarriesItsValuesWhole) {
    const Row rows[] = {
        {"GetMap of the view", "Layers", "servicename", true,
         [](const std::string& u) {
             auto s = source<base::WMS_Type>(u);
             return viewGetMapRequests(s, canvas(), "-", "/t/", 1).at(0).address;
         }},
        {"GetMap of an area", "Layers", "servicename", true,
         [](const std::string& u) {
             auto s = source<base::WMS_Type>(u);
             return areaGetMapRequest(s, -500100, 6200000, -500000, 6200100, 1, 1000, "-", "f")
                 .request->address;
         }},
        {"GetFeatureInfo", "QUERY_LAYERS", "servicename", true,
         [](const std::string& u) {
             return featureInfoAddress(source<base::WMS_Type>(u), canvas(), 1, 2, "NE", "-");
         }},
        {"GetFeature", "TYPENAME", "servicename", false,
         [](const std::string& u) {
             return *featureAddress(source<base::WFS_Type>(u), {-500100, 6200100},
                                    {-500000, 6200000}, 1000);
         }},
        {"GetCoverage", "Coverage", "servicename", true,
         [](const std::string& u) {
             auto s = source<base::WCS_Type>(u);
             return viewCoverageRequest(s, canvas(), "-")->address;
         }},
        {"WMS GetCapabilities", "", "servicename", true,
         [](const std::string& u) { return wmsCapabilitiesRequest(source<base::WMS_Type>(u)); }},
        {"WCS GetCapabilities", "", "servicename", true,
         [](const std::string& u) { return wcsCapabilitiesRequest(source<base::WCS_Type>(u)); }},
        {"WFS GetCapabilities", "", "ServiceName", false,
         [](const std::string& u) { return wfsCapabilitiesRequest(source<base::WFS_Type>(u)); }},
        {"DescribeFeatureType", "TYPENAME", "ServiceName", false,
         [](const std::string& u) {
             return wfsDescribeFeatureTypeAddress(source<base::WFS_Type>(u));
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LoopbackServer server("HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        HttpRequest request;
        request.address = row.address(server.url("/kort"));
        ASSERT_TRUE(httpGetToMemory(request).ok);
        const auto query = queryOf(server.received());
        std::multimap<std::string, std::string> values;
        for (const auto& [key, value] : query)
            if (key == row.layerKey || key == row.serviceKey || key == "user" || key == "password")
                values.emplace(key, value);
        std::multimap<std::string, std::string> expected{{row.serviceKey, "kort&x=1 #2"}};
        if (*row.layerKey)
            expected.emplace(row.layerKey, layers);
        if (row.credentials) {
            expected.emplace("user", "\xC3\xA5se"); // sent as UTF-8
            expected.emplace("password", "p+ss&w%41rd#1");
        }
        EXPECT_EQ(values, expected);
        // No piece of a value became a parameter of its own.
        for (const char* stray : {"stier,a", "w%41rd#1", "w%41rd", "x"})
            EXPECT_EQ(query.count(stray), 0u) << stray;
    }
}

} // namespace request_values_test
} // namespace zov::kuz
