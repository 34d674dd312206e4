#pragma once
// The system's own explanation of an error number, for the reason part of our messages.

#include <string>

namespace zov::platform {

// strerror of `errnum` as Windows-1252 text (the system gives it in the user's language).
std::string systemErrorText(int errnum);

} // namespace zov::platform
