// zovkms's window: the selections of kelu.par 242-247 and 138 restored at start and written
// at close, a missing library ends the start-up with "KMSTrans er ikke installeret!", the
// clipboard reads a record 6 line, a single point and a file run go through the real library.
// Pictures of the window go to the build folder (screenshots/<platform>/zovkms_*.png).
#include "base/core/admin_lines.h"
#include "base/core/project_parameters.h"
#include "base/core/project_settings.h"
#include "base/core/text_file.h"
#include "base/core/transform_binding.h"
#include "base/ui/base_ui_port.h"
#include "base/ui/reg_combo_box.h"
#include "base/ui/tests/scripted_user.h"
#include "base/ui/zov_param_form.h"
#include "catedit/ui/edit_form.h"
#include "platform/cp1252.h"
#include "platform/fake_ui_port.h"
#include "transform/ui/kms_about_box.h"
#include "transform/ui/kms_form.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <Qsci/qsciscintilla.h>
#include <algorithm>

using namespace zov::base;
using namespace zov::transform;
using zov::base::TZOVParamForm;
using zov::platform::FakeUiPort;
using zov::platform::ScopedUiPort;
using zov::platform::UiCallKind;
using namespace zov::platform::literals;

namespace {

QString screenshotFolder() {
    const QString path = qEnvironmentVariable("ZOV_BUILD_DIR") + QStringLiteral("/screenshots/") +
                         QGuiApplication::platformName();
    QDir().mkpath(path);
    return path;
}

void snap(QWidget* window, const QString& name) {
    QApplication::processEvents();
    const QImage image = window->grab().toImage();
    QVERIFY(!image.isNull());
    QVERIFY(image.save(screenshotFolder() + QStringLiteral("/zovkms_") + name +
                       QStringLiteral(".png")));
}

// A project folder with kelu.par (the given selections) and kelu.adm.
void writeProject(const QString& folder, const std::vector<std::pair<int, std::string>>& entries) {
    ProjectParameters parameters;
    defaultProjectParameters(parameters);
    // A geoid folder of the project's own.
    QDir(folder).mkpath(QStringLiteral("geoide"));
    parameters.setValue(140, (folder + QStringLiteral("/geoide/manager.tab")).toStdString());
    for (const auto& [number, value] : entries)
        parameters.setValue(number, value);
    QVERIFY(
        writeProjectParametersTo((folder + QStringLiteral("/kelu.par")).toStdString(), parameters));
    ProjectAdminLines admin;
    admin.lines[6] = "Vejprojekt";
    admin.lines[7] = "17-4";
    admin.lines[8] = "ABC";
    QVERIFY(writeProjectAdminTo((folder + QStringLiteral("/kelu.adm")).toStdString(), admin));
}

const std::vector<std::pair<int, std::string>> kSelections{
    {138, "GM"},         {242, "utm32"}, {243, "kp2000s"},    {244, "euref89"},
    {245, "Ellipsoide"}, {246, " "},     {247, "Ellipsoide"}, {207, "KS"}};

} // namespace

class TestKmsWindow : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void selectionsRestoredAndWrittenAtClose();
    void unknownSavedSystemLeavesNoSelection();
    void missingLibraryEndsTheStartUp();
    void demoProjectStartsWithTheShippedGeoid();
    void newProjectStartsWithTheShippedGeoid();
    void clipboardReadsARecordSixLine();
    void singlePointThroughTheLibrary();
    void fileRunThroughTheLibrary();
    void largeFileShowsProgressAndStops();
    void numberFieldsTakeCommaAndAreChecked();
    void dnnIsOfferedWhenItsGridIsInTheGeoidFolder();
    void visShowsTheCataloguesInTheTextEditorWindow();
    void parameterSetupOpensTheSettingsDialog();
    void pictures();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    FakeUiPort m_fake;
    std::unique_ptr<ScopedUiPort> m_scoped;
};

