#pragma once
// The Danish texts of the converters, in one place. Windows-1252 bytes.

#include "platform/cp1252.h"

#include <string_view>

namespace zov::zovconv::texts {

using namespace platform::literals;

// Frame.
inline constexpr std::string_view kConverted = " poster konverteret ...";
inline constexpr std::string_view kPointsConverted = " punkter konverteret ...";
inline constexpr std::string_view kVectorsConverted = " vektorer konverteret ...";
// "Fil :<name>" followed by one of these.
inline constexpr std::string_view kFilePrefix = "Fil :";
inline constexpr std::string_view kFileMissing = " findes ikke !";
inline constexpr std::string_view kFileKept = " findes allerede og er ikke overskrevet !";
inline constexpr std::string_view kFileBusy = " er allerede åben !"_cp;
inline constexpr std::string_view kFileCannotOpen = " kan ikke åbnes"_cp; // (cause) !

// GSI export.
inline constexpr std::string_view kPointNumberCut =
    "NB: Punktnummer afkortet til 8 tegn i GSI-8: "_cp;
inline constexpr std::string_view kValueTooWide = "Værdi for stor til GSI-8, punkt: "_cp;

// GSI import.
inline constexpr std::string_view kRawFileComment = "3==> Leica/WILD rådata-fil: "_cp;
inline constexpr std::string_view kUnidentified = "Denne linie i input er ikke identificeret";
inline constexpr std::string_view kSomeUnidentified =
    "En eller flere poster er ikke identificeret !";
inline constexpr std::string_view kTooManyLabels = "Der er for mange labels i labels-fil !";
inline constexpr std::string_view kLabelTypePrefix = "Label type: ";
inline constexpr std::string_view kLabelTypeSuffix = " ikke fundet";
inline constexpr std::string_view kNoLabels = "Ingen labels i labels-fil: ";
inline constexpr std::string_view kFreeStation = "NB: Fri opstilling, HZ-kreds forskudt!";
inline constexpr std::string_view kRepeated = "NB: Gentagen måling"_cp;
inline constexpr std::string_view kMethodBF = "Målemetode: BF BF ..."_cp;
inline constexpr std::string_view kMethodBFFB = "Målemetode: BFFB BFFB ..."_cp;
inline constexpr std::string_view kInstrumentCheck = "10 ==> Instrumentkontrol";
inline constexpr std::string_view kStaffCheck = "11 ==> Stadiekontrol";
// Messages naming a line of an input file: "Linie <n>: " and one of these.
inline constexpr std::string_view kLinePrefix = "Linie ";
inline constexpr std::string_view kLabelsLinePrefix = "Labels-fil linie ";
inline constexpr std::string_view kLabelTypeUnreadable = ": label type er ikke et heltal";
inline constexpr std::string_view kLongWordIndex = ": ordnummer med mere end 3 tegn: ";
inline constexpr std::string_view kUnidentifiedLine = ": linien er ikke identificeret";
inline constexpr std::string_view kWordsUnreadable = ": ord kan ikke læses:"_cp;
inline constexpr std::string_view kTextCut = ": tekst afkortet i ord "_cp;
inline constexpr std::string_view kNothingToRewrite =
    ": ingen observation at tilføje til - linien er sprunget over"_cp;
inline constexpr std::string_view kNothingToGiveBack =
    ": ingen post at fjerne - linien er sprunget over"_cp;
inline constexpr std::string_view kNoLevelRecord =
    ": ingen nivellementspost at tilføje til - linien er sprunget over"_cp;
inline constexpr std::string_view kCodeListFull =
    ": kodelisten er fuld (20 koder), kode ikke tilføjet: "_cp;
inline constexpr std::string_view kEmptyCodeList = ": kodelisten er tom - skrevet uden kode"_cp;
inline constexpr std::string_view kUnknownReading = ": ukendt aflæsningstype i ord 3"_cp;
inline constexpr std::string_view kReadError =
    ": læsefejl i rådata-fil - konverteringen er stoppet"_cp;

} // namespace zov::zovconv::texts
