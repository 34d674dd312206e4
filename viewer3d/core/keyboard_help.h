#pragma once
// The keyboard help of the information window's "Genveje" button: a title line and one
// line per key, the key text in 18 characters, a hyphen, a blank and the text; CRLF line
// ends. Windows-1252.

#include <string>

namespace zov::viewer3d {

std::string keyboardHelpText();

} // namespace zov::viewer3d
