// The spin edit must read what a user types in either decimal mark, keep its value within
// its range (or not at all when the range is empty), step and wrap as the arrows promise,
// and map its gauge and drop-down track bar onto the range.
#include "base/ui/bm_spin_edit.h"

#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QToolButton>

using namespace zov::base;

class TestBMSpinEdit : public QObject {
    Q_OBJECT

private slots:
    void valueFromText_data();
    void valueFromText();
    void writesWithUnitAndClamps();
    void emptyTextReadsAsMinValue();
    void noRangeNoClamping();
    void stepsAndWraps_data();
    void stepsAndWraps();
    void keyboard();
    void gaugePosition_data();
    void gaugePosition();
    void gaugeDragSnaps();
    void dropDownFollowsAndSets();
};

void TestBMSpinEdit::valueFromText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("value");
    QTest::newRow("comma and unit") << "1,5 m"
                                    << "m" << true << 1.5;
    QTest::newRow("period and unit") << "1.5 m"
                                     << "m" << true << 1.5;
    QTest::newRow("unit without blank") << "2.25m"
                                        << "m" << true << 2.25;
    QTest::newRow("leading mark") << ",5"
                                  << "" << true << 0.5;
    QTest::newRow("trailing mark") << "5."
                                   << "" << true << 5.0;
    QTest::newRow("negative leading mark") << "-.5"
                                           << "" << true << -0.5;
    QTest::newRow("lone minus") << "-"
                                << "" << true << 0.0;
    QTest::newRow("letters dropped") << "1a2"
                                     << "" << true << 12.0;
    QTest::newRow("empty") << ""
                           << "m" << false << 0.0;
    QTest::newRow("no digits") << "abc"
                               << "" << false << 0.0;
    QTest::newRow("two marks") << "1.2.3"
                               << "" << false << 0.0;
    QTest::newRow("minus inside") << "1-2"
                                  << "" << false << 0.0;
}

void TestBMSpinEdit::valueFromText() {
    QFETCH(QString, text);
    QFETCH(QString, unit);
    QFETCH(bool, ok);
    QFETCH(double, value);
    double read = -1;
    QCOMPARE(TBMSpinEdit::valueFromText(text, unit, read), ok);
    if (ok)
        QCOMPARE(read, value);
}

void TestBMSpinEdit::writesWithUnitAndClamps() {
    TBMSpinEdit edit;
    QSignalSpy changed(&edit, &TBMSpinEdit::valueChanged);
    edit.setValueUnit(QStringLiteral("m"));
    edit.setValue(1.5);
    QCOMPARE(edit.text(), QStringLiteral("1.50 m"));
    QCOMPARE(edit.Value(), 1.5);
    edit.setValue(150);
    QCOMPARE(edit.Value(), 100.0);
    QCOMPARE(changed.size(), 2);
    edit.setValue(100); // unchanged: no OnChange
    QCOMPARE(changed.size(), 2);
    edit.setLoading(true);
    edit.setValue(3);
    QCOMPARE(changed.size(), 2);
    edit.setLoading(false);
    edit.Precision = -1;
    edit.setValue(1.0 / 3.0);
    QCOMPARE(edit.text(), QStringLiteral("0.3333 m"));
    edit.setMaxValue(0.25); // narrowing the range re-clamps
    QCOMPARE(edit.Value(), 0.25);
}

void TestBMSpinEdit::emptyTextReadsAsMinValue() {
    TBMSpinEdit edit;
    edit.setMinValue(5);
    edit.setText(QString());
    QCOMPARE(edit.Value(), 5.0);
    QCOMPARE(edit.text(), QStringLiteral("5.00"));
}

void TestBMSpinEdit::noRangeNoClamping() {
    TBMSpinEdit edit;
    edit.setMaxValue(0);
    edit.setValue(123456.5);
    QCOMPARE(edit.Value(), 123456.5);
    edit.setValue(-7);
    QCOMPARE(edit.Value(), -7.0);
    edit.stepUp();
    QCOMPARE(edit.Value(), -6.0);
}

