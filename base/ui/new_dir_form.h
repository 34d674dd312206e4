#pragma once
// The small window that asks for the name of a new folder (TnewDirForm, "ZOV Landmåling").

#include <QDialog>

class QLineEdit;

namespace zov::base {

class TnewDirForm : public QDialog {
    Q_OBJECT

public:
    explicit TnewDirForm(QWidget* parent = nullptr);
    QString folderName() const;
    QLineEdit* nameField() const { return m_name; }

private:
    QLineEdit* m_name;
};

} // namespace zov::base
