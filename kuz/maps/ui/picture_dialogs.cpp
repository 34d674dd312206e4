#include "kuz/maps/ui/picture_dialogs.h"

#include "base/core/number_format.h"
#include "base/core/text.h"
#include "base/ui/dialog_buttons.h"

#include <QCheckBox>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace zov::kuz::maps {

namespace {

// A track bar with its position shown read-only beside it.
QSlider* trackBar(QDialog* dialog, QFormLayout* form, const char* label, int low, int high,
                  int tick, int value) {
    auto* row = new QHBoxLayout;
    auto* slider = new QSlider(Qt::Horizontal, dialog);
    slider->setRange(low, high);
    slider->setTickInterval(tick);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setValue(value);
    auto* shown = new QLineEdit(QString::number(value), dialog);
    shown->setReadOnly(true);
    shown->setMaximumWidth(60);
    QObject::connect(slider, &QSlider::valueChanged, shown,
                     [shown](int v) { shown->setText(QString::number(v)); });
    row->addWidget(slider, 1);
    row->addWidget(shown);
    form->addRow(QString::fromUtf8(label), row);
    return slider;
}

double parsed(const QLineEdit* field) {
    int pos = 1, status = 0;
    return base::nextReal(field->text().toStdString(), pos, status);
}

QString coordinate(double v) {
    return QString::fromStdString(base::formatCoordinate(v)).trimmed();
}

} // namespace

std::optional<PictureLook> editPictureLook(QWidget* parent, const PictureLook& start,
                                           const std::function<void(const PictureLook&)>& show) {
    QDialog dialog(parent, Qt::WindowStaysOnTopHint);
    dialog.setWindowTitle("Billedeparametre");
    auto* layout = new QVBoxLayout(&dialog);
    auto* form = new QFormLayout;
    QSlider* alpha = trackBar(&dialog, form, "Gennemsigtighed", 0, 100, 10, start.alphaPct);
    QSlider* contrast = trackBar(&dialog, form, "Kontrast", -100, 100, 25, start.contrast);
    QSlider* light = trackBar(&dialog, form, "Lys", -200, 200, 25, start.light);
    auto* mono = new QCheckBox("Sort/hvid", &dialog);
    mono->setChecked(start.mono);
    auto* transparent = new QCheckBox("Transparent", &dialog);
    transparent->setChecked(start.transparent);
    auto* onTop = new QCheckBox(QString::fromUtf8("Øverst"), &dialog);
    onTop->setChecked(start.onTop);
    form->addRow(mono);
    form->addRow(transparent);
    form->addRow(onTop);
    // Transparency needs the picture's alpha channel.
    QObject::connect(alpha, &QSlider::valueChanged, transparent, [transparent](int v) {
        if (v > 0)
            transparent->setChecked(true);
    });
    layout->addLayout(form);
    auto values = [&] {
        PictureLook l;
        l.alphaPct = alpha->value();
        l.contrast = contrast->value();
        l.light = light->value();
        l.mono = mono->isChecked();
        l.transparent = transparent->isChecked();
        l.onTop = onTop->isChecked();
        return l;
    };
    auto* buttons = new QHBoxLayout;
    auto* vis = new QPushButton("&Vis", &dialog);
    QObject::connect(vis, &QPushButton::clicked, &dialog, [&] { show(values()); });
    buttons->addWidget(vis);
    base::addOkCancel(&dialog, buttons);
    layout->addLayout(buttons);
    dialog.resize(420, dialog.sizeHint().height());
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return values();
}

std::optional<PlacementSize> editPictureSize(QWidget* parent, PixelSize pixels,
                                             const PlacementSize& start) {
    QDialog dialog(parent);
    dialog.setWindowTitle(QString::fromUtf8("Billedstørrelse"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* form = new QFormLayout;
    auto* size = new QLineEdit(QString("%1 x %2").arg(pixels.width).arg(pixels.height), &dialog);
    size->setReadOnly(true);
    form->addRow("Størrelse (pixels): ", size);
    auto* width = new QLineEdit(coordinate(start.width), &dialog);
    auto* height = new QLineEdit(coordinate(start.height), &dialog);
    form->addRow("Bredde", width);
    form->addRow(QString::fromUtf8("Højde"), height);
    auto* lock = new QCheckBox(QString::fromUtf8("Lås"), &dialog);
    lock->setChecked(true);
    form->addRow(lock);
    layout->addLayout(form);
    // Leaving one field with "Lås" ticked gives the other the bitmap's aspect.
    QObject::connect(width, &QLineEdit::editingFinished, &dialog, [=] {
        if (lock->isChecked() && pixels.width > 0)
            height->setText(coordinate(parsed(width) * pixels.height / pixels.width));
        width->setText(coordinate(parsed(width)));
    });
    QObject::connect(height, &QLineEdit::editingFinished, &dialog, [=] {
        if (lock->isChecked() && pixels.height > 0)
            width->setText(coordinate(parsed(height) * pixels.width / pixels.height));
        height->setText(coordinate(parsed(height)));
    });
    auto* buttons = new QHBoxLayout;
    base::addOkCancel(&dialog, buttons);
    layout->addLayout(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return PlacementSize{parsed(width), parsed(height)};
}

} // namespace zov::kuz::maps