void TestBMSpinEdit::stepsAndWraps_data() {
    QTest::addColumn<double>("start");
    QTest::addColumn<bool>("up");
    QTest::addColumn<bool>("wrap");
    QTest::addColumn<double>("expected");
    QTest::newRow("up inside") << 50.0 << true << false << 51.0;
    QTest::newRow("up near the end") << 99.5 << true << false << 100.0;
    QTest::newRow("up near the end, wrapping") << 99.5 << true << true << 10.0;
    QTest::newRow("down inside") << 50.0 << false << false << 49.0;
    QTest::newRow("down near the start") << 10.5 << false << false << 10.0;
    QTest::newRow("down near the start, wrapping") << 10.5 << false << true << 100.0;
}

void TestBMSpinEdit::stepsAndWraps() {
    QFETCH(double, start);
    QFETCH(bool, up);
    QFETCH(bool, wrap);
    QFETCH(double, expected);
    TBMSpinEdit edit;
    edit.setMinValue(10);
    edit.setValue(start);
    edit.Wrap = wrap;
    if (up)
        edit.upButton()->click();
    else
        edit.downButton()->click();
    QCOMPARE(edit.Value(), expected);
    QCOMPARE(edit.selectedText(), edit.text()); // auto-select after a step
}

void TestBMSpinEdit::keyboard() {
    TBMSpinEdit edit;
    edit.show();
    edit.setValue(5);
    QTest::keyClick(&edit, Qt::Key_Up);
    QTest::keyClick(&edit, Qt::Key_Up);
    QTest::keyClick(&edit, Qt::Key_Down);
    QCOMPARE(edit.Value(), 6.0);
    edit.clear();
    QTest::keyClicks(&edit, QStringLiteral("2x,5"));
    QCOMPARE(edit.text(), QStringLiteral("2,5"));
    QCOMPARE(edit.Value(), 2.5);
    edit.setEditorEnabled(false);
    edit.setFocus();
    QTest::keyClicks(&edit, QStringLiteral("7"));
    QVERIFY(!edit.text().contains(QLatin1Char('7')));
}

void TestBMSpinEdit::gaugePosition_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("expected");
    QTest::newRow("start") << 0.0 << 0.0 << 100.0 << 101 << 1;
    QTest::newRow("middle") << 50.0 << 0.0 << 100.0 << 101 << 51;
    QTest::newRow("end is limited") << 100.0 << 0.0 << 100.0 << 101 << 100;
    QTest::newRow("empty range counts as 100") << 50.0 << 3.0 << 3.0 << 101 << 48;
}

void TestBMSpinEdit::gaugePosition() {
    QFETCH(double, value);
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(int, width);
    QFETCH(int, expected);
    QCOMPARE(TBMDGauge::position(value, min, max, width), expected);
}

void TestBMSpinEdit::gaugeDragSnaps() {
    TBMSpinEdit edit;
    edit.resize(122, 40);
    edit.show();
    edit.IncrementGauge = 5;
    TBMDGauge* gauge = edit.gauge();
    QCOMPARE(gauge->height(), edit.GuageHeight + 2);
    QTest::mousePress(gauge, Qt::LeftButton, {}, QPoint(gauge->width() / 3, 2));
    // 1/3 of the way gives about 33.6, snapped to 35.
    QCOMPARE(edit.Value(), 35.0);
    QCOMPARE(TBMDGauge::fillColor(Qt::black, QColor(255, 0, 0), 128), QColor(127, 0, 0));
}

void TestBMSpinEdit::dropDownFollowsAndSets() {
    TBMSpinEdit edit;
    edit.show();
    edit.setValue(25);
    edit.dropDownButton()->click();
    QVERIFY(edit.popup() && edit.popup()->isVisible());
    QCOMPARE(edit.popup()->trackBar()->value(), 250);
    QCOMPARE(edit.popup()->trackBar()->tickInterval(), 50);
    edit.IncrementGauge = 10;
    edit.popup()->trackBar()->setValue(333);
    QCOMPARE(edit.Value(), 30.0);
    edit.popup()->hide();
    QVERIFY(!edit.dropDownButton()->isChecked());

    TBMSpinEdit vertical;
    vertical.TrackBarOrientation = Qt::Vertical;
    vertical.show();
    vertical.setValue(25);
    vertical.openDropDown();
    QCOMPARE(vertical.popup()->trackBar()->value(), 750);
    vertical.popup()->hide();

    TBMSpinEdit off;
    off.TrackBarEnabled = false;
    off.openDropDown();
    QVERIFY(!off.popup());
}

QTEST_MAIN(TestBMSpinEdit)
#include "test_bm_spin_edit.moc"
