#include "base/core/project_parameters.h"

#include "base/core/number_format.h"
#include "base/core/program_services.h"
#include "base/core/project_settings.h"
#include "base/core/text.h"
#include "base/core/text_file.h"
#include "platform/paths.h"

#include <charconv>
#include <utility>

namespace zov::base {

namespace {

struct DefaultRange {
    int first;
    int last;
    std::string_view value;
};

// Defaults of kelu.par, applied to entries that are empty after reading. Entries not listed
// have none: 52-60, 76, 77, 80, 84, 85, 150, 151, 163, 227-230, 232, 234-239, 242-250.
constexpr DefaultRange kDefaults[] = {
    {1, 1, "400 GON"},
    {2, 2, "LOK"},
    {3, 3, "--------------------"},
    {4, 4, "3"},
    {5, 5, "4"},
    {6, 6, "3"},
    {7, 7, "3"},
    {8, 8, "4"},
    {9, 9, "80"},
    {10, 10, "63"},
    {11, 11, "3"},
    {12, 12, "10.000"},
    {13, 13, "1.000"},
    {14, 14, "5.000"},
    {15, 15, "1.000"},
    {16, 16, "10.000"},
    {17, 17, "1.000"},
    {18, 18, "5.000"},
    {19, 19, "6378388.0"},
    {20, 20, "0.15"},
    {21, 21, "NEJ"},
    {22, 22, "3.000"},
    {23, 23, "NEJ"},
    {24, 24, "104.0"},
    {25, 25, "123.0"},
    {26, 26, "JA"},
    {27, 27, "JA"},
    {28, 28, "NEJ"},
    {29, 29, "I"},
    {30, 30, "NEJ"},
    {31, 31, "10CM"},
    {32, 32, "1"},
    {33, 33, "1000"},
    {34, 34, "1"},
    {35, 35, "JA"},
    {36, 36, "NEJ"},
    {37, 37, "   Pktnr"},
    {38, 38, "   Kode"},
    {39, 39, "   Y"},
    {40, 40, "   X"},
    {41, 41, "   Z"},
    {42, 42, "NEJ"},
    {43, 43, "1"},
    {44, 44, "JA"},
    {45, 45, "1"},
    {46, 46, "2"},
    {47, 47, "4"},
    {48, 48, "3"},
    {49, 49, "3"},
    {50, 50, "2"},
    {51, 51, "c:\\zov6\\"},
    {61, 61, "LPT1"},
    {62, 62, "20"},
    {63, 63, "6"},
    {64, 64, "0.010"},
    {65, 65, "C:\\WINDOWS\\COMMAND\\NOTEPAD.EXE"},
    {66, 66, "0.150"},
    {67, 67, "0.150"},
    {68, 68, "1.00000000"},
    {69, 69, "X"},
    {70, 70, "3"},
    {71, 71, "1.0000000000"},
    {72, 72, "JA"},
    {73, 73, "JA"},
    {74, 74, "JA"},
    {75, 75, "NEJ"},
    {78, 78, "LASER3"},
    {79, 79, "JA"},
    {81, 81, "NEJ"},
    {82, 82, "1.000"},
    {83, 83, "2"},
    {86, 86, "NEJ"},
    {87, 87, "QYV.KOD"},
    {88, 88, "QYV.CEL"},
    {89, 89, "1.00"},
    {90, 90, "1.00"},
    {91, 91, "2D"},
    {92, 92, "SEED2D.DGN"},
    {93, 93, "1000.00"},
    {94, 100, "JA"},
    {101, 101, "NEJ"},
    {102, 102, "NEJ"},
    {103, 103, "0.000"},
    {104, 104, "0.000"},
    {105, 105, "NEJ"},
    {106, 106, "2"},
    {107, 107, "0"},
    {108, 108, "12"},
    {109, 109, "14"},
    {110, 110, "1"},
    {111, 111, "0"},
    {112, 112, "1"},
    {113, 113, "0"},
    {114, 114, "DNN"},
    {115, 115, "1"},
    {116, 116, "2"},
    {117, 117, "0"},
    {118, 118, "4"},
    {119, 119, "NEJ"},
    {120, 120, "0.1000"},
    {121, 121, "OPR"},
    {122, 122, "FT"},
    {123, 123, "3"},
    {124, 124, "3"},
    {125, 125, "2"},
    {126, 126, "COLMAP1.TAB"},
    {127, 127, "COLMAP2.TAB"},
    {128, 128, "LINMAP.TAB"},
    {129, 132, "-"},
    {133, 136, "0"},
    {137, 137, "2.00"},
    {138, 138, "GMS"},
    {139, 139, "JA"},
    // The geoid table of the transformation program: the installation's shipped geoid folder
    // (a relative folder the project does not hold is taken from there), where a Windows
    // drive's folder would never be found and every start would tell the user so.
    {140, 140, "proj\\dvr90.gtx"},
    {141, 141, "PAPIR.TAB"},
    {142, 142, " NEJ"},
    {143, 143, "1"},
    {144, 144, "JA"},
    {145, 145, "OG"},
    {146, 146, "KMSTRANS.RES"},
    {147, 147, "1"},
    {148, 148, "1"},
    {149, 149, "VGA"},
    {152, 152, "TMP"},
    {153, 153, "RES"},
    {154, 154, "PLT"},
    {155, 155, "GEO"},
    {156, 156, "OBS"},
    {157, 157, "PKT"},
    {158, 158, "FIX"},
    {159, 159, "DGN"},
    {160, 160, "QYV.KOD"},
    {161, 161, "QYV.KOD"},
    {162, 162, "-"},
    {164, 164, "JA"},
    {165, 165, "NEJ"},
    {166, 166, "10"},
    {167, 167, "NEJ"},
    {168, 168, "NEJ"},
    {169, 169, "5"},
    {170, 170, "JA"},
    {171, 171, "30"},
    {172, 172, "700"},
    {173, 173, "800"},
    {174, 174, "735"},
    {175, 175, "730"},
    {176, 176, "106"},
    {177, 177, "100"},
    {178, 178, "0.002000"},
    {179, 179, "1"},
    {180, 180, "0.0"},
    {181, 181, "NEJ"},
    {182, 186, "1"},
    {187, 187, "0"},
    {188, 188, "1"},
    {189, 189, "0"},
    {190, 190, "2"},
    {191, 191, "15"},
    {192, 192, "26"},
    {193, 193, "39"},
    {194, 194, "52"},
    {195, 195, "0"},
    {196, 196, "62"},
    {197, 197, "0"},
    {198, 198, "13"},
    {199, 199, "24"},
    {200, 200, "37"},
    {201, 201, "50"},
    {202, 202, "59"},
    {203, 203, "0"},
    {204, 204, "79"},
    {205, 205, "0"},
    {206, 206, "1"},
    {207, 207, "----------"},
    {208, 208, "1"},
    {209, 209, "1"},
    {210, 210, "DSFL.SVA"},
    {211, 213, "NEJ"},
    {214, 216, "JA"},
    {217, 217, "1"},
    {218, 218, "1.000"},
    {219, 219, "NEJ"},
    {220, 220, "JA"},
    {221, 221, "NEJ"},
    {222, 222, "    Hor"},
    {223, 223, "    Zen"},
    {224, 224, "    In"},
    {225, 225, "    Pr"},
    {226, 226, "    Afs"},
    {231, 231, "JA"},
    {233, 233, "JA"},
    {240, 240, "32"},
    {241, 241, "n"},
};

const std::string kEmpty;

// An integer entry: its leading integer, 0 when it does not read as one.
int integerEntry(const ProjectParameters& p, int number) {
    int pos = 1;
    int status = 0;
    const int value = nextInteger(p.value(number), pos, status);
    return status == tokenFound ? value : 0;
}

double realEntry(const ProjectParameters& p, int number) {
    int pos = 1;
    int status = 0;
    const double value = nextReal(p.value(number), pos, status);
    return status == tokenFound ? value : 0.0;
}

// First letter "J" on, "N" off, anything else leaves the setting.
void applyJaNej(const std::string& value, bool& setting) {
    const std::string t = trimBlanks(value);
    if (!t.empty() && t[0] == 'J')
        setting = true;
    else if (!t.empty() && t[0] == 'N')
        setting = false;
}

std::string fixedLength(const std::string& value, int n) {
    return padRight(value, n);
}

std::string projectFile(std::string_view name) {
    return fileInFolder(settings().projectFolder, name).native();
}

} // namespace

const std::string& ProjectParameters::value(int number) const {
    if (number < 1 || number > projectParameterCount)
        return kEmpty;
    return entries[number].value;
}

void ProjectParameters::setValue(int number, std::string value) {
    if (number >= 1 && number <= projectParameterCount)
        entries[number].value = std::move(value);
}

void ProjectParameters::clear() {
    for (auto& e : entries)
        e = ZovPar{};
}

ProjectParameters& projectParameters() {
    static ProjectParameters instance;
    return instance;
}

bool keepsLeadingBlanks(int number) {
    return (number >= 37 && number <= 41) || number == 142 || (number >= 222 && number <= 226);
}

std::string_view defaultProjectParameter(int number) {
    for (const DefaultRange& d : kDefaults)
        if (number >= d.first && number <= d.last)
            return d.value;
    return {};
}

bool parseProjectParameterLines(const std::vector<std::string>& lines,
                                ProjectParameters& parameters) {
    for (const std::string& line : lines) {
        int pos = 1;
        int status = 0;
        const int number = nextInteger(line, pos, status);
        if (status == tokenEndOfLine)
            continue; // blank line
        if (status != tokenFound)
            return false;
        // The value is the rest of the line after the one separating character.
        std::string rest = pos <= static_cast<int>(line.size()) ? line.substr(pos) : std::string();
        if (number < 1 || number > projectParameterCount)
            continue;
        parameters.entries[number].value =
            keepsLeadingBlanks(number) ? trimTrailingBlanks(rest) : trimBlanks(rest);
    }
    return true;
}

std::vector<std::string> formatProjectParameterLines(const ProjectParameters& parameters) {
    std::vector<std::string> lines;
    lines.reserve(projectParameterCount);
    for (int number = 1; number <= projectParameterCount; ++number)
        lines.push_back(padLeft(std::to_string(number), number < 100 ? 2 : 3) + " " +
                        parameters.entries[number].value);
    return lines;
}

bool projectFilesExist() {
    return zov::platform::fileExists(projectFile("kelu.par")) &&
           zov::platform::fileExists(projectFile("kelu.adm"));
}

void defaultProjectParameters(ProjectParameters& parameters) {
    for (int number = 1; number <= projectParameterCount; ++number)
        if (trimBlanks(parameters.entries[number].value).empty()) {
            const std::string_view d = defaultProjectParameter(number);
            if (!d.empty())
                parameters.entries[number].value = std::string(d);
        }
}

int readProjectParameters() {
    ProjectParameters& parameters = projectParameters();
    parameters.clear();
    parameters.readSucceeded = false;
    const std::string path = projectFile("kelu.par");
    parameters.fileName = path;
    const auto lines = readTextLines(path);
    if (!lines || !parseProjectParameterLines(*lines, parameters)) {
        showCannotOpen(path);
        return 1;
    }
    parameters.readSucceeded = true;
    defaultProjectParameters(parameters);
    applyProjectParameters(parameters);
    return 0;
}

void applyProjectParameters(const ProjectParameters& p) {
    ProjectSettings& s = settings();
    // 1. Working folders per file kind.
    for (int kind = 1; kind <= 10; ++kind)
        s.kindFolders[kind] = trimBlanks(p.value(50 + kind));
    s.kindFolders[11] = trimBlanks(p.value(76));
    s.kindFolders[12] = trimBlanks(p.value(77));
    s.kindFolders[13] = trimBlanks(p.value(163));
    s.kindFolders[14] = trimBlanks(p.value(227));
    s.kindFolders[16] = trimBlanks(p.value(58));
    if (!trimBlanks(p.value(236)).empty())
        s.kindFolders[16] = trimBlanks(p.value(236));
    s.kindFolders[17] = trimBlanks(p.value(238));
    s.kindFolders[18] = trimBlanks(p.value(239));
    s.kindFolders[19] = trimBlanks(p.value(248));
    // 2. Default extensions.
    for (int kind = 1; kind <= 10; ++kind)
        s.kindExtensions[kind] = trimBlanks(p.value(149 + kind));
    s.kindExtensions[13] = "dsf";
    s.kindExtensions[14] = "jpg";
    s.kindExtensions[15] = "dbf";
    s.kindExtensions[16] = trimBlanks(p.value(157));
    s.kindExtensions[17] = "jpg";
    s.kindExtensions[18] = "obj";
    s.kindExtensions[19] = "asc";
    // 3.
    s.angleUnitName = trimBlanks(p.value(1));
    s.coordinateSystemName = trimBlanks(p.value(2));
    s.listingCoordinateDecimals = integerEntry(p, 7);
    s.linesPerPage = integerEntry(p, 10);
    s.codeLength = integerEntry(p, 11);
    // 4.
    applyJaNej(p.value(28), s.plotProgramSwitch);
    applyJaNej(p.value(79), s.pointFilterOn);
    // 5.
    s.listingHeader = fixedLength(p.value(35), 3);
    for (int i = 0; i < 5; ++i)
        s.listingCaptions[i] = fixedLength(p.value(37 + i), 12);
    s.rightJustifyListing = fixedLength(p.value(42), 1);
    // 6.
    s.angleDecimals = integerEntry(p, 47);
    s.distanceDecimals = integerEntry(p, 48);
    s.coordinateDecimals = integerEntry(p, 49);
    s.listingHeightDecimals = integerEntry(p, 123);
    s.heightDecimals = integerEntry(p, 124);
    // The formatters take decimals only as checked integers; an entry's text never reaches a
    // format. A geographic project's degrees keep 1 mm whatever entry 49 says.
    FormatDecimals decimals = decimalsFromEntries(p.value(49), p.value(169), p.value(124),
                                                  p.value(47), p.value(46), p.value(48));
    decimals.coordinate = coordinateDecimalsOf(s.coordinateSystemName, decimals.coordinate);
    setFormatDecimals(decimals);
    // 7.
    for (int kind : {1, 4, 5, 8, 9, 10})
        s.filterFolders[kind] = s.kindFolders[kind];
    // 8.
    s.codeSystemType = integerEntry(p, 70);
    // 9.
    s.symbolFileName = trimBlanks(p.value(80));
    s.symbolDrawingWord = trimBlanks(p.value(81));
    s.symbolScale = realEntry(p, 82);
    s.colorTableFileName = trimBlanks(p.value(127));
    s.paperTableFileName = trimBlanks(p.value(141));
    s.resultExtension = fixedLength(trimBlanks(p.value(153)), 3);
    s.codeTableFileName = trimBlanks(p.value(161));
    s.dsflFolder = trimBlanks(p.value(163));
    s.pictureFolder = trimBlanks(p.value(227));
    // 10.
    s.axisOrder = axisOrderOf(s.coordinateSystemName);
    // 11.
    s.instrumentTableFolder = trimBlanks(p.value(228));
    s.toolMenuFolder = trimBlanks(p.value(229));
    s.editorParametersFolder = trimBlanks(p.value(230));
    s.wmsListFolder = trimBlanks(p.value(235));
    s.useBuiltinEditor = isYes(p.value(233)) || trimBlanks(p.value(233)).empty();
    s.spareYesSwitch = isYes(p.value(234));
    s.codeTable3DFileName = trimBlanks(p.value(237));
    s.utmZone = trimBlanks(p.value(240));
    s.hemisphere = trimBlanks(p.value(241));
}

void storeCodeSystemType(ProjectParameters& parameters) {
    parameters.setValue(70, std::to_string(settings().codeSystemType));
}

bool writeProjectParametersTo(const std::string& path, const ProjectParameters& parameters) {
    return writeTextLines(path, formatProjectParameterLines(parameters));
}

WriteResult writeProjectParameters() {
    ProjectParameters& parameters = projectParameters();
    if (!parameters.readSucceeded)
        return WriteResult::RefusedAfterFailedRead;
    storeCodeSystemType(parameters);
    const std::string path = projectFile("kelu.par");
    parameters.fileName = path;
    if (!writeProjectParametersTo(path, parameters)) {
        showCannotSave(path);
        return WriteResult::Failed;
    }
    return WriteResult::Written;
}

} // namespace zov::base
