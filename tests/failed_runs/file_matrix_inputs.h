#pragma once
// Good files of every format the exports read, small and at survey coordinates, with a
// copy of each cut off where its layout says more must follow, and the bytes of files
// that are no text. One place, so the scenario tables name them.

#include <string>

namespace zov::failed_runs::inputs {

// Catalogues.
extern const std::string kPoints;      // three points at about 6,123,456 m
extern const std::string kPointsCut;   // a last point without its second coordinate
extern const std::string kFixedPoints; // the fixed points of the traverse
extern const std::string kObservations;
extern const std::string kObservationsCut; // a last sight without its direction
extern const std::string kNetObservations; // a small plane network among A, B, C
extern const std::string kNetObservationsCut;
extern const std::string kNetFixed; // A, B and C
extern const std::string kTraverse; // A-P1-P2-P3-B with orientation points RA and RB
extern const std::string kTraverseCut;
extern const std::string kPlotObservations; // among the points of kPoints
extern const std::string kPlotObservationsCut;
extern const std::string kLevelling; // digital-level raw records
extern const std::string kLevellingCut;
extern const std::string kSettingOutPoints; // the two fixed points of the setting-out
extern const std::string kCodeTable;        // the codes of kPoints with DSFL codes
extern const std::string kDesignCodeTable;  // kCodeTable and the code of designFile()'s points

// Instrument and exchange files.
extern const std::string kSdr, kSdrCut;
extern const std::string kGsi, kGsiCut, kGsiLabels;
extern const std::string kGeo, kGeoCut, kGeoConversion, kGeoLabelTexts;
extern const std::string kZeiss, kZeissCut;
extern const std::string kSki, kSkiCut;
extern const std::string kSkiVectors, kSkiVectorsCut;
extern const std::string kDsfl, kDsflCut;
extern const std::string kFree, kFreeCut;
extern const std::string kDxf, kDxfCut, kDxfBetweenEntities;
extern const std::string kAnswers; // an answer file of ZOV2DSFL

// Files of the utilities.
extern const std::string kLayout;   // PRINTPKT's columns
extern const std::string kCriteria; // UDTRAEK's thirteen lines
extern const std::string kFilter;   // a filter catalogue of records 47 and 48
extern const std::string kSettingOutControl, kStationingControl;

// A station record and one sight more than `limit`: past a table's end (HORUD's 2,500
// sights, PRINTOBS's 5,000 of a station).
std::string sightsMoreThan(int limit);

// Bytes no file of any of these formats holds: a picture's start (its first line has no
// NUL byte), then a program's.
extern const std::string kBinary;

// A design file of two points as ZOV2MST writes it (made once, by the real export), and
// the same cut inside its last element; the seed file it is made from.
const std::string& designFile();
std::string designFileCut();
extern const char* const kSeedPath;

// A good result of an earlier run: what every failed run must leave as it was.
const std::string& earlierResult();

} // namespace zov::failed_runs::inputs
