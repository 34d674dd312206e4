#include "kuz/commands/navigation/navigation_ports_qt.h"

#include "base/core/project_settings.h"
#include "base/core/text.h"
#include "kuz/construct/ui/coordinate_dialog.h"
#include "platform/qt/qt_text.h"

#include <QDialog>

namespace zov::kuz::window {

std::optional<CentreEntry> QtCentreEntryPort::askCentre(const CentreEntry& start) {
    // The first two labels are the catalogue's column texts (kelu.par entries 39 and 40).
    const auto& captions = base::settings().listingCaptions;
    construct::CoordinateEntry entry{start.first, start.second, start.size};
    construct::TgetCoordF dialog(entry,
                                 {platform::toQString(base::trimBlanks(captions[2])),
                                  platform::toQString(base::trimBlanks(captions[3])),
                                  QStringLiteral("Min. str.")},
                                 m_parent);
    dialog.setWindowTitle(QStringLiteral("Vindue center"));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return CentreEntry{entry.first, entry.second, entry.height};
}

} // namespace zov::kuz::window
