<?xml version="1.0" encoding="utf-8" ?>
<ogr:FeatureCollection
     gml:id="aFeatureCollection"
     xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance"
     xsi:schemaLocation="http://ogr.maptools.org/ alle.xsd"
     xmlns:ogr="http://ogr.maptools.org/"
     xmlns:gml="http://www.opengis.net/gml/3.2">
  <gml:boundedBy><gml:Envelope srsName="urn:ogc:def:crs:EPSG::25832"><gml:lowerCorner>589000 6123400</gml:lowerCorner><gml:upperCorner>589150 6123550</gml:upperCorner></gml:Envelope></gml:boundedBy>
                                                                                                                                                       
  <ogr:featureMember>
    <ogr:pts gml:id="pts.0">
      <gml:boundedBy><gml:Envelope srsName="urn:ogc:def:crs:EPSG::25832"><gml:lowerCorner>589012.345 6123456.789</gml:lowerCorner><gml:upperCorner>589012.345 6123456.789</gml:upperCorner></gml:Envelope></gml:boundedBy>
      <ogr:geometryProperty><gml:Point srsName="urn:ogc:def:crs:EPSG::25832" gml:id="pts.geom.0"><gml:pos>589012.345 6123456.789</gml:pos></gml:Point></ogr:geometryProperty>
      <ogr:WKT>POINT (589012.345 6123456.789)</ogr:WKT>
      <ogr:KODE>K1</ogr:KODE>
      <ogr:KOTE>12.3</ogr:KOTE>
      <ogr:NAVN>Skel</ogr:NAVN>
    </ogr:pts>
  </ogr:featureMember>
  <ogr:featureMember>
    <ogr:pts gml:id="pts.1">
      <gml:boundedBy><gml:Envelope srsName="urn:ogc:def:crs:EPSG::25832"><gml:lowerCorner>589013 6123457</gml:lowerCorner><gml:upperCorner>589013 6123457</gml:upperCorner></gml:Envelope></gml:boundedBy>
      <ogr:geometryProperty><gml:Point srsName="urn:ogc:def:crs:EPSG::25832" gml:id="pts.geom.1"><gml:pos>589013 6123457</gml:pos></gml:Point></ogr:geometryProperty>
      <ogr:WKT>POINT (589013.0 6123457.0)</ogr:WKT>
      <ogr:KODE>K2</ogr:KODE>
      <ogr:KOTE>13.0</ogr:KOTE>
      <ogr:NAVN>Brønd</ogr:NAVN>
    </ogr:pts>
  </ogr:featureMember>
  <ogr:featureMember>
    <ogr:pts gml:id="pts.2">
      <gml:boundedBy><gml:Envelope srsName="urn:ogc:def:crs:EPSG::25832"><gml:lowerCorner>589000 6123400</gml:lowerCorner><gml:upperCorner>589080 6123480</gml:upperCorner></gml:Envelope></gml:boundedBy>
      <ogr:geometryProperty><gml:LineString srsName="urn:ogc:def:crs:EPSG::25832" gml:id="pts.geom.2"><gml:posList>589000 6123400 589050 6123420 589080 6123480</gml:posList></gml:LineString></ogr:geometryProperty>
      <ogr:WKT>LINESTRING (589000 6123400,589050 6123420,589080 6123480)</ogr:WKT>
      <ogr:KODE>VEJ</ogr:KODE>
      <ogr:KOTE>10.5</ogr:KOTE>
      <ogr:NAVN>Vejkant</ogr:NAVN>
    </ogr:pts>
  </ogr:featureMember>
  <ogr:featureMember>
    <ogr:pts gml:id="pts.3">
      <gml:boundedBy><gml:Envelope srsName="urn:ogc:def:crs:EPSG::25832"><gml:lowerCorner>589100 6123500</gml:lowerCorner><gml:upperCorner>589150 6123550</gml:upperCorner></gml:Envelope></gml:boundedBy>
      <ogr:geometryProperty><gml:Polygon srsName="urn:ogc:def:crs:EPSG::25832" gml:id="pts.geom.3"><gml:exterior><gml:LinearRing><gml:posList>589100 6123500 589150 6123500 589150 6123550 589100 6123550 589100 6123500</gml:posList></gml:LinearRing></gml:exterior><gml:interior><gml:LinearRing><gml:posList>589110 6123510 589120 6123510 589120 6123520 589110 6123510</gml:posList></gml:LinearRing></gml:interior></gml:Polygon></ogr:geometryProperty>
      <ogr:WKT>POLYGON ((589100 6123500,589150 6123500,589150 6123550,589100 6123550,589100 6123500),(589110 6123510,589120 6123510,589120 6123520,589110 6123510))</ogr:WKT>
      <ogr:KODE>BYG</ogr:KODE>
      <ogr:KOTE>14.2</ogr:KOTE>
      <ogr:NAVN>Hus med gård</ogr:NAVN>
    </ogr:pts>
  </ogr:featureMember>
</ogr:FeatureCollection>