void TestKmsWindow::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    m_fake.clear();
    m_scoped = std::make_unique<ScopedUiPort>(m_fake);
    settings().programFolder = {};
}

void TestKmsWindow::cleanup() {
    m_scoped.reset();
    QDir::setCurrent(QDir::tempPath());
    m_dir.reset();
}

void TestKmsWindow::selectionsRestoredAndWrittenAtClose() {
    writeProject(m_dir->path(), kSelections);
    {
        TKMSFrm window;
        QVERIFY(window.startUp({m_dir->path()}, false));
        QCOMPARE(window.ComboBox3->currentText(), QStringLiteral("utm32"));
        QCOMPARE(window.ComboBox4->currentText(), QStringLiteral("kp2000s"));
        QCOMPARE(window.ComboBox6->currentText(), QStringLiteral("euref89"));
        QCOMPARE(window.ComboBox1->currentText(), QStringLiteral("Ellipsoide"));
        QCOMPARE(window.ComboBox7->currentText(), QStringLiteral(" "));
        QCOMPARE(window.ComboBox2->currentText(), QStringLiteral("Ellipsoide"));
        QCOMPARE(window.ComboBox5->currentText(), QStringLiteral("GM"));
        QCOMPARE(window.Edit[5]->text(), QStringLiteral("KS"));
        QVERIFY(window.Label53->text().startsWith(QStringLiteral("TrLib version: zovtrf")));
        // kp2000s fixes its datum.
        QVERIFY(!window.ComboBox7->isEnabled());
        window.ComboBox3->setCurrentText(QStringLiteral("geo"));
        window.ComboBox4->setCurrentText(QStringLiteral("s34j"));
        window.ComboBox2->setCurrentText(QStringLiteral("H_dvr90"));
        window.ComboBox5->setCurrentText(QStringLiteral("GMS"));
        window.Edit[5]->setText(QStringLiteral("NY"));
        window.close();
    }
    QCOMPARE(readProjectParameters(), 0);
    QCOMPARE(projectParameters().value(242), std::string("geo"));
    QCOMPARE(projectParameters().value(243), std::string("s34j"));
    QCOMPARE(projectParameters().value(247), std::string("H_dvr90"));
    QCOMPARE(projectParameters().value(138), std::string("GMS"));
    QCOMPARE(projectParameters().value(207), std::string("NY"));
    QVERIFY(m_fake.texts(UiCallKind::ShowError).empty());
}

void TestKmsWindow::unknownSavedSystemLeavesNoSelection() {
    writeProject(m_dir->path(), {{242, "xyz"}, {243, "kp2000s"}});
    TKMSFrm window;
    // A catalogue that is not there leaves the input box empty.
    QVERIFY(window.startUp({m_dir->path(), QStringLiteral("findes-ikke.pkt")}, false));
    QCOMPARE(window.ComboBox3->currentIndex(), -1);
    QCOMPARE(window.ComboBox4->currentText(), QStringLiteral("kp2000s"));
    QVERIFY(window.RegComboBox1->currentText().isEmpty());
    window.close();

    // One argument that is no folder: the program folder, which holds no parameter files.
    TKMSFrm other;
    QVERIFY(!other.startUp({m_dir->path() + QStringLiteral("/findes-ikke")}, false));
    const auto errors = m_fake.texts(UiCallKind::ShowError);
    QCOMPARE(errors.size(), 1u);
    QCOMPARE(errors[0], "Parameterfiler findes ikke i " + settings().programFolder.text());
}

