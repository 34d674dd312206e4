// The reason part of our messages is Danish under any locale: the errors a real write
// meets (the system's own errno for the situation) and the table's numbers under the C
// locale, where the C library speaks English.
#include "platform/atomic_file.h"
#include "platform/cp1252.h"
#include "platform/system_error_text.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <cstring>
#include <filesystem>

using namespace zov::platform;
using namespace zov::platform::literals;
using zov::platform::testing::ScratchFolder;

namespace {

struct CLocale {
    CLocale() : saved(std::setlocale(LC_ALL, nullptr)) { std::setlocale(LC_ALL, "C"); }
    ~CLocale() { std::setlocale(LC_ALL, saved.c_str()); }
    std::string saved;
};

} // namespace

TEST(SystemErrorText, DanishUnderTheCLocale) {
    CLocale c;
    struct Case {
        int errnum;
        std::string danish;
    };
    const Case cases[] = {
        {ENOENT, "filen eller mappen findes ikke"},
        {EACCES, std::string("adgang nægtet"_cp)},
        {EPERM, "handlingen er ikke tilladt"},
        {ENOSPC, std::string("der er ikke mere plads på drevet"_cp)},
        {EROFS, "drevet er skrivebeskyttet"},
        {ENOTDIR, "en del af stien er ikke en mappe"},
        {EBUSY, "enheden eller ressourcen er optaget"},
        {EFBIG, "filen er for stor"},
        {EIO, std::string("fejl ved læsning eller skrivning på enheden"_cp)},
    };
    for (const Case& each : cases)
        EXPECT_EQ(systemErrorText(each.errnum), each.danish) << each.errnum;
    // A number without a Danish text still says which error it was.
    const std::string other = systemErrorText(EDOM);
    EXPECT_EQ(other.rfind("systemfejl nr. " + std::to_string(EDOM), 0), 0u) << other;
    // No text of the table is the C library's English one.
    for (int errnum = 1; errnum < 134; ++errnum) {
        const std::string text = systemErrorText(errnum);
        EXPECT_NE(text, std::string(std::strerror(errnum))) << errnum;
    }
}

TEST(SystemErrorText, AFailedSaveSaysWhyInDanish) {
    CLocale c;
    ScratchFolder dir;
    const std::string plainFile = dir.write("plain.txt", "x");
    struct Case {
        std::string target;
        std::string reason;
    };
    const Case cases[] = {
        {dir.file("missing/punkter.kat"), "(filen eller mappen findes ikke)"},
        {plainFile + "/punkter.kat", "(en del af stien er ikke en mappe)"},
    };
    for (const Case& each : cases) {
        std::string error;
        EXPECT_FALSE(writeFileAtomically(each.target, "x", &error));
        EXPECT_NE(error.find(each.reason), std::string::npos) << error;
    }
}
