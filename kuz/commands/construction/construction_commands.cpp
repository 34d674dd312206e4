#include "kuz/commands/construction/construction_commands.h"

#include "base/core/editor_parameters.h"
#include "kuz/commands/construction/construction_command_table.h"
#include "kuz/commands/construction/construction_internal.h"
#include "kuz/window/editor.h"
#include "platform/ui_port.h"

#include <memory>
#include <string>

namespace zov::kuz::window {

using namespace construction;
namespace cs = construct;

namespace {

// " > " between the levels of the table's menu path, '/' in the command table's; a slash
// inside a level's name ("&Cirkel/bue") would split it, so it reads " og " there.
std::string menuPath(std::string_view utf8) {
    std::string path = cp(utf8);
    for (std::size_t at = path.find('/'); at != std::string::npos; at = path.find('/', at + 4))
        path.replace(at, 1, " og ");
    for (std::size_t at = path.find(" > "); at != std::string::npos; at = path.find(" > "))
        path.replace(at, 3, "/");
    return path;
}

// A mode row: its mode with clickStep 1, its cursor, menu and first prompt.
void modeCommand(KuzEditor& e, const ConstructionCommand& c) {
    if (c.prepare && !c.prepare(e))
        return;
    stateOf(e).firstObject = nullptr;
    e.setState(c.mode);
    e.clickStep = 1;
    if (c.entered && !c.entered(e))
        return;
    if (c.cursor)
        e.host().setMapCursor(*c.cursor);
    if (c.mapMenu) {
        e.mapMenu = *c.mapMenu;
        e.host().setMapMenu(e.mapMenu);
    }
    if (c.clearsDrawing)
        e.model.clearDrawVertices(); // drawCount := 0
    if (!c.prompt.empty())
        e.wr_prompt(cp(c.prompt));
}

void dialogCommand(KuzEditor& e, const ConstructionCommand& c) {
    if (c.run) {
        c.run(e);
        return;
    }
    ConstructPort* port = portOf(e);
    if (!port)
        return; // no window to open (a run without a screen)
    const int type = c.constructionType;
    if (type >= 701 && type <= 703) {
        const auto kind = static_cast<cs::NewPointKind>(type);
        stateOf(e).newPointKind = kind;
        e.mapMenu = MapMenu::None;
        e.host().setMapMenu(e.mapMenu);
        port->showNewPoint(kind);
        startNewPointPick(e, kind, 1);
    } else if (type >= 801 && type <= 812) {
        port->showConstructionPoints(type);
        if (type == 812)
            startConstructionPointPick(e, 1);
        else
            startConstructionLinePick(e, 1);
    }
}

void runRow(KuzEditor& e, const ConstructionCommand& c) {
    if (c.asksBeforeDroppingDrawing && e.checkDrawing())
        return;
    if (c.refuses && c.refuses(e))
        return;
    if (!c.functionName.empty()) {
        e.functionName = cp(c.functionName);
        if (!c.keepsStatus)
            e.wr_status(e.functionName);
        if (c.writesResultHeader)
            cs::writeResultHeader(constructionWork(e), e.functionName);
    }
    if (c.needsSelection && e.model.selectedCount == 0) {
        platform::ui().showError(noSelectionText);
        e.InfoState();
        return;
    }
    switch (c.kind) {
    case ConstructionKind::Mode:
        modeCommand(e, c);
        break;
    case ConstructionKind::Dialog:
        dialogCommand(e, c);
        break;
    case ConstructionKind::Immediate:
        if (c.run)
            c.run(e);
        break;
    }
}

} // namespace

cs::GeometryWork& constructionWork(KuzEditor& editor) {
    ConstructState& s = stateOf(editor);
    if (!s.work)
        s.work = std::make_unique<cs::GeometryWork>(editor.model, &editor.results);
    s.work->activeHeight = base::editorSettings().activeHeight;
    return *s.work;
}

void startNewPointPick(KuzEditor& editor, cs::NewPointKind kind, int step) {
    stateOf(editor).newPointKind = kind;
    editor.setState(mode::newPointPick(static_cast<int>(kind)));
    editor.clickStep = step;
    if (step == 3) {
        editor.drawingActive = false;
        editor.wr_prompt("Udpeg nyt punkt");
    } else {
        editor.wr_prompt(step == 1 ? "Udpeg 1. punkt" : "Udpeg 2. punkt");
    }
}

void startConstructionPointPick(KuzEditor& editor, int point) {
    editor.setState(mode::constructionPoints);
    editor.clickStep = point;
}

void startConstructionLinePick(KuzEditor& editor, int line) {
    editor.setState(mode::linePick(line));
    editor.wr_prompt(line == 1 ? "Udpeg 1. linie" : "Udpeg 2. linie");
}

void startTransformationPick(KuzEditor& editor) {
    editor.setState(mode::transformationPoint);
    editor.clickStep = 1;
}

void closeConstructionWindow(KuzEditor& editor) {
    editor.setState(mode::redrawThenInfo);
}

void registerConstructModes(ModeTable& modes) {
    for (const ConstructionCommand& row : constructionCommands())
        if (row.kind == ConstructionKind::Mode && row.clicks)
            modes.add({row.mode,
                       cp(row.functionName),
                       row.cursor.value_or(MapCursor::XHair1),
                       row.clicks,
                       {},
                       row.follows,
                       {}});
    registerDialogPickModes(modes);
}

void registerConstructCommands(CommandTable& commands) {
    for (const ConstructionCommand& row : constructionCommands()) {
        Command c;
        c.id = std::string(row.id);
        c.menu = menuPath(row.menu);
        c.caption = cp(row.caption);
        const ConstructionCommand* r = &row; // the table lives for the program
        c.run = [r](KuzEditor& e) { runRow(e, *r); };
        commands.add(std::move(c));
    }
}

} // namespace zov::kuz::window
