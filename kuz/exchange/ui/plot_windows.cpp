#include "kuz/exchange/ui/plot_windows.h"

#include "base/core/number_format.h"
#include "base/core/project_parameters.h"
#include "base/core/project_settings.h"
#include "base/core/text.h"
#include "base/ui/dialog_buttons.h"
#include "kuz/exchange/plot_parameters.h"
#include "kuz/exchange/ui/exec_file.h"
#include "kuz/exchange/ui/window_texts.h"
#include "kuz/model/model.h"
#include "platform/paths.h"
#include "platform/qt/qt_text.h"
#include "platform/ui_port.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <limits>
#include <map>

namespace zov::kuz::ui {

using platform::fromQString;
using platform::toQString;

namespace {

using window_texts::scaleItems;

// The plot program through the runner component: hidden, waiting, normal priority.
class ExecFileRunner final : public platform::ProcessRunner {
public:
    explicit ExecFileRunner(TExecFile& exec) : m_exec(exec) {}
    bool run(const platform::ProcessRequest& request, std::string* error) override {
        m_exec.CommandLine = QString::fromStdString(request.program);
        m_exec.Parameters.clear();
        for (const std::string& argument : request.arguments)
            m_exec.Parameters << QString::fromStdString(argument);
        const bool started = m_exec.Execute();
        if (!started && error)
            *error = m_exec.errorText().toStdString();
        return started;
    }

private:
    TExecFile& m_exec;
};

} // namespace

TplotFrm1::TplotFrm1(Model& model, PrintArea& area, QWidget* parent)
    : QDialog(parent), m_model(model), m_area(area), m_exec(new TExecFile(this)) {
    setWindowTitle(QStringLiteral("HPGL-Plot"));
    m_exec->Associate = false;
    m_exec->Wait = true;
    m_exec->WindowStyle = TExecFile::wsHide;
    m_exec->Priority = TExecFile::pcNormal;
    m_exec->WaitStyle = TExecFile::wRegular;

    auto* layout = new QVBoxLayout(this);
    auto* top = new QFormLayout;
    auto* fileRow = new QHBoxLayout;
    fileField = new QLineEdit;
    auto* browse = new QPushButton(QStringLiteral("..."));
    fileRow->addWidget(fileField);
    fileRow->addWidget(browse);
    top->addRow(QStringLiteral("Plotfil"), fileRow);
    scaleBox = new QComboBox;
    scaleBox->setEditable(true);
    for (const char* item : scaleItems)
        scaleBox->addItem(QString::fromLatin1(item));
    scaleBox->setCurrentText(QStringLiteral("1000"));
    top->addRow(QStringLiteral("Målestok"), scaleBox);
    layout->addLayout(top);

    auto* options = new QHBoxLayout;
    onlySelected = new QCheckBox(QStringLiteral("Kun valgte"));
    northArrow = new QCheckBox(QStringLiteral("Nordpil"));
    auto* placeArrow = new QPushButton(QStringLiteral("Udpeg"));
    options->addWidget(onlySelected);
    options->addWidget(northArrow);
    options->addWidget(placeArrow);
    options->addStretch();
    layout->addLayout(options);

    auto* areaGroup = new QGroupBox(QStringLiteral("Plotudsnit"));
    auto* areaRow = new QHBoxLayout(areaGroup);
    auto* pick = new QPushButton(QStringLiteral("Udpeg område"));
    auto* move = new QPushButton(QStringLiteral("Flyt område"));
    rotation = new QSpinBox;
    rotation->setRange(-355, 355);
    rotation->setSingleStep(5);
    areaRow->addWidget(pick);
    areaRow->addWidget(move);
    areaRow->addWidget(new QLabel(QStringLiteral("Drejning af plot")));
    areaRow->addWidget(rotation);
    layout->addWidget(areaGroup);

    auto* paperGroup = new QGroupBox(QStringLiteral("Papir Format"));
    auto* paper = new QFormLayout(paperGroup);
    xSize = new QLineEdit;
    ySize = new QLineEdit;
    xSize->setReadOnly(true);
    ySize->setReadOnly(true);
    paper->addRow(QStringLiteral("X-størrelse (mm)"), xSize);
    paper->addRow(QStringLiteral("Y-størrelse (mm)"), ySize);
    standardFormat = new QCheckBox(QStringLiteral("Standardformat"));
    formatList = new QComboBox;
    formatList->setEnabled(false);
    paper->addRow(standardFormat, formatList);
    rotate90 = new QCheckBox(QStringLiteral("Rotér 90 grader"));
    paper->addRow(rotate90);
    layout->addWidget(paperGroup);

    auto* buttons = new QHBoxLayout;
    auto* parameters = new QPushButton(QStringLiteral("P&arametre"));
    auto* plotButton = new QPushButton(QStringLiteral("&Plot"));
    auto* close = new QPushButton(QStringLiteral("&Luk"));
    buttons->addWidget(parameters);
    buttons->addStretch();
    buttons->addWidget(plotButton);
    buttons->addWidget(close);
    layout->addLayout(buttons);

    connect(browse, &QPushButton::clicked, this, [this] {
        platform::FileRequest request;
        request.caption = "Plotfil";
        request.fileName = fromQString(fileField->text());
        request.save = true;
        if (const auto file = platform::ui().selectFile(request))
            fileField->setText(QString::fromStdString(*file));
    });
    connect(fileField, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_plot.plotfil = fromQString(text); });
    connect(scaleBox, &QComboBox::currentTextChanged, this, [this] { scaleChanged(); });
    connect(placeArrow, &QPushButton::clicked, this,
            [this] { emit frameRequested(FrameRequest::PlaceNorthArrow); });
    connect(pick, &QPushButton::clicked, this, [this] {
        m_area.areaDefined = true;
        emit frameRequested(FrameRequest::PickArea);
    });
    connect(move, &QPushButton::clicked, this,
            [this] { emit frameRequested(FrameRequest::MoveFrame); });
    connect(rotation, &QSpinBox::valueChanged, this, [this](int degrees) {
        rotatePlotArea(m_area, m_plot, degrees);
        emit frameRequested(FrameRequest::Redraw);
    });
    connect(standardFormat, &QCheckBox::clicked, this, [this](bool on) {
        if (m_plot.rotatePlot) {
            platform::ui().showError(fromQString(
                QStringLiteral("Der kan ikke ændres størrelse efter drejning af plot")));
            return;
        }
        formatList->setEnabled(on);
    });
    connect(formatList, &QComboBox::activated, this, [this](int index) {
        std::string error;
        if (!applyPaperFormat(m_area, m_plot, index, &error)) {
            if (!error.empty())
                platform::ui().showError(error);
            return;
        }
        showPaperSize();
        emit frameRequested(FrameRequest::Redraw);
    });
    connect(parameters, &QPushButton::clicked, this, [this] {
        TplotFrm2 dialog(base::projectParameters(), this);
        if (dialog.exec() == QDialog::Accepted) {
            dialog.store();
            base::writeProjectParameters();
        }
    });
    connect(plotButton, &QPushButton::clicked, this, [this] { Plot1Click(); });
    connect(close, &QPushButton::clicked, this, &QDialog::close);
}

