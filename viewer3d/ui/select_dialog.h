#pragma once
// TselectF ("Vælg"): chooseObjectType, the modal chooser of an object type. A label
// beginning with "Type" lists the seventeen type captions; the edit box starts with the
// current text; OK gives the keyword before the caption's " - ".

#include <QDialog>

#include <optional>
#include <string>

class QComboBox;

namespace zov::viewer3d {

class TselectF : public QDialog {
    Q_OBJECT
public:
    TselectF(const std::string& current, const std::string& caption, QWidget* parent = nullptr);
    QComboBox* box() const { return m_box; }
    // The keyword of the chosen text (Windows-1252).
    std::string chosen() const;

private:
    QComboBox* m_box = nullptr;
};

// The chosen keyword, nothing on cancel.
std::optional<std::string> chooseObjectType(const std::string& current, const std::string& caption,
                                            QWidget* parent = nullptr);

} // namespace zov::viewer3d
