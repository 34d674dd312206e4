#pragma once
// The polygon operations and buffers of "&Konstruktion": "Valg ved &Koder" and "&Buffer"
// open their kept windows through ConstructPort, whose "&OK" runs the routines below;
// "Valg ved &Udpeg" asks for the operation and then picks two areas
// (mode::polygonOperationByPick). The
// results are new area objects after the last point; the operands stay as they were.

#include <string_view>

namespace zov::kuz::window {

class KuzEditor;

// "&OK" of "Polygon operationer": the areas of code 1 with those of code 2 (the texts
// are taken by their code key), `operation` 0 "Klip" .. 3 "Samlet", all at once with
// `merge` ("Flet resultat"). The rings made; the map is redrawn.
int runPolygonOperation(KuzEditor& editor, std::string_view code1, std::string_view code2,
                        std::string_view newCode, int operation, bool merge);

// "&OK" of "Buffer": the paths of `code` offset by `distance`; `lineEnds` 0 "Kantet",
// 1 "Rund", 2 "Miter"; `lines` ("Linjer") offsets them as open lines. The rings made.
int runBuffer(KuzEditor& editor, std::string_view code, std::string_view newCode, int lineEnds,
              bool lines, double distance);

// "Udpeg punkt" beside code list `box` (1-3): mode::polygonCodePick(box), whose pick puts the
// picked point's code key into that list.
void startPolygonCodePick(KuzEditor& editor, int box);

// "Valg ved &Udpeg" once its mode is set: the operation of the two area picks ("Polygon-
// operationer"; without a window the preselected "Klip"). Closed without "&OK": Info,
// and false.
bool askPolygonOperation(KuzEditor& editor);

} // namespace zov::kuz::window
