// zovexcel's window does the transfer the user asks for and says what came of it: the
// defaults of its controls, the message of a transfer, the refusals, a workbook that cannot
// be written (an error, never "Der er overført"), and the start-up's project checks. The
// slot `screenshots` writes the windows' pictures to the build folder (also under xvfb-run).
#include "base/core/project_settings.h"
#include "base/ui/base_ui_port.h"
#include "companions/zovexcel/zexcel_form.h"
#include "platform/cp1252.h"
#include "platform/fake_ui_port.h"
#include "platform/ui_port.h"
#include "xlsx_reader.h"

#include <QCheckBox>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <fstream>

using namespace zov::companions;
using zov::platform::FakeUiPort;
using zov::platform::UiCallKind;

namespace {

void writeFile(const QString& path, const std::string& bytes) {
    std::ofstream(path.toStdString(), std::ios::binary) << bytes;
}

const std::string catalogueBytes =
    zov::platform::utf8ToCp1252(" 8 1==> Skel\r\n"
                                " 6 101 HJØRNE 6223000.5 575000.25 12.5 Målt\r\n"
                                " 6 102 SKEL 6223010 575010 -3 GPS\r\n"
                                " 6 103 K 6223020.1 575020 0 GPS\r\n");

QString screenshotFolder() {
    const QString path = qEnvironmentVariable("ZOV_BUILD_DIR") + QStringLiteral("/screenshots/") +
                         QGuiApplication::platformName();
    QDir().mkpath(path);
    return path;
}

void snap(QWidget* window, const QString& name) {
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QApplication::processEvents();
    const QImage image = window->grab().toImage();
    QVERIFY(!image.isNull() && image.width() > 40 && image.height() > 40);
    QVERIFY(image.save(screenshotFolder() + QStringLiteral("/zovexcel_") + name +
                       QStringLiteral(".png")));
}

} // namespace

class TestZovExcel : public QObject {
    Q_OBJECT

private slots:
    void init() {
        m_ui.clear();
        m_scoped = std::make_unique<zov::platform::ScopedUiPort>(m_ui);
        m_dir = std::make_unique<QTemporaryDir>();
        m_saved = zov::base::settings();
    }
    void cleanup() {
        m_scoped.reset();
        zov::base::settings() = m_saved;
        m_dir.reset();
    }

    void defaults() {
        TForm1 form;
        form.FormCreate({});
        QCOMPARE(form.windowTitle(), QStringLiteral("ZOV --> MS Excel"));
        QCOMPARE(form.SpinEdit2()->value(), 2);
        QCOMPARE(form.SpinEdit2()->minimum(), 2);
        QCOMPARE(form.SpinEdit3()->value(), 1);
        QCOMPARE(form.SpinEdit1()->value(), 3);
        QCOMPARE(form.SpinEdit1()->maximum(), 9);
        QVERIFY(form.RadioButton2()->isChecked());
        QVERIFY(form.CheckBox7()->isChecked() && form.CheckBox8()->isChecked());
        for (int i = 1; i <= 6; ++i)
            QVERIFY(form.valueBox(i)->isChecked());
        QVERIFY(!form.OkButton1()->isEnabled());
        QVERIFY(form.CancelButton1()->isEnabled());
        QCOMPARE(form.tabs()->currentIndex(), 0);
        // The tests run under da_DK: the spreadsheet will show a comma.
        QCOMPARE(form.DeciSepEdit()->text(), QStringLiteral(","));
        QVERIFY(!form.DeciSepEdit()->isEnabled());
        QVERIFY(!form.AdvExcel1().connected());
        QTRY_VERIFY(form.AdvExcel1().connected()); // on the timer's tick
        QCOMPARE(form.AdvExcel1().decimalSeparator(), '.');
    }

    void transfers() {
        const QString catalogue = m_dir->filePath(QStringLiteral("maal.pkt"));
        writeFile(catalogue, catalogueBytes);
        TForm1 form;
        std::vector<std::string> opened;
        form.AdvExcel1().setOpener([&](const std::string& path) { opened.push_back(path); });
        form.FormCreate(catalogue.toStdString());
        QVERIFY(form.OkButton1()->isEnabled());
        QTRY_VERIFY(form.AdvExcel1().connected());
        form.SpinEdit1()->setValue(2);
        form.valueBox(1)->setChecked(false);
        form.OkButton1()->click();
        QCOMPARE(m_ui.texts(UiCallKind::ShowInfo),
                 (std::vector<std::string>{"Der er overf\xF8rt 3 punkter"}));
        QVERIFY(m_ui.texts(UiCallKind::ShowError).empty());
        QVERIFY(form.isEnabled());
        QVERIFY(!form.progressForm()->isVisible());
        const std::string book = m_dir->filePath(QStringLiteral("maal.xlsx")).toStdString();
        QCOMPARE(opened, (std::vector<std::string>{book}));
        if (testing::haveOpenpyxl()) {
            bool ok = false;
            const auto cells = testing::readXlsx(book, ok);
            QVERIFY(ok);
            QCOMPARE(cells.at({2, 1}).value, std::string("HJØRNE")); // "Punktnummer" unticked
            QCOMPARE(cells.at({2, 2}).value, std::string("6223000.5"));
            QCOMPARE(cells.at({2, 2}).format, std::string("0.00"));
        }
    }

