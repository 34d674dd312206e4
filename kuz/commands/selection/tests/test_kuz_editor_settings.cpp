// The settings forms as the main form opens them, on a copy of the demo project: every
// page of "KUZ Indstillinger" is pictured in the build folder with nothing cut off; its
// switches of the run reach the editor; "Vis" of the DTM page draws the tiles of the
// folder's dtm.par and says so when there is none; "Reset menu'er" removes the
// palettes' kept places and nothing else; and after "Indstillin&ger - ZOV" (its pages
// pictured too) names another folder for kuzwms.par, the WMS list is that folder's.

#include "base/core/project_parameters.h"
#include "base/core/project_settings.h"
#include "base/core/text_file.h"
#include "base/core/web_service_lists.h"
#include "base/ui/tests/scripted_user.h"
#include "base/ui/zov_param_form.h"
#include "kuz/commands/drawing/drawing_commands.h"
#include "kuz/maps/web_source_files.h"
#include "kuz/selection/ui/kuz_param_form.h"
#include "kuz/window/kuz_main_form.h"
#include "kuz/window/palettes.h"
#include "kuz/window/tests/demo_project.h"
#include "platform/fake_ui_port.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/settings.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace zov;
using namespace zov::kuz;
using namespace zov::kuz::window;

namespace {

QString shot(const QString& name) {
    const bool xcb = QGuiApplication::platformName() == QLatin1String("xcb");
    return QString::fromStdString(std::getenv("ZOV_BUILD_DIR")) + "/" + name +
           (xcb ? "-xvfb.png" : ".png");
}

// Runs `check` on the modal dialog of class T once the command has opened it.
template <typename T> void whenShown(std::function<void(T&)> check) {
    base::test::whenModal<T>([check](T* dialog) { check(*dialog); });
}

void writeLines(const QString& path, const std::vector<std::string>& lines) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    for (const std::string& line : lines)
        f.write(QByteArray::fromStdString(line + "\r\n"));
}

base::WMS_Type source(const char* name) {
    base::WMS_Type s;
    s.Navn = name;
    s.URL = "http://127.0.0.1:1/wms";
    s.RefSys = "EPSG:25832";
    s.Layers = "kort";
    s.Wmtver = "1.1.1";
    s.imageType = "image/png";
    s.Aktiv = true;
    return s;
}

} // namespace

class TestKuzEditorSettings : public QObject {
    Q_OBJECT

    test::DemoProject m_dir;

private slots:
    void initTestCase() {
        QVERIFY2(m_dir.copyDemo(),
                 "the demo project did not copy (ZOV_SOURCE_DIR is set by ctest)");
    }

