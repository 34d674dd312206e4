// One picture of every window of the base library, written to the build folder
// (screenshots/<platform>/<window>.png) so a reviewer can look at each one. Run off screen
// and, where xvfb-run exists, on a real X server. Each picture must come out with the
// window's size and not be blank.
#include "base/core/code_table.h"
#include "base/core/colour_tables.h"
#include "base/core/material_line.h"
#include "base/core/project_settings.h"
#include "base/core/text_file.h"
#include "base/ui/about_box_editor.h"
#include "base/ui/accept_form.h"
#include "base/ui/accept_point_form.h"
#include "base/ui/base_ui_port.h"
#include "base/ui/bitmap_symbol_strip.h"
#include "base/ui/bm_spin_edit.h"
#include "base/ui/code_entry_editor.h"
#include "base/ui/code_grid.h"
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
#include "platform/qt/qt_text.h"
#include "scripted_user.h"

#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTreeView>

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
    void codeEntryEditorTabs();
    void codeGrid();
    void fileDialog();

private:
    BaseUiPort m_port;
    std::unique_ptr<zov::platform::ScopedUiPort> m_scoped;
    QTemporaryDir m_dir;
};

void TestScreenshots::initTestCase() {
    m_scoped = std::make_unique<zov::platform::ScopedUiPort>(m_port);
    settings().programFolder =
        zov::platform::pathFromQString(m_dir.path() + QStringLiteral("/prog/"));
    settings().projectFolder = zov::platform::pathFromQString(m_dir.path());
    settings().listingCaptions[0] = "Punktnr";
    settings().listingCaptions[1] = "Kode";
    colourTables().fontNumbers[1] = "1";
    colourTables().fontNames[1] = "ARIAL";
    colourTables().fontNumbers[2] = "2";
    colourTables().fontNames[2] = "Courier New Italic";
    colourTables().fontNumbers[3] = "3";
    colourTables().fontNames[3] = "DejaVu Sans";
    // A project's map is white.
    colourTables().backgroundColorIndex = 15;
}

void TestScreenshots::portDialogs() {
    resetErrorSuppression();
    {
        User user({snapAndClick(QStringLiteral("TerrFrm"), QStringLiteral("OK"))});
        showError("Punkt 12 uden for omr\xE5"
                  "de !",
                  true);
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
    TacceptPForm::acceptP_win("1047", "4711",
                              "L\xF8"
                              "benr        7",
                              "Skelpunkt", 300, 200);
}

void TestScreenshots::smallWindows() {
    {
        User user({snapAndClick(QStringLiteral("TinfoFrm"), QStringLiteral("&OK"))});
        TinfoFrm::info_win(
            "### Snap funktion ###\nPunkter snappes til n\xE6rmeste linie.\n12 linier snappet !",
            true);
    }
    {
        // A server's one-line error: a window as small as its text.
        BaseUiPort port;
        User user({snapAndClick(QStringLiteral("TinfoFrm-Fejl"), QStringLiteral("&OK"))});
        port.showInfo("WMS-serveren http://kort.example/wms sendte et tomt svar.", "Fejl");
    }
    TradioFrm radio;
    radio.setItems(
        {QStringLiteral("Hent som punkt(er)"), QStringLiteral("Hent som tekst og placér")});
    radio.setItemIndex(0);
    snapShown(radio, QStringLiteral("TradioFrm"));
    TVentFrm wait;
    snapShown(wait, QStringLiteral("TVentFrm"));
    TSplashScreen splash;
    snapShown(splash, QStringLiteral("TSplashScreen"));
    TAboutBoxEditor about;
    about.setFields(QStringLiteral("/home/landmaaler/sag12"), QStringLiteral("sag12.pkt"),
                    QStringLiteral("1200"), QStringLiteral("Skelafsætning"));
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
    // Folders listed before sag12 put it below the tree's first screen whatever the
    // temporary folder holds, so the tree must scroll to show it.
    for (int k = 1; k <= 40; ++k)
        QDir().mkpath(m_dir.path() + QStringLiteral("/opgave%1").arg(k, 2, 10, QLatin1Char('0')));
    Topenproj chooser(nullptr, m_dir.path() + QStringLiteral("/sag12"));
    chooser.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chooser));
    // The folder tree is read in the background; the picture shows the chosen folder.
    auto* tree = chooser.findChild<QTreeView*>(QStringLiteral("folders"));
    QVERIFY(tree);
    const auto folderInSight = [tree] {
        const QModelIndex current = tree->currentIndex();
        const QRect shown = tree->visualRect(current);
        return current.data().toString() == QStringLiteral("sag12") &&
               tree->verticalScrollBar()->value() > 0 && !shown.isEmpty() &&
               tree->viewport()->rect().contains(shown) && tree->indexAt(shown.center()) == current;
    };
    QTRY_VERIFY_WITH_TIMEOUT(folderInSight(), 5000);
    snap(&chooser, QStringLiteral("Topenproj"));
    chooser.close();
    TzovInitParF init(nullptr, m_dir.path() + QStringLiteral("/sag12"),
                      {{"MATR", "Matrikul\xE6rt arbejde", "/srv/zov/matr"},
                       {"NIV", "Nivellement", "/srv/zov/niv"}});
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