void TestKmsWindow::missingLibraryEndsTheStartUp() {
    writeProject(m_dir->path(), kSelections);
    TKMSFrm window;
    window.setLibraryBinder([] { return 1; });
    QVERIFY(!window.startUp({m_dir->path()}, false));
    QCOMPARE(m_fake.texts(UiCallKind::ShowError),
             std::vector<std::string>{"KMSTrans er ikke installeret!"});
    // Nothing was started, so nothing is written at close.
    window.close();

    // Two arguments whose folder does not exist.
    m_fake.clear();
    TKMSFrm other;
    QVERIFY(!other.startUp(
        {m_dir->path() + QStringLiteral("/findes-ikke"), QStringLiteral("a.pkt")}, false));
    QCOMPARE(m_fake.texts(UiCallKind::ShowInfo).size(), 1u);
    QVERIFY(m_fake.texts(UiCallKind::ShowInfo)[0].rfind("Mappe ", 0) == 0);
}

void TestKmsWindow::clipboardReadsARecordSixLine() {
    writeProject(m_dir->path(), kSelections);
    TKMSFrm window;
    QVERIFY(window.startUp({m_dir->path()}, false));
    QApplication::clipboard()->setText(QStringLiteral(" 6 101 KS 6100000.1234 500000.5 12.3456"));
    window.SpeedButton8Click();
    QCOMPARE(window.Edit[6]->text(), QStringLiteral("101"));
    QCOMPARE(window.Edit[7]->text(), QStringLiteral("6100000.123"));
    QCOMPARE(window.Edit[8]->text(), QStringLiteral("500000.500"));
    QCOMPARE(window.Edit[9]->text(), QStringLiteral("12.346"));
    QApplication::clipboard()->setText(QStringLiteral(" 8 en kommentar"));
    window.SpeedButton8Click();
    QApplication::clipboard()->clear();
    window.SpeedButton8Click();
    QCOMPARE(m_fake.texts(UiCallKind::ShowError),
             (std::vector<std::string>{"Ingen punkt-data i udklipsholder",
                                       "Ingen data i udklipsholder"}));
    window.close();
}

void TestKmsWindow::singlePointThroughTheLibrary() {
    writeProject(m_dir->path(), kSelections);
    TKMSFrm window;
    QVERIFY(window.startUp({m_dir->path()}, false));
    window.PageControl1->setCurrentIndex(1);
    // utm32 first coordinate is the northing: 6100000 N, 700000 E lies on Zealand.
    window.Edit[7]->setText(QStringLiteral("6100000"));
    window.Edit[8]->setText(QStringLiteral("700000"));
    window.Button1Click();
    double x = 0, y = 0, z = 0;
    QCOMPARE(
        transformLibrary().transform("utm32Eeuref89", "kp2000sE", 700000, 6100000, 0, &x, &y, &z),
        0);
    QCOMPARE(window.Edit[11]->text().toDouble(), std::round(y * 1000) / 1000);
    QCOMPARE(window.Edit[12]->text().toDouble(), std::round(x * 1000) / 1000);
    QCOMPARE(window.Edit[10]->text(), QStringLiteral("1"));
    // The clipboard line of the result.
    window.SpeedButton6Click();
    QVERIFY(QApplication::clipboard()->text().startsWith(
        QStringLiteral(" 6 1            -          ")));
    // A point the library refuses: its number, and no result.
    window.ComboBox4->setCurrentText(QStringLiteral("s34j"));
    window.Edit[7]->setText(QStringLiteral("6100000"));
    window.Edit[8]->setText(QStringLiteral("880000"));
    window.Button1Click();
    QCOMPARE(m_fake.texts(UiCallKind::ShowError).size(), 1u);
    QVERIFY(m_fake.texts(UiCallKind::ShowError)[0].rfind(" Transformationsfejl: ", 0) == 0);
    QVERIFY(window.Edit[11]->text().isEmpty());
    window.close();
}

