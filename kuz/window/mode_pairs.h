#pragma once
// Every mode of the map by name. A mode is the pair (state, substate) the frame keeps in
// KuzEditor; commands enter one with setState(mode::zoomWindow), handlers test it with
// inMode(mode::drawing), and each family registers the handlers of its modes under these
// names (mode_table.h). The numbers are those the editor has always used: scripts, traces
// and users' notes name modes by them.

#include <ostream>
#include <string>

namespace zov::kuz::window {

// Substate of a pair that stands for every substate of its state (the table's rows of
// mode families, and inMode tests that look at the state alone).
inline constexpr int anySubstate = -1;

struct ModePair {
    int state = 0;
    int substate = 0;
    friend constexpr auto operator<=>(ModePair, ModePair) = default;
};

// "12/8", as the trace and the test messages show a pair.
inline std::string toText(ModePair m) {
    return std::to_string(m.state) + "/" +
           (m.substate == anySubstate ? std::string("*") : std::to_string(m.substate));
}
inline std::ostream& operator<<(std::ostream& out, ModePair m) {
    return out << toText(m);
}

namespace mode {

// ---- the frame ----
inline constexpr ModePair startUp{999, 0};
inline constexpr ModePair info{100, 0};
// The command is done: the 200 ms tick redraws the map and returns to Info.
inline constexpr ModePair redrawThenInfo{9999, 0};

// ---- boxes by two corners (state 1) ----
inline constexpr ModePair boxes{1, anySubstate};
inline constexpr ModePair zoomWindow{1, 1};
inline constexpr ModePair selectInWindow{1, 2};
inline constexpr ModePair printArea{1, 3};
inline constexpr ModePair pictureCutOut{1, 4};
inline constexpr ModePair boxObject{1, 5};
inline constexpr ModePair wmsArea{1, 6};
inline constexpr ModePair gridFileArea{1, 7};
inline constexpr ModePair terrain3DArea{1, 8};
inline constexpr ModePair wfsArea{1, 9};
inline constexpr ModePair windowCoordinates{1, 11};
inline constexpr ModePair wcsArea{1, 12};
inline constexpr ModePair terrainTriangles{1, 13};

// ---- drawing, pan and frames ----
inline constexpr ModePair drawing{2, 0};
inline constexpr ModePair panAndFrames{4, anySubstate};
inline constexpr ModePair pan{4, 1};
inline constexpr ModePair movePrintFrame{4, 3};
inline constexpr ModePair placePrintFrame{4, 4};

// ---- point picks of constructions and dialogs (state 12) ----
inline constexpr ModePair twelvePicks{12, anySubstate};
inline constexpr ModePair constructionPoints{12, 1};
inline constexpr ModePair pointNet{12, 2};
inline constexpr ModePair textFileImport{12, 3};
inline constexpr ModePair circleCentre{12, 4};
inline constexpr ModePair mirrorSelection{12, 5};
inline constexpr ModePair scaleSelection{12, 6};
inline constexpr ModePair circleByCentreAndRadius{12, 8};
inline constexpr ModePair lengthProfile{12, 9};
inline constexpr ModePair arcByTwoPointsAndRadius{12, 10};
inline constexpr ModePair transformationPoint{12, 11};
inline constexpr ModePair placePicture{12, 12};
inline constexpr ModePair crossProfile{12, 13};
inline constexpr ModePair printNorthArrow{12, 14};
inline constexpr ModePair newPointCircles{12, 15};
inline constexpr ModePair newPointOrthogonal{12, 16};
inline constexpr ModePair newPointPolar{12, 17};
inline constexpr ModePair circleLineIntersection{12, 18};
inline constexpr ModePair scalePicture{12, 19};
inline constexpr ModePair movePicture{12, 20};
inline constexpr ModePair printScaleBar{12, 21};
inline constexpr ModePair squareNet{12, 22};
inline constexpr ModePair pasteClipboard{12, 23};
inline constexpr ModePair printSignature{12, 25};
inline constexpr ModePair box3Points{12, 26};
inline constexpr ModePair pyramid3Points{12, 27};
inline constexpr ModePair sphere4Points{12, 28};
inline constexpr ModePair randomPoints{12, 29};
// The three "Udpeg punkt" buttons of "Polygon operationer", list 1 to 3.
inline constexpr ModePair polygonCode1{12, 33};
inline constexpr ModePair polygonCode2{12, 34};
inline constexpr ModePair polygonCode3{12, 35};
// The lines of "Konstruktions-punkter" (state 13).
inline constexpr ModePair linePicks{13, anySubstate};
inline constexpr ModePair firstLine{13, 1};
inline constexpr ModePair secondLine{13, 2};

// ---- info, delete, move and copy ----
inline constexpr ModePair deleteByClick{101, 0};
inline constexpr ModePair moves{102, anySubstate};
inline constexpr ModePair movePoint{102, 1};
inline constexpr ModePair moveSelection{102, 2};
inline constexpr ModePair copySelection{102, 3};
inline constexpr ModePair copyObject{102, 4};
inline constexpr ModePair moveObject{102, 5};
inline constexpr ModePair cutByLine{102, 6};
inline constexpr ModePair rotateObject{102, 7};

// ---- polygon picks (state 201) ----
inline constexpr ModePair polygonPicks{201, anySubstate};
inline constexpr ModePair selectInPolygon{201, 1};
inline constexpr ModePair areaOfPoints{201, 2};
inline constexpr ModePair distance{201, 3};

// ---- placement and 3D intersections ----
inline constexpr ModePair coordinateList{500, 0};
inline constexpr ModePair rotateSelection{501, 0};
inline constexpr ModePair projectOnLine{502, 0};
inline constexpr ModePair newVertex{503, 0};
inline constexpr ModePair coordinateTexts{504, 0};
inline constexpr ModePair fetchAndPlace{505, 0};
inline constexpr ModePair legend{506, 0};
inline constexpr ModePair lineArea3D{507, 0};
inline constexpr ModePair lineLine3D{508, 0};
inline constexpr ModePair pointOnArea3D{509, 0};
inline constexpr ModePair lineAreaGroup3D{510, 0};

// ---- texts and point selection ----
inline constexpr ModePair textAttributes{601, anySubstate};
inline constexpr ModePair editTextAttributes{601, 1};
inline constexpr ModePair takeTextAttributes{601, 2};
inline constexpr ModePair placeNewText{602, 1};
inline constexpr ModePair placeNewTexts{602, anySubstate};
inline constexpr ModePair placeCalculatorObject{603, 1};
inline constexpr ModePair placeCalculatorObjects{603, anySubstate};
inline constexpr ModePair selectPoint{778, 0};
inline constexpr ModePair deselectPoint{779, 0};

// ---- object picks ----
inline constexpr ModePair reverseLineString{900, 0};
inline constexpr ModePair selectObject{901, 0};
inline constexpr ModePair objectMeasures{902, anySubstate};
inline constexpr ModePair areaOfObject{902, 1};
inline constexpr ModePair lengthOfLine{902, 2};
inline constexpr ModePair centreLine{903, 0};
inline constexpr ModePair stationObject{904, 0};
inline constexpr ModePair circleCircle2{905, 0};
inline constexpr ModePair closePicture{906, 0};
inline constexpr ModePair activeCodeFromObject{907, 0};
inline constexpr ModePair pictureAspect{908, 0};
inline constexpr ModePair splitLineString{910, 0};
inline constexpr ModePair midPoint{911, 0};
inline constexpr ModePair rotatePicture{912, 0};
inline constexpr ModePair divideArea{913, 0};
inline constexpr ModePair centroid{914, 0};
inline constexpr ModePair circleTangents{915, 0};
inline constexpr ModePair selectInPickedArea{916, 0};
inline constexpr ModePair activeGroupFromObject{917, 0};
inline constexpr ModePair pickPicture{925, 0};
inline constexpr ModePair parallelCopy{926, 0};
inline constexpr ModePair imageMapArea{927, 0};
inline constexpr ModePair buildFromLineStrings{928, anySubstate};
inline constexpr ModePair buildArea{928, 1};
inline constexpr ModePair buildLineString{928, 2};
inline constexpr ModePair buildAreaGroup{928, 3};
inline constexpr ModePair dissolveAreaGroup{929, 0};
inline constexpr ModePair deleteObject{930, 0};
inline constexpr ModePair rasterToVector{931, 0};
inline constexpr ModePair polygonOperationByPick{932, 0};
inline constexpr ModePair zoomOutByClick{933, 0};
inline constexpr ModePair sketch{934, 0};
inline constexpr ModePair textureArea{935, 0};
inline constexpr ModePair splitLineOrArea{936, 0};
inline constexpr ModePair newObjectCode{940, 0};
inline constexpr ModePair strokeObject{941, 0};

// ---- 3D solids and edits ----
inline constexpr ModePair box{942, 0};
inline constexpr ModePair pyramid{943, 0};
inline constexpr ModePair extrude3D{944, 0};
inline constexpr ModePair sphere{945, 0};
inline constexpr ModePair spiral{946, 0};
inline constexpr ModePair textOnCurve{947, 0};
inline constexpr ModePair showObject{948, 0};
inline constexpr ModePair rotate3D{949, 0};
inline constexpr ModePair revolutionObject{950, 0};
inline constexpr ModePair triangulateObject{951, 0};
inline constexpr ModePair cylinder{952, 0};
inline constexpr ModePair newGroup{953, 0};
inline constexpr ModePair cutTrianglesByPlane{977, 0};
inline constexpr ModePair splitTextsIntoLines{1001, 0};
inline constexpr ModePair wmsFeatureInfo{1002, 0};
inline constexpr ModePair terrainHeight{1005, 0};

// The pick of "Nyt Punkt" for its kind 701 (circle intersection), 702 (orthogonal) or
// 703 (polar).
constexpr ModePair newPointPick(int constructionKind) {
    switch (constructionKind) {
    case 702:
        return newPointOrthogonal;
    case 703:
        return newPointPolar;
    default:
        return newPointCircles;
    }
}
// The pick of "Polygon operationer"'s list 1 to 3.
constexpr ModePair polygonCodePick(int list) {
    return list == 3 ? polygonCode3 : list == 2 ? polygonCode2 : polygonCode1;
}
// The line pick 1 or 2 of "Konstruktions-punkter".
constexpr ModePair linePick(int line) {
    return line == 2 ? secondLine : firstLine;
}

} // namespace mode
} // namespace zov::kuz::window
