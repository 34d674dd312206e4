#pragma once
// The page setup of the text editor (TprnFrm1, "Udskriv"): the six margins in millimetres
// and the switches for header and footer and for line numbers. No behaviour of its own.

#include <QDialog>

class QCheckBox;
class QLineEdit;

namespace zov::catedit {

class TprnFrm1 : public QDialog {
    Q_OBJECT
public:
    explicit TprnFrm1(QWidget* parent = nullptr);
    QLineEdit* EditLeft = nullptr;
    QLineEdit* EditRight = nullptr;
    QLineEdit* EditTop = nullptr;
    QLineEdit* EditBottom = nullptr;
    QLineEdit* EditHeader = nullptr;
    QLineEdit* EditFooter = nullptr;
    QCheckBox* CheckBox1 = nullptr;     // "Udskriv Header/Footer"
    QCheckBox* CBLineNumbers = nullptr; // "Linje numre"
};

} // namespace zov::catedit
