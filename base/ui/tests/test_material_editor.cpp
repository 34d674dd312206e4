// The 3D symbology editor must show an entry as the 3D viewer stores it and write back
// exactly what the user set: transparency 1.0 as "Transparent", the track bar in
// hundredths, the geometry keyword before its caption, a colour only when it is a number.
#include "base/ui/base_ui_port.h"
#include "base/ui/bm_spin_edit.h"
#include "base/ui/error_box.h"
#include "base/ui/material_editor.h"
#include "scripted_user.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QSlider>
#include <QToolButton>

using namespace zov::base;
using namespace zov::base::test;

namespace {
table_data_3d sampleEntry() {
    table_data_3d entry;
    entry.mat_type = "3DS";
    entry.mat_code = "  4711 ";
    entry.mat_color = 0x0000FF00;
    entry.mat_filename = "/lib/trae.3ds";
    entry.mat_scale = 2.5f;
    entry.mat_direction = {1.0f, 0.0f, 0.5f};
    entry.mat_pickable = false;
    return entry;
}
} // namespace

class TestMaterialEditor : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { m_scoped = std::make_unique<zov::platform::ScopedUiPort>(m_port); }
    void init() { resetErrorSuppression(); }
    void colourFields_data();
    void colourFields();
    void opensOnTheEntry();
    void okWritesTheFields();
    void badColourIsRefused();
    void cancelLeavesTheBuffer();

private:
    BaseUiPort m_port;
    std::unique_ptr<zov::platform::ScopedUiPort> m_scoped;
};

void TestMaterialEditor::colourFields_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<uint>("value");
    QTest::newRow("hexadecimal") << "$00FF8000" << true << 0x00FF8000u;
    QTest::newRow("lower case") << "$ff" << true << 0xFFu;
    QTest::newRow("decimal") << "255" << true << 255u;
    QTest::newRow("letters") << "$12G4" << false << 0u;
    QTest::newRow("dollar only") << "$" << false << 0u;
    QTest::newRow("real") << "12.5" << false << 0u;
    QTest::newRow("beyond 32 bits") << "$1FFFFFFFF" << false << 0u;
}

void TestMaterialEditor::colourFields() {
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(uint, value);
    const auto parsed = parseColourField(text);
    QCOMPARE(parsed.has_value(), ok);
    if (ok)
        QCOMPARE(*parsed, value);
    QCOMPARE(colourFieldText(0xFF), QStringLiteral("$000000FF"));
}

void TestMaterialEditor::opensOnTheEntry() {
    table_data_3d entry = sampleEntry();
    Tred3DKodfrm form(nullptr, entry);
    QCOMPARE(form.windowTitle(), QStringLiteral("Ret symbologi - Kode: 4711"));
    QCOMPARE(form.codeField()->text(), QStringLiteral("4711"));
    QCOMPARE(form.geometryType()->currentText(), QStringLiteral("3DS - Punkt/symbol"));
    QCOMPARE(form.geometryType()->count(), 17);
    QCOMPARE(form.colourField()->text(), QStringLiteral("$0000FF00"));
    QCOMPARE(form.fileField()->text(), QStringLiteral("/lib/trae.3ds"));
    QCOMPARE(form.scale()->Value(), 2.5);
    QCOMPARE(form.transparency()->value(), 100);
    QVERIFY(form.transparent()->isChecked());
    QVERIFY(form.cubemap()->isChecked());
    QVERIFY(!form.pickable()->isChecked());

    entry.mat_direction[0] = 0.98f;
    entry.mat_type = "3DTEXT";
    Tred3DKodfrm second(nullptr, entry);
    QVERIFY(!second.transparent()->isChecked());
    QCOMPARE(second.geometryType()->currentText(), QStringLiteral("3DTEXT - 3D Tekst"));
}

void TestMaterialEditor::okWritesTheFields() {
    table_data_3d entry = sampleEntry();
    Tred3DKodfrm form(nullptr, entry);
    form.setColourChooser(
        [](const QColor&, QWidget*) { return std::optional<QColor>(QColor(255, 0, 0)); });
    form.show();
    form.codeField()->clear();
    form.codeField()->setFocus();
    QTest::keyClicks(form.codeField(), QStringLiteral("12,5"));
    QCOMPARE(form.codeField()->text(), QStringLiteral("12.5"));
    QTest::keyClick(form.codeField(), Qt::Key_Return);
    QVERIFY(!form.codeField()->hasFocus());
    form.geometryType()->setCurrentIndex(9); // "SPIPE - Linie/Spline rør"
    form.swatch()->click();
    QCOMPARE(form.colourField()->text(), QStringLiteral("$000000FF"));
    form.noFileButton()->click();
    form.transparent()->setChecked(false);
    form.transparency()->setValue(35);
    form.cubemap()->setChecked(false);
    form.pickable()->setChecked(true);
    form.scale()->setValue(4.25);
    form.accept();
    QCOMPARE(form.result(), int(QDialog::Accepted));
    QCOMPARE(entry.mat_code, std::string("12.5"));
    QCOMPARE(entry.mat_type, std::string("SPIPE"));
    QCOMPARE(entry.mat_color, 0x000000FFu);
    QCOMPARE(entry.mat_filename, std::string("-"));
    QCOMPARE(entry.mat_direction[0], 0.35f);
    QCOMPARE(entry.mat_direction[2], 0.0f);
    QVERIFY(entry.mat_pickable);
    QCOMPARE(entry.mat_scale, 4.25f);

    form.transparent()->setChecked(true);
    form.accept();
    QCOMPARE(entry.mat_direction[0], 1.0f);
}

void TestMaterialEditor::badColourIsRefused() {
    table_data_3d entry = sampleEntry();
    QString refusal;
    bool stayedOpen = false;
    User user({
        [&](QWidget* window) {
            auto* form = qobject_cast<Tred3DKodfrm*>(window);
            form->colourField()->setText(QStringLiteral("$12G4"));
            form->accept();
        },
        [&](QWidget* window) {
            refusal = qobject_cast<QMessageBox*>(window)->text();
            click(QStringLiteral("OK"))(window);
        },
        [&](QWidget* window) { // the editor again, still open
            auto* form = qobject_cast<Tred3DKodfrm*>(window);
            stayedOpen = form != nullptr;
            QCOMPARE(form->colourField()->text(), QStringLiteral("$12G4"));
            form->colourField()->setText(QStringLiteral("$00123456"));
            form->accept();
        },
    });
    Tred3DKodfrm form(nullptr, entry);
    QCOMPARE(form.exec(), int(QDialog::Accepted));
    QVERIFY(user.done());
    QCOMPARE(refusal, QStringLiteral("Ulovligt input"));
    QVERIFY(stayedOpen);
    QCOMPARE(entry.mat_color, 0x00123456u);
}

void TestMaterialEditor::cancelLeavesTheBuffer() {
    materialEntryBuffer() = sampleEntry();
    Tred3DKodfrm form;
    form.codeField()->setText(QStringLiteral("999"));
    form.transparent()->setChecked(false);
    form.reject();
    QCOMPARE(materialEntryBuffer().mat_code, std::string("  4711 "));
    QCOMPARE(materialEntryBuffer().mat_direction[0], 1.0f);
}

QTEST_MAIN(TestMaterialEditor)
#include "test_material_editor.moc"
