#include "kuz/commands/options/option_commands.h"

#include "base/core/editor_parameters.h"
#include "base/core/program_services.h"
#include "base/core/project_parameters.h"
#include "base/core/project_settings.h"
#include "base/core/text.h"
#include "kuz/window/editor.h"
#include "platform/cp1252.h"
#include "platform/paths.h"
#include "platform/ui_port.h"

namespace zov::kuz::window {

using namespace platform::literals;

namespace {

// A check-mark option over a flag of the editor.
void addToggle(CommandTable& c, const char* id, std::string menu, std::string caption,
               bool KuzEditor::*flag) {
    c.add({id, std::move(menu), std::move(caption), "",
           [flag](KuzEditor& e) { e.*flag = !(e.*flag); },
           [flag](const KuzEditor& e) { return e.*flag; }});
}

} // namespace

std::string keyboardHelpText() {
    return std::string("ZOV navigation - Genveje: \r\n"
                       "<Pile>           - Flyt i pile-retning\r\n"
                       "<Ctrl><Pile>     - Flyt lidt i pile-retning\r\n"
                       "<Page Up>        - Zoom ud\r\n"
                       "<Page Down>      - Zoom ind\r\n"
                       "<Shift> Træk mus - Panorér"_cp);
}

bool runSuiteProgram(const KuzEditor& editor, const std::string& program, bool withCatalogue) {
    const base::ProjectSettings& s = base::settings();
    std::vector<std::string> arguments = {s.projectFolder.native()};
    if (withCatalogue && editor.model.catalogueFile.native() != untitledCatalogue)
        arguments.push_back(editor.model.catalogueFile.native());
    return base::runProgramWithSystemArguments(s.programFolder / platform::SystemPath(program),
                                               arguments, false);
}

void registerOptionCommands(CommandTable& c) {
    const std::string par = "&Par";
    addToggle(c, "Accepterauto1Click", par, std::string("&Acceptér auto"_cp),
              &KuzEditor::autoAccept);
    addToggle(c, "Punktnrauto1Click", par, "Punktnr &auto", &KuzEditor::autoLabel);
    addToggle(c, "Snapauto1Click", par, "&Snap auto", &KuzEditor::autoSnap);
    addToggle(c, "SnapZ1Click", par, "Snap &Z", &KuzEditor::heightSnap);
    c.add({"Snappunkt1Click", par, "Snap &punkt", "",
           [](KuzEditor& e) { e.snap.pointSnapOn = !e.snap.pointSnapOn; },
           [](const KuzEditor& e) { return e.snap.pointSnapOn; }});
    c.add({"Snaplinie1Click", par, "Snap &linie", "",
           [](KuzEditor& e) { e.snap.lineSnapOn = !e.snap.lineSnapOn; },
           [](const KuzEditor& e) { return e.snap.lineSnapOn; }});
    c.add({"Benytblokke1Click", par, "Benyt blokke", "",
           [](KuzEditor& e) {
               e.useBlocks = !e.useBlocks;
               // The blocks are worked out afresh before the redraw skips by them.
               if (e.useBlocks)
                   e.model.blocksStale = true;
               e.plotpunkter();
           },
           [](const KuzEditor& e) { return e.useBlocks; }});
    c.add({"Snaptilnet1Click", par, "&Snap til net", "",
           [](KuzEditor& e) {
               ViewState& v = e.model.view;
               if (v.gridSnap == "J") {
                   v.gridSnap = "N";
                   return;
               }
               if (v.current().xmax - v.current().xmin < 0.1 * v.gridSpacing)
                   platform::ui().showError(
                       std::string("Net-størrelse er større end kort-størrelse."_cp));
               v.gridSnap = "J";
           },
           [](const KuzEditor& e) { return e.model.view.gridSnap == "J"; }});
    const std::string view = "&Vis";
    addToggle(c, "MiniVinduer1Click", view, "&Mini Vinduer", &KuzEditor::miniViews);
    c.add({"Liniekantudjaevning1Click", view, std::string("Linie &kantudjævning"_cp), "",
           [](KuzEditor& e) {
               e.aaLines = !e.aaLines;
               e.plotpunkter();
           },
           [](const KuzEditor& e) { return e.aaLines; }});
    // The result list.
    const std::string results = "Resultat&fil";
    c.add({"ResultatAktiv1Click", results, "&Aktiv", "",
           [](KuzEditor& e) {
               if (e.results.resultListOpen())
                   e.results.setActive(!e.results.resultListActive());
               else
                   e.results.writeFileInfo(e.model);
           },
           [](const KuzEditor& e) { return e.results.resultListActive(); }});
    c.add({"ResultatLuk1Click",
           results,
           "&Luk",
           "",
           [](KuzEditor& e) {
               if (e.results.resultListOpen())
                   e.results.closeResultList(e.model.settings.task);
           },
           {}});
    // As "&Luk", then the file the list was saved in opens for editing.
    c.add({"Redigr3Click",
           results,
           std::string("&Redigér"_cp),
           "",
           [](KuzEditor& e) {
               if (e.results.resultListOpen() && !e.results.closeResultList(e.model.settings.task))
                   return;
               if (!e.results.resultFile().empty())
                   openTextFileForEditing(e.results.resultFile());
           },
           {}});
    c.add({"ResultatIndsaet1Click",
           results,
           std::string("&Indsæt linie"_cp),
           "",
           [](KuzEditor& e) {
               if (!e.results.resultListOpen() || !e.results.resultListActive())
                   return;
               const auto text =
                   platform::ui().promptText("Resultat fil", "Tekst til Resultat fil", " ");
               if (!text)
                   return;
               e.results.writeResultLine(" ");
               e.results.writeResultLine(*text);
               e.results.writeResultLine(" ");
           },
           {}});
    c.add({"Zoomvindue1Click",
           "&Zoom",
           "Zoom vindue",
           "",
           [](KuzEditor& e) { e.host().showMagnifier(); },
           {}});
    c.add({"Tastaturgenveje1Click",
           std::string("&Hjælp"_cp),
           "&Tastatur genveje",
           "",
           [](KuzEditor&) { platform::ui().showInfo(keyboardHelpText()); },
           {}});

    // The suite's other programs, beside this one in the program folder.
    struct Program {
        const char* id;
        std::string_view caption;
        const char* program;
        bool withCatalogue;
    };
    static constexpr Program programs[] = {
        {"ProgramZovEditor", "&Tekst editor (zoveditor)"_cp, "zoveditor", true},
        {"ProgramZov3d", "&3D fremviser (zov3d)"_cp, "zov3d", false},
        {"ProgramZovKms", "T&ransformation (zovkms)"_cp, "zovkms", true},
        {"ProgramZovTerm", "Te&rminal (zovterm)"_cp, "zovterm", false},
        {"ProgramZovExcel", "&Excel (zovexcel)"_cp, "zovexcel", true},
    };
    for (const Program& p : programs) {
        c.add({p.id,
               "P&rogrammer",
               std::string(p.caption),
               "",
               [p](KuzEditor& e) { runSuiteProgram(e, p.program, p.withCatalogue); },
               {}});
    }
}

} // namespace zov::kuz::window
