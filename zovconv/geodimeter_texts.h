#pragma once
// The Danish texts of the Geodimeter and free-format converters. Windows-1252 bytes.

#include "platform/cp1252.h"

#include <string_view>

namespace zov::zovconv::texts {

using namespace platform::literals;

// Geodimeter.
inline constexpr std::string_view kGeoRawFileComment = "3==> GEODIMETER rådata-fil: "_cp;
inline constexpr std::string_view kGeoLabelTexts = "GEOLAB.TXT";
inline constexpr std::string_view kGeoLabelTextsMissing = "Fil :<GEOLAB.TXT> findes ikke !";
inline constexpr std::string_view kGeoTooManyRows = "Der er for mange labels i konverterings-fil !";
inline constexpr std::string_view kGeoMerged = " NB: Observationer flettet !";
inline constexpr std::string_view kGeoUnidentifiedCount = " post(er) ikke identificeret !";
inline constexpr std::string_view kGeoConversionLinePrefix = "Konverterings-fil linie ";
inline constexpr std::string_view kGeoNoConversionRows =
    " er ikke en konverteringsfil - intet er ændret"_cp;
inline constexpr std::string_view kGeoRowKindUnreadable = ": rækketype er ikke et heltal"_cp;
inline constexpr std::string_view kGeoLongLabel =
    ": label med mere end 2 tegn kan ikke genkendes: ";
inline constexpr std::string_view kGeoNotALabelLine = ": ingen label (\"=\") - sprunget over: ";
inline constexpr std::string_view kGeoNumberUnreadable = ": tal kan ikke læses i label "_cp;
inline constexpr std::string_view kGeoTextCut = ": tekst afkortet i label ";
inline constexpr std::string_view kGeoNothingToReplace =
    ": ingen observation at rette - INFO-gruppen er sprunget over";
inline constexpr std::string_view kGeoNothingToTakeBack =
    ": ingen post at fjerne - INFO 9 er sprunget over";
inline constexpr std::string_view kGeoCatalogueReadError =
    ": læsefejl i punktkatalog - konverteringen er stoppet"_cp;
inline constexpr std::string_view kGeoTooManyRowLabels =
    ": mere end 20 labels - resten er sprunget over";
inline constexpr std::string_view kGeoValueTooWide = "Værdi for stor til 16 tegn, punkt: "_cp;
inline constexpr std::string_view kStationSeparatorDashes =
    "-------------------------------------------------------";

// Free format.
inline constexpr std::string_view kFreeNothingRead =
    " har ingen punkter eller poster i det frie format - intet er ændret"_cp;
inline constexpr std::string_view kFreeRecordTypePrefix = "Post type: ";
inline constexpr std::string_view kFreeRecordTypeSuffix = " ikke fundet";
inline constexpr std::string_view kFreeDataFileComment = "3==> Data fil: ";
inline constexpr std::string_view kFreeFileCount = "Antal datafiler skal være 1 til 5, ikke "_cp;
inline constexpr std::string_view kFreeLineTooLong =
    ": linien er for lang - resten er ikke læst"_cp;
inline constexpr std::string_view kFreeNumberUnreadable = ": tal kan ikke læses: "_cp;
inline constexpr std::string_view kFreeTextCut = ": tekst afkortet: ";
inline constexpr std::string_view kFreeInFile = " i ";
inline constexpr std::string_view kFreeTooManyLayoutTokens =
    "Layout: mere end 10 felter - resten er sprunget over: "_cp;
inline constexpr std::string_view kFreeReadError = ": læsefejl - resten af filen er ikke læst"_cp;
inline constexpr std::string_view kFreeBadRange = "Layout: kolonneinterval kan ikke læses: "_cp;
inline constexpr std::string_view kFreeDecimalComma =
    ": decimalkomma i et tal - linien er udeladt"_cp;
inline constexpr std::string_view kFreeHeightOutside =
    ": højde uden for ±10000 m - linien er udeladt:"_cp;
inline constexpr std::string_view kFreeLinesLeftOut =
    " linier med værdier, der ikke passer til deres felter, er udeladt"_cp;

} // namespace zov::zovconv::texts