void TestKmsWindow::demoProjectStartsWithTheShippedGeoid() {
    // The demo's parameter files as shipped: its geoid folder is the installation's proj
    // folder (dvr90.gtx), so the start-up shows no message about it.
    const QString demo = qEnvironmentVariable("ZOV_SOURCE_DIR") + QStringLiteral("/data/demo");
    for (const QString& name : {QStringLiteral("kelu.par"), QStringLiteral("kelu.adm")})
        QVERIFY(QFile::copy(demo + QStringLiteral("/") + name,
                            m_dir->path() + QStringLiteral("/") + name));
    TKMSFrm window;
    QVERIFY(window.startUp({m_dir->path()}, false));
    QCOMPARE(m_fake.texts(UiCallKind::ShowError), std::vector<std::string>{});
    QCOMPARE(window.Edit[4]->text(), QStringLiteral("proj\\dvr90.gtx"));
    window.close();
}

void TestKmsWindow::newProjectStartsWithTheShippedGeoid() {
    // A new project's kelu.par holds the defaults: its geoid folder is the installation's too,
    // and a start-up in it shows no message.
    ProjectParameters parameters;
    defaultProjectParameters(parameters);
    QVERIFY(writeProjectParametersTo((m_dir->path() + QStringLiteral("/kelu.par")).toStdString(),
                                     parameters));
    QVERIFY(writeProjectAdminTo((m_dir->path() + QStringLiteral("/kelu.adm")).toStdString(),
                                ProjectAdminLines{}));
    TKMSFrm window;
    QVERIFY(window.startUp({m_dir->path()}, false));
    QCOMPARE(m_fake.texts(UiCallKind::ShowError), std::vector<std::string>{});
    QCOMPARE(window.Edit[4]->text(), QStringLiteral("proj\\dvr90.gtx"));
    window.close();
}

void TestKmsWindow::fileRunThroughTheLibrary() {
    writeProject(m_dir->path(),
                 {{242, "utm32"}, {243, "s34j"}, {244, "euref89"}, {245, "_"}, {247, "_"}});
    const QString input = m_dir->path() + QStringLiteral("/ind.pkt");
    QVERIFY(writeTextLines(input.toStdString(),
                           {" 6 1 K 6300000.000 530000.000 10.0",
                            " 6 2 K 6100000.000 880000.000 11.0", " 8 kommentar"}));
    TKMSFrm window;
    QVERIFY(window.startUp({m_dir->path(), input}, false));
    QCOMPARE(window.RegComboBox1->currentText(), input);
    window.RegComboBox2->setCurrentText(m_dir->path() + QStringLiteral("/ud.pkt"));
    window.Button1Click();
    // The counts of the run, and then "Slut...".
    const std::string output = (m_dir->path() + QStringLiteral("/ud.pkt")).toStdString();
    QCOMPARE(m_fake.texts(UiCallKind::ShowInfo),
             std::vector<std::string>{
                 "2 punkter og 0 tekster transformeret til " + output +
                 "\n1 med transformationsfejl (markeret \"Transformationsfejl\" i kataloget)"
                 "\nSlut..."});
    const auto lines = readTextLines((m_dir->path() + QStringLiteral("/ud.pkt")).toStdString());
    QVERIFY(lines.has_value());
    QCOMPARE(lines->size(), 5u + 4u);
    QCOMPARE((*lines)[2], std::string(" 8 3==> Fra koordinatsystem: utm32_euref89"));
    QCOMPARE((*lines)[3], std::string(" 8 3==> Til koordinatsystem: s34j_"));
    QVERIFY((*lines)[5].rfind(" 6 1 ", 0) == 0);
    QCOMPARE((*lines)[6], std::string(" 8  Transformationsfejl: 4"));
    QVERIFY((*lines)[7].find("880000") == std::string::npos);
    QCOMPARE((*lines)[8], std::string(" 8 kommentar"));
    QVERIFY(window.SpeedButton5->isEnabled());

    // An input that is not there, and no output name.
    m_fake.clear();
    window.RegComboBox1->setCurrentText(QStringLiteral("findes-ikke.pkt"));
    window.Button1Click();
    window.RegComboBox1->setCurrentText(input);
    window.RegComboBox2->setCurrentText(QString());
    window.Button1Click();
    QCOMPARE(m_fake.texts(UiCallKind::ShowError),
             (std::vector<std::string>{"Fra-system ZOV katalog findes ikke",
                                       "Angiv Til-system ZOV katalog"}));

    // The input chosen as the output: refused, the catalogue as it was.
    m_fake.clear();
    const auto before = readTextLines(input.toStdString());
    window.RegComboBox2->setCurrentText(input);
    window.Button1Click();
    QCOMPARE(m_fake.texts(UiCallKind::ShowError).size(), 1u);
    QVERIFY(m_fake.texts(UiCallKind::ShowError)[0].rfind(
                "Output-kataloget er det samme som input-kataloget: ", 0) == 0);
    QCOMPARE(readTextLines(input.toStdString()), before);
    QVERIFY(m_fake.texts(UiCallKind::ShowInfo).empty());
    window.close();
}

