#include "viewer3d/ui/about_box.h"

#include "platform/paths.h"
#include "platform/qt/qt_text.h"
#include "platform/ui_port.h"
#include "viewer3d/core/keyboard_help.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace zov::viewer3d {

namespace {

struct CountLabel {
    const char* label;
    ObjectKind kind;
};
const CountLabel countLabels[] = {
    {"Mesh", ObjectKind::Mesh},
    {"Punkt", ObjectKind::Cube},
    {"Linie", ObjectKind::Line},
    {"Plan", ObjectKind::Plane},
    {"Polygon", ObjectKind::Polygon},
    {"Symbol", ObjectKind::Symbol},
    {"Tekst", ObjectKind::FlatText},
    {"3D-tekst", ObjectKind::SpaceText},
    {"MultiPoly", ObjectKind::MultiPolygon},
    {"Kugle", ObjectKind::Sphere},
    {"Pil", ObjectKind::Arrow},
    {"Rør", ObjectKind::Pipe},
    {"Punktgrp", ObjectKind::PointCloud},
    {"Meshgrp", ObjectKind::MeshGroup},
};

QLineEdit* fileField(const std::string& name) {
    auto* field = new QLineEdit(zov::platform::toQString(name));
    field->setReadOnly(true);
    // The whole path shows: the field is as wide as its text, up to most of a screen; a
    // longer path keeps its whole text in the hint.
    const int text = field->fontMetrics().horizontalAdvance(field->text()) + 16;
    field->setMinimumWidth(std::min(text, 1100));
    field->setToolTip(field->text());
    const bool none = name.empty() || name == "-";
    if (!none &&
        !zov::platform::fileExists(
            zov::platform::existingSpelling(zov::platform::pathFromText(name))) &&
        !zov::platform::folderExists(zov::platform::pathFromText(name)))
        field->setStyleSheet(QStringLiteral("background-color: red; color: white;"));
    return field;
}

} // namespace

TAboutBox::TAboutBox(const AboutFacts& facts, const SceneObjects& objects, QWidget* parent)
    : base::MinimumShownDialog(parent) {
    setWindowTitle(QStringLiteral("Om KUZ 3D..."));
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("KUZ 3D"));
    QFont big = title->font();
    big.setPointSize(big.pointSize() * 2);
    big.setBold(true);
    title->setFont(big);
    layout->addWidget(title);
    auto* files = new QFormLayout;
    files->addRow(QStringLiteral("Projekt"), fileField(facts.projectFolder));
    files->addRow(QStringLiteral("3D Kodetabel"), fileField(facts.codeTable));
    files->addRow(QStringLiteral("DHM fil"), fileField(facts.gridFile));
    files->addRow(QStringLiteral("Billede"), fileField(facts.drapeFile));
    files->addRow(QStringLiteral("Punktkatalog"), fileField(facts.catalogueFile));
    layout->addLayout(files);
    layout->addWidget(new QLabel(QStringLiteral("Version: 2017.03.01")));
    layout->addWidget(new QLabel(QStringLiteral("Reference-system: ") +
                                 zov::platform::toQString(facts.referenceSystem)));
    m_counts = new QFormLayout;
    for (const CountLabel& c : countLabels)
        m_counts->addRow(QString::fromUtf8(c.label),
                         new QLabel(QString::number(objects.count(c.kind))));
    m_counts->addRow(QStringLiteral("Katalog-linjer"),
                     new QLabel(QString::number(facts.catalogueLines)));
    const SceneBounds& b = facts.bounds;
    const bool empty = b.empty();
    auto range = [&](double low, double high, int decimals) {
        return empty ? QStringLiteral("-")
                     : QStringLiteral("%1 - %2")
                           .arg(low, 0, 'f', decimals)
                           .arg(high, 0, 'f', decimals);
    };
    m_counts->addRow(zov::platform::toQString(facts.axisLabels[0]),
                     new QLabel(range(b.minX, b.maxX, 3)));
    m_counts->addRow(zov::platform::toQString(facts.axisLabels[1]),
                     new QLabel(range(b.minZ, b.maxZ, 3)));
    m_counts->addRow(zov::platform::toQString(facts.axisLabels[2]),
                     new QLabel(range(b.minY, b.maxY, 2)));
    m_counts->addRow(QStringLiteral("Cellestørrelse"), new QLabel(QString::number(facts.cellSize)));
    layout->addLayout(m_counts);
    auto* buttons = new QHBoxLayout;
    auto* keys = new QPushButton(QStringLiteral("Genveje"));
    connect(keys, &QPushButton::clicked, this,
            [] { zov::platform::ui().showInfo(keyboardHelpText()); });
    auto* close = new QPushButton(QStringLiteral("Luk"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(keys);
    buttons->addStretch();
    buttons->addWidget(close);
    layout->addLayout(buttons);
}

int TAboutBox::countOf(const QString& label) const {
    for (int row = 0; row < m_counts->rowCount(); ++row) {
        auto* name = qobject_cast<QLabel*>(m_counts->itemAt(row, QFormLayout::LabelRole)->widget());
        auto* value =
            qobject_cast<QLabel*>(m_counts->itemAt(row, QFormLayout::FieldRole)->widget());
        if (name != nullptr && value != nullptr && name->text() == label)
            return value->text().toInt();
    }
    return -1;
}

} // namespace zov::viewer3d
