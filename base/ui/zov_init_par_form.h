#pragma once
// The choice of a task template when a project folder is initialised (TzovInitParF,
// "Initialisér ZOV-mappe"): the templates of zovinit.par by short name, with the long
// name and the source folder of the one chosen; the source folder may be edited.

#include "base/core/init_lines.h"

#include <QDialog>

#include <vector>

class QLineEdit;
class QListWidget;

namespace zov::base {

class TzovInitParF : public QDialog {
    Q_OBJECT

public:
    TzovInitParF(QWidget* parent, const QString& targetFolder, const std::vector<initline>& lines);

    // The source folder as shown (and perhaps edited), Windows-1252.
    std::string sourceFolder() const;
    QListWidget* list() const { return m_list; }
    QLineEdit* sourceField() const { return m_source; }
    QLineEdit* descriptionField() const { return m_description; }

private:
    std::vector<initline> m_lines;
    QListWidget* m_list;
    QLineEdit* m_target;
    QLineEdit* m_description;
    QLineEdit* m_source;
};

} // namespace zov::base
