#include "kuz/exchange/ui/transformation_dialog.h"

#include "base/core/project_settings.h"
#include "kuz/model/model.h"
#include "platform/cp1252.h"
#include "platform/qt/qt_text.h"
#include "platform/ui_port.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>

namespace zov::kuz::ui {

using namespace zov::platform::literals;
using platform::fromQString;
using platform::toQString;

TransformBackend libraryBackend() {
    TransformBackend backend;
    backend.bind = [] {
        int status = 1;
        base::bindTransformLibrary(status);
        return status == 0;
    };
    backend.initLibrary2 = [](const std::string& folder) {
        return base::transformLibrary().initLibrary2(folder.c_str());
    };
    backend.versionId = [] {
        std::array<char, 256> buffer{};
        base::transformLibrary().getVersionID(buffer.data(), 255);
        return std::string(buffer.data());
    };
    backend.transform = transformThroughLibrary(base::transformLibrary());
    backend.terminate = [] {
        base::transformLibrary().terminateLibrary();
        base::transformLibrary().release();
    };
    return backend;
}

TKMSTransF::TKMSTransF(Model& model, TransformBackend backend, const std::string& geoidFolder,
                       QWidget* parent)
    : QDialog(parent), m_model(model), m_backend(std::move(backend)) {
    setWindowTitle(QStringLiteral("Koordinat-transformationer"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    fromBox = new QComboBox;
    toBox = new QComboBox;
    for (QComboBox* box : {fromBox, toBox}) {
        box->setEditable(true);
        for (const std::string& label : transformationLabels())
            box->addItem(QString::fromStdString(label));
    }
    fromBox->setCurrentText(QStringLiteral("s34j"));
    toBox->setCurrentText(QStringLiteral("utm32_ed50"));
    versionField = new QLineEdit;
    versionField->setReadOnly(true);
    form->addRow(QStringLiteral("Fra system"), fromBox);
    form->addRow(QStringLiteral("Til system"), toBox);
    form->addRow(versionField);
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    transformButton = new QPushButton(QStringLiteral("&Transformér"));
    auto* cancel = new QPushButton(QStringLiteral("&Afbryd"));
    buttons->addStretch();
    buttons->addWidget(transformButton);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(transformButton, &QPushButton::clicked, this, [this] { TransformClick(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    m_bound = m_backend.bind && m_backend.bind();
    if (!m_bound) {
        platform::ui().showError("KMSTrans er ikke installeret!");
        return;
    }
    m_initStatus = m_backend.initLibrary2(geoidFolder);
    if (*m_initStatus != 0) {
        platform::ui().showError("Fejl i KMSTrans (" + std::to_string(*m_initStatus) +
                                 "), tjek geoide-mappe!");
        return;
    }
    versionField->setText(QStringLiteral("TrLib: ") + toQString(m_backend.versionId()));
    // The whole version shows, from its start: the field is as wide as its text.
    const QFontMetrics metrics = versionField->fontMetrics();
    versionField->setMinimumWidth(metrics.horizontalAdvance(versionField->text()) +
                                  2 * metrics.averageCharWidth());
    versionField->setCursorPosition(0);
}

TKMSTransF::~TKMSTransF() {
    if (m_bound && m_initStatus == 0 && m_backend.terminate)
        m_backend.terminate();
}

void TKMSTransF::TransformClick() {
    if (m_model.selectedCount == 0) {
        platform::ui().showError("Der er ikke valgt punkter !");
        return;
    }
    // An unbound or failed library is never called.
    if (!m_bound) {
        platform::ui().showError("KMSTrans er ikke installeret!");
        return;
    }
    if (m_initStatus != 0) {
        platform::ui().showError("Fejl i KMSTrans (" + std::to_string(*m_initStatus) +
                                 "), tjek geoide-mappe!");
        return;
    }
    const std::string from = fromQString(fromBox->currentText());
    const std::string to = fromQString(toBox->currentText());
    const std::string warning = activeSystemWarning(from, m_model.settings.axisOrder);
    if (!warning.empty())
        platform::ui().showErrorOfferingSilence(warning);
    const SelectionTransformOutcome outcome =
        transformSelection(m_model, from, to, m_backend.transform);
    if (!outcome.applied) {
        // Nothing was changed: the drawing stays in its system, so no advice to switch.
        platform::ui().showError(outcome.failure);
        return;
    }
    platform::ui().showInfo("Skift koordinatsystem i parameter-opsætning"_cp);
    accept();
}

void KMSTrans1Click(Model& model, TransformBackend backend, const std::string& geoidFolder,
                    QWidget* parent) {
    if (model.selectedCount == 0) {
        platform::ui().showError("Der er ikke valgt punkter !");
        return;
    }
    TKMSTransF dialog(model, std::move(backend), geoidFolder, parent);
    dialog.fromBox->setCurrentText(
        toQString(fromLabelOfSystem(base::settings().coordinateSystemName)));
    dialog.exec();
}

} // namespace zov::kuz::ui
