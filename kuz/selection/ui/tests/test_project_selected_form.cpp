// "Projicér valgte": the window opens on the values it is given (the first time those of
// the documents: 100, 0.1, "Opret nye", "Ikke nye på linje", "2D"), "&OK" with a distance
// that is no number says "Ulovligt input" and stays open, and a comma decimal reads as a
// point. Its picture goes to screenshots/<platform>/ in the build folder.

#include "kuz/selection/ui/project_selected_form.h"

#include "platform/fake_ui_port.h"

#include <QCheckBox>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace zov;
using namespace zov::kuz::selection;

namespace {

QString folder() {
    QString build = qEnvironmentVariable("ZOV_BUILD_DIR");
    if (build.isEmpty())
        build = QDir::tempPath();
    const QString path = build + QStringLiteral("/screenshots/") + QGuiApplication::platformName();
    QDir().mkpath(path);
    return path;
}

QPushButton* button(QWidget& w, const QString& text) {
    for (QPushButton* b : w.findChildren<QPushButton*>())
        if (b->text() == text)
            return b;
    return nullptr;
}

} // namespace

class TestProjectSelectedForm : public QObject {
    Q_OBJECT

private slots:
    void opensOnTheDocumentsValues() {
        TProjectSelectedForm dialog(ProjectionFields{});
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.windowTitle(), QString::fromUtf8("Projicér valgte"));
        QCOMPARE(dialog.edit1->text(), QString("100.000"));
        QCOMPARE(dialog.edit2->text(), QString("0.1"));
        QVERIFY(dialog.moveOrNew[1]->isChecked());
        QVERIFY(dialog.onLine[1]->isChecked());
        QVERIFY(dialog.dimension[0]->isChecked());
        QVERIFY(!dialog.connect->isChecked());
        for (QLabel* label : dialog.findChildren<QLabel*>())
            QVERIFY2(label->width() >= label->fontMetrics().horizontalAdvance(label->text()),
                     qPrintable(label->text()));
        QVERIFY(dialog.grab().save(folder() + "/TProjectSelectedForm.png"));
        const ProjectionFields f = dialog.fields();
        QVERIFY(!f.moveSelected && !f.newOnLine && !f.threeD && !f.connect);
    }

    void okRefusesADistanceThatIsNoNumber() {
        platform::FakeUiPort ui;
        platform::ScopedUiPort scoped(ui);
        ProjectionFields start;
        start.moveSelected = true;
        start.threeD = true;
        TProjectSelectedForm dialog(start);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(dialog.moveOrNew[0]->isChecked());
        QVERIFY(dialog.dimension[1]->isChecked());
        QPushButton* ok = button(dialog, QString("&OK"));
        QVERIFY(ok);
        dialog.edit2->setText("0,5x");
        ok->click();
        QVERIFY(dialog.isVisible());
        QCOMPARE(ui.texts(platform::UiCallKind::ShowError),
                 std::vector<std::string>{"Ulovligt input"});
        dialog.edit1->setText("12,5");
        dialog.edit2->setText("0,5");
        dialog.onLine[0]->setChecked(true);
        dialog.connect->setChecked(true);
        ok->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        const auto settings = readProjectionFields(dialog.fields());
        QVERIFY(settings);
        QCOMPARE(settings->maxDistance, 12.5);
        QCOMPARE(settings->minDistance, 0.5);
        QVERIFY(settings->moveSelected && settings->newOnLine && settings->threeD &&
                settings->connect);
    }
};

QTEST_MAIN(TestProjectSelectedForm)
#include "test_project_selected_form.moc"
