#include "base/ui/material_editor.h"

#include "base/core/text.h"
#include "base/ui/bm_spin_edit.h"
#include "base/ui/dialog_buttons.h"
#include "base/ui/error_box.h"
#include "base/ui/file_win.h"
#include "base/ui/windows_colour.h"
#include "platform/qt/qt_text.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSlider>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <charconv>
#include <cmath>

namespace zov::base {

table_data_3d& materialEntryBuffer() {
    static table_data_3d buffer;
    return buffer;
}

const QStringList& materialGeometryTypes() {
    static const QStringList types = {
        QStringLiteral("CUBE - Punkt/kasse"),     QStringLiteral("LINE - Linie"),
        QStringLiteral("POLYGON - Flade"),        QStringLiteral("PLANE - Flade"),
        QStringLiteral("MESH - Flade"),           QStringLiteral("3DS - Punkt/symbol"),
        QStringLiteral("SPHERE - Punkt/kugle"),   QStringLiteral("SLINE - Linie/spline"),
        QStringLiteral("PIPE - Linie/rør"),       QStringLiteral("SPIPE - Linie/Spline rør"),
        QStringLiteral("TEXT - Tekst"),           QStringLiteral("3DTEXT - 3D Tekst"),
        QStringLiteral("POINT - Punktsky"),       QStringLiteral("MESHGRP - Flade-gruppe"),
        QStringLiteral("ARROW - Linie/pil"),      QStringLiteral("FIRE - Punkt/Ild"),
        QStringLiteral("SHPLANE - Skygge flade"),
    };
    return types;
}

std::optional<std::uint32_t> parseColourField(const QString& text) {
    const std::string s = text.trimmed().toStdString();
    if (s.empty())
        return std::nullopt;
    const bool hex = s.front() == '$';
    const char* first = s.data() + (hex ? 1 : 0);
    const char* last = s.data() + s.size();
    if (first == last)
        return std::nullopt;
    std::uint32_t value = 0;
    const auto result = std::from_chars(first, last, value, hex ? 16 : 10);
    if (result.ec != std::errc() || result.ptr != last)
        return std::nullopt;
    return value;
}

QString colourFieldText(std::uint32_t colour) {
    return QStringLiteral("$%1").arg(colour, 8, 16, QLatin1Char('0')).toUpper();
}

Tred3DKodfrm::Tred3DKodfrm(QWidget* parent, table_data_3d& entry)
    : QDialog(parent), m_entry(entry) {
    setObjectName(QStringLiteral("Tred3DKodfrm"));
    const QString code = platform::toQString(trimBlanks(entry.mat_code));
    setWindowTitle(QStringLiteral("Ret symbologi - Kode: ") + code);
    auto* layout = new QVBoxLayout(this);
    auto* tabs = new QTabWidget(this);
    auto* page = new QWidget(tabs);
    auto* form = new QFormLayout(page);

    m_code = new QLineEdit(code, page);
    m_code->setObjectName(QStringLiteral("code"));
    m_code->installEventFilter(this);
    form->addRow(QStringLiteral("Kode (special: LS1 LS2 LS3 TPO VPO)"), m_code);

    m_type = new QComboBox(page);
    m_type->setObjectName(QStringLiteral("geometryType"));
    m_type->addItems(materialGeometryTypes());
    const QString type = platform::toQString(trimBlanks(entry.mat_type));
    for (int i = 0; i < m_type->count(); ++i)
        if (!type.isEmpty() && m_type->itemText(i).startsWith(type + QLatin1Char(' '))) {
            m_type->setCurrentIndex(i);
            break;
        }
    form->addRow(QStringLiteral("Geometritype"), m_type);

    auto* colourRow = new QHBoxLayout;
    m_colour = new QLineEdit(colourFieldText(entry.mat_color), page);
    m_colour->setObjectName(QStringLiteral("colour"));
    m_swatch = new QToolButton(page);
    m_swatch->setObjectName(QStringLiteral("swatch"));
    m_swatch->setToolTip(QStringLiteral("Vælg farve"));
    m_swatch->setFixedSize(40, 22);
    colourRow->addWidget(m_colour, 1);
    colourRow->addWidget(m_swatch);
    form->addRow(QStringLiteral("Farve"), colourRow);
    connect(m_swatch, &QToolButton::clicked, this, &Tred3DKodfrm::chooseColour);
    connect(m_colour, &QLineEdit::textChanged, this, &Tred3DKodfrm::paintSwatch);

    auto* fileRow = new QHBoxLayout;
    m_file = new QLineEdit(platform::toQString(entry.mat_filename), page);
    m_file->setObjectName(QStringLiteral("file"));
    m_fileButton = new QToolButton(page);
    m_fileButton->setText(QStringLiteral("..."));
    m_noFile = new QToolButton(page);
    m_noFile->setText(QStringLiteral("-"));
    m_noFile->setToolTip(QStringLiteral("Ingen tekstur"));
    fileRow->addWidget(m_file, 1);
    fileRow->addWidget(m_fileButton);
    fileRow->addWidget(m_noFile);
    form->addRow(QStringLiteral("Tekstur/3D-symbol"), fileRow);
    connect(m_fileButton, &QToolButton::clicked, this, &Tred3DKodfrm::chooseFile);
    connect(m_noFile, &QToolButton::clicked, this,
            [this] { m_file->setText(QStringLiteral("-")); });

    m_scale = new TBMSpinEdit(page);
    m_scale->setMinValue(0);
    m_scale->setMaxValue(0);
    m_scale->Increment = 0.1;
    m_scale->setLoading(true);
    m_scale->setValue(entry.mat_scale);
    m_scale->setLoading(false);
    form->addRow(QStringLiteral("Skalering/Størrelse"), m_scale);

    m_transparency = new QSlider(Qt::Horizontal, page);
    m_transparency->setObjectName(QStringLiteral("transparency"));
    m_transparency->setRange(0, 100);
    m_transparency->setValue(static_cast<int>(std::lround(entry.mat_direction[0] * 100)));
    form->addRow(QStringLiteral("Gennemsigtighed"), m_transparency);

    m_transparent = new QCheckBox(QStringLiteral("Transparent"), page);
    m_transparent->setChecked(entry.mat_direction[0] > 0.99f && entry.mat_direction[0] < 1.01f);
    m_cubemap = new QCheckBox(QStringLiteral("Cubemap"), page);
    m_cubemap->setChecked(entry.mat_direction[2] > 0.01f);
    m_pickable = new QCheckBox(QStringLiteral("Lokalisérbar"), page);
    m_pickable->setChecked(entry.mat_pickable);
    form->addRow(QString(), m_transparent);
    form->addRow(QString(), m_cubemap);
    form->addRow(QString(), m_pickable);

    tabs->addTab(page, QStringLiteral("&Generel"));
    layout->addWidget(tabs);
    auto* buttons = new QHBoxLayout;
    addOkCancel(this, buttons);
    layout->addLayout(buttons);

    m_chooser = [](const QColor& current, QWidget* owner) -> std::optional<QColor> {
        const QColor colour = QColorDialog::getColor(current, owner, QStringLiteral("Vælg farve"));
        return colour.isValid() ? std::optional<QColor>(colour) : std::nullopt;
    };
    paintSwatch();
}

void Tred3DKodfrm::paintSwatch() {
    const auto colour = parseColourField(m_colour->text());
    m_swatch->setStyleSheet(colour
                                ? QStringLiteral("background-color: %1; border: 1px solid #808080;")
                                      .arg(toQColor(static_cast<int>(*colour & 0xFFFFFF)).name())
                                : QString());
}

void Tred3DKodfrm::chooseColour() {
    const auto current = parseColourField(m_colour->text());
    const QColor preset =
        current ? toQColor(static_cast<int>(*current & 0xFFFFFF)) : QColor(Qt::white);
    if (const auto chosen = m_chooser(preset, this))
        m_colour->setText(colourFieldText(static_cast<std::uint32_t>(toWindowsColour(*chosen))));
}

void Tred3DKodfrm::chooseFile() {
    const int kind = m_type->currentText().contains(QStringLiteral("3DS")) ? 18 : 17;
    SelectFileOptions options;
    options.optionVariant = 2;
    platform::SystemPath chosen;
    if (selectFile(chosen, {},
                   "\xC5"
                   "bn",
                   kind, options))
        m_file->setText(platform::toQString(chosen));
}

bool Tred3DKodfrm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_code && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
        if (key->text() == QLatin1String(",")) {
            m_code->insert(QStringLiteral("."));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Tred3DKodfrm::done(int result) {
    if (result != Accepted) {
        QDialog::done(result);
        return;
    }
    // A colour that is no number would be stored as some other colour: refused.
    const auto colour = parseColourField(m_colour->text());
    if (!colour) {
        showError("Ulovligt input");
        m_colour->setFocus();
        m_colour->selectAll();
        return;
    }
    m_entry.mat_code = trimBlanks(platform::fromQString(m_code->text()));
    const QString type = m_type->currentText();
    const qsizetype dash = type.indexOf(QLatin1Char('-'));
    m_entry.mat_type =
        platform::fromQString(dash > 1 ? type.left(dash - 1).trimmed() : type.trimmed());
    m_entry.mat_color = *colour;
    m_entry.mat_filename = platform::fromQString(m_file->text());
    double scale = 0;
    if (TBMSpinEdit::valueFromText(m_scale->text(), m_scale->ValueUnit(), scale))
        m_entry.mat_scale = static_cast<float>(scale);
    m_entry.mat_direction[0] =
        m_transparent->isChecked() ? 1.0f : static_cast<float>(m_transparency->value() * 0.01);
    m_entry.mat_direction[2] = m_cubemap->isChecked() ? 1.0f : 0.0f;
    m_entry.mat_pickable = m_pickable->isChecked();
    QDialog::done(result);
}

} // namespace zov::base
