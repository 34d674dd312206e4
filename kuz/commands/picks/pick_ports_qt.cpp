#include "kuz/commands/picks/pick_ports_qt.h"

#include "base/core/number_format.h"
#include "base/core/project_settings.h"
#include "base/core/text.h"
#include "base/ui/dialog_buttons.h"
#include "kuz/model/render/picture_slots.h"
#include "kuz/selection/ui/choice_dialogs.h"
#include "kuz/selection/ui/polygon_operation_dialogs.h"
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
        // The selection's "Skalering", each factor preset 1 and "Lås" ticked.
        const std::string one = base::trimBlanks(base::formatCoordinate(1.0));
        selection::TScaleFrm dialog({one, one, one}, &m_form);
        dialog.lock->setChecked(true);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.factors();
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
