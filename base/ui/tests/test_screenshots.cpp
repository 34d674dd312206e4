// One picture of every window of the base library, written to the build folder
// (screenshots/<platform>/<window>.png) so a reviewer can look at each one. Run off screen
// and, where xvfb-run exists, on a real X server. Each picture must come out with the
// window's size and not be blank.
#include "base/core/colour_tables.h"
#include "base/core/project_settings.h"
#include "base/ui/about_box_editor.h"
#include "base/ui/accept_form.h"
#include "base/ui/accept_point_form.h"
#include "base/ui/base_ui_port.h"
#include "base/ui/bm_spin_edit.h"
#include "base/ui/code_entry_editor.h"
#include "base/ui/colour_table_editor.h"
#include "base/ui/conf_form.h"
#include "base/ui/error_box.h"
#include "base/ui/file_win.h"
#include "base/ui/font_table_editor.h"
#include "base/ui/info_form.h"
#include "base/ui/input_form.h"
#include "base/ui/material_editor.h"
#include "base/ui/new_dir_form.h"
#include "base/ui/open_proj.h"
#include "base/ui/proj_find.h"
#include "base/ui/radio_form.h"
#include "base/ui/splash_screen.h"
#include "base/ui/vent_form.h"
#include "base/ui/zov_init_par_form.h"
#include "scripted_user.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QTemporaryDir>

using namespace zov::base;
using namespace zov::base::test;

namespace {

QString folder() {
    QString build = qEnvironmentVariable("ZOV_BUILD_DIR");
    if (build.isEmpty())
        build = QDir::tempPath();
    const QString path = build + QStringLiteral("/screenshots/") + QGuiApplication::platformName();
    QDir().mkpath(path);
    return path;
}

// Saves the window's picture and checks it holds more than one colour.
void snap(QWidget* window, const QString& name) {
    QApplication::processEvents();
    const QImage image = window->grab().toImage();
    QVERIFY2(!image.isNull(), qPrintable(name));
    QVERIFY2(image.width() >= 40 && image.height() >= 40, qPrintable(name));
    const QRgb first = image.pixel(0, 0);
    bool varied = false;
    for (int y = 0; y < image.height() && !varied; y += 3)
        for (int x = 0; x < image.width() && !varied; x += 3)
            varied = image.pixel(x, y) != first;
    QVERIFY2(varied, qPrintable(name + QStringLiteral(" is blank")));
    QVERIFY(image.save(folder() + QLatin1Char('/') + name + QStringLiteral(".png")));
}

template <class Window> void snapShown(Window& window, const QString& name) {
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    snap(&window, name);
    window.close();
}

User::Step snapAndClick(const QString& name, const QString& button) {
    return [name, button](QWidget* window) {
        snap(window, name);
        click(button)(window);
    };
}

} // namespace

class TestScreenshots : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void portDialogs();
    void promptAndPoint();
    void smallWindows();
    void projectWindows();
    void editors();
    void fileDialog();

private:
    BaseUiPort m_port;
    std::unique_ptr<zov::platform::ScopedUiPort> m_scoped;
    QTemporaryDir m_dir;
};

void TestScreenshots::initTestCase() {
    m_scoped = std::make_unique<zov::platform::ScopedUiPort>(m_port);
    settings().programFolder = (m_dir.path() + QStringLiteral("/prog/")).toStdString();
    settings().projectFolder = m_dir.path().toStdString();
    settings().listingCaptions[0] = "Punktnr";
    settings().listingCaptions[1] = "Kode";
    colourTables().fontNumbers[1] = "1";
    colourTables().fontNames[1] = "ARIAL";
    colourTables().fontNumbers[2] = "2";
    colourTables().fontNames[2] = "Courier New Italic";
}

void TestScreenshots::portDialogs() {
    resetErrorSuppression();
    {
        User user({snapAndClick(QStringLiteral("TerrFrm"), QStringLiteral("OK"))});
        showError("Punkt 12 uden for omr\xE5" "de !", true);
    }
    resetErrorSuppression();
    {
        User user({snapAndClick(QStringLiteral("TacceptForm"), QStringLiteral("Ja"))});
        TacceptForm::accept_2("Bem\xE6rk: Hvis data rettes, skal filen", "genindl\xE6ses i KUZ",
                              "Skal aktuelle data redigeres ?");
    }
    User user({snapAndClick(QStringLiteral("TkuzConfF"), QStringLiteral("Afbryd"))});
    TkuzConfF::confirm_win("Gem \xE6ndringer i sag12.pkt?");
}

