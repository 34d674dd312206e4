#pragma once
// "Projicér valgte" (the window of "Proj. &valgte på linie"): the two distances, whether
// the points move or are copied, whether the feet become vertices of the line, the
// dimension and the connecting lines. "&OK" keeps the window open while a distance is
// no number ("Ulovligt input").

#include "kuz/selection/project_on_line.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace zov::kuz::selection {

class TProjectSelectedForm : public QDialog {
public:
    explicit TProjectSelectedForm(const ProjectionFields& start, QWidget* parent = nullptr);
    ProjectionFields fields() const;

    QLineEdit* edit1 = nullptr;               // "Max. proj. afstand:"
    QLineEdit* edit2 = nullptr;               // "Snap til pkt afstand:"
    std::array<QRadioButton*, 2> moveOrNew{}; // "Flyt valgte", "Opret nye"
    std::array<QRadioButton*, 2> onLine{};    // "Nye på linje", "Ikke nye på linje"
    std::array<QRadioButton*, 2> dimension{}; // "2D", "3D"
    QCheckBox* connect = nullptr;             // "Forbind med linjer"
};

} // namespace zov::kuz::selection
