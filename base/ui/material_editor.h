#pragma once
// The 3D symbology editor (Tred3DKodfrm, "Ret symbologi"): one entry of the 3D code
// table, the material the 3D viewer builds for a point code. It edits an entry buffer;
// "&OK" writes the fields back, "&Afbryd" leaves the buffer untouched.

#include "base/core/material_line.h"

#include <QColor>
#include <QDialog>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSlider;
class QToolButton;

namespace zov::base {

class TBMSpinEdit;

// The program-wide 3D entry buffer that the text editor fills before and reads after.
table_data_3d& materialEntryBuffer();

// The geometry types offered, in order ("CUBE - Punkt/kasse" ...).
const QStringList& materialGeometryTypes();

// A colour field's value: "$" and hexadecimal digits, or a decimal integer; nothing when
// the text is neither or does not fit in 32 bits.
std::optional<std::uint32_t> parseColourField(const QString& text);
QString colourFieldText(std::uint32_t colour);

class Tred3DKodfrm : public QDialog {
    Q_OBJECT

public:
    using ColourChooser =
        std::function<std::optional<QColor>(const QColor& current, QWidget* parent)>;

    explicit Tred3DKodfrm(QWidget* parent = nullptr, table_data_3d& entry = materialEntryBuffer());

    void setColourChooser(ColourChooser chooser) { m_chooser = std::move(chooser); }

    QLineEdit* codeField() const { return m_code; }
    QComboBox* geometryType() const { return m_type; }
    QLineEdit* colourField() const { return m_colour; }
    QToolButton* swatch() const { return m_swatch; }
    QLineEdit* fileField() const { return m_file; }
    QToolButton* fileButton() const { return m_fileButton; }
    QToolButton* noFileButton() const { return m_noFile; }
    TBMSpinEdit* scale() const { return m_scale; }
    QSlider* transparency() const { return m_transparency; }
    QCheckBox* transparent() const { return m_transparent; }
    QCheckBox* cubemap() const { return m_cubemap; }
    QCheckBox* pickable() const { return m_pickable; }

public slots:
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void chooseColour();
    void chooseFile();
    void paintSwatch();

    table_data_3d& m_entry;
    QLineEdit* m_code;
    QComboBox* m_type;
    QLineEdit* m_colour;
    QToolButton* m_swatch;
    QLineEdit* m_file;
    QToolButton* m_fileButton;
    QToolButton* m_noFile;
    TBMSpinEdit* m_scale;
    QSlider* m_transparency;
    QCheckBox* m_transparent;
    QCheckBox* m_cubemap;
    QCheckBox* m_pickable;
    ColourChooser m_chooser;
};

} // namespace zov::base
