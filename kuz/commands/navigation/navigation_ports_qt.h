#pragma once
// The Qt dialogs of the frame's own families: the coordinate dialog of "Vindue Center -
// Indtast".

#include "kuz/commands/navigation/navigation_commands.h"

class QWidget;

namespace zov::kuz::window {

class QtCentreEntryPort : public CentreEntryPort {
public:
    explicit QtCentreEntryPort(QWidget* parent) : m_parent(parent) {}
    // `TgetCoordF` captioned "Vindue center", its third field "Min. str.".
    std::optional<CentreEntry> askCentre(const CentreEntry& start) override;

private:
    QWidget* m_parent;
};

} // namespace zov::kuz::window
