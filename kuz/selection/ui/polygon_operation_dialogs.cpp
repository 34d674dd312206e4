#include "kuz/selection/ui/polygon_operation_dialogs.h"

#include "base/core/text.h"
#include "kuz/selection/ui/choice_dialogs.h"
#include "platform/number_text.h"
#include "platform/qt/qt_text.h"
#include "platform/ui_port.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace zov::kuz::selection {

using platform::toQString;

TPolyOprF::TPolyOprF(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TPolyOprF"));
    setWindowTitle(QStringLiteral("Polygon-operationer"));
    auto* layout = new QVBoxLayout(this);
    const char* captions[] = {"Klip", "Fælles", "Ikke fælles", "Samlet"};
    for (int i = 0; i < 4; ++i) {
        items[i] = new QRadioButton(QString::fromUtf8(captions[i]), this);
        layout->addWidget(items[i]);
    }
    items[0]->setChecked(true);
    ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(ok, 0, Qt::AlignRight);
    pointAtOkWhenActivated(*this, *ok);
}

int TPolyOprF::operation() const {
    for (int i = 0; i < 4; ++i)
        if (items[i]->isChecked())
            return i;
    return 0;
}

TBufferFrm1::TBufferFrm1(std::function<void(const BufferRequest&)> run, QWidget* parent)
    : QDialog(parent), m_run(std::move(run)) {
    setObjectName(QStringLiteral("TBufferFrm1"));
    setWindowTitle(QStringLiteral("Buffer"));
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    code = new QComboBox(this);
    code->setObjectName(QStringLiteral("ComboBox1"));
    newCode = new QComboBox(this);
    newCode->setObjectName(QStringLiteral("ComboBox3"));
    newCode->setEditable(true);
    distance = new QLineEdit(QStringLiteral("1.00"), this);
    distance->setObjectName(QStringLiteral("Edit1"));
    m_hidden = new QLineEdit(QStringLiteral("0.1"), this);
    m_hidden->setObjectName(QStringLiteral("Edit2"));
    m_hidden->hide();
    form->addRow(QStringLiteral("Kode "), code);
    form->addRow(QStringLiteral("Kode for ny polygon"), newCode);
    form->addRow(QStringLiteral("Afstand"), distance);
    layout->addLayout(form);
    lines = new QCheckBox(QStringLiteral("Linjer"), this);
    lines->setObjectName(QStringLiteral("CheckBox1"));
    layout->addWidget(lines);
    auto* ends = new QGroupBox(QStringLiteral("Linje-ender"), this);
    ends->setObjectName(QStringLiteral("RadioGroup1"));
    auto* endRow = new QHBoxLayout(ends);
    const char* captions[] = {"Kantet", "Rund", "Miter"};
    for (int i = 0; i < 3; ++i) {
        lineEnds[i] = new QRadioButton(QString::fromUtf8(captions[i]), ends);
        endRow->addWidget(lineEnds[i]);
    }
    lineEnds[1]->setChecked(true);
    layout->addWidget(ends);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    auto* close = new QPushButton(QStringLiteral("&Luk"), this);
    connect(ok, &QPushButton::clicked, this, &TBufferFrm1::accept);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    row->addWidget(ok);
    row->addWidget(close);
    layout->addLayout(row);
}

void TBufferFrm1::setCodes(const std::vector<std::string>& usedCodes,
                           const std::vector<std::string>& tableCodes,
                           const std::string& activeCode) {
    code->clear();
    for (const std::string& c : usedCodes)
        code->addItem(toQString(c));
    newCode->clear();
    for (const std::string& c : tableCodes)
        newCode->addItem(toQString(c));
    newCode->setEditText(toQString(activeCode));
}

