// The survey computations and the network adjustment with every file they read or write.

#include "tests/failed_runs/file_matrix.h"
#include "tests/failed_runs/file_matrix_inputs.h"

namespace zov::failed_runs {

using namespace inputs;

namespace {

// Provisional points only help the network adjustment: a catalogue of none leaves their
// coordinates to the run.
FileUse provisionalPoints() {
    FileUse file = catalogue("forel.pkt", "6 N P 1400.010 1049.990\r\n", "6 N P 14");
    file.tolerated = {{Fault::Empty, "provisional points are optional: the run finds them"},
                      {Fault::NoRecords, "provisional points are optional: the run finds them"}};
    return file;
}

// Functions, not constants: the points they extend are made in another file.
std::string fixedCut() {
    return kFixedPoints + " 6 RC          FIX        6123";
}
std::string settingOutCut() {
    return kSettingOutPoints + " 6 P3           K1         6123";
}

// One point in common with kPoints: too few for a fit.
const std::string kOneCommonPoint =
    " 6 1001         K1                 6123456.789    589012.345       12.300 GPS\r\n"
    " 6 2001         K1                 6123556.789    589112.345       12.300 GPS\r\n";

// POLDET's field book; one whose only station is not known and sees one known point
// places no station.
FileUse fieldBook() {
    return stopping(catalogue("ind.obs", kNetObservations, kNetObservationsCut),
                    "2 S7 ST 1.500\r\n4 A K 100.0000 100.0000 1.500 1000.0000\r\n"
                    "4 N K 92.0833 100.0000 1.500 403.1129\r\n",
                    {"Ingen opstilling"});
}

// One registration more than a levelling line holds (1,000): turning points in pairs.
std::string registrationsMoreThanALineHolds() {
    std::string lines = "11 A100         1.500 ------ ------ 20.00 10.000\r\n";
    for (int k = 0; k <= 500; ++k) {
        std::string number = "TP" + std::to_string(k + 1);
        number.resize(13, ' ');
        lines += "11 " + number + "------ 1.200 ------ 21.00 ------\r\n";
        lines += "11 " + number + "0.800 ------ ------ 19.00 ------\r\n";
    }
    return lines + "11 C100         ------ 1.400 ------ 18.00 ------\r\n";
}

// Points 100 km from the setting-out pair, beyond the largest distance of its control file.
const std::string kPointsOutOfReach =
    " 6 1001         K1                 6223456.789    589012.345       12.300 GPS\r\n";

} // namespace

std::vector<Scenario> surveyScenarios() {
    return {
        {"HORUD",
         {"HORUD", "0", "0", "0", "0", "$", "{ind.obs}", "{ud.obs}", "{ud.res}"},
         {stopping(catalogue("ind.obs", kObservations, kObservationsCut), sightsMoreThan(2500),
                   {"for mange obs"}),
          output("ud.obs"), output("ud.res")}},
        {"NIVRED",
         {"NIVRED", "0", "4", "DVR90", "$", "{ind.obs}", "{ud.obs}", "{ud.res}"},
         {stopping(catalogue("ind.obs", kLevelling, kLevellingCut),
                   registrationsMoreThanALineHolds(), {"for mange registreringer"}),
          output("ud.obs"), output("ud.res")}},
        {"PLANTRANS",
         {"PLANTRANS", "1", "1", "0", "0", "$", "{run.sty}"},
         {names("run.sty", {"ind.pkt", "ref.fix", "ud.pkt", "ud.res"}),
          catalogue("ind.pkt", kPoints, kPointsCut),
          stopping(catalogue("ref.fix", kPoints, kPointsCut), kOneCommonPoint, {"fælles punkt"}),
          output("ud.pkt"), output("ud.res")}},
        {"PLANTRANS, three catalogues of each kind",
         {"PLANTRANS", "3", "3", "0", "0", "$", "{run.sty}"},
         {names("run.sty", {"ind.pkt", "ind2.pkt", "ind3.pkt", "ref.fix", "ref2.fix", "ref3.fix",
                            "ud.pkt", "ud.res"}),
          catalogue("ind.pkt", kPoints, kPointsCut),
          catalogue("ind2.pkt", kFixedPoints, fixedCut()),
          catalogue("ind3.pkt", kSettingOutPoints, settingOutCut()),
          catalogue("ref.fix", kPoints, kPointsCut),
          catalogue("ref2.fix", kFixedPoints, fixedCut()),
          catalogue("ref3.fix", kSettingOutPoints, settingOutCut()), output("ud.pkt"),
          output("ud.res")}},
        {"POLDET",
         {"POLDET", "1", "0", "-1", "0", "0", "0", "$", "{ctl.sty}", "{ud.res}", "{ud.pkt}",
          "{ind.obs}", "{fix.flt}", "{obs.flt}", "", ""},
         {names("ctl.sty", {"net.fix"}), catalogue("net.fix", kNetFixed, kNetFixed + "6 N F 1"),
          fieldBook(), filterCatalogue("fix.flt", "47 A>Z\r\n"),
          filterCatalogue("obs.flt", "47 A>Z\r\n"), output("ud.res"), output("ud.pkt")}},
        {"POLDET, free station",
         {"POLDET", "1", "0", "-1", "0", "0", "2", "$", "{ctl.sty}", "{ud.res}", "{ud.pkt}",
          "{ind.obs}", "-", "-", "", ""},
         {names("ctl.sty", {"net.fix"}), catalogue("net.fix", kNetFixed, kNetFixed + "6 N F 1"),
          fieldBook(), output("ud.res"), output("ud.pkt")}},
        {"POLDET, two fixed-point catalogues",
         {"POLDET", "2", "0", "-1", "0", "0", "0", "$", "{ctl.sty}", "{ud.res}", "{ud.pkt}",
          "{ind.obs}", "-", "-", "", ""},
         {names("ctl.sty", {"net.fix", "mere.fix"}),
          catalogue("net.fix", kNetFixed, kNetFixed + "6 N F 1"),
          catalogue("mere.fix", kFixedPoints, fixedCut()),
          catalogue("ind.obs", kNetObservations, kNetObservationsCut), output("ud.res"),
          output("ud.pkt")}},
        {"POLYALM",
         {"POLYALM", "1", "$", "{poly.sty}", "{ind.obs}", "{ud.pkt}", "{ud.res}"},
         {names("poly.sty", {"poly.fix"}), catalogue("poly.fix", kFixedPoints, fixedCut()),
          catalogue("ind.obs", kTraverse, kTraverseCut), output("ud.pkt"), output("ud.res")}},
        {"POLYTRANS",
         {"POLYTRANS", "1", "$", "{poly.sty}", "{ind.obs}", "{ud.pkt}", "{ud.res}"},
         {names("poly.sty", {"poly.fix"}), catalogue("poly.fix", kFixedPoints, fixedCut()),
          catalogue("ind.obs", kTraverse, kTraverseCut), output("ud.pkt"), output("ud.res")}},
        {"SUB9B",
         {"SUB9B", "0", "1", "{afs.sty}", "{afs.txt}", "{ind.pkt}", "-", "{ud.res}", "{ud.obs}",
          "$"},
         {settings("afs.sty", kSettingOutControl), names("afs.txt", {"afs.fix"}),
          catalogue("afs.fix", kSettingOutPoints, kSettingOutPoints + " 6 P3 K1 6123"),
          stopping(catalogue("ind.pkt", kPoints, kPointsCut), kPointsOutOfReach, {"kan afsættes"}),
          output("ud.res"), output("ud.obs")}},
        {"SUB9C",
         {"SUB9C", "0", "1", "{afs.sty}", "{afs.txt}", "{ind.pkt}", "{kode.kod}", "{ud.res}", "$"},
         {settings("afs.sty", kStationingControl), names("afs.txt", {"afs.fix"}),
          catalogue("afs.fix", kSettingOutPoints, kSettingOutPoints + " 6 P3 K1 6123"),
          catalogue("ind.pkt", kPoints, kPointsCut), input("kode.kod", kCodeTable, {}, kPoints),
          output("ud.res")}},
        {"SUB9D",
         {"SUB9D", "0", "1", "{afs.sty}", "{afs.txt}", "{ind.pkt}", "{kode.kod}", "{ud.res}", "$"},
         {settings("afs.sty", kStationingControl), names("afs.txt", {"afs.fix"}),
          catalogue("afs.fix", kSettingOutPoints, kSettingOutPoints + " 6 P3 K1 6123"),
          catalogue("ind.pkt", kPoints, kPointsCut), input("kode.kod", kCodeTable, {}, kPoints),
          output("ud.res")}},
        {"netud",
         {"netud", "0", "1", "0", "1", "-1", "-1", "0", "$", "{run.sty}", "{ud.res}", "{ud.pkt}",
          "", "", ""},
         {names("run.sty", {"net.fix", "ind.obs"}),
          catalogue("net.fix", kNetFixed, kNetFixed + "6 N F 1"),
          catalogue("ind.obs", kNetObservations, kNetObservationsCut), output("ud.res"),
          output("ud.pkt")}},
        {"netud, provisional points",
         {"netud", "0", "1", "1", "1", "-1", "-1", "0", "$", "{run.sty}", "{ud.res}", "{ud.pkt}",
          "", "", ""},
         {names("run.sty", {"net.fix", "forel.pkt", "ind.obs"}),
          catalogue("net.fix", kNetFixed, kNetFixed + "6 N F 1"), provisionalPoints(),
          catalogue("ind.obs", kNetObservations, kNetObservationsCut), output("ud.res"),
          output("ud.pkt")}},
        {"netud, filter catalogues",
         {"netud", "0", "1", "1", "1", "-1", "-1", "0", "$", "{run.sty}", "{ud.res}", "{ud.pkt}",
          "{fix.flt}", "{forel.flt}", "{obs.flt}"},
         {names("run.sty", {"net.fix", "forel.pkt", "ind.obs"}),
          catalogue("net.fix", kNetFixed, kNetFixed + "6 N F 1"), provisionalPoints(),
          catalogue("ind.obs", kNetObservations, kNetObservationsCut),
          filterCatalogue("fix.flt", "47 A>Z\r\n"), filterCatalogue("forel.flt", "47 A>Z\r\n"),
          filterCatalogue("obs.flt", "47 A>Z\r\n"), output("ud.res"), output("ud.pkt")}},
        {"FIXUD",
         {"FIXUD", "1", "1", "$", "{run.sty}", "{ud.fix}"},
         {names("run.sty", {"ind.obs", "net.fix"}),
          catalogue("ind.obs", kNetObservations, kNetObservationsCut),
          stopping(catalogue("net.fix", kNetFixed, kNetFixed + "6 N F 1"),
                   "6 X F 1000.000 1000.000 10.000\r\n", {"Ingen punkter at udtrække"}),
          output("ud.fix")}},
        {"OBSUD",
         {"OBSUD", "1", "1", "$", "{run.sty}", "{ud.obs}"},
         {names("run.sty", {"net.fix", "ind.obs"}),
          catalogue("net.fix", kNetFixed, kNetFixed + "6 N F 1"),
          stopping(catalogue("ind.obs", kNetObservations, kNetObservationsCut),
                   "4 B K 100.0000 100.0000 1.500 1000.0000\r\n", {"Ingen opstillinger"}),
          output("ud.obs")}},
    };
}

} // namespace zov::failed_runs
