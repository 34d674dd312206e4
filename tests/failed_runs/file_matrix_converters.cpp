// The instrument and exchange-format converters with every file they read or write.

#include "tests/failed_runs/file_matrix.h"
#include "tests/failed_runs/file_matrix_inputs.h"

#include <algorithm>

namespace zov::failed_runs {

using namespace inputs;

namespace converter_files {

FileUse points() {
    FileUse file = input("ind.pkt", kPoints, kPointsCut, kGsi);
    file.records = true;
    return file;
}

// A raw-data or exchange file; a catalogue is the file of another format a user mixes up,
// and so is every other instrument's or exchange format's file (its own family aside).
FileUse raw(std::string name, std::string good, std::string cut) {
    FileUse file = input(std::move(name), good, std::move(cut), kPoints);
    const std::vector<std::vector<const std::string*>> families = {
        {&kGsi},  {&kSdr}, {&kZeiss},    {&kGeo}, {&kSki, &kSkiVectors},
        {&kDsfl}, {&kDxf}, {&kLevelling}};
    for (const auto& family : families)
        if (std::none_of(family.begin(), family.end(),
                         [&](const std::string* sample) { return *sample == good; }))
            for (const std::string* sample : family)
                file.otherFormats.push_back(*sample);
    return file;
}

// The control file that names the data files, one a line.
FileUse control(FileUse file) {
    file.control = true;
    return file;
}

FileUse tolerating(FileUse file, std::vector<std::pair<Fault, std::string>> faults) {
    file.tolerated = std::move(faults);
    return file;
}

} // namespace converter_files

std::vector<Scenario> converterScenarios() {
    using namespace converter_files;
    const std::vector<std::string> dsflExport = {
        "ZOV2DSFL",  "0",          "0",          "0",        "0",           "0",
        "0",         "0",          "0",          "0",        "500",         "0",
        "0",         "h1",         "h3",         "h2",       "$",           "{ud.dsf}",
        "{ind.pkt}", "{dsfl.kod}", "{svar.sva}", "{ud.res}", "{filter.pkt}"};
    return {
        {"ZEISS2ZOV",
         {"ZEISS2ZOV", "-1", "1", "0", "{ind.rec}", "{ud.obs}", "$"},
         {raw("ind.rec", kZeiss, kZeissCut), output("ud.obs")}},
        {"ZOV2ZEISS", {"ZOV2ZEISS", "$", "{ind.pkt}", "{ud.rec}"}, {points(), output("ud.rec")}},
        {"LEICA2ZOV",
         {"LEICA2ZOV", "-1", "{ind.gsi}", "{ud.obs}", "{gsi.lab}", "$"},
         {raw("ind.gsi", kGsi, kGsiCut), input("gsi.lab", kGsiLabels, {}, kPoints),
          output("ud.obs")}},
        {"ZOV2LEICA",
         {"ZOV2LEICA", "16", "$", "{ind.pkt}", "{ud.gsi}"},
         {points(), output("ud.gsi")}},
        {"SOKKIA2ZOV",
         {"SOKKIA2ZOV", "-1", "{ind.sdr}", "{ud.obs}", "$", "0"},
         {raw("ind.sdr", kSdr, kSdrCut), output("ud.obs")}},
        {"ZOV2SOKKIA",
         {"ZOV2SOKKIA", "1", "$", "{ind.pkt}", "{ud.sdr}"},
         {points(), output("ud.sdr")}},
        {"SUB3SKIA",
         {"SUB3SKIA", "{ind.ski}", "{ud.pkt}", "$"},
         {raw("ind.ski", kSki, kSkiCut), output("ud.pkt")}},
        {"SUB3SKIB",
         {"SUB3SKIB", "{ind.ski}", "{ud.pkt}", "$"},
         {raw("ind.ski", kSkiVectors, kSkiVectorsCut), output("ud.pkt")}},
        {"SUB3SKIC",
         {"SUB3SKIC", "e", "p", "2", "{ud.ski}", "{ind.pkt}", "$"},
         {points(), output("ud.ski")}},
        {"GEO2ZOV",
         {"GEO2ZOV", "-1", "{ind.geo}", "{ud.obs}", "{geo.lab}", "$"},
         {raw("ind.geo", kGeo, kGeoCut), input("geo.lab", kGeoConversion, {}, kPoints),
          tolerating(input("GEOLAB.TXT", kGeoLabelTexts, {}, kPoints),
                     {{Fault::Empty, "its texts only name the labels of comments"},
                      {Fault::Foreign, "its texts only name the labels of comments"}}),
          output("ud.obs")}},
        {"ZOV2GEO", {"ZOV2GEO", "$", "{ind.pkt}", "{ud.geo}"}, {points(), output("ud.geo")}},
        {"ZOV2DSFL",
         dsflExport,
         {points(), input("dsfl.kod", kCodeTable, {}, kPoints),
          tolerating(input("svar.sva", kAnswers, {}, kPoints),
                     {{Fault::Foreign, "records other than 1, 2 and 4 are passed over"}}),
          filterCatalogue("filter.pkt", "47 1000>1999\r\n"), output("ud.dsf"), output("ud.res")},
         // Codes of a key and no geometry digit, as the tables name them.
         "70 3\r\n"},
        {"DSFL2ZOV, a new code table",
         {"DSFL2ZOV", "-1", "0", "0", "0", "0", "0", "1", "0", "500", "$", "{ind.dsf}", "{ny.kod}",
          "{ud.pkt}", "{ud.res}", "x", "-"},
         {raw("ind.dsf", kDsfl, kDsflCut), output("ny.kod"), output("ud.pkt"), output("ud.res")}},
        {"DSFL2ZOV, the project's code table",
         {"DSFL2ZOV", "-1", "0", "0", "0", "0", "0", "0", "0", "500", "$", "{ind.dsf}",
          "{dsfl.kod}", "{ud.pkt}", "{ud.res}", "x", "-"},
         {raw("ind.dsf", kDsfl, kDsflCut), input("dsfl.kod", kCodeTable, {}, kPoints),
          output("ud.pkt"), output("ud.res")}},
        {"FRI2ZOV",
         {"FRI2ZOV", "1", "1", "$", "PKT KOD K1 K2 K3", "{fri.sty}", "{ud.pkt}"},
         {control(input("fri.sty", "{ind.txt}\r\n", {}, kGsi)),
          input("ind.txt", kFree, kFreeCut, kGsi), output("ud.pkt")}},
    };
}

} // namespace zov::failed_runs
