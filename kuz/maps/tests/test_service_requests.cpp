// Feature information, WFS features and WCS coverages: the addresses and boxes the cases
// of each request decide.

#include "kuz/maps/service_requests.h"

#include <gtest/gtest.h>

namespace zov::kuz {
namespace service_requests_test {

// 1000 x 800 pixels at 1 m a pixel, easting 500000 at the left edge.
MapCanvas canvas() {
    MapCanvas c;
    c.width = 1000;
    c.height = 800;
    c.scale = 1000;
    c.screenToWorld = [](double col, double row) {
        return std::pair<double, double>(-(500000 + col), 6200800 - row);
    };
    return c;
}

TEST(ServiceRequests, FeatureInfoByVersionAndAxisOrder) {
    base::WMS_Type s;
    s.URL = "https://h/wms";
    s.Layers = "skel";
    s.Wmtver = "VERSION=1.3.0";
    for (const char* axisOrder : {"NE", "EN"})
        EXPECT_EQ(featureInfoAddress(s, canvas(), 10, 20, axisOrder, "EPSG:25832"),
                  "https://h/wms?VERSION=1.3.0&CRS=EPSG:25832&REQUEST=GetFeatureInfo"
                  "&BBOX=500000.000,6200000.000,501000.000,6200800.000&WIDTH=1000&HEIGHT=800"
                  "&I=10&J=20&QUERY_LAYERS=skel&INFO_FORMAT=text/html&FEATURE_COUNT=10")
            << axisOrder;
    s.Wmtver = "VERSION=1.1.1";
    const std::string other = featureInfoAddress(s, canvas(), 10, 20, "NW", "-");
    EXPECT_NE(other.find("&SRS=&REQUEST=GetFeatureInfo&BBOX=-501000.000,6200000.000,"
                         "-500000.000,6200800.000&"),
              std::string::npos)
        << other;
    EXPECT_NE(other.find("&X=10&Y=20&"), std::string::npos);
    s.Wmtver = "WMTVER=1.0.0";
    EXPECT_NE(featureInfoAddress(s, canvas(), 1, 1, "NE", "-").find("&REQUEST=feature_info&"),
              std::string::npos);
}

// The address as the server reads it: "%XX" back to its byte.
std::string percentDecoded(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The filter is one parameter value: sent encoded, read back as the XML it is.
TEST(ServiceRequests, FeatureFilters) {
    base::WFS_Type s;
    s.URL = "https://h/wfs?service=WFS";
    s.Layers = "VEJE";
    s.GeomFields = "GEOMETRI";
    const auto a = std::pair<double, double>(-501000, 6200800),
               b = std::pair<double, double>(-500000, 6200000);
    EXPECT_EQ(percentDecoded(*featureAddress(s, a, b, 1000)),
              "https://h/wfs?service=WFS&VERSION=1.0.0&REQUEST=GetFeature&TYPENAME=VEJE"
              "&Filter=<Filter xmlns=\"http://www.opengis.net/ogc\"><BBOX><PropertyName>GEOMETRI"
              "</PropertyName><gml:Box xmlns:gml=\"http://www.opengis.net/gml\"><gml:coordinates>"
              "500000.000,6200000.000 501000.000,6200800.000</gml:coordinates></gml:Box></BBOX>"
              "</Filter>&MAXFEATURES=1000");
    s.simpleFilter = true;
    s.RefSys = "EPSG:25832";
    s.Wmtver = "VERSION=1.1.0";
    s.maxFeatures = "10";
    const std::string simple = *featureAddress(s, a, b, 1000);
    EXPECT_NE(simple.find("&BBOX=500000.000,6200000.000,501000.000,6200800.000,EPSG:25832"
                          "&MAXFEATURES=10"),
              std::string::npos)
        << simple;
    s.Wmtver = "VERSION=1.0.0";
    EXPECT_NE(featureAddress(s, a, b, 1000)->find(",6200800.000&MAXFEATURES"), std::string::npos);
    s.minScale = "2000";
    s.maxScale = "5000";
    EXPECT_FALSE(featureAddress(s, a, b, 1000));
    // A geographic box is sent with the geographic decimals.
    s.simpleFilter = false;
    s.minScale.clear();
    const std::string geo =
        percentDecoded(*featureAddress(s, {-12.5, 55.75}, {-12.25, 55.5}, 1000));
    EXPECT_NE(geo.find("12.25000,55.50000 12.50000,55.75000"), std::string::npos) << geo;
    EXPECT_EQ(featureFile("/t/", s), "/t/wfs_.gml");
}

TEST(ServiceRequests, CoverageSnapsToTheServersLimits) {
    base::WCS_Type s;
    s.Navn = "GST DHM";
    s.URL = "https://h/wcs";
    s.Layers = "dhm_terraen";
    s.CellSize = "0.40";
    s.maxWidth = "2000";
    s.loginString = "bruger";
    const auto r = viewCoverageRequest(s, canvas(), "EPSG:25832");
    ASSERT_TRUE(r);
    // 1000 m at 0.4 would be 2500 columns: the cell becomes 0.5, 2000 columns.
    EXPECT_DOUBLE_EQ(r->cell, 0.5);
    EXPECT_EQ(r->columns, 2000);
    EXPECT_EQ(r->rows, 1600);
    EXPECT_DOUBLE_EQ(r->right, 500000 + 2000 * 0.5);
    EXPECT_EQ(s.imageType, "tif");
    EXPECT_TRUE(r->basicAuthentication);
    EXPECT_EQ(r->address, "https://h/wcs?VERSION=1.0.0&CRS=EPSG:25832&service=WCS"
                          "&REQUEST=GetCoverage&BBOX=500000.000,6200000.000,501000.000,6200800.000"
                          "&Coverage=dhm_terraen&WIDTH=2000&HEIGHT=1600&FORMAT=tif");
    const auto area = areaCoverageRequest(s, -500100, 6200000, -500000, 6200050, 1, 1000, "-");
    ASSERT_TRUE(area);
    EXPECT_EQ(area->columns, 100);
    EXPECT_EQ(area->rows, 50);
    EXPECT_DOUBLE_EQ(area->left, 500000);
    EXPECT_DOUBLE_EQ(area->top, 6200050);
    EXPECT_EQ(coverageFileName(s, 6200800, -500000, true), "WCS_GST_DHM_6201_500.tif");
    EXPECT_EQ(coverageFileName(s, 6200000, -500100, false), "GST_DHM_6200_500.tif");
}

} // namespace service_requests_test
} // namespace zov::kuz
