// Capabilities addresses and documents: nested WMS layers with their styles, 1.3.0 CRS
// boxes, WCS coverages, WFS feature types with namespace prefixes, and documents that try
// to make the reader fetch or expand something.

#include "kuz/maps/capabilities.h"

#include <gtest/gtest.h>

namespace zov::kuz {
namespace capabilities_test {

const char* wms111 = R"(<?xml version="1.0" encoding="UTF-8"?>
<WMT_MS_Capabilities version="1.1.1">
 <Capability>
  <Request><GetMap><Format>image/png</Format><Format>image/jpeg</Format>
   <Format>image/png</Format></GetMap>
   <GetFeatureInfo><Format>text/html</Format></GetFeatureInfo></Request>
  <Layer>
   <Title>Rod</Title>
   <SRS>EPSG:25832</SRS><SRS>EPSG:4326</SRS>
   <BoundingBox SRS="EPSG:25832" minx="441000" miny="6049000" maxx="894000" maxy="6403000"/>
   <Layer queryable="1">
    <Name>skel</Name><Title>Matrikelskel – Åbyhøj</Title>
    <Style><Name>default</Name><Title>Standard</Title></Style>
    <SRS>EPSG:25832</SRS>
    <BoundingBox SRS="EPSG:25832" minx="1" miny="2" maxx="3" maxy="4"/>
    <Layer queryable="0"><Name>skel_tekst</Name><Title>Tekster</Title></Layer>
   </Layer>
   <Layer><Name>vej</Name><Title>Veje</Title></Layer>
  </Layer>
 </Capability>
</WMT_MS_Capabilities>)";

TEST(Capabilities, Addresses) {
    base::WMS_Type s;
    s.URL = "https://example.invalid/wms";
    s.Wmtver = "WMTVER=1.0.0";
    s.loginString = "login=bruger";
    s.passwordString = "password=x";
    EXPECT_EQ(wmsCapabilitiesRequest(s), "https://example.invalid/wms?WMTVER=1.0.0"
                                         "&REQUEST=capabilities&service=WMS&login=bruger"
                                         "&password=x");
    s.URL = "https://example.invalid/wms?SERVICE=WMS";
    s.Wmtver.clear();
    s.loginString = "bruger"; // a plain login goes into basic authentication, not here
    s.ServiceName = "topo";
    EXPECT_EQ(wmsCapabilitiesRequest(s), "https://example.invalid/wms?SERVICE=WMS&VERSION=1.1.1"
                                         "&REQUEST=GetCapabilities&servicename=topo");
    EXPECT_EQ(capabilitiesBrowserAddress(ServiceKind::Wms, "https://h/wms", "", ""),
              "https://h/wms?VERSION=1.1.0&REQUEST=GetCapabilities");
    base::WCS_Type c;
    c.URL = "https://h/wcs?x=1";
    EXPECT_EQ(wcsCapabilitiesRequest(c),
              "https://h/wcs?x=1&VERSION=1.0.0&REQUEST=GetCapabilities&service=WCS");
    base::WFS_Type f;
    f.URL = "https://h/wfs";
    f.Layers = "VEJE";
    EXPECT_EQ(wfsCapabilitiesRequest(f), "https://h/wfs?VERSION=1.1.1&REQUEST=GetCapabilities");
    EXPECT_EQ(wfsDescribeFeatureTypeAddress(f),
              "https://h/wfs?VERSION=1.0.0&REQUEST=DescribeFeatureType&TYPENAME=VEJE");
}

TEST(Capabilities, WmsThemesSystemsBoxesAndFormats) {
    const Capabilities themes = readCapabilities(ServiceKind::Wms, CapabilityKind::Themes, wms111);
    ASSERT_TRUE(themes.read);
    ASSERT_EQ(themes.themes.size(), 3u);
    EXPECT_EQ(themes.themes[0].name, "skel");
    EXPECT_EQ(themes.themes[0].title, "Matrikelskel \x96 \xC5"
                                      "byh\xF8j"); // in Windows-1252
    EXPECT_EQ(themes.themes[0].depth, 2);
    EXPECT_EQ(themes.themes[0].queryable, "1");
    EXPECT_EQ(themes.themes[1].depth, 3);
    const auto lines = themeLines(ServiceKind::Wms, themes.themes, "vej,skel_tekst");
    EXPECT_EQ(lines[0].text, "Matrikelskel \x96 \xC5"
                             "byh\xF8j|skel");
    EXPECT_FALSE(lines[0].checked);
    EXPECT_EQ(lines[1].text, "-Tekster|skel_tekst"); // two levels deep: one dash
    EXPECT_TRUE(lines[1].checked && lines[2].checked);
    EXPECT_EQ(chosenThemes(ServiceKind::Wms, lines), "skel_tekst,vej");

    const Capabilities systems =
        readCapabilities(ServiceKind::Wms, CapabilityKind::ReferenceSystems, wms111);
    EXPECT_EQ(systems.referenceSystems, (std::vector<std::string>{"EPSG:25832", "EPSG:4326"}));
    ASSERT_EQ(systems.boxes.size(), 1u); // the second box of the same system is not added
    EXPECT_EQ(systems.boxes[0].maxy, 6403000);

    const Capabilities formats =
        readCapabilities(ServiceKind::Wms, CapabilityKind::Formats, wms111);
    EXPECT_EQ(formats.formats, (std::vector<std::string>{"image/png", "image/jpeg"}));

    // 1.3.0 names its system CRS, in upper and lower case alike.
    const Capabilities crs = readCapabilities(
        ServiceKind::Wms, CapabilityKind::ReferenceSystems,
        R"(<WMS_Capabilities><capability><layer><crs>EPSG:25832</crs>)"
        R"(<boundingbox CRS="EPSG:25832" minx="1" miny="2" maxx="3+1" maxy="4"/>)"
        R"(<boundingbox CRS="EPSG:4326" minx="9.5e-01" miny="6.1e+06" maxx="6.1001E+06" )"
        R"(maxy="1e+"/></layer></capability></WMS_Capabilities>)");
    ASSERT_EQ(crs.boxes.size(), 2u);
    EXPECT_EQ(crs.boxes[0].refSys, "EPSG:25832");
    EXPECT_EQ(crs.boxes[0].maxx, 4); // evaluated as an expression
    // Signed exponents, as servers print large numbers; a broken one stays undefined.
    EXPECT_EQ(crs.boxes[1].minx, 0.95);
    EXPECT_EQ(crs.boxes[1].miny, 6100000);
    EXPECT_EQ(crs.boxes[1].maxx, 6100100);
    EXPECT_EQ(crs.boxes[1].maxy, -999.999);
}

TEST(Capabilities, WcsAndWfs) {
    const Capabilities wcs = readCapabilities(
        ServiceKind::Wcs, CapabilityKind::Themes,
        R"(<WCS_Capabilities><ContentMetadata><CoverageOfferingBrief><name>dhm_terraen</name>)"
        R"(<label>Terrænmodel</label></CoverageOfferingBrief><CoverageOfferingBrief>)"
        R"(<name>dhm_overflade</name><label>Overflade</label></CoverageOfferingBrief>)"
        R"(</ContentMetadata></WCS_Capabilities>)");
    ASSERT_EQ(wcs.themes.size(), 2u);
    auto lines = themeLines(ServiceKind::Wcs, wcs.themes, "dhm_terraen,dhm_overflade");
    EXPECT_EQ(lines[0].text, "Terr\xE6nmodel|dhm_terraen");
    EXPECT_EQ(chosenThemes(ServiceKind::Wcs, lines), "dhm_overflade"); // one coverage

    const std::string wfs =
        R"(<wfs:WFS_Capabilities xmlns:wfs="http://www.opengis.net/wfs"><wfs:FeatureTypeList>)"
        R"(<wfs:FeatureType><wfs:Name>app:VEJE</wfs:Name><wfs:Title>Veje</wfs:Title>)"
        R"(<wfs:DefaultSRS>urn:ogc:def:crs:EPSG::25832</wfs:DefaultSRS></wfs:FeatureType>)"
        R"(<wfs:FeatureType><wfs:Name>app:BYGNING</wfs:Name><wfs:Title>Bygninger</wfs:Title>)"
        R"(</wfs:FeatureType></wfs:FeatureTypeList><wfs:Name>ikke</wfs:Name>)"
        R"(</wfs:WFS_Capabilities>)";
    const Capabilities types = readCapabilities(ServiceKind::Wfs, CapabilityKind::Themes, wfs);
    ASSERT_EQ(types.themes.size(), 2u);
    EXPECT_EQ(types.themes[0].name, "VEJE");
    lines = themeLines(ServiceKind::Wfs, types.themes, "BYGNING");
    EXPECT_TRUE(lines[1].checked);
    EXPECT_FALSE(lines[0].checked);
    const Capabilities srs =
        readCapabilities(ServiceKind::Wfs, CapabilityKind::ReferenceSystems, wfs);
    // Behind the first ":" of the content, cut to 20 characters.
    EXPECT_EQ(srs.referenceSystems, (std::vector<std::string>{"ogc:def:crs:EPSG::25"}));
}

// A name or title broken by a comment or a CDATA section is read whole, not by its last piece.
TEST(Capabilities, TextInPiecesIsReadWhole) {
    const char* pieces = R"(<WMT_MS_Capabilities><Capability><Layer>
<Name>sk<!-- intern -->el</Name><Title>Matrikel<!-- x -->skel <![CDATA[& veje]]> 2026</Title>
</Layer></Capability></WMT_MS_Capabilities>)";
    const Capabilities c = readCapabilities(ServiceKind::Wms, CapabilityKind::Themes, pieces);
    ASSERT_TRUE(c.read);
    ASSERT_EQ(c.themes.size(), 1u);
    EXPECT_EQ(c.themes[0].name, "skel");
    EXPECT_EQ(c.themes[0].title, "Matrikelskel & veje 2026");
}