void TplotFrm1::prepare(const std::string& taskFileName) {
    fileField->setText(QString::fromStdString(taskFileName));
    m_area.scaleDenominator = 1000;
    scaleBox->setCurrentText(QStringLiteral("1000"));
    formatList->clear();
    for (const std::string& item : paperFormatItems())
        formatList->addItem(QString::fromStdString(item));
    formatList->setCurrentIndex(0);
    m_plot.rotatePlot = false;
    showPaperSize();
}

void TplotFrm1::showPaperSize() {
    xSize->setText(QString::fromStdString(base::formatReal(m_area.paperWidthMm, 8, 0)));
    ySize->setText(QString::fromStdString(base::formatReal(m_area.paperHeightMm, 8, 0)));
}

void TplotFrm1::scaleChanged() {
    std::string error;
    if (!applyPlotScale(m_area, m_plot, fromQString(scaleBox->currentText()), &error)) {
        // A scale being typed is not yet a number; only the turned plot is a refusal.
        if (m_plot.rotatePlot)
            platform::ui().showError(error);
        return;
    }
    showPaperSize();
}

void TplotFrm1::Plot1Click() {
    m_plot.selectedOnly = onlySelected->isChecked();
    m_plot.rotate90 = rotate90->isChecked();
    m_plot.northArrow = northArrow->isChecked();
    m_plot.plotfil = fromQString(fileField->text());
    ExecFileRunner runner(*m_exec);
    runPlot(m_model, m_area, m_plot, fromQString(scaleBox->currentText()), input, programFolder,
            runner);
}

