#include "platform/system_error_text.h"

#include "platform/cp1252.h"

#include <cerrno>
#include <cstring>

namespace zov::platform {

namespace {
// strerror_r comes in a GNU and a POSIX form; these overloads take either.
[[maybe_unused]] const char* pickMessage(const char* gnuResult, const char*) {
    return gnuResult;
}
[[maybe_unused]] const char* pickMessage(int posixResult, const char* buffer) {
    return posixResult == 0 ? buffer : "";
}

// The errors a file, a folder, a port or a program start meets (UTF-8).
const char* danishText(int errnum) {
    switch (errnum) {
    case EPERM:
        return "handlingen er ikke tilladt";
    case ENOENT:
        return "filen eller mappen findes ikke";
    case EIO:
        return "fejl ved læsning eller skrivning på enheden";
    case ENXIO:
        return "enheden findes ikke eller er ikke tilsluttet";
    case E2BIG:
        return "argumentlisten er for lang";
    case ENOEXEC:
        return "filen er ikke et program, der kan køres";
    case EBADF:
        return "ugyldig filhenvisning";
    case EAGAIN:
        return "ressourcen er midlertidigt optaget; prøv igen";
    case ENOMEM:
        return "der er ikke hukommelse nok";
    case EACCES:
        return "adgang nægtet";
    case EBUSY:
        return "enheden eller ressourcen er optaget";
    case EEXIST:
        return "filen findes allerede";
    case EXDEV:
        return "filen kan ikke flyttes til et andet drev";
    case ENODEV:
        return "enheden findes ikke";
    case ENOTDIR:
        return "en del af stien er ikke en mappe";
    case EISDIR:
        return "det er en mappe";
    case EINVAL:
        return "ugyldigt argument";
    case ENFILE:
        return "systemet har for mange åbne filer";
    case EMFILE:
        return "programmet har for mange åbne filer";
    case ENOTTY:
        return "enheden er ikke en terminal eller en seriel port";
    case ETXTBSY:
        return "programfilen er i brug";
    case EFBIG:
        return "filen er for stor";
    case ENOSPC:
        return "der er ikke mere plads på drevet";
    case ESPIPE:
        return "ugyldig søgning i filen";
    case EROFS:
        return "drevet er skrivebeskyttet";
    case EMLINK:
        return "for mange henvisninger";
    case EPIPE:
        return "forbindelsen er afbrudt";
    case ENAMETOOLONG:
        return "filnavnet er for langt";
    case ENOTEMPTY:
        return "mappen er ikke tom";
    case ELOOP:
        return "for mange symbolske henvisninger i stien";
    case EDQUOT:
        return "diskkvoten er opbrugt";
    case ETIMEDOUT:
        return "tidsfristen udløb";
    case ECONNREFUSED:
        return "forbindelsen blev afvist";
    case ECONNRESET:
        return "forbindelsen blev nulstillet af modparten";
    case ENETUNREACH:
        return "netværket kan ikke nås";
    case EHOSTUNREACH:
        return "værten kan ikke nås";
    case EINTR:
        return "afbrudt af et signal";
    case ENOSYS:
    case EOPNOTSUPP:
        return "funktionen understøttes ikke";
    default:
        return nullptr;
    }
}
} // namespace

std::string systemErrorText(int errnum) {
    if (const char* danish = danishText(errnum))
        return utf8ToCp1252(danish);
    char buffer[256] = {};
    const char* message = pickMessage(strerror_r(errnum, buffer, sizeof buffer), buffer);
    std::string text = "systemfejl nr. " + std::to_string(errnum);
    if (message && *message)
        text += std::string(": ") + utf8ToCp1252(message);
    return text;
}

} // namespace zov::platform
