#include "viewer3d/ui/colour_scale_dialog.h"

#include "base/core/number_format.h"
#include "base/core/text.h"
#include "platform/qt/qt_text.h"
#include "platform/ui_port.h"
#include "viewer3d/ui/picture_file.h"
#include "viewer3d/ui/qt_conversions.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>

#include <charconv>

namespace zov::viewer3d {

namespace {
QString heightText(double v) {
    return platform::toQString(base::trimBlanks(base::formatHeight(v)));
}
} // namespace

Tdan3DBitmapF::Tdan3DBitmapF(const ColourScale& scale, QWidget* parent)
    : QDialog(parent), m_scale(scale) {
    setWindowTitle(QStringLiteral("3D Farver"));
    // The viewer's numbers use the point, as its main window does.
    if (parent != nullptr)
        setLocale(parent->locale());
    auto* layout = new QGridLayout(this);
    m_twoColour = new QRadioButton(QStringLiteral("2-farve forløb"));
    m_spectrum = new QRadioButton(QStringLiteral("Spektrum"));
    (m_scale.spectrum ? m_spectrum : m_twoColour)->setChecked(true);
    layout->addWidget(m_twoColour, 0, 0);
    layout->addWidget(m_spectrum, 0, 1);
    auto colourButton = [&](const QString& caption, std::uint32_t& colour, int row) {
        auto* button = new QToolButton;
        button->setText(caption);
        connect(button, &QToolButton::clicked, this, [this, &colour] {
            chooseColour(colour);
            redraw();
        });
        layout->addWidget(button, row, 0);
        return button;
    };
    colourButton(QStringLiteral("Min. farve"), m_scale.minColour, 1);
    colourButton(QStringLiteral("Max. farve"), m_scale.maxColour, 2);
    colourButton(QStringLiteral("Mangler farve"), m_scale.missingColour, 3);
    m_minWave = new QSpinBox;
    m_maxWave = new QSpinBox;
    for (QSpinBox* wave : {m_minWave, m_maxWave}) {
        wave->setRange(380, 700);
        wave->setSingleStep(10);
        wave->setSuffix(QStringLiteral(" nm"));
    }
    m_minWave->setValue(m_scale.minWavelength);
    m_maxWave->setValue(m_scale.maxWavelength);
    connect(m_minWave, &QSpinBox::valueChanged, this, [this](int v) {
        m_scale.minWavelength = v;
        redraw();
    });
    connect(m_maxWave, &QSpinBox::valueChanged, this, [this](int v) {
        m_scale.maxWavelength = v;
        redraw();
    });
    layout->addWidget(new QLabel(QStringLiteral("Min.")), 1, 1);
    layout->addWidget(m_minWave, 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("Max.")), 2, 1);
    layout->addWidget(m_maxWave, 2, 2);
    m_min = new QLineEdit(heightText(m_scale.minValue));
    m_max = new QLineEdit(heightText(m_scale.maxValue));
    layout->addWidget(new QLabel(QStringLiteral("Min. værdi")), 4, 0);
    layout->addWidget(m_min, 4, 1);
    layout->addWidget(new QLabel(QStringLiteral("Max. værdi")), 5, 0);
    layout->addWidget(m_max, 5, 1);
    m_image = new QLabel;
    m_image->setFixedSize(265, 30);
    layout->addWidget(m_image, 6, 0, 1, 3);
    auto* save = new QPushButton(QStringLiteral("Gem Skala-billede"));
    connect(save, &QPushButton::clicked, this, [this] {
        platform::FileRequest request;
        request.caption = "Gem Skala-billede";
        request.filter = "Alle billeder|*.bmp;*.gif;*.jpg;*.png;*.tif|Png (*.png)|*.png";
        request.defaultExtension = "png";
        request.save = true;
        if (const auto file = platform::ui().selectFile(request))
            if (const std::string fault = writePicture(scalePicture(), *file); !fault.empty())
                platform::ui().showError(fault);
    });
    layout->addWidget(save, 7, 0);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("&Afbryd"));
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (takeScale())
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons, 7, 1, 1, 2);
    for (QRadioButton* b : {m_twoColour, m_spectrum})
        connect(b, &QRadioButton::toggled, this, [this] {
            m_scale.spectrum = m_spectrum->isChecked();
            redraw();
        });
    redraw();
}

QImage Tdan3DBitmapF::scalePicture() const {
    const int width = 265, height = 30;
    const std::vector<std::uint8_t> bgr = scaleImage(m_scale, width, height);
    QImage picture(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::size_t at = (std::size_t(y) * width + x) * 3;
            picture.setPixel(x, y, qRgb(bgr[at + 2], bgr[at + 1], bgr[at]));
        }
    return picture;
}

void Tdan3DBitmapF::redraw() {
    m_minWave->setEnabled(m_scale.spectrum);
    m_maxWave->setEnabled(m_scale.spectrum);
    m_image->setPixmap(QPixmap::fromImage(scalePicture()));
}

void Tdan3DBitmapF::chooseColour(std::uint32_t& colour) {
    const QColor chosen =
        QColorDialog::getColor(qColour(colour), this, QString(), QColorDialog::DontUseNativeDialog);
    if (chosen.isValid())
        colour = windowsColour(chosen);
}

bool Tdan3DBitmapF::takeScale() {
    double low = 0, high = 0;
    for (auto [field, out] : {std::pair{m_min, &low}, std::pair{m_max, &high}}) {
        const std::string t = platform::fromQString(field->text().trimmed());
        const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), *out);
        if (t.empty() || ec != std::errc() || end != t.data() + t.size()) {
            platform::ui().showError("'" + t + "' er ikke et gyldigt tal");
            return false;
        }
    }
    m_scale.minValue = float(low);
    m_scale.maxValue = float(high);
    return true;
}

} // namespace zov::viewer3d
