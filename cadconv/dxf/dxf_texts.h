#pragma once
// The Danish texts of the DXF converters, in one place (Windows-1252 through the
// codec's literal).

#include "platform/cp1252.h"

#include <string_view>

namespace zov::cadconv::dxf::texts {

using namespace zov::platform::literals;

inline constexpr std::string_view kExportTitle = "ZOV --> DXF";
inline constexpr std::string_view kImportTitle = "DXF --> ZOV";
inline constexpr std::string_view kConverted = " poster konverteret ...";
inline constexpr std::string_view kCatalogueFormat = "Fejl i format af punktkatalog !";
inline const std::string_view kNoHeaderTemplate =
    " er ikke en DXF-fil (header-fil) - intet er ændret"_cp;
inline const std::string_view kNoLevelTable = " er ikke en niveautabel - intet er ændret"_cp;
inline constexpr std::string_view kLineError = "Fejl i linie: ";
inline constexpr std::string_view kNoCode = ": Ingen kode !";
inline constexpr std::string_view kWrongCodeLength = ": Forkert antal tegn i kode= ";
inline const std::string_view kArcDegenerate =
    ": Bue/cirkel kan ikke dannes - punkterne skrives som linie"_cp;
inline const std::string_view kArcOpen =
    ": Bue/cirkel ikke afsluttet - punkterne skrives som linie"_cp;
inline const std::string_view kTooManyCodes =
    "Kodetabellen har over 994 koder - de øvrige benyttes ikke"_cp;
inline const std::string_view kTooManyLevels =
    "Niveautabellen har over 63 niveauer - de øvrige benyttes ikke"_cp;
inline constexpr std::string_view kCodeLabel = "Kode ";
inline const std::string_view kDivisorZero = "Divisor 0 er ikke tilladt !";
inline const std::string_view kBadColour = ": ugyldig farve (0-256) - farve 256 benyttes"_cp;
inline const std::string_view kNotDxf = " er ikke en ASCII DXF-fil !"_cp;
inline const std::string_view kBinaryDxf = " er en binær DXF-fil - gem den som ASCII DXF !"_cp;
inline const std::string_view kTruncated = " slutter før ENTITIES-sektionen er afsluttet !"_cp;
inline const std::string_view kBadGroup = ": ulovlig gruppekode i linie "_cp;
inline const std::string_view kLongLine = ": for lang linie i linie "_cp;
inline const std::string_view kSkippedEntities = " entiteter ikke konverteret: "_cp;
inline const std::string_view kEmptyFile = " er tom - intet er skrevet !"_cp;
inline const std::string_view kNoEntities = " har ingen ENTITIES-sektion - intet er skrevet !"_cp;
inline const std::string_view kNothingConverted =
    " har ingen entiteter at konvertere - intet er ændret"_cp;
inline const std::string_view kWithoutPoint = " (uden punkt)"_cp;
inline const std::string_view kOnAnAxis = " (i X=0 eller Y=0)"_cp;
inline const std::string_view kWithoutCoordinate =
    " poster uden koordinat (mangler eller ulæselig) er ikke konverteret"_cp;
inline const std::string_view kStoppedAt = "Læsningen stopper i linie "_cp;
inline const std::string_view kReadBefore = " - det foregående er konverteret"_cp;
inline const std::string_view kNothingChanged = " - intet er ændret"_cp;

} // namespace zov::cadconv::dxf::texts
