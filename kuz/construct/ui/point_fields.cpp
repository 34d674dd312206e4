#include "kuz/construct/ui/point_fields.h"

#include "base/core/project_settings.h"
#include "base/core/text.h"
#include "kuz/construct/field_values.h"
#include "platform/qt/qt_text.h"

#include <QGridLayout>
#include <QLineEdit>

namespace zov::kuz::construct {

void PointFields::create(QWidget* parent, QGridLayout* grid, int row, int column) {
    number = new QLineEdit(parent);
    number->setMaxLength(13);
    y = new QLineEdit(parent);
    x = new QLineEdit(parent);
    z = new QLineEdit(parent);
    number->setMinimumWidth(90);
    for (QLineEdit* e : {y, x, z})
        e->setMinimumWidth(110);
    grid->addWidget(number, row, column);
    grid->addWidget(y, row, column + 1);
    grid->addWidget(x, row, column + 2);
    grid->addWidget(z, row, column + 3);
}

void PointFields::write(std::string_view axisOrder, double xp, double yp, double height) {
    const auto c = listedCoordinates(axisOrder, xp, yp);
    y->setText(platform::toQString(coordinateField(c[0])));
    x->setText(platform::toQString(coordinateField(c[1])));
    z->setText(platform::toQString(heightField(height)));
}

std::optional<PlanePoint3> PointFields::read(std::string_view axisOrder) const {
    const auto first = fieldNumber(platform::fromQString(y->text()));
    const auto second = fieldNumber(platform::fromQString(x->text()));
    if (!first || !second)
        return std::nullopt;
    const auto p = planeFromListed(axisOrder, *first, *second);
    return PlanePoint3{p[0], p[1],
                       fieldNumber(platform::fromQString(z->text())).value_or(undefinedReal)};
}

std::string PointFields::numberText() const {
    return base::trimBlanks(platform::fromQString(number->text()));
}

std::array<std::string, 3> PointFields::texts() const {
    return {platform::fromQString(y->text()), platform::fromQString(x->text()),
            platform::fromQString(z->text())};
}

namespace {

// kelu.par entries 39 to 41 name the catalogue's columns (in a UTM project "N" and "E");
// an empty entry keeps the column's old letter.
QString listingCaption(std::size_t index, const char* fallback) {
    const std::string name = base::trimBlanks(base::settings().listingCaptions[index]);
    return name.empty() ? QString::fromLatin1(fallback) : platform::toQString(name);
}

} // namespace

QString firstCoordinateCaption() {
    return listingCaption(2, "Y");
}
QString secondCoordinateCaption() {
    return listingCaption(3, "X");
}
QString heightCaption() {
    return listingCaption(4, "Z");
}

} // namespace zov::kuz::construct