    void editorSettingsThroughTheMainForm() {
        platform::FakeUiPort ui;
        platform::ScopedUiPort scoped(ui);
        platform::Settings settings(m_dir.settingsFile());
        const std::string palette = platform::Settings::keyPath(palettes()[0].stateKey);
        settings.setBytes(palette, "geometry", "gemt");
        settings.setBytes("winstate/kuz/TKuzMainForm", "geometry", "gemt");
        TKuzMainForm form(settings);
        QVERIFY(form.FormCreate({m_dir.project(), "demo.pkt"}));
        form.resize(1200, 850);
        form.show();
        form.finishStartUp();
        KuzEditor& editor = form.editor();

        bool checked = false;
        whenShown<selection::TKUZParamForm>([&](selection::TKUZParamForm& d) {
            QCOMPARE(d.windowTitle(), QString("KUZ Indstillinger"));
            QCOMPARE(d.pages()->tabText(d.pages()->currentIndex()), QString("Filer"));
            for (int i = 0; i < d.pages()->count(); ++i) {
                d.pages()->setCurrentIndex(i);
                QTest::qWait(30);
                for (QLabel* label : d.pages()->widget(i)->findChildren<QLabel*>()) {
                    if (!label->isVisible() || label->text().isEmpty())
                        continue;
                    QVERIFY2(label->width() >=
                                 label->fontMetrics().horizontalAdvance(label->text()),
                             qPrintable(label->text()));
                }
                for (QAbstractButton* b : d.pages()->widget(i)->findChildren<QAbstractButton*>())
                    if (b->isVisible() && !b->text().isEmpty())
                        QVERIFY2(b->width() >= b->fontMetrics().horizontalAdvance(
                                                   QString(b->text()).remove('&')),
                                 qPrintable(b->text()));
                QString page = d.pages()->widget(i)->objectName().toLower();
                page.replace(QString::fromUtf8("æ"), "ae");
                QVERIFY(d.grab().save(shot("kuz-indstillinger-" + page)));
            }
            // "Vis" of the DTM page: the tiles of the folder's dtm.par as areas with their
            // names, the folder that of the terrain files from now on.
            const QString dtm = QString::fromStdString(m_dir.project()) + "/dtm";
            QVERIFY(QDir().mkpath(dtm));
            qobject_cast<QLineEdit*>(d.control("Edit4"))->setText(dtm);
            d.findChild<QPushButton*>("Button4")->click();
            QCOMPARE(ui.texts(platform::UiCallKind::ShowError).back(),
                     base::cannotOpenText(platform::fromQString(dtm + "/dtm.par")));
            writeLines(dtm + "/dtm.par", {"felt1.asc,6100000,500000,6101000,501000"});
            const int points = editor.model.pointCount, texts = editor.model.textCount;
            d.findChild<QPushButton*>("Button4")->click();
            QCOMPARE(editor.model.textCount, texts + 1);
            QVERIFY(editor.model.pointCount >= points + 4);
            QCOMPARE(base::settings().kindFolders[19], platform::fromQString(dtm));
            d.findChild<QCheckBox*>("CheckBox16")->setChecked(true);
            d.findChild<QCheckBox*>("CheckBox19")->setChecked(true);
            d.findChild<QPushButton*>("BitBtn5")->click();
            QVERIFY(!settings.contains(palette, "geometry"));
            QVERIFY(settings.contains("winstate/kuz/TKuzMainForm", "geometry"));
            checked = true;
            d.accept();
        });
        QVERIFY(editor.runCommand("IndstillingerKUZ1Click"));
        QVERIFY(checked);
        QVERIFY(editor.display.codePriority);
        QVERIFY(editor.ports.state<DrawingSession>().arrowDouble);
        QVERIFY(!editor.ports.state<DrawingSession>().arrowLabel);
    }

    void theWmsListOfTheNewFolderIsReadAfterTheProjectSettings() {
        platform::FakeUiPort ui;
        ui.answerConfirm(platform::ConfirmAnswer::No);
        platform::ScopedUiPort scoped(ui);
        platform::Settings settings(m_dir.settingsFile());
        const QString project = QString::fromStdString(m_dir.project());
        writeLines(project + "/kuzwms.par",
                   {formatWmsLine(source("Projekt 1")), formatWmsLine(source("Projekt 2"))});
        QVERIFY(QDir(project).mkpath("wms"));
        writeLines(project + "/wms/kuzwms.par", {formatWmsLine(source("Kort"))});
        TKuzMainForm form(settings);
        QVERIFY(form.FormCreate({m_dir.project(), "demo.pkt"}));
        form.show();
        form.finishStartUp();
        base::projectParameters().setValue(235, "");
        base::applyProjectParameters();
        QVERIFY(base::readWmsServers());
        QCOMPARE(base::wmsServices().lastIndex, 1);

        whenShown<base::TZOVParamForm>([&](base::TZOVParamForm& d) {
            QCOMPARE(d.pages()->tabText(d.pages()->currentIndex()), QString("Generelle"));
            QVERIFY(!d.control("Edit14")->isEnabled());
            QVERIFY(!d.findChild<QPushButton*>("Edit14Folder")->isEnabled());
            for (int i = 0; i < d.pages()->count(); ++i) {
                d.pages()->setCurrentIndex(i);
                QTest::qWait(30);
                QVERIFY(d.grab().save(shot(QStringLiteral("kuz-zov-indstillinger-%1").arg(i))));
            }
            d.pages()->setCurrentIndex(0);
            qobject_cast<QLineEdit*>(d.control("Edit16"))->setText(project + "/wms/");
            for (QPushButton* b : d.findChildren<QPushButton*>())
                if (b->text() == QStringLiteral("&OK"))
                    b->click();
        });
        QVERIFY(form.editor().runCommand("IndstillingerZOV1Click"));
        QCOMPARE(base::wmsServices().lastIndex, 0);
        QCOMPARE(base::wmsServices().services[0].Navn, std::string("Kort"));
        base::projectParameters().setValue(235, "");
        base::applyProjectParameters();
    }
};

QTEST_MAIN(TestKuzEditorSettings)
#include "test_kuz_editor_settings.moc"
