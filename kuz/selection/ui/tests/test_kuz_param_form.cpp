// "KUZ Indstillinger" with its buttons, on a project folder of its own: letters in a number
// field leave kelu.par byte for byte as it was; a table field names a missing file in
// red with its edit button disabled; the open buttons, the symbol picture list (loaded,
// added to, picked, emptied, and never saved empty), the folder buttons (a file or a
// missing folder refused, a folder kept as spelt), "Reset menu'er", the DTM buttons and
// the switches of the run reach what the form was given.

#include "kuz/selection/ui/kuz_param_form.h"

#include "base/core/editor_parameters.h"
#include "base/core/program_services.h"
#include "base/core/project_parameters.h"
#include "base/core/project_settings.h"
#include "base/ui/reg_combo_box.h"
#include "platform/cp1252.h"
#include "platform/fake_ui_port.h"
#include "platform/qt/qt_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace zov;
using namespace zov::kuz::selection;
using namespace zov::platform::literals;

namespace {

QByteArray bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

void savePicture(const QString& path, QColor colour) {
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(colour);
    QVERIFY(image.save(path));
}

} // namespace

class TestKuzParamForm : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    base::ProjectSettings m_keptSettings;
    base::ProjectParameters m_keptProject;
    base::EditorSettings m_keptEditor;

    QString file(const QString& name) const { return m_dir.path() + "/" + name; }
    std::string folder() const { return platform::fromQString(m_dir.path() + "/"); }

