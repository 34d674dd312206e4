#pragma once
// "Find Punkt" (TFindForm): the numbers of the points shown, and the search text "&OK"
// leaves for the find routine of the model.

#include "kuz/model/model.h"

#include <QDialog>

#include <string>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace zov::kuz::construct {

class TFindForm : public QDialog {
    Q_OBJECT
public:
    TFindForm(const Model& model, QWidget* parent = nullptr);
    // The search text "&OK" left (what the find routine of the model looks for).
    std::string searchText() const;

    QLineEdit* Edit1 = nullptr;
    QListWidget* ListBox1 = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    const Model& m_model;
};

} // namespace zov::kuz::construct
