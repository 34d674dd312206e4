#pragma once
// The print job: one sheet with the map inside the print area at its scale, centred on
// the page, the border, the title above the area and the standard title block under it.
// The map is drawn by the editor's redraw at the printer's resolution.

#include "kuz/exchange/print_area.h"
#include "kuz/exchange/title_block.h"
#include "kuz/model/render/map_redraw.h"

#include <string>

class QPrinter;

namespace zov::kuz {
class Model;
}

namespace zov::kuz::ui {

struct PrintJob {
    Model* model = nullptr;
    PrintArea* area = nullptr;
    render::RedrawSettings settings; // the map's look; background the map's colour
    TitleBlockTexts texts;
};

// Prints onto `printer` (already chosen: a QPrintDialog or a PDF file). False, with the
// Danish reason in `error`, when the sheet cannot be made (an area past the picture cap,
// a printer that cannot be opened); nothing is then printed. The view is put back and
// the caller redraws the screen.
bool printGo(QPrinter& printer, PrintJob& job, std::string* error);

// The same into a PDF file (one page of the printer's default paper): "Filen <navn> kan
// ikke gemmes !" when the file cannot be written.
bool printToPdf(const std::string& file, PrintJob& job, std::string* error);

} // namespace zov::kuz::ui