void TestKmsWindow::largeFileShowsProgressAndStops() {
    writeProject(m_dir->path(),
                 {{242, "utm32"}, {243, "s34j"}, {244, "euref89"}, {245, "_"}, {247, "_"}});
    const QString input = m_dir->path() + QStringLiteral("/stor.pkt");
    std::vector<std::string> lines;
    for (int i = 0; i < 400000; ++i)
        lines.push_back(" 6 " + std::to_string(i) + " K 6300000.000 530000.000 10.0");
    QVERIFY(writeTextLines(input.toStdString(), lines));
    const QString output = m_dir->path() + QStringLiteral("/ud.pkt");
    QVERIFY(writeTextLines(output.toStdString(), {" 8 tidligere resultat"}));
    TKMSFrm window;
    QVERIFY(window.startUp({m_dir->path(), input}, false));
    window.show();
    window.RegComboBox2->setCurrentText(output);
    // While the run goes on, the window answers: its progress window is shown, pictured and
    // stopped.
    bool seen = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QProgressDialog*>(w); dialog && dialog->isVisible()) {
                if (seen || dialog->value() <= 0)
                    return;
                seen = true;
                snap(dialog, QStringLiteral("progress"));
                dialog->cancel();
            }
    });
    poll.start(20);
    window.Button1Click();
    poll.stop();
    QVERIFY(seen);
    QCOMPARE(m_fake.texts(UiCallKind::ShowError),
             std::vector<std::string>{"Afbrudt. Intet er skrevet i " + output.toStdString()});
    QCOMPARE(readTextLines(output.toStdString()),
             std::optional<std::vector<std::string>>({" 8 tidligere resultat"}));
    window.close();
}

void TestKmsWindow::numberFieldsTakeCommaAndAreChecked() {
    writeProject(m_dir->path(), kSelections);
    TKMSFrm window;
    QVERIFY(window.startUp({m_dir->path()}, false));
    window.show();
    window.PageControl1->setCurrentIndex(1);
    QLineEdit* field = window.Edit[7];
    field->clear();
    QTest::keyClicks(field, QStringLiteral("12,5"));
    QCOMPARE(field->text(), QStringLiteral("12.5"));
    // Emptied and left: "0".
    field->clear();
    emit field->editingFinished();
    QTRY_COMPARE(field->text(), QStringLiteral("0"));
    // Two numbers: the message, and the field keeps its text.
    field->setText(QStringLiteral("12 5"));
    emit field->editingFinished();
    QTRY_COMPARE(m_fake.texts(UiCallKind::ShowError), std::vector<std::string>{"Fejl i input"});
    QCOMPARE(field->text(), QStringLiteral("12 5"));
    window.close();
}

namespace {

bool offered(QComboBox* box, const QString& item) {
    const auto* model = qobject_cast<QStandardItemModel*>(box->model());
    const int index = box->findText(item);
    return model && index >= 0 && model->item(index)->isEnabled();
}

} // namespace

