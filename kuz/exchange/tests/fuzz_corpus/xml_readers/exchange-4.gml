<?xml version="1.0" encoding="utf-8" ?>
<ogr:FeatureCollection
     xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance"
     xsi:schemaLocation="http://ogr.maptools.org/ a2.xsd"
     xmlns:ogr="http://ogr.maptools.org/"
     xmlns:gml="http://www.opengis.net/gml">
  <gml:boundedBy>
    <gml:Box>
      <gml:coord><gml:X>0</gml:X><gml:Y>0</gml:Y></gml:coord>
      <gml:coord><gml:X>10</gml:X><gml:Y>20</gml:Y></gml:coord>
    </gml:Box>
  </gml:boundedBy>
                                                                                                                                                              
  <gml:featureMember>
    <ogr:hus fid="hus.0">
      <ogr:geometryProperty><gml:Point srsName="EPSG:4326"><gml:coordinates>10,20</gml:coordinates></gml:Point></ogr:geometryProperty>
      <ogr:navn>Sten</ogr:navn>
    </ogr:hus>
  </gml:featureMember>
  <gml:featureMember>
    <ogr:hus fid="hus.1">
      <ogr:geometryProperty><gml:LineString srsName="EPSG:4326"><gml:coordinates>0,0 1,1 2,0</gml:coordinates></gml:LineString></ogr:geometryProperty>
      <ogr:navn>Vej</ogr:navn>
    </ogr:hus>
  </gml:featureMember>
  <gml:featureMember>
    <ogr:hus fid="hus.2">
      <ogr:geometryProperty><gml:Polygon srsName="EPSG:4326"><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates>0,0 0,5 5,5 0,0</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs><gml:innerBoundaryIs><gml:LinearRing><gml:coordinates>1,1 2,1 1,2 1,1</gml:coordinates></gml:LinearRing></gml:innerBoundaryIs></gml:Polygon></ogr:geometryProperty>
      <ogr:navn>Hus</ogr:navn>
    </ogr:hus>
  </gml:featureMember>
</ogr:FeatureCollection>
