#pragma once
// The pieces every web service request of a source is built from, shared by the map,
// feature, coverage and capabilities requests.

#include <string>
#include <string_view>

namespace zov::kuz::request_parts {

bool contains(std::string_view text, std::string_view part);
// "&" when the address already holds "?", else "?".
std::string separatorFor(const std::string& url);
// A value of a request parameter (a Windows-1252 text) percent-encoded as UTF-8, so that no
// '&', '=', '+', '%', '#' or blank in a layer name, a password or a service name can end the
// value, add a parameter or change it: letters, digits, "-._~" and ",:/@" stay as they are
// (the comma separates the layers of a list).
std::string encodedValue(std::string_view text);
// "&<key>=<encoded value>"; nothing for an empty value.
std::string parameter(std::string_view key, std::string_view value);
// "&<login>" and "&<password>" when the login is of the key=value form, each value encoded;
// nothing else.
std::string credentials(const std::string& login, const std::string& password);
// A typed number of pixels; a text that is no integer counts as 0.
int integerOf(const std::string& text);
// Halves go to the even neighbour.
int roundEven(double v);
// Whether the scale lies outside a source's range (no range when either end is empty or
// the largest is "0").
bool outsideScale(const std::string& minScale, const std::string& maxScale, double scale);
// min x "," min y "," max x "," max y, with the coordinate decimals when |x1| >= 180, else
// the geographic decimals.
std::string bboxText(double x1, double y1, double x2, double y2);

// The text with its blanks as underscores, for the names of the fetched files.
std::string blanksToUnderscores(std::string text);

} // namespace zov::kuz::request_parts
