#pragma once
// The Danish texts of the Sokkia SDR, Zeiss REC and Leica SKI converters. Windows-1252
// bytes. Messages that name a line follow "Linie <n>" (texts::kLinePrefix).

#include "platform/cp1252.h"

#include <string_view>

namespace zov::zovconv::texts {

using namespace platform::literals;

// Sokkia SDR import.
inline constexpr std::string_view kSdrRawFileComment = "3==> Sokkia rådata-fil: "_cp;
inline constexpr std::string_view kSdrUnidentifiedQjx =
    "Denne linie i input er ikke identificeret (QJX)";
inline constexpr std::string_view kAntennaHeight = "Antennehd.: ";
inline constexpr std::string_view kAntennaRadius = "Antennerad.: ";
inline constexpr std::string_view kAntennaOffset = "; Antenne offset:";
inline constexpr std::string_view kNoRecordCode = ": ingen posttype i kolonne 1-2";
inline constexpr std::string_view kUnknownRecordCode = ": ukendt posttype ";
inline constexpr std::string_view kNoteNotApplied =
    ": noten kan ikke rette posten - en anden linie er skrevet efter den"_cp;
inline constexpr std::string_view kNoteWithoutValue =
    ": noten har intet tal - den er sprunget over";
inline constexpr std::string_view kNoteValueUndefined =
    ": noten lægger til en udefineret værdi - den er sprunget over"_cp;
inline constexpr std::string_view kNumberCut = ": punktnummer afkortet til 12 tegn: ";
inline constexpr std::string_view kCodeCut = ": kode afkortet til 10 tegn: ";
inline constexpr std::string_view kValueUnreadable =
    ": tallet kan ikke læses - den hidtidige værdi gælder"_cp;

// Zeiss REC import.
inline constexpr std::string_view kSightsWithoutStation =
    " observationer før første opstilling er skrevet uden opstilling"_cp;
inline constexpr std::string_view kSightBufferFull =
    ": over 5000 observationer før første opstilling - de skrives uden opstilling"_cp;

// Leica SKI import.
inline constexpr std::string_view kCoordinateSystem = "3==> Koordinatsystem: ";
inline constexpr std::string_view kSkiUnknownLine = ": ukendt linietype \"";
inline constexpr std::string_view kSkiClassUnreadable = ": punktklassen kan ikke læses"_cp;
inline constexpr std::string_view kSkiAngleUnreadable = ": bredde eller længde kan ikke læses"_cp;
inline constexpr std::string_view kSkiNoPointToCorrect =
    ": ingen punktlinie lige før - linien er sprunget over"_cp;
inline constexpr std::string_view kSkiAccuracyUnreadable =
    ": nøjagtighedslinien skal have 7 tal - linien er sprunget over"_cp;
inline constexpr std::string_view kSkiNegativeVariance =
    ": negativt diagonalelement - nøjagtigheden er udefineret"_cp;
inline constexpr std::string_view kSkiNoVector =
    ": ingen vektorlinie (@-) før - linien er sprunget over"_cp;

// Exports that read a point catalogue.
inline constexpr std::string_view kCatalogueReadError =
    "Læsefejl i punktkataloget - konverteringen er stoppet"_cp;

// Zeiss REC 500 export.
inline constexpr std::string_view kZeissCodeCut = "NB: Kode afkortet til 9 tegn i REC 500: ";
inline constexpr std::string_view kZeissValueTooWide =
    "Værdi for stor til REC 500-feltet, punkt: "_cp;

// Leica SKI export.
inline constexpr std::string_view kSkiValueTooWide = "Værdi for stor til SKI-feltet, punkt: "_cp;

// Sokkia SDR export.
// After an export: how many points of the catalogue had no plane coordinate and are
// left out of the instrument's file ("NB: " + count + this).
inline constexpr std::string_view kPointsWithoutPlane =
    " punkter uden plankoordinater er ikke overført"_cp;
inline constexpr std::string_view kSdr2NumberCut = "NB: Punktnummer afkortet til 4 tegn i SDR2: ";
inline constexpr std::string_view kSdrValueTooWide = "Værdi for stor til SDR-feltet, punkt: "_cp;

} // namespace zov::zovconv::texts
