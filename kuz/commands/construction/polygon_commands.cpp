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
    editor.setState(mode::polygonCodePick(box));
    editor.clickStep = 1;
    editor.wr_prompt("Udpeg punkt");
}

bool askPolygonOperation(KuzEditor& editor) {
    int operation = 0;
    if (ConstructPort* port = editor.ports.find<ConstructPort>()) {
        const std::optional<int> chosen = port->choosePolygonOperation();
        if (!chosen || *chosen < 0 || *chosen > 3) {
            editor.InfoState();
            return false;
        }
        operation = *chosen;
    }
    editor.ports.state<PickParameters>().polygonOperation = operation;
    return true;
}

} // namespace zov::kuz::window