void TestKmsWindow::dnnIsOfferedWhenItsGridIsInTheGeoidFolder() {
    // No DNN grid is shipped: DNN is offered in neither height box until dnn.gtx lies in the
    // geoid folder, and the chosen item names the file and the folder. DVR90's shipped grid
    // is always found.
    writeProject(m_dir->path(), {{242, "utm32"},
                                 {243, "utm32"},
                                 {244, "euref89"},
                                 {245, "H_dnn"},
                                 {246, "euref89"},
                                 {247, "H_dvr90"}});
    TKMSFrm window;
    QVERIFY(window.startUp({m_dir->path()}, false));
    window.show();
    // Keys go to the active window (a real X server activates it only when asked).
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    const QString folder = m_dir->path() + QStringLiteral("/geoide/");
    for (QComboBox* box : {window.ComboBox1, window.ComboBox2}) {
        QVERIFY(offered(box, QStringLiteral("H_dvr90")));
        QVERIFY(!offered(box, QStringLiteral("H_dnn")));
        QCOMPARE(box->itemData(box->findText(QStringLiteral("H_dnn")), Qt::ToolTipRole).toString(),
                 QStringLiteral("H_dnn kræver dnn.gtx i geoide-mappen ") + folder);
    }
    QVERIFY(window.heightNote->isVisible());
    QCOMPARE(window.heightNote->text(),
             QStringLiteral("H_dnn kræver dnn.gtx, som ikke findes i geoide-mappen ") + folder +
                 QStringLiteral("."));
    snap(&window, QStringLiteral("dnn_missing"));
    // A DVR90-chosen to-side has no note; choosing DNN there too names the file once.
    window.ComboBox2->setCurrentText(QStringLiteral("H_dnn"));
    QCOMPARE(window.heightNote->text().count(QStringLiteral("dnn.gtx")), 1);

    // The grid put in the folder (any grid of the format: DVR90's here) and the folder
    // confirmed with Enter: DNN is offered in both boxes and the note goes.
    QVERIFY(
        QFile::copy(qEnvironmentVariable("ZOV_SOURCE_DIR") + QStringLiteral("/data/proj/dvr90.gtx"),
                    folder + QStringLiteral("dnn.gtx")));
    window.PageControl1->setCurrentIndex(window.PageControl1->count() - 1);
    window.Edit[4]->setFocus();
    QTest::keyClick(window.Edit[4], Qt::Key_Return);
    for (QComboBox* box : {window.ComboBox1, window.ComboBox2}) {
        QVERIFY(offered(box, QStringLiteral("H_dnn")));
        QVERIFY(box->itemData(box->findText(QStringLiteral("H_dnn")), Qt::ToolTipRole).isNull());
    }
    QVERIFY(!window.heightNote->isVisible());
    QCOMPARE(m_fake.texts(UiCallKind::ShowError), std::vector<std::string>{});
    window.close();
}