private slots:
    void init() {
        m_keptSettings = base::settings();
        m_keptProject = base::projectParameters();
        m_keptEditor = base::editorSettings();
        base::projectParameters() = {};
        base::defaultProjectParameters();
        base::projectParameters().readSucceeded = true; // a new project's set
        base::applyProjectParameters();
        base::settings().projectFolder = platform::SystemPath(folder());
        base::settings().kindFolders[2] = folder();
        base::projectParameters().setValue(161, "kuz.kod");
        writeFile(file("kuz.kod"), "");
        QCOMPARE(base::writeProjectParameters(), base::WriteResult::Written);
    }
    void cleanup() {
        base::settings() = m_keptSettings;
        base::projectParameters() = m_keptProject;
        base::editorSettings() = m_keptEditor;
    }

    void lettersInANumberLeaveKeluParAsItWas() {
        platform::FakeUiPort ui;
        platform::ScopedUiPort scoped(ui);
        const QByteArray before = bytes(file("kelu.par"));
        QVERIFY(!before.isEmpty());
        TKUZParamForm form;
        form.show();
        qobject_cast<QLineEdit*>(form.control("Edit11"))->setText("Billeder/");
        qobject_cast<QLineEdit*>(form.control("Edit6"))->setText("12,5 m");
        form.accept();
        QVERIFY(form.isVisible());
        QCOMPARE(ui.texts(platform::UiCallKind::ShowError),
                 std::vector<std::string>{"Fejl i numerisk input ! (Aktuel kote)"});
        QCOMPARE(bytes(file("kelu.par")), before);
        // Mended, it is stored and kelu.par written at once.
        qobject_cast<QLineEdit*>(form.control("Edit6"))->setText("12.5");
        form.accept();
        QVERIFY(!form.isVisible());
        QVERIFY(bytes(file("kelu.par")).contains("Billeder/"));
        QCOMPARE(base::settings().kindFolders[17], std::string("Billeder/"));
    }

    void aMissingTableIsRedAndCannotBeEdited() {
        platform::FakeUiPort ui;
        platform::ScopedUiPort scoped(ui);
        base::projectParameters().setValue(161, "mangler.kod");
        std::vector<std::string> edited;
        EditorSettingsActions actions;
        actions.editFile = [&edited](const std::string& path) { edited.push_back(path); };
        TKUZParamForm form(nullptr, actions);
        QCOMPARE(ui.texts(platform::UiCallKind::ShowError),
                 std::vector<std::string>{"Kodetabel eksisterer ikke !"});
        auto* field = qobject_cast<QComboBox*>(form.control("KUZkodefil1"));
        auto* edit = form.findChild<QPushButton*>("KUZkodefil1Edit");
        QVERIFY(field && edit);
        QCOMPARE(field->lineEdit()->palette().color(QPalette::Text), QColor(Qt::red));
        QVERIFY(!edit->isEnabled());
        QCOMPARE(field->toolTip(), QString::fromStdString(folder() + "mangler.kod"));
        field->setEditText("kuz.kod");
        QCOMPARE(field->lineEdit()->palette().color(QPalette::Text), QColor(Qt::black));
        QVERIFY(edit->isEnabled());
        edit->click();
        QCOMPARE(edited, std::vector<std::string>{folder() + "kuz.kod"});
        QVERIFY(form.tablesChanged());
        form.reject();
    }

    void openButtonsFillTheirFieldsAndTheHistoryKeepsThem() {
        platform::FakeUiPort ui;
        platform::ScopedUiPort scoped(ui);
        writeFile(file("Farver.tab"), "1 $000000FF\r\n");
        ui.answerFile(platform::fromQString(file("Farver.tab")));
        TKUZParamForm form;
        form.openTable("KUZFarveTabel1");
        auto* colours = qobject_cast<base::TRegComboBox*>(form.control("KUZFarveTabel1"));
        QCOMPARE(colours->currentText(), file("Farver.tab"));
        QVERIFY(form.tablesChanged());
        QCOMPARE(ui.calls().back().caption, std::string("Åbn Farvetabel"_cp));
        writeFile(file("vej.kod"), "");
        qobject_cast<QComboBox*>(form.control("KUZkodefil1"))->setEditText("vej.kod");
        qobject_cast<QComboBox*>(form.control("RegComboBox1"))->setEditText("mat.kod");
        form.accept();
        QCOMPARE(base::projectParameters().value(127), platform::fromQString(file("Farver.tab")));
        QVERIFY(form.stored().codeTableChanged);
        // The next form offers the name in the field's history.
        TKUZParamForm next;
        QVERIFY(qobject_cast<base::TRegComboBox*>(next.control("KUZFarveTabel1"))
                    ->items()
                    .contains(file("Farver.tab")));
        // The code table and the 3D table share their history; both names are kept.
        const QStringList codeTables =
            qobject_cast<base::TRegComboBox*>(next.control("KUZkodefil1"))->items();
        QVERIFY(codeTables.contains("vej.kod"));
        QVERIFY(codeTables.contains("mat.kod"));
        next.reject();
    }

    void theSymbolListLoadsPicksEmptiesAndIsNeverSavedEmpty() {
        platform::FakeUiPort ui;
        platform::ScopedUiPort scoped(ui);
        savePicture(file("kirke.png"), Qt::red);
        savePicture(file("mast.png"), Qt::blue);
        writeFile(file("ugyldig.png"), "ikke et billede");
        writeFile(file("symboler.lst"), "kirke.png\r\n\r\nborte.png\r\nmast.png\r\n");
        std::vector<std::string> chosen;
        EditorSettingsActions actions;
        actions.chooseFiles = [&chosen](const platform::FileRequest&, bool several) {
            return several ? chosen : std::vector<std::string>{};
        };
        TKUZParamForm form(nullptr, actions);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        // "Hent Liste": a missing picture keeps its place, so the numbers still meet.
        TKUZParamForm lister;
        ui.answerFile(platform::fromQString(file("symboler.lst")));
        lister.loadSymbolList();
        QCOMPARE(lister.symbolNames(),
                 (std::vector<std::string>{"kirke.png", "borte.png", "mast.png"}));
        QCOMPARE(lister.symbolPictures().size(), 3);
        QCOMPARE(lister.symbolPictures()[0].size(), QSize(64, 64));
        QCOMPARE(lister.symbolPictures()[0].pixelColor(63, 63), QColor(Qt::red));
        QCOMPARE(lister.symbolPictures()[1].pixelColor(10, 10).alpha(), 0);
        QCOMPARE(qobject_cast<QLineEdit*>(lister.control("Edit7"))->text(), file("symboler.lst"));
        lister.reject();

        // "&Hent": a file that is no picture is named and left out; the rest are appended,
        // one pixel narrower and lower than the square.
        chosen = {platform::fromQString(file("mast.png")),
                  platform::fromQString(file("ugyldig.png"))};
        form.addSymbolPictures();
        QCOMPARE(ui.texts(platform::UiCallKind::ShowError).back(),
                 "Fejl i fil:\r\n" + platform::fromQString(file("ugyldig.png")));
        const std::size_t count = form.symbolNames().size();
        QVERIFY(count >= 1);
        const QImage added = form.symbolPictures().back();
        QCOMPARE(added.pixelColor(62, 62), QColor(Qt::blue));
        QCOMPARE(added.pixelColor(63, 63).alpha(), 0);
        // A release on a picture names it.
        auto* box = form.findChild<SymbolPictureBox*>();
        QVERIFY(box);
        const int last = static_cast<int>(count) - 1;
        QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(last * 64 + 10, 20));
        QCOMPARE(form.findChild<QLabel*>("Label14")->text(),
                 QString("Nr.: %1, Fil: mast.png").arg(last));
        QCOMPARE(form.findChild<QLabel*>("Label13")->text(), m_dir.path());

        // "&Slet alle", then "Gem Liste": nothing to save, no file dialog, no file.
        form.clearSymbolList();
        QVERIFY(form.symbolNames().empty());
        QCOMPARE(qobject_cast<QLineEdit*>(form.control("Edit7"))->text(), QString());
        ui.clear();
        form.saveSymbolList();
        QCOMPARE(ui.texts(platform::UiCallKind::ShowError),
                 std::vector<std::string>{"Listen er tom"});
        QCOMPARE(ui.calls().size(), std::size_t(1));
        form.reject();
    }

    void folderButtonsRefuseFilesAndKeepTheSpelling() {
        platform::FakeUiPort ui;
        platform::ScopedUiPort scoped(ui);
        QVERIFY(QDir(m_dir.path()).mkpath("Terræn/Grid"));
        std::optional<std::string> answer;
        QString caption;
        EditorSettingsActions actions;
        actions.chooseFolder = [&](const QString& c, const std::string&) {
            caption = c;
            return answer;
        };
        TKUZParamForm form(nullptr, actions);
        auto* field = qobject_cast<QLineEdit*>(form.control("Edit4"));
        field->setText("gammel/");
        answer = platform::fromQString(file("kuz.kod"));
        form.chooseFolder("Edit4");
        QCOMPARE(caption, QString("Mappe for DTM-filer"));
        QCOMPARE(field->text(), QString("gammel/"));
        QCOMPARE(ui.texts(platform::UiCallKind::ShowError).back(),
                 platform::fromQString(file("kuz.kod")) + " er ikke en mappe !");
        answer = QFile::encodeName(file("Terræn/Grid")).toStdString();
        form.chooseFolder("Edit4");
        QCOMPARE(field->text(), file("Terræn/Grid/"));
        form.reject();
    }

    void buttonsReachTheirActionsAndTheSwitchesComeBack() {
        platform::FakeUiPort ui;
        platform::ScopedUiPort scoped(ui);
        int resets = 0;
        std::vector<platform::SystemPath> shown, listed;
        EditorSettingsActions actions;
        actions.resetMenus = [&resets] { ++resets; };
        actions.showDtmTiles = [&shown](const platform::SystemPath& f) { shown.push_back(f); };
        actions.dtmFiles = [&listed](const platform::SystemPath& f) { listed.push_back(f); };
        TKUZParamForm form(nullptr, actions, EditorRunSwitches{true, false, true});
        QCOMPARE(form.findChild<QPushButton*>("BitBtn5")->toolTip(),
                 QString("Gendan placering af menu'er"));
        form.findChild<QPushButton*>("BitBtn5")->click();
        QCOMPARE(resets, 1);
        // The DTM buttons work on an existing folder only.
        auto* dtm = qobject_cast<QLineEdit*>(form.control("Edit4"));
        dtm->setText(" " + file("DTM") + " ");
        form.findChild<QPushButton*>("Button4")->click();
        QCOMPARE(ui.texts(platform::UiCallKind::ShowError).back(),
                 "Mappen " + platform::fromQString(file("DTM")) + " findes ikke !");
        QVERIFY(shown.empty());
        QVERIFY(QDir(m_dir.path()).mkpath("DTM"));
        form.findChild<QPushButton*>("Button4")->click();
        form.findChild<QPushButton*>("Button3")->click();
        const platform::SystemPath dtmFolder = platform::pathFromQString(file("DTM"));
        QCOMPARE(shown, std::vector<platform::SystemPath>{dtmFolder});
        QCOMPARE(listed, std::vector<platform::SystemPath>{dtmFolder});
        QVERIFY(form.findChild<QCheckBox*>("CheckBox16")->isChecked());
        QVERIFY(!form.findChild<QCheckBox*>("CheckBox19")->isChecked());
        QVERIFY(form.findChild<QCheckBox*>("CheckBox20")->isChecked());
        form.findChild<QCheckBox*>("CheckBox16")->setChecked(false);
        form.findChild<QCheckBox*>("CheckBox19")->setChecked(true);
        form.accept();
        const EditorRunSwitches out = form.stored().runSwitches;
        QVERIFY(!out.codePriority);
        QVERIFY(out.arrowDouble);
        QVERIFY(out.arrowLength);
    }
};

QTEST_MAIN(TestKuzParamForm)
#include "test_kuz_param_form.moc"
