#pragma once
// The explanation of a system error number, for the reason part of our messages: in
// Danish whatever the locale the program runs under (the C library gives its texts in the
// locale's language, which is English under a C or an English locale).

#include <string>

namespace zov::platform {

// The Danish text of `errnum` as Windows-1252 text; a number without a Danish text gives
// "systemfejl nr. N" with the system's own text after it.
std::string systemErrorText(int errnum);

} // namespace zov::platform