TEST(Capabilities, DocumentsFetchAndExpandNothing) {
    // External entities are neither fetched nor read: the title holds none of the file.
    const char* external = R"(<?xml version="1.0"?>
<!DOCTYPE WMT_MS_Capabilities [
 <!ENTITY fil SYSTEM "file:///etc/passwd">
 <!ENTITY net SYSTEM "http://127.0.0.1:9/x">
]>
<WMT_MS_Capabilities><Capability><Layer><Name>n</Name><Title>T&fil;&net;</Title>
</Layer></Capability></WMT_MS_Capabilities>)";
    const Capabilities c = readCapabilities(ServiceKind::Wms, CapabilityKind::Themes, external);
    ASSERT_TRUE(c.read);
    ASSERT_EQ(c.themes.size(), 1u);
    EXPECT_EQ(c.themes[0].title, "T");
    // Entities that multiply themselves are refused whole, never expanded.
    const char* laughs = R"(<?xml version="1.0"?>
<!DOCTYPE W [
 <!ENTITY a "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa">
 <!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;">
 <!ENTITY c "&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;">
 <!ENTITY d "&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;">
]>
<W><Layer><Name>n</Name><Title>&d;</Title></Layer></W>)";
    EXPECT_FALSE(readCapabilities(ServiceKind::Wms, CapabilityKind::Themes, laughs).read);

    for (const char* bad : {"<WMT_MS_Capabilities><Layer><Name>n</Name>", "ikke xml", ""}) {
        const Capabilities b = readCapabilities(ServiceKind::Wms, CapabilityKind::Themes, bad);
        EXPECT_FALSE(b.read) << bad;
        EXPECT_TRUE(b.themes.empty()) << bad;
    }
}

} // namespace capabilities_test
} // namespace zov::kuz
