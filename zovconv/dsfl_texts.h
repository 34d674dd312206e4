#pragma once
// The Danish texts of the DSFL converters. Windows-1252 bytes.

#include "platform/cp1252.h"

#include <string_view>

namespace zov::zovconv::dsfl::texts {

using namespace platform::literals;

// Export.
inline constexpr std::string_view kDataError = "Fejl i data !";
inline constexpr std::string_view kCatalogueFormat = "Fejl i format af punktkatalog !";
inline constexpr std::string_view kAnswerFormat = "Fejl i format af svarfil !";
inline constexpr std::string_view kNoHeights = "Advarsel: Koter valgt, men ingen fundet i data !";
inline constexpr std::string_view kWrongOrder = "Forkert rækkefølge af styrekoder"_cp;
inline constexpr std::string_view kRecordError = "Fejl i post nr.:";
inline constexpr std::string_view kCodeMissing = " Fejl: Kode mangler";
inline constexpr std::string_view kRecordNumber = "Post nr.:";
inline constexpr std::string_view kPointNumber = " Punkt nr.: ";
inline constexpr std::string_view kPointNumberShort = " Pkt nr.: ";
inline constexpr std::string_view kCodeWord = " Fejl: Kode ";
inline constexpr std::string_view kWrongLength = ", forkert længde"_cp;
inline constexpr std::string_view kNotFound = " findes ikke";
inline constexpr std::string_view kTextWord = " (tekst) ";
inline constexpr std::string_view kWrongEnd = " Fejl: Objektafslutning forkert, kode:";
inline constexpr std::string_view kDoubleEnd = " Fejl: Dobb. afslutning på objekt, kode:"_cp;
inline constexpr std::string_view kPointsRead = " punkter læst fra "_cp;
inline constexpr std::string_view kOverview = " DSFL Filoversigt, fil: ";
inline constexpr std::string_view kMainHeading = " Hovedoplysninger";
inline constexpr std::string_view kMainUnderline = " ----------------";
inline constexpr std::string_view kCodeList = " Kode liste";
inline constexpr std::string_view kCodeListUnderline = " ----------";
inline constexpr std::string_view kCodeListColumns = " Kode           Kode tekst";
// A geometry digit that no object rule knows (6, or 7 without a single point before it).
inline constexpr std::string_view kDigitUnknown = " Fejl: geometricifferet kendes ikke, kode:";

// Import.
inline constexpr std::string_view kDsflFileError = "Fejl i DSFL-fil";
inline constexpr std::string_view kUnknownLetterPrefix = "%K-kode ";
inline constexpr std::string_view kUnknownLetterSuffix = " findes ikke i formatet";
inline constexpr std::string_view kOrderError = "Fejl i %H3 - koordinatrækkefølgen"_cp;
inline constexpr std::string_view kCodesMissing = " En eller flere koder kunne ikke findes i tabel";
inline constexpr std::string_view kMissingHeading = " Følgende koder findes ikke i kodetabel:"_cp;
inline constexpr std::string_view kPointsConverted = " punkter konverteret";
inline constexpr std::string_view kTextsConverted = " tekster konverteret";
inline constexpr std::string_view kListDsfl = " DSFL Fil     : ";
inline constexpr std::string_view kListCatalogue = " Punktkatalog : ";
inline constexpr std::string_view kListCodeTable = " Kode-tabel   : ";
inline constexpr std::string_view kListListing = " Resultatfil  : ";
inline constexpr std::string_view kTableHead1 = "999   ZOV <--> DSFL <--> Intergraph kodetabel (";
inline constexpr std::string_view kTableHead3 =
    "999 %K %U       ACC LV CO LC WT FT  AC     TH      TW      BESKRIVELSE         TM";
inline constexpr std::string_view kTableHead5 =
    "999 vv vvvvvvv  hhh hh hhh h hh hhh vvvvvv hhhh.hh hhhh.hh vvvvvvvvvvvvvvvvvvv vv";
// New codes that the code column of the table cannot hold, and a full table.
inline constexpr std::string_view kNewCodeTooLong = "Ny kode for lang til kodetabellens kodefelt: ";
inline constexpr std::string_view kTableFull =
    "Kodetabellen er fuld (999 koder), kode ikke tilføjet: "_cp;
// An arc whose radius does not fit its chord: no middle point.
inline constexpr std::string_view kArcLinePrefix = "Linie ";
inline constexpr std::string_view kArcUnusable =
    ": bue med radius 0 eller korde over 2 x radius - midtpunkt udeladt";
inline constexpr std::string_view kArcWithoutEnds =
    ": bue uden start- eller slutpunkt - midtpunkt udeladt";
inline constexpr std::string_view kBadField = ": felt er ikke et tal - posten slutter her: ";
inline constexpr std::string_view kLineTooLong =
    ": linien er over 80 tegn - resten er ikke læst"_cp;
// Attribute database.
inline constexpr std::string_view kControlMissing = "ZOV kontrol database ikke fundet";
inline constexpr std::string_view kDatabaseMissing = "Database ikke fundet";

} // namespace zov::zovconv::dsfl::texts