    // A point line with a decimal comma: the message after the count names and counts it.
    void decimalCommaLineIsNamed() {
        const QString catalogue = m_dir->filePath(QStringLiteral("komma.pkt"));
        writeFile(catalogue, " 6 2101 SKEL 6223990.402 575061.730 32.467\r\n"
                             " 6 2102 SKEL.0 6223990,402 575061.730 32.467\r\n");
        TForm1 form;
        form.AdvExcel1().setOpener([](const std::string&) {});
        form.FormCreate(catalogue.toStdString());
        QTRY_VERIFY(form.AdvExcel1().connected());
        form.OkButton1()->click();
        QCOMPARE(
            m_ui.texts(UiCallKind::ShowInfo),
            (std::vector<std::string>{"Der er overf\xF8rt 1 punkt\r\nLinie 2 er ikke overf\xF8rt: "
                                      "komma i et felt (1 i alt)"}));
        QVERIFY(m_ui.texts(UiCallKind::ShowError).empty());
    }

    void refusals() {
        TForm1 form;
        form.AdvExcel1().setOpener([](const std::string&) { QFAIL("nothing may be opened"); });
        form.FormCreate({});
        form.PktFilnavn()->setText(m_dir->filePath(QStringLiteral("mangler.pkt")));
        form.OkButton1Click();
        QCOMPARE(m_ui.texts(UiCallKind::ShowError),
                 (std::vector<std::string>{"Fil ikke fundet !"}));
        m_ui.clear();

        const QString catalogue = m_dir->filePath(QStringLiteral("maal.pkt"));
        writeFile(catalogue, catalogueBytes);
        form.PktFilnavn()->setText(catalogue);
        form.OkButton1Click(); // before the timer's tick
        QCOMPARE(m_ui.texts(UiCallKind::ShowError),
                 (std::vector<std::string>{"Excel er ikke startet !"}));
        m_ui.clear();

        // A workbook that cannot be written: the error, and no count.
        QTRY_VERIFY(form.AdvExcel1().connected());
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("maal.xlsx")));
        form.OkButton1Click();
        QVERIFY(m_ui.texts(UiCallKind::ShowInfo).empty());
        const auto errors = m_ui.texts(UiCallKind::ShowError);
        QCOMPARE(errors.size(), std::size_t(1));
        QVERIFY(errors[0].rfind("Regnearket ", 0) == 0);
        QVERIFY(form.isEnabled());
        QVERIFY(!form.progressForm()->isVisible());
    }

    void startUp() {
        const std::string folder = m_dir->path().toStdString();
        std::string catalogue;
        QVERIFY(!startZovExcel({folder}, catalogue));
        QCOMPARE(m_ui.texts(UiCallKind::ShowError),
                 (std::vector<std::string>{"Parameterfiler findes ikke i " + folder}));
        QCOMPARE(m_ui.texts(UiCallKind::ShowInfo),
                 (std::vector<std::string>{"ZOV Excel afsluttes ..."}));
        m_ui.clear();

        const QString demo = qEnvironmentVariable("ZOV_SOURCE_DIR") + QStringLiteral("/data/demo/");
        for (const char* name : {"kelu.par", "kelu.adm"})
            QVERIFY(QFile::copy(demo + QLatin1String(name), m_dir->filePath(QLatin1String(name))));
        QVERIFY(startZovExcel({folder, "demo.pkt"}, catalogue));
        QCOMPARE(catalogue, std::string("demo.pkt"));
        QCOMPARE(zov::base::settings().projectFolder.native(), folder);
        QCOMPARE(zov::base::settings().kindFolders[1], folder + "/");
        QCOMPARE(QDir::currentPath().toStdString(), folder);
        QVERIFY(m_ui.calls().empty());
        QDir::setCurrent(QDir::tempPath());
    }

    // The windows as the user sees them, in the real port (Qt's Danish texts).
    void screenshots() {
        m_scoped.reset();
        zov::base::BaseUiPort port;
        zov::platform::ScopedUiPort scoped(port);
        TForm1 form;
        form.FormCreate(m_dir->filePath(QStringLiteral("maal.pkt")).toStdString());
        const char* names[] = {"filer", "format", "vaerdier"};
        for (int tab = 0; tab < 3; ++tab) {
            form.tabs()->setCurrentIndex(tab);
            snap(&form, QLatin1String(names[tab]));
        }
        form.progressForm()->bar()->setValue(42);
        snap(form.progressForm(), QStringLiteral("status"));
        form.progressForm()->hide();
        snap(form.aboutForm(), QStringLiteral("om"));
        form.aboutForm()->hide();
        QTRY_VERIFY(form.AdvExcel1().connected());
    }

private:
    FakeUiPort m_ui;
    std::unique_ptr<zov::platform::ScopedUiPort> m_scoped;
    std::unique_ptr<QTemporaryDir> m_dir;
    zov::base::ProjectSettings m_saved;
};

QTEST_MAIN(TestZovExcel)
#include "test_zovexcel.moc"