void TBufferFrm1::accept() {
    // The window stays open; a value that is no number runs nothing.
    const auto d =
        platform::parseRealText(base::trimBlanks(platform::fromQString(distance->text())));
    const auto h =
        platform::parseRealText(base::trimBlanks(platform::fromQString(m_hidden->text())));
    if (!d || !h) {
        platform::ui().showError("Ulovligt input");
        distance->setFocus();
        return;
    }
    BufferRequest r;
    r.code = platform::fromQString(code->currentText());
    r.newCode = platform::fromQString(newCode->currentText());
    for (int i = 0; i < 3; ++i)
        if (lineEnds[i]->isChecked())
            r.lineEnds = i;
    r.lines = lines->isChecked();
    r.hiddenValue = *h;
    r.distance = *d;
    if (m_run)
        m_run(r);
}

TPolygonFrm1::TPolygonFrm1(std::function<void(const PolygonRequest&)> run,
                           std::function<void(int)> pick, QWidget* parent)
    : QDialog(parent), m_run(std::move(run)) {
    setObjectName(QStringLiteral("TPolygonFrm1"));
    setWindowTitle(QStringLiteral("Polygon operationer"));
    setModal(false);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto* layout = new QVBoxLayout(this);
    auto* outlines = new QGroupBox(QStringLiteral("Konturer"), this);
    auto* grid = new QGridLayout(outlines);
    const char* captions[] = {"Kode for 1. polygon", "Kode for 2. polygon", "Kode for ny polygon"};
    for (int i = 0; i < 3; ++i) {
        codes[i] = new QComboBox(outlines);
        codes[i]->setObjectName(QStringLiteral("ComboBox%1").arg(i + 1));
        codes[i]->setEditable(true);
        auto* button = new QToolButton(outlines);
        button->setObjectName(QStringLiteral("SpeedButton%1").arg(i + 1));
        button->setText(QStringLiteral("Udpeg punkt"));
        connect(button, &QToolButton::clicked, this, [pick, i] {
            if (pick)
                pick(i + 1);
        });
        grid->addWidget(new QLabel(QString::fromUtf8(captions[i]), outlines), i, 0);
        grid->addWidget(codes[i], i, 1);
        grid->addWidget(button, i, 2);
    }
    layout->addWidget(outlines);
    auto* operation = new QGroupBox(QStringLiteral("Operation"), this);
    operation->setObjectName(QStringLiteral("RadioGroup1"));
    auto* row = new QHBoxLayout(operation);
    const char* names[] = {"Klip", "Fælles", "Ikke Fælles", "Samlet"};
    for (int i = 0; i < 4; ++i) {
        operations[i] = new QRadioButton(QString::fromUtf8(names[i]), operation);
        row->addWidget(operations[i]);
    }
    operations[0]->setChecked(true);
    layout->addWidget(operation);
    merge = new QCheckBox(QStringLiteral("Flet resultat"), this);
    merge->setObjectName(QStringLiteral("CheckBox1"));
    merge->setChecked(true);
    layout->addWidget(merge);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    auto* close = new QPushButton(QStringLiteral("&Luk"), this);
    connect(ok, &QPushButton::clicked, this, &TPolygonFrm1::accept);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    buttons->addWidget(ok);
    buttons->addWidget(close);
    layout->addLayout(buttons);
}

void TPolygonFrm1::setCodes(const std::vector<std::string>& usedCodes,
                            const std::vector<std::string>& tableCodes,
                            const std::string& activeCode) {
    for (int i = 0; i < 3; ++i) {
        codes[i]->clear();
        for (const std::string& c : i < 2 ? usedCodes : tableCodes)
            codes[i]->addItem(toQString(c));
    }
    codes[2]->setEditText(toQString(activeCode));
}

void TPolygonFrm1::setPickedCode(int tag, const std::string& code) {
    if (tag >= 1 && tag <= 3)
        codes[tag - 1]->setEditText(toQString(code));
}

void TPolygonFrm1::accept() {
    // The window stays open for the next operation.
    PolygonRequest r;
    r.code1 = platform::fromQString(codes[0]->currentText());
    r.code2 = platform::fromQString(codes[1]->currentText());
    r.newCode = platform::fromQString(codes[2]->currentText());
    for (int i = 0; i < 4; ++i)
        if (operations[i]->isChecked())
            r.operation = i;
    r.merge = merge->isChecked();
    if (m_run)
        m_run(r);
}

} // namespace zov::kuz::selection
