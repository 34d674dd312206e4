#pragma once
// TBMSpinEdit: the edit control for a real value with up/down buttons, a thin gauge
// under the text showing where the value lies in its range, and a drop-down track bar
// for coarse setting. The text carries the value and, after a blank, its unit.
//
// Numbers are read with "." or "," as the decimal mark and written with ".", whatever
// the user's locale, like every number of the suite.

#include <QColor>
#include <QFrame>
#include <QLineEdit>
#include <QString>

class QSlider;
class QToolButton;

namespace zov::base {

class TBMSpinEdit;

// The gauge under the text.
class TBMDGauge : public QWidget {
    Q_OBJECT

public:
    explicit TBMDGauge(TBMSpinEdit* edit);

    // The pixel the fill reaches for `value`: round((value - min) * (width - 1) /
    // (max - min) + 1), at most width - 1; a range of 0 or less counts as 100.
    static int position(double value, double gaugeMin, double gaugeMax, int width);
    // The colour of the fill: each RGB component from `begin` to `end` by t / 256.
    static QColor fillColor(const QColor& begin, const QColor& end, int t);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void setFromX(int x);
    TBMSpinEdit* m_edit;
};

// The drop-down window with its track bar (0..1000).
class TPopupForm : public QFrame {
    Q_OBJECT

public:
    TPopupForm(TBMSpinEdit* edit, Qt::Orientation orientation, int length);
    QSlider* trackBar() const { return m_slider; }
    // The track bar follows the value of the edit.
    void follow();

signals:
    void closed();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    TBMSpinEdit* m_edit;
    QSlider* m_slider;
    bool m_following = false;
};

class TBMSpinEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit TBMSpinEdit(QWidget* parent = nullptr);
    ~TBMSpinEdit() override;

    // Value: read from the text (see valueFromText); an empty or unreadable text is
    // replaced by MinValue, which is returned.
    double Value();
    // Clamped to MinValue..MaxValue (when they differ), formatted with the unit and
    // written; OnChange (valueChanged) when it changed.
    void setValue(double value);

    double MinValue() const { return m_min; }
    double MaxValue() const { return m_max; }
    void setMinValue(double value);
    void setMaxValue(double value);
    double GaugeMinValue = 0;
    double GaugeMaxValue = 0; // both 0: the gauge uses MinValue..MaxValue
    double Increment = 1;
    double IncrementGauge = 0;    // snapping step of the gauge and the track bar; 0 none
    double GaugeAroundCenter = 0; // fill from here to the value, when inside the gauge range
    int Precision = 2;            // decimals; below 0 the general format, 4 digits
    QColor GuageBeginColor;
    QColor GuageEndColor = Qt::red;
    int GuageHeight = 5;
    int TrackBarWidth = 150;
    Qt::Orientation TrackBarOrientation = Qt::Horizontal;
    bool TrackBarEnabled = true;
    bool Wrap = false; // up past the end gives MinValue, down past the start MaxValue
    bool AutoSelect = true;

    const QString& ValueUnit() const { return m_unit; }
    void setValueUnit(const QString& unit);
    bool EditorEnabled() const { return m_editorEnabled; }
    void setEditorEnabled(bool enabled) { m_editorEnabled = enabled; }

    // While loading (the owner filling its fields), a changed value fires no OnChange.
    void setLoading(bool loading) { m_loading = loading; }

    void stepUp();
    void stepDown();

    // The value a text holds: the part before the unit (or before the first blank), blanks
    // removed, every character but digits, "-" and the decimal mark removed, "0" put before
    // a leading and after a trailing mark; a lone "-" is 0. False when nothing converts.
    static bool valueFromText(const QString& text, const QString& unit, double& value);
    // The text of a value with `precision` decimals and the unit after a blank.
    static QString textOfValue(double value, int precision, const QString& unit);

    double gaugeMin() const;
    double gaugeMax() const;
    // The value of a gauge or track-bar setting, snapped to IncrementGauge.
    double snapped(double value) const;

    TBMDGauge* gauge() const { return m_gauge; }
    QToolButton* upButton() const { return m_up; }
    QToolButton* downButton() const { return m_down; }
    QToolButton* dropDownButton() const { return m_dropDown; }
    TPopupForm* popup() const { return m_popup; }
    void openDropDown();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void valueChanged(double value);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    double clamped(double value) const;
    void writeValue(double value, bool keepCaret);
    void layoutParts();
    void textChangedByUser(const QString& text);

    double m_min = 0;
    double m_max = 100;
    double m_lastValue = 0;
    QString m_unit;
    bool m_editorEnabled = true;
    bool m_loading = false;
    bool m_writing = false;
    QWidget* m_panel = nullptr;
    QToolButton* m_up = nullptr;
    QToolButton* m_down = nullptr;
    QToolButton* m_dropDown = nullptr;
    TBMDGauge* m_gauge = nullptr;
    TPopupForm* m_popup = nullptr;
};

} // namespace zov::base
