<?xml version="1.0"?>
<core:CityModel xmlns:core="http://www.opengis.net/citygml/2.0" xmlns:bldg="http://www.opengis.net/citygml/building/2.0" xmlns:gml="http://www.opengis.net/gml">
 <core:cityObjectMember>
  <bldg:Building gml:id="B1">
   <bldg:measuredHeight>7.5</bldg:measuredHeight>
   <bldg:boundedBy><bldg:WallSurface>
    <bldg:lod2MultiSurface><gml:MultiSurface srsDimension="3"><gml:surfaceMember>
     <gml:Polygon gml:id="P1"><gml:exterior><gml:LinearRing>
      <gml:pos>0 0 1</gml:pos><gml:pos>0 4 1</gml:pos><gml:pos>4 4 2</gml:pos><gml:pos>0 0 1</gml:pos>
     </gml:LinearRing></gml:exterior></gml:Polygon>
    </gml:surfaceMember></gml:MultiSurface></bldg:lod2MultiSurface>
   </bldg:WallSurface></bldg:boundedBy>
   <bldg:BuildingPart><bldg:lod1Solid><gml:Polygon><gml:exterior><gml:LinearRing>
      <gml:posList srsDimension="3">9 9 3 9 8 3 8 8 3 9 9 3</gml:posList>
   </gml:LinearRing></gml:exterior></gml:Polygon></bldg:lod1Solid></bldg:BuildingPart>
   <gml:Point><gml:pos>x y</gml:pos></gml:Point>
   <bldg:lod0FootPrint><gml:Polygon><gml:exterior><gml:LinearRing><gml:posList>
   </gml:posList></gml:LinearRing></gml:exterior></gml:Polygon></bldg:lod0FootPrint>
  </bldg:Building>
 </core:cityObjectMember>
</core:CityModel>