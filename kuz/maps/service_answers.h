#pragma once
// What a map server sent where a picture or a GML document was asked for, and the editor's
// words for an answer that is not what was asked: a server's exception report (OGC
// ServiceExceptionReport, OWS ExceptionReport) with its messages, an empty answer, a
// document that breaks off, a text or bytes that are neither.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zov::kuz {

struct ServiceAnswer {
    enum class Kind { Missing, Empty, ExceptionReport, Xml, BrokenXml, Text, Binary };
    Kind kind = Kind::Missing;
    // ExceptionReport: the exception texts, one a line ("\r\n"), Windows-1252; Text and
    // BrokenXml: the answer's beginning as text.
    std::string text;
    int line = 0; // BrokenXml: the line where the document breaks
    std::uintmax_t size = 0;
};

// Reads the answer in `file`, or one held in memory (the parser fetches nothing, loads no
// DTD, substitutes no entity).
ServiceAnswer readServiceAnswer(const std::string& file);
ServiceAnswer readServiceAnswerBytes(std::string_view bytes);

// True when GDAL opens the bytes as a raster of at least one band and one pixel: a
// picture or a height grid that can be used (never a server's error page).
bool rasterOpens(std::string_view bytes);

// The "Fejl" window's text for a WMS answer that is no picture.
std::string wmsNoPictureText(const ServiceAnswer& answer, const std::string& source);
// The same for a WCS answer that is no height grid.
std::string wcsNoGridText(const ServiceAnswer& answer, const std::string& source);
// The message for a WFS answer that cannot be read as features; nothing for a well-formed
// document that is no exception report (the GML reader takes it).
std::optional<std::string> wfsAnswerProblem(const ServiceAnswer& answer, const std::string& source);

} // namespace zov::kuz
