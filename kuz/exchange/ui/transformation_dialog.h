#pragma once
// "Koordinat-transformationer" (TKMSTransF): the selected points and texts from one
// system label to another through the transformation library. The library is reached
// through a backend, so the dialog runs against the bound libzovtrf.so or a stand-in.

#include "kuz/exchange/selection_transform.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <string>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace zov::kuz {
class Model;
}

namespace zov::kuz::ui {

struct TransformBackend {
    // Binds the library: false when it is missing.
    std::function<bool()> bind;
    std::function<int(const std::string& folder)> initLibrary2;
    std::function<std::string()> versionId;
    TransformCall transform;
    std::function<void()> terminate; // KMSTR_TerminateLibrary and the unload
};
// The backend over base::transformLibrary() (libzovtrf.so).
TransformBackend libraryBackend();

class TKMSTransF : public QDialog {
    Q_OBJECT
public:
    // `geoidFolder`: the folder part of the geoid table path (kelu.par entry 140).
    TKMSTransF(Model& model, TransformBackend backend, const std::string& geoidFolder,
               QWidget* parent = nullptr);
    ~TKMSTransF() override;

    // "&Transformér".
    void TransformClick();

    QComboBox* fromBox = nullptr;
    QComboBox* toBox = nullptr;
    QLineEdit* versionField = nullptr;
    QPushButton* transformButton = nullptr;

private:
    Model& m_model;
    TransformBackend m_backend;
    bool m_bound = false;
    std::optional<int> m_initStatus;
};

// "&Transformation": refuses without a selection, else the dialog with the from label of
// the project's system, modal.
void KMSTrans1Click(Model& model, TransformBackend backend, const std::string& geoidFolder,
                    QWidget* parent);

} // namespace zov::kuz::ui
