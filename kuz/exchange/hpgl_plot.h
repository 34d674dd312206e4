#pragma once
// The HPGL plot: the geometry of the plot window (paper size from the picked box and the
// scale, the standard paper formats, the turned plot), the plot parameter file
// ZOVPLOT2.PAR that the outside plot program reads, and the plot run itself (plot
// catalogue, parameter file, plot program started with an argument list).

#include "kuz/exchange/print_area.h"
#include "platform/process/process_runner.h"
#include "platform/system_path.h"

#include <string>
#include <vector>

namespace zov::kuz {

class Model;

// What the plot window adds to the shared area.
struct PlotWindowState {
    std::string plotfil;       // the plot file
    bool rotatePlot = false;   // the area was turned: size and scale are fixed
    bool rotate90 = false;     // "Rotér 90 grader"
    bool northArrow = false;   // "Nordpil"
    bool selectedOnly = false; // "Kun valgte"
    // The plot box as picked on the map (x0, y0) - (x1, y1).
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// The ten entries of the paper format list ("   154.5 :    261.5" ...).
std::vector<std::string> paperFormatItems();

// Scale changed: the paper size of the picked box at the new scale. Refused after the
// plot was turned ("Der kan ikke ændres målestok efter drejning af plot") and for a
// scale that is not a whole number above 0 ("Ugyldigt målestokstal: <text>"), so a bad
// scale never divides by zero.
bool applyPlotScale(PrintArea& area, const PlotWindowState& plot, std::string_view scaleText,
                    std::string* error);
// A paper format of the list (0..9) chosen: the box, corners and half sizes from it.
bool applyPaperFormat(PrintArea& area, PlotWindowState& plot, int format, std::string* error);
// "Drejning af plot": the corners turned by `degrees` about the centre.
void rotatePlotArea(PrintArea& area, PlotWindowState& plot, double degrees);

// The 17 lines of ZOVPLOT2.PAR, CRLF, as the plot program reads them.
struct PlotParameterInput {
    platform::SystemPath projectFolder;
    std::string codeTable; // kelu.par entry 161
    std::string axisOrder;
};
std::string zovplot2ParText(const PrintArea& area, const PlotWindowState& plot,
                            const PlotParameterInput& input);

// The plot program and its one argument, the parameter file: never one command text,
// so no length limit and no shell.
platform::ProcessRequest plotProgramRequest(const platform::SystemPath& programFolder,
                                            const std::string& parameterFile);

// "&Plot": writes the plot catalogue and ZOVPLOT2.PAR and runs the plot program. A file
// that cannot be written gives "Fejl ved filen: <name>" and stops: the program would
// plot an old or a missing parameter file. A program that cannot be started gives
// "Kan ikke starte program: <command>". Success: "Plotfil <plotfil> dannet!".
bool runPlot(Model& model, PrintArea& area, PlotWindowState& plot, std::string_view scaleText,
             const PlotParameterInput& input, const platform::SystemPath& programFolder,
             platform::ProcessRunner& runner);

} // namespace zov::kuz
