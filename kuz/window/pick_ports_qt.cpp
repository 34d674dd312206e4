#include "kuz/window/pick_ports_qt.h"

#include "base/core/number_format.h"
#include "base/core/project_settings.h"
#include "base/core/text.h"
#include "base/ui/dialog_buttons.h"
#include "kuz/model/render/picture_slots.h"
#include "kuz/selection/ui/small_dialogs.h"
#include "kuz/window/editor.h"
#include "kuz/window/map_widget.h"
#include "platform/qt/qt_text.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace zov::kuz::window {

TCylinderDialog::TCylinderDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Cylinder/cone"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    const auto spin = [&](int min, int max, int value, const QString& hint) {
        auto* s = new QSpinBox(this);
        s->setRange(min, max);
        s->setValue(value);
        s->setToolTip(hint);
        return s;
    };
    radius1 = spin(0, 100000, 1, QStringLiteral("meter"));
    radius2 = spin(0, 100000, 1, QStringLiteral("meter"));
    steps = spin(1, 399, 12, QStringLiteral("1-399 trin"));
    form->addRow(QStringLiteral("Radius 1"), radius1);
    form->addRow(QStringLiteral("Radius 2"), radius2);
    form->addRow(QStringLiteral("Antal"), steps);
    layout->addLayout(form);
    bottom = new QCheckBox(QStringLiteral("Bund"), this);
    bottom->setToolTip(QStringLiteral("Flade i bund"));
    top = new QCheckBox(QStringLiteral("Top"), this);
    top->setToolTip(QStringLiteral("Flade i top"));
    layout->addWidget(bottom);
    layout->addWidget(top);
    auto* row = new QHBoxLayout;
    base::addOkCancel(this, row);
    layout->addLayout(row);
}

CylinderAnswer TCylinderDialog::answer() const {
    return {static_cast<double>(radius1->value()), static_cast<double>(radius2->value()),
            steps->value(), bottom->isChecked(), top->isChecked()};
}

TScaleDialog::TScaleDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Skalering"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    const QString one = platform::toQString(base::trimBlanks(base::formatCoordinate(1.0)));
    // The captions of the listings' three coordinate columns (kelu.par 39 to 41).
    const std::array<std::string, 5>& captions = base::settings().listingCaptions;
    for (int i = 0; i < 3; ++i) {
        fields[i] = new QLineEdit(one, this);
        form->addRow(
            platform::toQString(base::trimBlanks(captions[static_cast<std::size_t>(i) + 2])),
            fields[i]);
    }
    layout->addLayout(form);
    lock = new QCheckBox(QStringLiteral("Lås"), this);
    lock->setChecked(true);
    layout->addWidget(lock);
    // While locked, leaving one of the plane factors copies it into the other; the
    // height factor is never coupled.
    connect(fields[0], &QLineEdit::editingFinished, this, [this] {
        if (lock->isChecked())
            fields[1]->setText(fields[0]->text());
    });
    connect(fields[1], &QLineEdit::editingFinished, this, [this] {
        if (lock->isChecked())
            fields[0]->setText(fields[1]->text());
    });
    // The window has "&OK" only.
    auto* row = new QHBoxLayout;
    row->addStretch();
    QPushButton* ok = base::newOkButton(this);
    row->addWidget(ok);
    layout->addLayout(row);
    selection::pointAtOkWhenActivated(*this, *ok);
}

std::array<std::string, 3> TScaleDialog::typed() const {
    return {platform::fromQString(fields[0]->text()), platform::fromQString(fields[1]->text()),
            platform::fromQString(fields[2]->text())};
}

namespace {

class PickPortsQt : public QObject, public PickDialogPort {
public:
    explicit PickPortsQt(QWidget& form) : QObject(&form), m_form(form) {}

    std::optional<CylinderAnswer> cylinder() override {
        TCylinderDialog dialog(&m_form);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.answer();
    }
    std::optional<std::array<std::string, 3>> scaleFactors() override {
        TScaleDialog dialog(&m_form);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.typed();
    }
    std::optional<MapPicture> mapPicture() override {
        const MapWidget* map = m_form.findChild<MapWidget*>();
        if (!map)
            return std::nullopt;
        const QImage image =
            const_cast<MapWidget*>(map)->image().convertToFormat(QImage::Format_RGB32);
        if (image.isNull())
            return std::nullopt;
        MapPicture picture;
        picture.width = image.width();
        picture.height = image.height();
        picture.pixels.resize(static_cast<std::size_t>(picture.width) * picture.height);
        for (int y = 0; y < picture.height; ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < picture.width; ++x)
                picture.pixels[static_cast<std::size_t>(y) * picture.width + x] = row[x] & 0xFFFFFF;
        }
        return picture;
    }
    // 12/33-35: the code list of the kept "Polygon operationer" window.
    void polygonCode(int box, const std::string& code) override {
        if (auto* window = m_form.findChild<selection::TPolygonFrm1*>())
            window->setPickedCode(box, code);
    }
    std::pair<int, int> pictureSize(const Picture_type& picture) override {
        if (const QImage* bitmap = render::pictureBitmap(picture))
            return {bitmap->width(), bitmap->height()};
        return {0, 0};
    }

private:
    QWidget& m_form;
};

} // namespace

void installPickPorts(QWidget& form, KuzEditor& editor) {
    editor.ports.install<PickDialogPort>(new PickPortsQt(form));
}

} // namespace zov::kuz::window