namespace {

// A code-table entry with colours of its own on every tab.
table_type colouredEntry() {
    table_type entry = codeTableTemplate();
    entry.kode = "4711";
    entry.beskriv = "Skelpunkt";
    entry.geomType = 1;
    entry.symbType = 1;
    entry.symb = "X";
    entry.symbFontNr = 3;
    entry.symbSize = 2.5;
    entry.symbColor_org = 3;
    entry.lineColor1_org = 1;
    entry.lineWidth1 = 3;
    entry.shapeLineColor_org = 2;
    entry.shapeLineWidth = 2;
    entry.shapeFillColor_org = 14;
    entry.shapeFillStyle = 2;
    entry.textColor_org = 10;
    entry.textFontNr = 1;
    entry.textboks = 1;
    entry.textOutline = 1;
    entry.textOutLineColor_org = 4;
    return entry;
}

// Eight bitmap symbols: circles, squares and triangles in a few colours.
QList<QPixmap> sampleSymbols() {
    QList<QPixmap> symbols;
    const QColor colours[] = {Qt::red, Qt::blue, Qt::darkGreen, Qt::black};
    for (int i = 0; i < 8; ++i) {
        QPixmap picture(64, 64);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(colours[i % 4], 4));
        if (i % 3 == 0)
            painter.drawEllipse(12, 12, 40, 40);
        else if (i % 3 == 1)
            painter.drawRect(12, 12, 40, 40);
        else
            painter.drawPolygon(QPolygon({QPoint(32, 10), QPoint(54, 52), QPoint(10, 52)}));
        symbols << picture;
    }
    return symbols;
}

} // namespace

// Every tab of the entry editor, the point tab once for each symbol type.
void TestScreenshots::codeEntryEditorTabs() {
    table_data_3d material;
    material.mat_type = "SPHERE";
    material.mat_code = "4711";
    material.mat_color = 0x0000A0FF;
    material.mat_filename = "kugle.png";
    material.mat_direction = {0.35f, 0.0f, 1.0f};
    material.mat_pickable = true;
    const std::string materials = (m_dir.path() + QStringLiteral("/kuz3d.kod")).toStdString();
    QVERIFY(writeTextLines(materials, {"3D kodetabel", formatMaterialLine(material)}));

    table_type entry = colouredEntry();
    TredKodfrm editor(nullptr, entry);
    editor.setMaterialTableFile(materials);
    editor.symbolStrip()->setSymbols(sampleSymbols());
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    const std::pair<TredKodfrm::Tab, const char*> tabs[] = {
        {TredKodfrm::PunktTab, "TredKodfrm-Punkt-Font"},
        {TredKodfrm::LinieTab, "TredKodfrm-Linie"},
        {TredKodfrm::FladeTab, "TredKodfrm-Flade"},
        {TredKodfrm::TekstTab, "TredKodfrm-Tekst"},
        {TredKodfrm::CadTab, "TredKodfrm-CAD"},
        {TredKodfrm::DsflTab, "TredKodfrm-DSFL"},
        {TredKodfrm::Tab3D, "TredKodfrm-3D"}};
    for (const auto& [tab, name] : tabs) {
        editor.setStartTab(tab);
        snap(&editor, QString::fromLatin1(name));
    }
    editor.setStartTab(TredKodfrm::PunktTab);
    editor.list(QStringLiteral("Symbol type"))->setCurrentIndex(2);
    editor.field(QStringLiteral("Symbol"))->setText(QStringLiteral("4"));
    editor.symbolStrip()->followField();
    snap(&editor, QStringLiteral("TredKodfrm-Punkt-Bitmap"));
    editor.list(QStringLiteral("Symbol type"))->setCurrentIndex(0);
    snap(&editor, QStringLiteral("TredKodfrm-Punkt-Punkt"));
    editor.close();
}

// The code grid of the code table and of the codes in the data, with their samples.
void TestScreenshots::codeGrid() {
    CodeTable& table = codeTable();
    table = CodeTable();
    const auto add = [&table](const char* code, const char* description, int colour, int fill,
                              bool visible) {
        table_type e = colouredEntry();
        e.kode = code;
        e.beskriv = description;
        e.symbColor = e.lineColor1 = e.shapeLineColor = colour;
        e.shapeFillColor = fill;
        e.vis = visible;
        e.priority = table.codeCount + 1;
        table.entries.push_back(e);
        ++table.codeCount;
    };
    add("100", "Skel", 3, 21, true);
    add("200", "Bygning", 1, 17, true);
    add("300", "Vej", 8, 9, false);
    add("410",
        "Fort\xF8"
        "v",
        2, 16, true);
    add("520", "S\xF8", 10, 17, true);
    table.entries[2].snapActive = 0;
    activeCode() = "200";
    settings().codeTableFileName = "sag12.kod";
    {
        TshCodeFrm grid(nullptr, TshCodeFrm::Mode::CodeTable);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        grid.fill();
        grid.grid()->selectRow(3);
        snap(&grid, QStringLiteral("TshCodeFrm-Kodetabel"));
    }
    CodeGridHost host;
    host.usedCodes = [] {
        std::vector<table_type> used;
        for (const auto& [code, count] : {std::pair{"100", 412}, {"200", 37}, {"999", 5}}) {
            table_type e = codeTableTemplate();
            e.kode = code;
            e.antal = count;
            used.push_back(e);
        }
        return used;
    };
    setCodeGridHost(host);
    {
        TshCodeFrm grid(nullptr, TshCodeFrm::Mode::UsedCodes);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        grid.fill();
        snap(&grid, QStringLiteral("TshCodeFrm-Koder-i-data"));
    }
    setCodeGridHost({});
}

void TestScreenshots::fileDialog() {
    settings().kindExtensions[8] = "pkt";
    settings().kindFolders[8] = m_dir.path().toStdString();
    User user({snapAndClick(QStringLiteral("selectFile"), QStringLiteral("Afbryd"))});
    zov::platform::SystemPath chosen;
    selectFile(chosen, "sag12.pkt", "Redig\xE9r data", 8);
}

QTEST_MAIN(TestScreenshots)
#include "test_screenshots.moc"