void TestScreenshots::promptAndPoint() {
    {
        User user({snapAndClick(QStringLiteral("TinputFrm"), QStringLiteral("&Afbryd"))});
        double value = 12.5;
        promptReal(value, " Snap afstand: ", 8, 3);
    }
    {
        User user({snapAndClick(QStringLiteral("TinputFrm-long"), QStringLiteral("&Afbryd"))});
        std::string answer;
        promptText(answer, "", "Indtast ny kode til alle valgte punkter :");
    }
    User user({snapAndClick(QStringLiteral("TacceptPForm"), QStringLiteral("&Nej"))});
    TacceptPForm::acceptP_win("1047", "4711", "L\xF8" "benr        7", "Skelpunkt", 300, 200);
}

void TestScreenshots::smallWindows() {
    {
        User user({snapAndClick(QStringLiteral("TinfoFrm"), QStringLiteral("&OK"))});
        TinfoFrm::info_win("### Snap funktion ###\nPunkter snappes til n\xE6rmeste linie.\n12 linier snappet !", true);
    }
    TradioFrm radio;
    radio.setItems({QStringLiteral("Hent som punkt(er)"), QStringLiteral("Hent som tekst og placér")});
    radio.setItemIndex(0);
    snapShown(radio, QStringLiteral("TradioFrm"));
    TVentFrm wait;
    snapShown(wait, QStringLiteral("TVentFrm"));
    TSplashScreen splash;
    snapShown(splash, QStringLiteral("TSplashScreen"));
    TAboutBoxEditor about;
    about.setFields(QStringLiteral("/home/landmaaler/sag12"), QStringLiteral("sag12.pkt"), QStringLiteral("1200"),
                    QStringLiteral("Skelafsætning"));
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    snap(&about, QStringLiteral("TAboutBoxEditor"));
    QWidget holder;
    auto* spin = new TBMSpinEdit(&holder);
    spin->setValueUnit(QStringLiteral("m"));
    spin->setValue(37.5);
    spin->resize(200, spin->sizeHint().height());
    holder.resize(220, 50);
    snapShown(holder, QStringLiteral("TBMSpinEdit"));
}

void TestScreenshots::projectWindows() {
    QDir().mkpath(m_dir.path() + QStringLiteral("/sag12"));
    Topenproj chooser(nullptr, m_dir.path() + QStringLiteral("/sag12"));
    snapShown(chooser, QStringLiteral("Topenproj"));
    TzovInitParF init(nullptr, m_dir.path() + QStringLiteral("/sag12"),
                      {{"MATR", "Matrikul\xE6rt arbejde", "/srv/zov/matr"}, {"NIV", "Nivellement", "/srv/zov/niv"}});
    snapShown(init, QStringLiteral("TzovInitParF"));
    TnewDirForm newDir;
    snapShown(newDir, QStringLiteral("TnewDirForm"));
    Tprojfind find(nullptr, m_dir.path());
    snapShown(find, QStringLiteral("Tprojfind"));
}

void TestScreenshots::editors() {
    TedtFntF fonts;
    fonts.loadFontTable();
    snapShown(fonts, QStringLiteral("TedtFntF"));
    TedtcolF colours;
    colours.edt = true;
    snapShown(colours, QStringLiteral("TedtcolF"));
    table_type entry = codeTableTemplate();
    entry.kode = "4711";
    entry.beskriv = "Skelpunkt";
    TredKodfrm code(nullptr, entry);
    snapShown(code, QStringLiteral("TredKodfrm"));
    table_data_3d material;
    material.mat_type = "PIPE";
    material.mat_code = "4711";
    material.mat_color = 0x0000A0FF;
    Tred3DKodfrm material3d(nullptr, material);
    snapShown(material3d, QStringLiteral("Tred3DKodfrm"));
}

void TestScreenshots::fileDialog() {
    settings().kindExtensions[8] = "pkt";
    settings().kindFolders[8] = m_dir.path().toStdString();
    User user({snapAndClick(QStringLiteral("selectFile"), QStringLiteral("Afbryd"))});
    std::string chosen;
    selectFile(chosen, "sag12.pkt", "Redig\xE9r data", 8);
}

QTEST_MAIN(TestScreenshots)
#include "test_screenshots.moc"
