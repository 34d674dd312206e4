#pragma once
// The about box of the editors (TAboutBoxEditor, "Om KUZ..."): project folder, catalogue,
// number of lines and task, filled by the caller, the program picture and version. A
// click on either panel or "&OK" closes it, but never before half a second has passed
// since it was shown, so a click meant for the window below does not close it unseen.

#include "base/ui/minimum_shown_dialog.h"

class QLabel;
class QLineEdit;

namespace zov::base {

class TAboutBoxEditor : public MinimumShownDialog {
    Q_OBJECT

public:
    explicit TAboutBoxEditor(QWidget* parent = nullptr);

    // The fields "Projekt-Mappe", "Punktkatalog", "Antal linjer" and "Opgave".
    void setFields(const QString& projectFolder, const QString& catalogue, const QString& lineCount,
                   const QString& task);
    // The product's web page behind the link label; without one the label is hidden.
    void setWebPage(const QString& url);

    QLineEdit* projectFolderField() const { return m_folder; }
    QLabel* titleLabel() const { return m_title; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* m_folder = nullptr;
    QLineEdit* m_catalogue = nullptr;
    QLineEdit* m_lines = nullptr;
    QLineEdit* m_task = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_link = nullptr;
};

} // namespace zov::base
