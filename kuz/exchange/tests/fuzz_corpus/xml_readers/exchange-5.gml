<?xml version="1.0" encoding="utf-8" ?>
<ogr:FeatureCollection
     xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance"
     xsi:schemaLocation="http://ogr.maptools.org/ a3.xsd"
     xmlns:ogr="http://ogr.maptools.org/"
     xmlns:gml="http://www.opengis.net/gml">
  <gml:boundedBy><gml:Envelope srsName="urn:ogc:def:crs:EPSG::25832"><gml:lowerCorner>0 0</gml:lowerCorner><gml:upperCorner>10 20</gml:upperCorner></gml:Envelope></gml:boundedBy>
                                                                                                                                                                           
  <ogr:featureMember>
    <ogr:hus3 gml:id="hus3.0">
      <gml:boundedBy><gml:Envelope srsName="urn:ogc:def:crs:EPSG::25832"><gml:lowerCorner>10 20</gml:lowerCorner><gml:upperCorner>10 20</gml:upperCorner></gml:Envelope></gml:boundedBy>
      <ogr:geometryProperty><gml:Point srsName="urn:ogc:def:crs:EPSG::25832"><gml:pos>10 20</gml:pos></gml:Point></ogr:geometryProperty>
      <ogr:navn>Sten</ogr:navn>
    </ogr:hus3>
  </ogr:featureMember>
  <ogr:featureMember>
    <ogr:hus3 gml:id="hus3.1">
      <gml:boundedBy><gml:Envelope srsName="urn:ogc:def:crs:EPSG::25832"><gml:lowerCorner>0 0</gml:lowerCorner><gml:upperCorner>2 1</gml:upperCorner></gml:Envelope></gml:boundedBy>
      <ogr:geometryProperty><gml:LineString srsName="urn:ogc:def:crs:EPSG::25832"><gml:posList>0 0 1 1 2 0</gml:posList></gml:LineString></ogr:geometryProperty>
      <ogr:navn>Vej</ogr:navn>
    </ogr:hus3>
  </ogr:featureMember>
  <ogr:featureMember>
    <ogr:hus3 gml:id="hus3.2">
      <gml:boundedBy><gml:Envelope srsName="urn:ogc:def:crs:EPSG::25832"><gml:lowerCorner>0 0</gml:lowerCorner><gml:upperCorner>5 5</gml:upperCorner></gml:Envelope></gml:boundedBy>
      <ogr:geometryProperty><gml:Polygon srsName="urn:ogc:def:crs:EPSG::25832"><gml:exterior><gml:LinearRing><gml:posList>0 0 0 5 5 5 0 0</gml:posList></gml:LinearRing></gml:exterior><gml:interior><gml:LinearRing><gml:posList>1 1 2 1 1 2 1 1</gml:posList></gml:LinearRing></gml:interior></gml:Polygon></ogr:geometryProperty>
      <ogr:navn>Hus</ogr:navn>
    </ogr:hus3>
  </ogr:featureMember>
</ogr:FeatureCollection>
