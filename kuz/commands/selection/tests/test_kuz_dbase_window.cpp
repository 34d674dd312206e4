// The record window "Database" over a dBase file made by shapelib: it opens on the first
// record when asked for one beyond the table, "&Find" matches a leading part without
// regard to case, and an edit in "Redigér" reaches the file for text fields only, read
// back by shapelib itself; a value wider than its field is refused and the file stays.

#include "base/ui/tests/scripted_user.h"
#include "kuz/commands/selection/dbase_record_window_qt.h"
#include "kuz/window/headless_editor.h"
#include "platform/cp1252.h"
#include "platform/fake_ui_port.h"
#include "platform/qt/qt_text.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <shapefil.h>

using namespace zov;
using namespace zov::kuz::window;
using namespace zov::platform::literals;

class TestKuzDbaseWindow : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    std::string file() const { return QString(m_dir.path() + "/skel.dbf").toStdString(); }
    // The pictures go to the build folder, off screen by their name and on an X server
    // into screenshots/xcb/.
    QString shot(const char* name) const {
        QString folder = QString::fromStdString(std::getenv("ZOV_BUILD_DIR"));
        if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
            folder += "/screenshots/" + QGuiApplication::platformName();
            QDir().mkpath(folder);
        }
        return folder + "/" + name;
    }
    std::string field(int record, int index) const {
        DBFHandle h = DBFOpen(file().c_str(), "rb");
        const std::string value = h ? DBFReadStringAttribute(h, record, index) : "";
        if (h)
            DBFClose(h);
        return value;
    }
    // The dialog "Redigér" answered: `values` into the value column by row, then OK.
    void answerRecordDialog(std::vector<std::pair<int, QString>> values, const char* picture) {
        base::test::whenModal<TdbaseFF>([this, values, picture](TdbaseFF* dialog) {
            for (const auto& [row, text] : values)
                dialog->grid()->item(row, 1)->setText(text);
            if (picture)
                dialog->grab().save(shot(picture));
            dialog->accept();
        });
    }

private slots:
    void initTestCase() {
        DBFHandle h = DBFCreateEx(file().c_str(), "LDID/87");
        QVERIFY(h);
        QCOMPARE(DBFAddField(h, "NAVN", FTString, 10, 0), 0);
        QCOMPARE(DBFAddField(h, "NR", FTInteger, 5, 0), 1);
        const char* names[] = {"Skov", "mose", "Eng"};
        for (int i = 0; i < 3; ++i) {
            DBFWriteStringAttribute(h, i, 0, names[i]);
            DBFWriteIntegerAttribute(h, i, 1, 100 + i);
        }
        DBFClose(h);
    }

    void findEditAndRefuse() {
        platform::FakeUiPort ui;
        platform::ScopedUiPort scoped(ui);
        HeadlessEditor run;
        DbaseRecordState state;
        state.file = file();
        state.openAtRecord = 3; // the record count: the table stays on its first record
        TdBaseNF window(run.editor(), state);
        window.open();
        window.show();
        QCOMPARE(window.windowTitle(), QString("Database: skel.dbf"));
        QCOMPARE(window.grid()->rowCount(), 3);
        QCOMPARE(window.record(), 1);

        ui.answerText("EN");
        window.findInField(0);
        QCOMPARE(window.record(), 3);
        ui.answerText("xyz");
        window.findInField(0);
        QCOMPARE(ui.texts(platform::UiCallKind::ShowError),
                 std::vector<std::string>{"xyz ikke fundet i feltet: NAVN"});
        window.grab().save(shot("kuz-database.png"));

        // Only the text field is written; the integer stays as it was.
        answerRecordDialog({{0, QString::fromUtf8("Æblehave")}, {1, "999"}},
                           "kuz-database-rediger.png");
        window.editRecord();
        QCOMPARE(field(2, 0), std::string("Æblehave"_cp));
        QCOMPARE(field(2, 1), std::string("102"));
        QCOMPARE(window.grid()->item(2, 0)->text(), QString::fromUtf8("Æblehave"));

        ui.clear();
        answerRecordDialog({{0, "Meget lang tekst"}}, nullptr);
        window.editRecord();
        QCOMPARE(ui.texts(platform::UiCallKind::ShowError),
                 std::vector<std::string>{"Feltet NAVN har plads til 10 tegn !"});
        QCOMPARE(field(2, 0), std::string("Æblehave"_cp));
        window.close();
        QVERIFY(ui.errors().empty());
    }

    void aTruncatedFileIsRefusedAndShowsNoTable() {
        const QString cut = m_dir.path() + "/kort.dbf";
        QFile::copy(QString::fromStdString(file()), cut);
        QFile f(cut);
        QVERIFY(f.open(QIODevice::ReadWrite));
        f.resize(f.size() - 20);
        f.close();
        platform::FakeUiPort ui;
        platform::ScopedUiPort scoped(ui);
        HeadlessEditor run;
        DbaseRecordState state;
        state.file = cut.toStdString();
        TdBaseNF window(run.editor(), state);
        window.open();
        QCOMPARE(ui.texts(platform::UiCallKind::ShowError),
                 std::vector<std::string>{"Filen " + cut.toStdString() +
                                          std::string(" kan ikke læses !"_cp)});
        QCOMPARE(window.grid()->rowCount(), 0);
        QCOMPARE(window.record(), 0);
    }
};

QTEST_MAIN(TestKuzDbaseWindow)
#include "test_kuz_dbase_window.moc"
