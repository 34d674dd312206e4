// ZTEST: a small export that walks through the whole frame of a computation library,
// so the end-to-end test can drive it through zovhost: title, set-up, files by kind, a
// catalogue read and written record by record, messages and error lines.
//
// Mode 0 copies the point and comment records of the input catalogue to the output
// catalogue, sending one message per point; mode 1 then fails with an exception; mode 2
// only reports the title the library's previous run left (a probe of its own state).

#include "complib/export_frame.h"
#include "complib/fortran_format.h"
#include "complib/records.h"
#include "complib/run_setup.h"
#include "complib/run_state.h"
#include "complib/text.h"
#include "platform/cp1252.h"

#include <cstdint>
#include <stdexcept>
#include <string>

using namespace zov::complib;
using namespace zov::platform::literals;

namespace {

constexpr int kInput = 12;
constexpr int kOutput = 13;

void copyCatalogue(int mode, std::string_view folder, std::string_view input,
                   std::string_view output, std::string_view message) {
    setProgramTitle("Rammeprøve"_cp);
    _getpar_(folder);
    _dattid_();
    int inputStatus = kKindPoints;
    _opfile_(kInput, input, kModeExisting, inputStatus);
    int outputStatus = kKindPoints;
    _opfile_(kOutput, output, kModeOpenOrCreate, outputStatus);
    if (inputStatus != kOpened || outputStatus != kOpened) {
        _wrerr_(" Katalog kan ikke åbnes"_cp);
        return;
    }
    _wfilhead_(kOutput);
    int points = 0;
    for (;;) {
        std::string line;
        int code = 0;
        int status = 0;
        _rdrec_(kInput, line, code, status, 128);
        if (status == 2)
            break;
        if (status == 1) {
            _wrerr_(" Fejl i format af katalog !");
            break;
        }
        int cursor = 1;
        if (code == 6) {
            std::string number, pointCode, origin;
            double first = 0, second = 0, third = 0;
            _rpkt_(line, cursor, number, pointCode, first, second, third, origin);
            _wpkt_(kOutput, number, pointCode, first, second, third, origin);
            ++points;
            _wrmsg_(" Punkt " + std::string(trimRight(number)) + " kopieret");
        } else if (code == 8) {
            std::string text;
            _rkom_(line, cursor, text);
            _wkom_(kOutput, text.substr(4));
        }
    }
    if (mode == 1)
        throw std::runtime_error("test of the frame");
    if (!isBlank(message))
        _wrmsg_(message);
    _wrerr_(" Prøvefejl 1"_cp);
    _wrerr_(" Prøvefejl 2"_cp);
    _wrmsg_(" Der er kopieret " + formatI(points, 6) + " punkter");
    _wrmsg_("Slut ...");
    endFile(kOutput);
    closeChannel(kOutput);
    closeChannel(kInput);
}

} // namespace

ZOV_EXPORT void ZTEST(std::int32_t* mode, const char* folder, const char* input, const char* output,
                      const char* message, int folderLength, int inputLength, int outputLength,
                      int messageLength) {
    runExport([&] {
        if (integerArgument(mode) == 2) {
            _wrmsg_("Forrige titel: " + std::string(trimRight(runState().title)));
            return;
        }
        copyCatalogue(integerArgument(mode), textArgument(folder, folderLength),
                      textArgument(input, inputLength), textArgument(output, outputLength),
                      textArgument(message, messageLength));
    });
}
