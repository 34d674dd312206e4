#pragma once
// The dialogs of the polygon operations: "Polygon-operationer" (TPolyOprF) of the picked
// areas, "Buffer" (TBufferFrm1) and "Polygon operationer" (TPolygonFrm1) by codes.

#include <QDialog>

#include <array>
#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zov::kuz::selection {

// "Polygon-operationer" (TPolyOprF): "Klip", "Fælles", "Ikke fælles", "Samlet"; "&OK".
class TPolyOprF : public QDialog {
    Q_OBJECT
public:
    explicit TPolyOprF(QWidget* parent = nullptr);
    int operation() const; // 0 to 3
    std::array<QRadioButton*, 4> items{};
    QPushButton* ok = nullptr;
};

// What "&OK" of "Buffer" (TBufferFrm1) hands to the buffer operation.
struct BufferRequest {
    std::string code, newCode;
    int lineEnds = 1; // 0 "Kantet", 1 "Rund", 2 "Miter"
    bool lines = false;
    double hiddenValue = 0.1;
    double distance = 1.0;
};

// "Buffer", not modal and kept: each "&OK" runs `run` with the request; a distance that is
// no number is refused with "Ulovligt input" and nothing runs.
class TBufferFrm1 : public QDialog {
    Q_OBJECT
public:
    TBufferFrm1(std::function<void(const BufferRequest&)> run, QWidget* parent = nullptr);
    // The lists, refilled each time the window is shown: the used codes and every code
    // of the code table with the active code preset.
    void setCodes(const std::vector<std::string>& usedCodes,
                  const std::vector<std::string>& tableCodes, const std::string& activeCode);
    QComboBox* code = nullptr;
    QComboBox* newCode = nullptr;
    QLineEdit* distance = nullptr;
    QCheckBox* lines = nullptr;
    std::array<QRadioButton*, 3> lineEnds{};

    void accept() override;

private:
    std::function<void(const BufferRequest&)> m_run;
    QLineEdit* m_hidden = nullptr;
};

// What "&OK" of "Polygon operationer" (TPolygonFrm1) hands to the polygon operation.
struct PolygonRequest {
    std::string code1, code2, newCode;
    int operation = 0; // 0 "Klip", 1 "Fælles", 2 "Ikke Fælles", 3 "Samlet"
    bool merge = true; // "Flet resultat"
};

// "Polygon operationer", not modal, kept and on top: each "&OK" runs `run`; a button
// "Udpeg punkt" asks `pick` for the code of a picked point for its list (1 to 3).
class TPolygonFrm1 : public QDialog {
    Q_OBJECT
public:
    TPolygonFrm1(std::function<void(const PolygonRequest&)> run, std::function<void(int)> pick,
                 QWidget* parent = nullptr);
    void setCodes(const std::vector<std::string>& usedCodes,
                  const std::vector<std::string>& tableCodes, const std::string& activeCode);
    // The code a pick found for list `tag` (1 to 3).
    void setPickedCode(int tag, const std::string& code);
    std::array<QComboBox*, 3> codes{};
    std::array<QRadioButton*, 4> operations{};
    QCheckBox* merge = nullptr;

    void accept() override;

private:
    std::function<void(const PolygonRequest&)> m_run;
};

} // namespace zov::kuz::selection
