#include "kuz/exchange/selection_export.h"

#include "kuz/model/catalogue_writer.h"
#include "kuz/model/model.h"
#include "kuz/model/point_exports.h"
#include "platform/cp1252.h"
#include "platform/ui_port.h"

namespace zov::kuz {

using namespace zov::platform::literals;

bool exportSelectionAsKmsList(Model& model) {
    platform::ui().setStatus(0, "Exportér valgte til KMS-format"_cp);
    if (!exportKmsCoordinateList(model))
        return false;
    platform::ui().setStatus(1, "Valgte data gemt ...");
    return true;
}

bool copySelectionAsCatalogueLines(Model& model, SaveSession& session) {
    session.saveMode = SaveMode::Clipboard;
    return Save_win(model, session, false);
}

} // namespace zov::kuz
