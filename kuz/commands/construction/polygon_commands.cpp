#include "kuz/commands/construction/polygon_commands.h"

#include "kuz/commands/construction/construction_commands.h"
#include "kuz/commands/picks/pick_modes.h"
#include "kuz/construct/polygon_clipping.h"
#include "kuz/model/model.h"
#include "kuz/window/editor.h"

#include <optional>
#include <string>

namespace zov::kuz::window {

namespace cs = construct;

namespace {

void redraw(KuzEditor& e, int rings) {
    if (rings > 0) {
        e.model.dataChanged = true;
        if (e.model.pointCount > 5000)
            e.model.blocksStale = true;
    }
    e.plotpunkter();
}

std::string keyOf(KuzEditor& e, std::string_view code) {
    return e.model.codes().codeTableKey(code);
}

// "Valg ved &Udpeg": the operation first; without a window the preselected "Klip".
void pickOperation(KuzEditor& e) {
    e.setState(932, 0);
    int operation = 0;
    if (ConstructPort* port = e.ports.find<ConstructPort>()) {
        const std::optional<int> chosen = port->choosePolygonOperation();
        if (!chosen || *chosen < 0 || *chosen > 3) {
            e.InfoState();
            return;
        }
        operation = *chosen;
    }
    e.ports.state<PickParameters>().polygonOperation = operation;
    e.clickStep = 1;
    e.wr_prompt("Udpeg 1. Polygon");
}

} // namespace

int runPolygonOperation(KuzEditor& editor, std::string_view code1, std::string_view code2,
                        std::string_view newCode, int operation, bool merge) {
    if (operation < 0 || operation > 3)
        return 0;
    const int rings = cs::polygonOperationByCode(constructionWork(editor), keyOf(editor, code1),
                                                 keyOf(editor, code2), newCode,
                                                 static_cast<cs::AreaOperation>(operation), merge);
    redraw(editor, rings);
    return rings;
}

int runBuffer(KuzEditor& editor, std::string_view code, std::string_view newCode, int lineEnds,
              bool lines, double distance) {
    if (lineEnds < 0 || lineEnds > 2)
        return 0;
    const int rings = cs::bufferPolygons(constructionWork(editor), keyOf(editor, code), newCode,
                                         static_cast<cs::BufferEnds>(lineEnds), lines, distance);
    redraw(editor, rings);
    return rings;
}

void startPolygonCodePick(KuzEditor& editor, int box) {
    if (box < 1 || box > 3)
        return;
    editor.setState(12, 32 + box);
    editor.clickStep = 1;
    editor.wr_prompt("Udpeg punkt");
}

bool runPolygonCommand(KuzEditor& editor, std::string_view handler) {
    ConstructPort* port = editor.ports.find<ConstructPort>();
    if (handler == "polygonoperationer2Click") {
        if (port)
            port->showPolygonOperations();
        return true;
    }
    if (handler == "Buffer1Click") {
        if (port)
            port->showBuffer();
        return true;
    }
    if (handler == "ValgvedUdpeg1Click") {
        pickOperation(editor);
        return true;
    }
    return false;
}

} // namespace zov::kuz::window
