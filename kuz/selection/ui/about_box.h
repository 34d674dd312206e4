#pragma once
// The editor's about box "Om KUZ..." (TAboutBox): the program's version and the
// statistics of the loaded project and catalogue (aboutStatistics). Modal; "&OK" or a
// click on either panel closes it, never sooner than half a second after it was shown.

#include "kuz/selection/about_statistics.h"

#include "base/ui/minimum_shown_dialog.h"

#include <array>

class QLabel;
class QLineEdit;

namespace zov::kuz::selection {

class TAboutBox : public base::MinimumShownDialog {
    Q_OBJECT

public:
    explicit TAboutBox(QWidget* parent = nullptr);
    void setStatistics(const AboutStatistics& statistics);

    QLineEdit* field(const char* objectName) const;
    QLabel* gridLabel() const { return m_gridLabel; }

private:
    QLineEdit* m_folder = nullptr;
    QLineEdit* m_catalogue = nullptr;
    QLineEdit* m_points = nullptr;
    QLineEdit* m_texts = nullptr;
    QLineEdit* m_infoLines = nullptr;
    QLineEdit* m_task = nullptr;
    QLineEdit* m_selected = nullptr;
    std::array<QLabel*, 3> m_axisLabels{};
    std::array<QLineEdit*, 3> m_minimum{};
    std::array<QLineEdit*, 3> m_maximum{};
    QLabel* m_gridLabel = nullptr;
    QLineEdit* m_grid = nullptr;
};

} // namespace zov::kuz::selection