void TestKmsWindow::visShowsTheCataloguesInTheTextEditorWindow() {
    // "Vis" opens the catalogue in the catalogue text editor window (one window for the
    // program's life); changes of the file shown before are asked about first, and the
    // window closes with the program.
    writeProject(m_dir->path(), kSelections);
    const QString input = m_dir->path() + QStringLiteral("/målinger.pkt");
    const QString output = m_dir->path() + QStringLiteral("/ud.pkt");
    QVERIFY(writeTextLines(input.toStdString(), {" 6 1 K 6300000.000 530000.000 10.0"}));
    QVERIFY(writeTextLines(output.toStdString(), {" 6 1 K 6200000.000 520000.000 10.0"}));
    TKMSFrm window;
    QVERIFY(window.startUp({m_dir->path()}, false));
    window.show();
    zov::catedit::TEditForm* editor = window.EditForm;
    QVERIFY(editor && !editor->isVisible());
    window.RegComboBox1->setCurrentText(input);
    window.RegComboBox2->setCurrentText(output);
    QVERIFY(window.SpeedButton5->isEnabled());

    const auto shown = [&] { return editor->editor()->text().remove(QLatin1Char('\r')); };
    QTest::mouseClick(window.SpeedButton4, Qt::LeftButton);
    QVERIFY(editor->isVisible());
    QCOMPARE(editor->windowTitle(), QStringLiteral("ZOV Editor - ") + input);
    QCOMPARE(shown(), QStringLiteral(" 6 1 K 6300000.000 530000.000 10.0\n"));
    snap(editor, QStringLiteral("vis"));

    // A change, then "Vis" of the output: cancel keeps the input and its change; "Nej"
    // leaves the change unsaved and shows the output.
    editor->editor()->setFocus();
    QTest::keyClicks(editor->editor(), QStringLiteral("x"));
    m_fake.answerConfirm(zov::platform::ConfirmAnswer::Cancel);
    QTest::mouseClick(window.SpeedButton5, Qt::LeftButton);
    QCOMPARE(m_fake.texts(UiCallKind::Confirm),
             std::vector<std::string>{std::string("Gem ændringer i målinger.pkt?"_cp)});
    QCOMPARE(editor->windowTitle(), QStringLiteral("ZOV Editor - ") + input);
    m_fake.answerConfirm(zov::platform::ConfirmAnswer::No);
    QTest::mouseClick(window.SpeedButton5, Qt::LeftButton);
    QCOMPARE(editor->windowTitle(), QStringLiteral("ZOV Editor - ") + output);
    QCOMPARE(shown(), QStringLiteral(" 6 1 K 6200000.000 520000.000 10.0\n"));
    QCOMPARE(readTextLines(input.toStdString()),
             std::optional<std::vector<std::string>>{{" 6 1 K 6300000.000 530000.000 10.0"}});

    // Closing the program with a change in the editor: cancel keeps both windows open.
    QTest::keyClicks(editor->editor(), QStringLiteral("y"));
    m_fake.answerConfirm(zov::platform::ConfirmAnswer::Cancel);
    QVERIFY(!window.close());
    QVERIFY(window.isVisible() && editor->isVisible());
    m_fake.answerConfirm(zov::platform::ConfirmAnswer::No);
    QVERIFY(window.close());
    QVERIFY(!editor->isVisible());
    QCOMPARE(m_fake.pendingAnswers(), 0u);
}