TplotFrm2::TplotFrm2(base::ProjectParameters& parameters, QWidget* parent)
    : QDialog(parent), m_parameters(parameters) {
    setWindowTitle(QStringLiteral("Plot parametre"));
    setMinimumWidth(480); // all five page tabs in view
    auto* layout = new QVBoxLayout(this);
    auto* tabs = new QTabWidget;
    layout->addWidget(tabs);
    std::map<std::string, QFormLayout*> pages;
    std::map<std::string, QFormLayout*> groups;
    const auto& fields = plotParameterFields();
    const std::vector<PlotFieldValue> values = readPlotParameters(parameters);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const PlotParameterField& field = fields[i];
        const PlotFieldValue& value = values[i];
        QFormLayout*& page = pages[field.page];
        if (!page) {
            auto* widget = new QWidget;
            page = new QFormLayout(widget);
            tabs->addTab(widget, QString::fromUtf8(field.page));
        }
        QFormLayout* target = page;
        if (*field.group) {
            QFormLayout*& group = groups[std::string(field.page) + "/" + field.group];
            if (!group) {
                auto* box = new QGroupBox(QString::fromUtf8(field.group));
                group = new QFormLayout(box);
                page->addRow(box);
            }
            target = group;
        }
        const QString caption = QString::fromUtf8(field.caption);
        QWidget* control = nullptr;
        switch (field.kind) {
        case PlotFieldKind::Check: {
            auto* box = new QCheckBox(caption);
            box->setChecked(value.checked);
            target->addRow(box);
            control = box;
            break;
        }
        case PlotFieldKind::List: {
            auto* list = new QComboBox;
            for (const std::string& item : field.items)
                list->addItem(QString::fromStdString(item));
            list->setCurrentIndex(value.listIndex);
            target->addRow(caption, list);
            control = list;
            break;
        }
        case PlotFieldKind::Spin: {
            auto* spin = new QSpinBox;
            spin->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
            spin->setValue(value.spin);
            target->addRow(caption, spin);
            control = spin;
            break;
        }
        case PlotFieldKind::Text:
        case PlotFieldKind::File: {
            auto* edit = new QLineEdit(toQString(value.text));
            control = edit;
            if (field.kind == PlotFieldKind::File) {
                auto* row = new QHBoxLayout;
                auto* browse = new QPushButton(QStringLiteral("..."));
                row->addWidget(edit);
                row->addWidget(browse);
                target->addRow(caption, row);
                for (const PlotFileBrowse& b : plotFileBrowses())
                    if (b.entry == field.entry)
                        connect(browse, &QPushButton::clicked, this, [edit, b] {
                            platform::FileRequest request;
                            request.caption = fromQString(QString::fromUtf8(b.title));
                            request.filter = b.filter;
                            request.defaultExtension = b.defaultExtension;
                            // The code table's file kind (2) gives the folder.
                            request.folder =
                                platform::pathFromText(base::settings().kindFolders[2]);
                            if (const auto file = platform::ui().selectFile(request))
                                edit->setText(QString::fromStdString(*file));
                        });
            } else {
                target->addRow(caption, edit);
            }
            break;
        }
        }
        control->setObjectName(QStringLiteral("entry%1").arg(field.entry));
        controls.push_back(control);
    }
    auto* buttons = new QHBoxLayout;
    base::addOkCancel(this, buttons);
    layout->addLayout(buttons);
}

void TplotFrm2::store() {
    const auto& fields = plotParameterFields();
    std::vector<PlotFieldValue> values(fields.size());
    for (std::size_t i = 0; i < fields.size(); ++i) {
        QWidget* control = controls[i];
        PlotFieldValue& value = values[i];
        if (auto* box = qobject_cast<QCheckBox*>(control))
            value.checked = box->isChecked();
        else if (auto* list = qobject_cast<QComboBox*>(control))
            value.listIndex = list->currentIndex();
        else if (auto* spin = qobject_cast<QSpinBox*>(control))
            value.spin = spin->value();
        else if (auto* edit = qobject_cast<QLineEdit*>(control))
            value.text = fromQString(edit->text());
    }
    storePlotParameters(m_parameters, values);
}

} // namespace zov::kuz::ui
