#pragma once
// The point dialog's walk through the points, new texts, info lines and the text
// editor: "Punkt Info" with "&<", "&>" and "&DB" (the Info click opens it through
// InfoTextPort), "&Ny tekst" with its palette "Ny tekst", "In&dsæt Info" (lines for the
// next object), "&Indsæt Info" of the codes ("Info for koder") and "Tekst &Editor". The
// rules are here; the dialogs are the Qt side's (info_text_ports_qt.h), a fake's in
// tests.

#include "kuz/commands/edit/object_editors.h"
#include "kuz/model/records.h"
#include "kuz/model/view_transform.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zov::kuz {
class Model;
}

namespace zov::kuz::window {

class CommandTable;
class KuzEditor;
struct DbaseRecordState;

// One "Punkt Info" dialog over the point list. The dialog edits a copy of the record
// (`buffer`); "&<" and "&>" store it first when the user wants to, then take the copy of
// the neighbouring record. Whatever the dialog stores goes over the record the copy was
// taken from, never over another one.
class PointInfoSession {
public:
    PointInfoSession(KuzEditor& editor, punkttype* record, int runningNumber, int objectNumber);

    // The pixel of the clicked point in the map, by which the dialog is placed (its
    // bottom 30 pixels below it, its left 20 pixels right of it); none for a dialog
    // not opened by a click.
    std::optional<PixelPoint> pixel;

    punkttype& buffer() { return m_buffer; }
    const punkttype* record() const { return m_record; }
    int runningNumber() const { return m_running; }
    int objectNumber() const { return m_object; }
    // Whether the record has a neighbour in the list (-1 the previous, +1 the next).
    bool canStep(int direction) const;
    // "&<" (-1) or "&>" (+1). With `changed` the question " Gem ændringer J/N ?" comes
    // first; yes stores the buffer. Then, when there is a neighbour, its copy becomes the
    // buffer, "Løbenr." counts down or up, the view is centred on it (size kept), the map
    // is redrawn and the point is marked. False when there was no neighbour.
    bool step(int direction, bool changed);
    // "&OK" with a change: the buffer over its record, the selection count following
    // the selection box, the catalogue marked changed.
    void store();
    // Closed without storing: info lines typed into the copy and stored nowhere go.
    void discard();
    // Whether the dialog stored anything (OK or a step), and how often.
    bool stored() const { return m_stores > 0; }
    int stores() const { return m_stores; }
    // "&DB": the attribute record of the buffer's point in the record window "Database".
    // "Database er ikke åben" without an imported table, "Ugyldigt Databaselink" when
    // no table of the import has the point's code or the origin is no record index.
    bool showRecord();

private:
    KuzEditor& m_editor;
    punkttype* m_record;
    punkttype m_buffer;
    int m_running, m_object;
    std::uint32_t m_serial;
    int m_stores = 0;
};

// The attribute table and record of a point as the import linked them: the table of
// the import whose code has the point's code-table key, the origin + 1 as its record.
// Nothing when the link does not hold.
std::optional<DbaseRecordState> pointRecordLink(KuzEditor& editor, const punkttype& point);

// The dialogs of the family.
class InfoTextPort {
public:
    virtual ~InfoTextPort() = default;
    // "Punkt Info" over the session's buffer, modal. True for "&OK" (the dialog stores
    // through the session), false for "&Afbryd" or the close box.
    virtual bool showPointInfo(PointInfoSession& session) = 0;
    // The record window "Database" over `state` (file and record set).
    virtual void showPointRecord(DbaseRecordState& state) = 0;
    // The stepped-to point marked on the map, its number as the hint.
    virtual void markPoint(double xp, double yp, const std::string& number) = 0;
    // "Info linier" with `caption` and the memo's lines to start from; the lines on
    // "&OK", nothing on cancel.
    virtual std::optional<std::vector<std::string>>
    typeInfoLines(const std::string& caption, const std::vector<std::string>& lines) = 0;
    // Shows the palette "Ny tekst" (not modal, on top), its fields from `form`; its
    // "&Placér" calls placeNewText.
    virtual void showNewText(const TextForm& form) = 0;
    // "Info for koder": true on "&OK" (the table is base::colourTables().codeInfoTable).
    virtual bool askCodeInfoTable() = 0;
};

// The family's state between commands: the block "In&dsæt Info" made for the next
// object, with the catalogue it belongs to.
struct InfoTextState {
    const infotype* pendingInfo = nullptr;
    std::uint32_t pendingSerial = 0;
};

// "&Placér" of "Ny tekst": the fields into the text template. With both plane
// coordinates given the text is made at once and the mode stays; with a dash in either
// the mode becomes (602, 1) "Udpeg placering" and the next click places it. A field
// that is no number shows its message and nothing changes: false.
bool placeNewText(KuzEditor& editor, const TextForm& form);

// The lines "In&dsæt Info" shows: those typed for the next object and not yet taken.
std::vector<std::string> pendingInfoLines(KuzEditor& editor);
// "In&dsæt Info" answered: the lines become the block the next object takes (record
// number 90 each), in place of lines typed before and not taken; no lines leave no block.
void setPendingInfoLines(KuzEditor& editor, const std::vector<std::string>& lines);

// "&Indsæt Info" of the codes: every undeleted point whose code-table key is one of the
// table's codes gets a new block: copies of its own lines, then "90 <text>" for each
// matching row. Points that shared a block and match the same rows share the new one;
// the blocks given up go (releaseInfoBlocks). The number of points that got lines.
int insertCodeInfo(Model& model, const std::vector<std::pair<std::string, std::string>>& table);

void registerInfoTextCommands(CommandTable& commands);

} // namespace zov::kuz::window