void TestKmsWindow::parameterSetupOpensTheSettingsDialog() {
    // "&Filer" > "&Parameteropsætning" by its keys opens "ZOV Indstillinger" over the window;
    // "&OK" writes the values to the project's kelu.par.
    writeProject(m_dir->path(), kSelections);
    TKMSFrm window;
    QVERIFY(window.startUp({m_dir->path()}, false));
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    bool shown = false;
    zov::base::test::whenModal<TZOVParamForm>([&](TZOVParamForm* form) {
        shown = true;
        QCOMPARE(form->windowTitle(), QStringLiteral("ZOV Indstillinger"));
        QCOMPARE(form->parentWidget(), &window);
        qobject_cast<QLineEdit*>(form->control("SpinEdit15"))->setText(QStringLiteral("5"));
        qobject_cast<QComboBox*>(form->control("ComboBox3"))->setCurrentText(QStringLiteral("OG"));
        snap(form, QStringLiteral("parameteropsaetning"));
        QAbstractButton* ok = zov::base::test::buttonWithText(form, QStringLiteral("&OK"));
        QVERIFY(ok);
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    QTest::keyClick(&window, Qt::Key_F, Qt::AltModifier);
    QTRY_VERIFY(QApplication::activePopupWidget());
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_P);
    QTRY_VERIFY(shown);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    const auto lines = readTextLines((m_dir->path() + QStringLiteral("/kelu.par")).toStdString());
    QVERIFY(lines.has_value());
    for (const std::string line : {"208 5", "145 OG"})
        QVERIFY2(std::find(lines->begin(), lines->end(), line) != lines->end(), line.c_str());
    QVERIFY(m_fake.texts(UiCallKind::ShowError).empty());
    window.close();
}

void TestKmsWindow::pictures() {
    writeProject(m_dir->path(), kSelections);
    BaseUiPort port;
    ScopedUiPort scoped(port);
    TKMSFrm window;
    QVERIFY(window.startUp({m_dir->path()}, false));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    snap(&window, QStringLiteral("files"));
    window.PageControl1->setCurrentIndex(1);
    window.Edit[7]->setText(QStringLiteral("6100000"));
    window.Edit[8]->setText(QStringLiteral("700000"));
    window.Button1Click();
    snap(&window, QStringLiteral("single_point"));
    QVERIFY(window.precisionNote->text().isEmpty());
    // Into degrees with the project's 5 decimals: the note below the fields says what that
    // rounds away and what keeps 1 mm.
    window.ComboBox4->setCurrentText(QStringLiteral("geo"));
    window.ComboBox7->setCurrentText(QStringLiteral("euref89"));
    window.ComboBox5->setCurrentText(QStringLiteral("G"));
    window.PageControl1->setCurrentIndex(1);
    window.Edit[7]->setText(QStringLiteral("6100000"));
    window.Edit[8]->setText(QStringLiteral("700000"));
    window.Button1Click();
    QCOMPARE(window.precisionNote->text(),
             QStringLiteral("Grader (G) skrives med 5 decimaler, som kan flytte et punkt op til "
                            "0.644 m; 8 decimaler (kelu.par 169) holder 1 mm."));
    snap(&window, QStringLiteral("single_point_degrees"));
    window.ComboBox4->setCurrentText(QStringLiteral("kp2000s"));
    window.ComboBox3->setCurrentText(QStringLiteral("geo"));
    window.ComboBox4->setCurrentText(QStringLiteral("geo"));
    window.ComboBox5->setCurrentText(QStringLiteral("GMS"));
    window.PageControl1->setCurrentIndex(1);
    snap(&window, QStringLiteral("single_point_gms"));
    window.PageControl1->setCurrentIndex(2);
    snap(&window, QStringLiteral("parameters"));
    QVERIFY(!window.Button1->isEnabled());
    {
        TAboutBox about(&window);
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        snap(&about, QStringLiteral("about"));
    }
    // The message of a missing library, as the user sees it.
    TKMSFrm missing;
    missing.setLibraryBinder([] { return 1; });
    test::User user({[](QWidget* box) {
        snap(box, QStringLiteral("not_installed"));
        test::click(QStringLiteral("OK"))(box);
    }});
    QVERIFY(!missing.startUp({m_dir->path()}, false));
    QVERIFY(user.done());
    window.close();

    // The end of a file run as the user sees it: the counts and a line that did not read.
    writeProject(m_dir->path(),
                 {{242, "utm32"}, {243, "s34j"}, {244, "euref89"}, {245, "_"}, {247, "_"}});
    const QString input = m_dir->path() + QStringLiteral("/ind.pkt");
    QVERIFY(writeTextLines(input.toStdString(), {" 6 1 K 6300000.000 530000.000 10.0",
                                                 " 6 2 K 6300010.000 530010.000 3l.4",
                                                 "10 TXT 6300000.000 530000.000 0 100 1 Vej"}));
    TKMSFrm files;
    QVERIFY(files.startUp({m_dir->path(), input}, false));
    files.RegComboBox2->setCurrentText(m_dir->path() + QStringLiteral("/ud.pkt"));
    test::User result({[](QWidget* box) {
        snap(box, QStringLiteral("file_result"));
        test::click(QStringLiteral("OK"))(box);
    }});
    files.Button1Click();
    QVERIFY(result.done());
    files.close();
}

QTEST_MAIN(TestKmsWindow)
#include "test_kms_window.moc"
