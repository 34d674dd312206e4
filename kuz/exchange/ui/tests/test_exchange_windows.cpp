// The output windows off screen (and under Xvfb): each opens with its Danish captions and
// is photographed into the build folder; the runner component starts, waits, stops
// waiting and reports a missing program; the print job writes one PDF page of the chosen
// paper with the title block's texts (pdfinfo, pdftotext, pdftoppm read it back); a
// sheet past the memory cap and a PDF that cannot be written are refused with their
// messages; the transformation dialog changes nothing when the library is missing.

#include "base/core/code_table.h"
#include "base/core/project_parameters.h"
#include "base/core/project_settings.h"
#include "base/ui/reg_combo_box.h"
#include "base/ui/stock_texts.h"
#include "base/ui/tests/scripted_user.h"
#include "kuz/exchange/mif_files.h"
#include "kuz/exchange/picture_size.h"
#include "kuz/exchange/print_area.h"
#include "kuz/exchange/ui/conversion_dialogs.h"
#include "kuz/exchange/ui/exec_file.h"
#include "kuz/exchange/ui/geomedia_dialog.h"
#include "kuz/exchange/ui/kml_dialog.h"
#include "kuz/exchange/ui/picture_output.h"
#include "kuz/exchange/ui/picture_window.h"
#include "kuz/exchange/ui/plot_windows.h"
#include "kuz/exchange/ui/print_job.h"
#include "kuz/exchange/ui/print_window.h"
#include "kuz/exchange/ui/rect_box.h"
#include "kuz/exchange/ui/transformation_dialog.h"
#include "kuz/model/model.h"
#include "kuz/model/picture_list.h"
#include "platform/cp1252.h"
#include "platform/fake_ui_port.h"
#include "platform/qt/qt_text.h"
#include "platform/ui_port.h"

#include <QApplication>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstring>

using namespace zov;
using namespace zov::kuz;
using namespace zov::kuz::ui;
using namespace zov::platform::literals;

namespace {

QString shotFolder() {
    QString build = qEnvironmentVariable("ZOV_BUILD_DIR");
    if (build.isEmpty())
        build = QDir::currentPath();
    const QString path = build + QStringLiteral("/screenshots/") + QGuiApplication::platformName();
    QDir().mkpath(path);
    return path;
}

// A loaded display server may take long to show a window: the wait is generous.
constexpr int exposeMs = 60000;

void snap(QWidget& window, const QString& name) {
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window, exposeMs));
    QApplication::processEvents();
    const QImage image = window.grab().toImage();
    QVERIFY(!image.isNull());
    QVERIFY(image.save(shotFolder() + QLatin1Char('/') + name + QStringLiteral(".png")));
    window.hide();
}

// Every page of a window with tabs, each its own picture "<name>_side<n>"; the page shown
// before is shown again afterwards.
void snapPages(QWidget& window, QTabWidget* pages, const QString& name) {
    const int shown = pages->currentIndex();
    for (int i = 0; i < pages->count(); ++i) {
        pages->setCurrentIndex(i);
        snap(window, name + QStringLiteral("_side") + QString::number(i + 1));
    }
    pages->setCurrentIndex(shown);
}

QString run(const QString& program, const QStringList& arguments, bool* ok = nullptr) {
    QProcess process;
    process.start(program, arguments);
    const bool finished = process.waitForFinished(60000);
    if (ok)
        *ok = finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

bool onPath(const char* program) {
    return !QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty();
}

void addPoint(Model& m, const char* nr, const char* code, double x, double y) {
    m.newPointNr = nr;
    const int digit = code[std::strlen(code) - 1] - '0';
    m.newPointCode = code;
    m.newXp = x;
    m.newYp = y;
    punkttype* after = m.pointTail;
    m.insertPoint(after);
    after->gkod = digit; // the geometry digit, as a load gives it
    m.dataExtents.extend(x, y, undefinedReal);
    m.dataBox = DataBox::fromExtents(m.dataExtents);
    m.blocksStale = true;
}

// A small drawing: a square line and two points, around (-500, 6000).
void fillModel(Model& m) {
    m.catalogueFile = "skel.pkt";
    addPoint(m, "1", "1001", -450, 5950);
    addPoint(m, "2", "1001", -550, 5950);
    addPoint(m, "3", "1001", -550, 6050);
    addPoint(m, "4", "1008", -450, 6050);
    addPoint(m, "5", "1000", -500, 6000);
    m.view.views[1] = {-600, 5900, -400, 6100, 0};
    m.view.curView = 1;
    m.view.initTrans();
}

PrintArea sheetArea(double widthM, double heightM, int scale) {
    PrintArea area;
    area.areaDefined = true;
    area.centre = {-500, 6000};
    area.halfWidth = widthM / 2;
    area.halfHeight = heightM / 2;
    area.scaleDenominator = scale;
    area.printTitle = "Skelprojekt";
    area.standardFrame = true;
    return area;
}

TitleBlockTexts sheetTexts() {
    TitleBlockTexts texts;
    texts.task = "Matrikel 12a";
    texts.initials = "ABC";
    texts.journalNumber = "J-2026-17";
    texts.catalogueFile = "skel.pkt";
    texts.coordinateSystemName = "UTM32";
    texts.date = "2026.12.16";
    texts.textLines = {std::string("Landinspektørfirmaet"_cp), "", "", "", ""};
    return texts;
}

} // namespace

class TestExchangeWindows : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        base::installDanishStockTexts();
        base::installDanishTranslations();
    }

    void runnerStartsWaitsAndStops() {
        TExecFile exec;
        exec.CommandLine = QStringLiteral("/bin/true");
        exec.Wait = true;
        QVERIFY(exec.Execute());
        QCOMPARE(exec.ErrorCode(), 0);

        // A regular wait keeps the event loop going: a timer stops it while sleep runs.
        exec.CommandLine = QStringLiteral("/bin/sleep");
        exec.Parameters = {QStringLiteral("30")};
        bool sawWaiting = false;
        QTimer::singleShot(200, &exec, [&] {
            sawWaiting = exec.IsWaiting();
            exec.StopWaiting();
        });
        QElapsedTimer clock;
        clock.start();
        QVERIFY(exec.Execute());
        QVERIFY(sawWaiting);
        QVERIFY(clock.elapsed() < 10000);
        QVERIFY(!exec.IsWaiting());
        QVERIFY(exec.Terminate());

        int failures = 0;
        exec.OnFail = [&](TExecFile*) { ++failures; };
        exec.CommandLine = QStringLiteral("/nonexistent/zov13");
        exec.Parameters = {QStringLiteral("a b.par")};
        QVERIFY(!exec.Execute());
        QCOMPARE(failures, 1);
        QCOMPARE(exec.ErrorCode(), ENOENT);
        QCOMPARE(exec.errorText(),
                 QStringLiteral("Kan ikke starte program: /nonexistent/zov13 a b.par"));
    }

    void plotWindowAndParameters() {
        platform::FakeUiPort port;
        platform::ScopedUiPort scope(port);
        Model model;
        PrintArea area;
        TplotFrm1 window(model, area);
        window.prepare("skel.plt");
        window.prepare("skel.plt");
        QCOMPARE(window.windowTitle(), QStringLiteral("HPGL-Plot"));
        QCOMPARE(window.formatList->count(), 10);
        QCOMPARE(window.fileField->text(), QStringLiteral("skel.plt"));
        snap(window, QStringLiteral("kuz_hpgl_plot"));

        base::ProjectParameters parameters;
        parameters.setValue(142, " NEJ");
        parameters.setValue(31, "10 CM");
        parameters.setValue(78, "LASER3");
        TplotFrm2 dialog(parameters);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Plot parametre"));
        auto* fill = dialog.findChild<QCheckBox*>(QStringLiteral("entry142"));
        QVERIFY(fill && !fill->isChecked());
        auto* cross = dialog.findChild<QComboBox*>(QStringLiteral("entry31"));
        QVERIFY(cross && cross->currentIndex() == -1);
        dialog.store();
        QCOMPARE(QString::fromStdString(parameters.value(142)), QStringLiteral("NEJ"));
        QCOMPARE(QString::fromStdString(parameters.value(31)), QStringLiteral("10 CM"));
        snap(dialog, QStringLiteral("kuz_plot_parameters"));
    }

    void printWindowPrintsOnePdfPage() {
        platform::FakeUiPort port;
        platform::ScopedUiPort scope(port);
        QTemporaryDir dir;
        Model model;
        fillModel(model);
        PrintArea area = sheetArea(200, 200, 1000); // 20 cm x 20 cm at 1:1000
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setResolution(300);
        printer.setPageSize(QPageSize(QPageSize::A4));
        const QString pdf = dir.filePath(QStringLiteral("ark.pdf"));
        PrintJob job{&model, &area, {}, sheetTexts()};
        {
            TprintFrm1 window(job, printer);
            window.openWindow("Skelprojekt");
            QCOMPARE(window.windowTitle(), QStringLiteral("Print Sideopsætning"));
            QVERIFY(!window.widthField->text().isEmpty());
            snap(window, QStringLiteral("kuz_print_setup"));
            snapPages(window, window.pages, QStringLiteral("kuz_print_setup"));
            TprRammeFrm texts(area);
            QCOMPARE(texts.windowTitle(), QStringLiteral("Ramme oplysninger"));
            snap(texts, QStringLiteral("kuz_frame_texts"));
            base::ProjectAdminLines admin;
            admin.lines[6] = "Matrikel 12a";
            admin.lines[8] = "ABC";
            Thdrform1 header(headerTextsOf(admin, "Matrikel 12a"));
            QCOMPARE(header.windowTitle(), QStringLiteral("Hovedoplysninger"));
            QCOMPARE(header.initials->text(), QStringLiteral("ABC"));
            header.journalNumber->setText(QStringLiteral("J-17"));
            storeHeaderTexts(admin, header.texts());
            QCOMPARE(QString::fromStdString(admin.lines[7]), QStringLiteral("J-17"));
            snap(header, QStringLiteral("kuz_project_header"));
        }

        area = sheetArea(200, 200, 1000);
        area.lineWidthScale = 4; // lines a reader sees at 50 dpi
        std::string error;
        QVERIFY2(printToPdf(pdf.toStdString(), job, &error), error.c_str());
        if (!onPath("pdfinfo") || !onPath("pdftotext") || !onPath("pdftoppm")) {
            if (!qEnvironmentVariableIsEmpty("CI"))
                QFAIL("poppler-utils is not installed");
            QSKIP("poppler-utils is not installed");
        }
        bool ok = false;
        const QString info = run(QStringLiteral("pdfinfo"), {pdf}, &ok);
        QVERIFY(ok);
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))),
                 qPrintable(info));
        QVERIFY2(info.contains(QStringLiteral("(A4)")), qPrintable(info));
        QVERIFY(info.contains(QStringLiteral("KUZ - skel.pkt")));
        const QString text = run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}, &ok);
        QVERIFY(ok);
        for (const char* expected :
             {"Skelprojekt", "Opgave", "Matrikel 12a", "Initialer", "ABC", "Journalnr.",
              "J-2026-17", "1:1000", "UTM32", "2026.12.16", "skel.pkt", "Landinspektørfirmaet"})
            QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
        const QString png = shotFolder() + QStringLiteral("/kuz_print_page");
        run(QStringLiteral("pdftoppm"),
            {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("50"),
             QStringLiteral("-singlefile"), pdf, png},
            &ok);
        QVERIFY(ok);
        QImage page(png + QStringLiteral(".png"));
        QVERIFY(!page.isNull());
        // A4 at 50 dpi, and the square's edge drawn half-way between two of its corners:
        // the area (20 cm) is centred, the square (10 cm) in its middle.
        QVERIFY(std::abs(page.width() - 413) <= 1);
        const int middleX = page.width() / 2;
        bool ink = false;
        for (int y = 0; y < page.height() && !ink; ++y)
            for (int x = middleX - 2; x <= middleX + 2 && !ink; ++x)
                ink = y > page.height() / 4 && y < page.height() * 3 / 4 &&
                      std::abs(y - page.height() / 2) > 20 && qGray(page.pixel(x, y)) < 160;
        QVERIFY(ink);
    }

    void userFrameDrawnOutsideThePlrClip() {
        platform::FakeUiPort port;
        platform::ScopedUiPort scope(port);
        QTemporaryDir dir;
        Model model;
        model.catalogueFile = "skel.pkt";
        // The map: one line across 90 % of the area at its middle row.
        addPoint(model, "1", "1001", -410, 6000);
        addPoint(model, "2", "1009", -590, 6000);
        // The frame: one vertical line a fifth of the area from its side, over the
        // middle row, flagged as plot frame.
        addPoint(model, "3", "2001", -560, 5920);
        addPoint(model, "4", "2009", -560, 6080);
        model.pointTail->plotramme = model.pointTail->prev->plotramme = true;
        model.view.views[1] = {-600, 5900, -400, 6100, 0};
        model.view.curView = 1;
        PrintArea area = sheetArea(200, 200, 1000);
        area.standardFrame = false;
        area.printBorder = false;
        area.printTitle.clear();
        area.lineWidthScale = 4;
        area.plrFound = true;
        area.plrFractions = {0.4, 0.4, 0.6, 0.6};
        PrintJob job{&model, &area, {}, sheetTexts()};
        const QString pdf = dir.filePath(QStringLiteral("ramme.pdf"));
        std::string error;
        QVERIFY2(printToPdf(pdf.toStdString(), job, &error), error.c_str());
        if (!onPath("pdftoppm")) {
            if (!qEnvironmentVariableIsEmpty("CI"))
                QFAIL("poppler-utils is not installed");
            QSKIP("poppler-utils is not installed");
        }
        const QString png = shotFolder() + QStringLiteral("/kuz_print_user_frame");
        bool ok = false;
        run(QStringLiteral("pdftoppm"),
            {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("100"),
             QStringLiteral("-singlefile"), pdf, png},
            &ok);
        QVERIFY(ok);
        const QImage page(png + QStringLiteral(".png"));
        QVERIFY(!page.isNull());
        // 20 cm at 100 dpi is 787 pixels, centred on the page.
        const int w = 787, x0 = (page.width() - w) / 2, y0 = (page.height() - w) / 2;
        const auto darkColumns = [&](int row) {
            QList<int> columns;
            for (int x = x0 + 5; x < x0 + w - 5; ++x)
                for (int y = row - 3; y <= row + 3; ++y)
                    if (qGray(page.pixel(x, y)) < 160) {
                        columns << x;
                        break;
                    }
            return columns;
        };
        // A row above the clip: only the frame line, which the clip does not cut.
        const QList<int> frame = darkColumns(y0 + w * 3 / 10);
        QVERIFY(!frame.isEmpty());
        QVERIFY(frame.last() - frame.first() < 20);
        QVERIFY(frame.first() < x0 + w * 4 / 10 || frame.first() > x0 + w * 6 / 10);
        // The middle row: the map line only inside the clip, and the frame line.
        const QList<int> middle = darkColumns(y0 + w / 2);
        bool insideClip = false;
        for (int x : middle) {
            const bool inClip = x >= x0 + w * 4 / 10 - 3 && x <= x0 + w * 6 / 10 + 3;
            insideClip = insideClip || inClip;
            QVERIFY2(inClip || (x >= frame.first() - 2 && x <= frame.last() + 2),
                     qPrintable(QString::number(x)));
        }
        QVERIFY(insideClip);
    }

    void refusedSheetsAndFiles() {
        platform::FakeUiPort port;
        platform::ScopedUiPort scope(port);
        QTemporaryDir dir;
        Model model;
        fillModel(model);
        // 20 km at 1:1 would be a picture of 2.4 million pixels a side.
        PrintArea huge = sheetArea(20000, 20000, 1);
        PrintJob job{&model, &huge, {}, sheetTexts()};
        const QString pdf = dir.filePath(QStringLiteral("stor.pdf"));
        std::string error;
        QVERIFY(!printToPdf(pdf.toStdString(), job, &error));
        QVERIFY2(error.rfind("Billedet er for stort", 0) == 0, error.c_str());
        QVERIFY(!QFile::exists(pdf));
        QVERIFY(!QFile::exists(pdf + QStringLiteral(".part")));

        PrintArea area = sheetArea(200, 200, 1000);
        job.area = &area;
        const std::string missing = dir.filePath(QStringLiteral("mangler/ark.pdf")).toStdString();
        QVERIFY(!printToPdf(missing, job, &error));
        // Named, with the system's reason.
        QCOMPARE(QString::fromStdString(error),
                 QString::fromStdString("Filen " + missing) +
                     QStringLiteral(" kan ikke gemmes ! (filen eller mappen findes ikke)"));
    }

    void pictureOfTheAreaWithItsWorldFile() {
        platform::FakeUiPort port;
        platform::ScopedUiPort scope(port);
        QTemporaryDir dir;
        Model model;
        fillModel(model);
        model.settings.axisOrder = "NE";
        PrintArea area = sheetArea(200, 100, 1000);
        area.corner1 = {-400, 6050};
        area.corner3 = {-600, 5950};
        rebuildCorners(area, 0);
        const PictureSize size = applyPixelSize(area, 0.25);
        QCOMPARE(size.width, 800);
        render::PictureExport job;
        job.width = static_cast<int>(size.width);
        job.height = static_cast<int>(size.height);
        const std::string file = dir.filePath(QStringLiteral("kort.png")).toStdString();
        port.answerFile(file);
        const auto saved = printAreaToPicture(model, area, {}, job);
        QVERIFY(saved && *saved == file);
        if (!onPath("gdalinfo")) {
            if (!qEnvironmentVariableIsEmpty("CI"))
                QFAIL("gdalinfo (gdal-bin) is not installed");
            QSKIP("gdalinfo (gdal-bin) is not installed");
        }
        bool ok = false;
        const QString info = run(QStringLiteral("gdalinfo"), {QString::fromStdString(file)}, &ok);
        QVERIFY(ok);
        QVERIFY2(info.contains(QStringLiteral("Size is 800, 400")), qPrintable(info));
        QVERIFY2(
            info.contains(QStringLiteral("Pixel Size = (0.250000000000000,-0.250000000000000)")),
            qPrintable(info));
        QVERIFY2(info.contains(QStringLiteral("Upper Left  (     400.000,    6050.000)")),
                 qPrintable(info));

        // Past the cap, or without a size: a message and no picture.
        job.width = job.height = 30000;
        port.answerFile(dir.filePath(QStringLiteral("stor.png")).toStdString());
        QVERIFY(!printAreaToPicture(model, area, {}, job));
        QVERIFY(QString::fromStdString(port.texts(platform::UiCallKind::ShowError).back())
                    .startsWith(QStringLiteral("Billedet er for stort")));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("stor.png"))));
        job.width = 0;
        QVERIFY(!printAreaToPicture(model, area, {}, job));

        // "Gem som Billede" into a folder that is not there.
        QImage window(100, 100, QImage::Format_RGB32);
        window.fill(Qt::white);
        const std::string bad = dir.filePath(QStringLiteral("mangler/kort.png")).toStdString();
        QVERIFY(!saveWindowAsPicture(model, window, bad));
        QCOMPARE(platform::toQString(port.texts(platform::UiCallKind::ShowError).back()),
                 QString::fromStdString("Filen " + bad) + QStringLiteral(" kan ikke gemmes !"));
        const std::string good = dir.filePath(QStringLiteral("vindue.png")).toStdString();
        QVERIFY(saveWindowAsPicture(model, window, good));
        QVERIFY(QFile::exists(QString::fromStdString(worldFileName(good))));
    }

    void transformationDialog() {
        platform::FakeUiPort port;
        platform::ScopedUiPort scope(port);
        Model model;
        fillModel(model);
        for (punkttype* p = model.pointHead; p; p = p->next)
            model.setSelected(p, true);
        int calls = 0;
        TransformBackend fake;
        fake.bind = [] { return true; };
        fake.initLibrary2 = [](const std::string&) { return 0; };
        fake.versionId = [] { return std::string("PROJ 9"); };
        fake.transform = [&calls](const std::string&, const std::string&, double x, double y,
                                  double, double& xo, double& yo, double& zo) {
            ++calls;
            xo = x + 1;
            yo = y + 1;
            zo = 0;
            return 0;
        };
        bool terminated = false;
        fake.terminate = [&terminated] { terminated = true; };
        {
            TKMSTransF dialog(model, fake, "/geoids");
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Koordinat-transformationer"));
            QCOMPARE(dialog.versionField->text(), QStringLiteral("TrLib: PROJ 9"));
            QCOMPARE(dialog.fromBox->count(), 22);
            snap(dialog, QStringLiteral("kuz_coordinate_transformations"));
            dialog.TransformClick();
            QCOMPARE(calls, 5);
            QCOMPARE(platform::toQString(port.texts(platform::UiCallKind::ShowInfo).back()),
                     QStringLiteral("Skift koordinatsystem i parameter-opsætning"));
        }
        QVERIFY(terminated);
        // A long version is shown whole.
        fake.versionId = [] { return std::string("zovtrf 6.23 over PROJ 9.1.1 med geoider"); };
        {
            TKMSTransF dialog(model, fake, "/geoids");
            dialog.show();
            dialog.layout()->activate();
            const QLineEdit* field = dialog.versionField;
            QVERIFY(field->contentsRect().width() >
                    field->fontMetrics().horizontalAdvance(field->text()));
            dialog.close();
        }

        TransformBackend missing = fake;
        missing.bind = [] { return false; };
        terminated = false;
        const double before = model.pointHead->xp;
        {
            TKMSTransF dialog(model, missing, "/geoids");
            QCOMPARE(QString::fromStdString(port.texts(platform::UiCallKind::ShowError).back()),
                     QStringLiteral("KMSTrans er ikke installeret!"));
            dialog.TransformClick();
        }
        QCOMPARE(calls, 5);
        QCOMPARE(model.pointHead->xp, before);
        QVERIFY(!terminated);
    }

    // "Shape --> ZOV": files get the codes 100, 101 ... unless a code-table entry carries
    // the file's name as feature; an area field that is no number is refused; the export
    // takes the kind of its type and the field boxes follow "Dan dBase-fil".
    void shapeConversionDialog() {
        platform::FakeUiPort port;
        platform::ScopedUiPort scope(port);
        base::table_type entry = base::codeTable().at(0);
        entry.kode = "4711";
        entry.feature = "VEJMIDTE";
        base::insertCodeEntry(entry);
        ShapeDialogStart start;
        start.area = {"  -600.000", "5900.000", "-400.000", "6100.000"};
        Tzov3shpF import(start);
        QCOMPARE(import.windowTitle(), QStringLiteral("Shape --> ZOV"));
        QCOMPARE(import.pages->count(), 3);
        import.addFiles({"/data/skel.shp", "/data/vejmidte.shp", "/data/hegn.shp"});
        QCOMPARE(import.grid->item(1, 0)->text(), QStringLiteral("100"));
        QCOMPARE(import.grid->item(2, 0)->text(), QStringLiteral("4711"));
        QCOMPARE(import.grid->item(3, 0)->text(), QStringLiteral("102"));
        import.addFiles({"/data/bygning.shp"});
        QCOMPARE(import.grid->item(4, 0)->text(), QStringLiteral("103"));
        // The code dialog: the text before "|" of the chosen line; for the file named like
        // a feature its entry's code is offered.
        QString box;
        base::test::whenModal([&box](QDialog* dialog) {
            QCOMPARE(dialog->objectName(), QStringLiteral("TdefCodeF"));
            box = dialog->findChild<QCheckBox*>()->text();
            dialog->findChild<QComboBox*>()->setEditText(QStringLiteral(" 4711|Vejmidte"));
            dialog->accept();
        });
        import.editRowCode(4);
        QCOMPARE(box, QStringLiteral("Punktkode fra kodetabel (Ikke fundet)"));
        QCOMPARE(import.grid->item(4, 0)->text(), QStringLiteral("4711"));
        QVERIFY(import.swap->isChecked());
        QVERIFY(!import.fieldNames->isEnabled());
        import.loadAttributes->setChecked(true);
        QVERIFY(import.fieldNames->isEnabled());
        snap(import, QStringLiteral("kuz_shape_import"));
        snapPages(import, import.pages, QStringLiteral("kuz_shape_import"));
        import.useArea->setChecked(true);
        import.areaFields[2]->setText(QStringLiteral("4O0"));
        import.StartClick();
        QVERIFY(!import.answer());
        QCOMPARE(port.texts(platform::UiCallKind::ShowError).back(),
                 std::string("Ugyldigt tal: 4O0"));
        import.areaFields[2]->setText(QStringLiteral("-400"));
        import.StartClick();
        QVERIFY(import.answer());
        const ShapeDialogAnswer& a = *import.answer();
        QCOMPARE(a.rows.size(), std::size_t(4));
        QCOMPARE(a.rows[1].code, std::string("4711"));
        QCOMPARE(a.rows[1].file, std::string("/data/vejmidte.shp"));
        QVERIFY(a.import.areaFilter && a.import.loadAttributes);
        QCOMPARE(a.import.minX, -600.0);
        QCOMPARE(a.import.maxY, 6100.0);

        ShapeDialogStart out;
        out.mode = 2;
        out.outputFile = "/data/skel.shp";
        Tzov3shpF dialog(out);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("ZOV --> Shape"));
        QVERIFY(!dialog.fieldBoxes[0]->isEnabled());
        dialog.makeTable->setChecked(false);
        QVERIFY(!dialog.fieldBoxes[1]->isEnabled() && !dialog.fieldBoxes[3]->isEnabled());
        dialog.makeTable->setChecked(true);
        QVERIFY(dialog.fieldBoxes[1]->isEnabled());
        dialog.typeBox->setCurrentIndex(4); // "Polygon (Flader)"
        dialog.fieldBoxes[2]->setChecked(true);
        dialog.pages->setCurrentIndex(1);
        snap(dialog, QStringLiteral("kuz_shape_export"));
        snapPages(dialog, dialog.pages, QStringLiteral("kuz_shape_export"));
        dialog.StartClick();
        QVERIFY(dialog.answer());
        QCOMPARE(dialog.answer()->exportOptions.kind, 10);
        QVERIFY(dialog.answer()->exportOptions.codeField);
        QCOMPARE(dialog.answer()->outputFile, std::string("/data/skel.shp"));

        Tzov3shpF tab(ShapeDialogStart{3, {}, {}});
        QCOMPARE(tab.windowTitle(), QStringLiteral("MapInfo TAB --> ZOV"));
        QCOMPARE(tab.pages->count(), 2);
        tab.addFiles({"/data/a.tab", "/data/b.tab"});
        tab.addFiles({"/data/c.tab"}); // in place of the list
        QCOMPARE(tab.grid->item(1, 1)->text(), QStringLiteral("/data/c.tab"));
        QCOMPARE(tab.grid->item(1, 0)->text(), QStringLiteral("100"));
        QVERIFY(!tab.grid->item(2, 1));
        // "editInfile" hands the current row's file to the window's text-editor routine;
        // the export shows no editor button.
        QStringList opened;
        tab.openInTextEditor = [&opened](const QString& file) { opened << file; };
        tab.grid->setCurrentCell(1, 1);
        tab.findChild<QPushButton*>(QStringLiteral("editInfile"))->click();
        QCOMPARE(opened, QStringList{QStringLiteral("/data/c.tab")});
        tab.grid->setCurrentCell(2, 1);
        tab.editInFileClick();
        QCOMPARE(opened.size(), 1);
        QVERIFY(dialog.findChild<QPushButton*>(QStringLiteral("editOutfile"))->isHidden());
        QVERIFY(!dialog.findChild<QPushButton*>(QStringLiteral("editInfile")));
    }

    void mifDialogAndDatabaseList() {
        platform::FakeUiPort port;
        platform::ScopedUiPort scope(port);
        // A UTM project (NE): the axis choice that reads map coordinates right, and the
        // UTM line on ETRS89's ellipsoid.
        base::ProjectSettings& settings = base::settings();
        const base::ProjectSettings kept = settings;
        settings.axisOrder = "NE";
        settings.coordinateSystemName = "UTM";
        settings.utmZone = "32";
        {
            Tzov3mifF utmImport(MifDialogStart{1, {}});
            QVERIFY(utmImport.axisItems[1]->isChecked());
            Tzov3mifF utmExport(MifDialogStart{2, {}});
            QCOMPARE(utmExport.coordSys->currentIndex(), 8);
            QVERIFY(utmExport.coordSys->currentText().contains(QStringLiteral("8,33,\"m\",9,")));
        }
        settings = kept;
        Tzov3mifF import(MifDialogStart{1, {}});
        QCOMPARE(import.windowTitle(), QStringLiteral("MapInfo MIF/MID --> ZOV"));
        const int proposed = mifAxisModeFor(settings.axisOrder);
        QVERIFY(import.axisItems[static_cast<std::size_t>(proposed >= 1 ? proposed - 1 : 2)]
                    ->isChecked());
        import.fileList->addItems({"/data/skel.mif", "/data/hegn.mif"});
        import.axisItems[0]->setChecked(true);
        snap(import, QStringLiteral("kuz_mif_import"));
        import.StartClick();
        QVERIFY(import.answer());
        QCOMPARE(import.answer()->axisMode, 1);
        QCOMPARE(import.answer()->files.size(), std::size_t(2));

        QTemporaryDir dir;
        Tzov3mifF out(MifDialogStart{2, dir.filePath("mangler").toStdString()});
        QCOMPARE(out.windowTitle(), QStringLiteral("ZOV --> MapInfo MIF/MID"));
        QCOMPARE(out.coordSys->count(), 12);
        QCOMPARE(out.coordSys->currentText(), mifCoordinateSystems()[0]);
        QVERIFY(!out.swapXY->isChecked());
        snap(out, QStringLiteral("kuz_mif_export"));
        out.StartClick();
        QVERIFY(!out.answer());
        out.folderField->setText(dir.path());
        out.swapXY->setChecked(true);
        out.StartClick();
        QVERIFY(out.answer());
        QCOMPARE(out.answer()->folder, dir.path().toStdString());
        QVERIFY(out.answer()->swapAxes);

        DbaseState state;
        TDBaseMF list(state);
        QCOMPARE(list.windowTitle(), QStringLiteral("Database"));
        list.chooseFile = [] { return QStringLiteral("/data/skel.dbf"); };
        list.OpenClick();
        list.OpenClick();
        QCOMPARE(list.list->count(), 1);
        QCOMPARE(state.activeDbfFile, std::string("/data/skel.dbf"));
        QVERIFY(state.databaseLinked);
        state.activeDbfFile = "/data/hegn.dbf";
        snap(list, QStringLiteral("kuz_database_list"));
        QCOMPARE(list.list->count(), 2);
        list.list->setCurrentRow(0);
        QCOMPARE(state.activeDbfFile, std::string("/data/skel.dbf"));
    }

    void googleEarthDialog() {
        Model model;
        fillModel(model);
        int bloknr = 1234;
        for (punkttype* p = model.pointHead; p; p = p->next)
            p->bloknr = bloknr++ % 1236; // 1234, 1235, 0, 1 and 2
        KmlDialogValues start;
        start.file = "/data/Sager Århus/Skel.kml";
        start.placeName = "Skel";
        start.cameraFirst = "6000.000";
        Tkml1Frm dialog(model, start);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Vis i Google Earth"));
        QCOMPARE(dialog.pages->count(), 5);
        QVERIFY(!dialog.objectHeight->isEnabled());
        dialog.dataType[2]->setChecked(true);
        QVERIFY(dialog.objectHeight->isEnabled());
        snap(dialog, QStringLiteral("kuz_google_earth"));
        snapPages(dialog, dialog.pages, QStringLiteral("kuz_google_earth"));
        dialog.levels->setCurrentIndex(2); // level 3: 1234 gives 123
        dialog.region->setChecked(true);
        dialog.networkLinks->setChecked(true);
        dialog.pages->setCurrentIndex(4);
        snap(dialog, QStringLiteral("kuz_google_earth_region"));
        const KmlDialogValues v = dialog.values();
        QCOMPARE(v.options.dataType, 2);
        QVERIFY(v.networkLinks && v.options.region);
        QCOMPARE(v.blockLevel, 3);
        // Sorted as texts.
        QCOMPARE(v.blocks, (std::vector<std::string>{"0", "123"}));
        QCOMPARE(v.cameraFirst, std::string("6000.000"));
        // The folder shown and a name typed in Danish letters: the name on disk.
        QCOMPARE(dialog.fileField->text(), QStringLiteral("/data/Sager Århus/Skel.kml"));
        dialog.fileField->setText(QStringLiteral("/data/Sager Århus/øå.kml"));
        QCOMPARE(dialog.values().file.native(), std::string("/data/Sager Århus/øå.kml"));
    }

    // 0.25 m a pixel over 200 m gives 800 pixels; 800 -> 400 gives 200 and "0.50".
    void pictureWindowSizes() {
        platform::FakeUiPort port;
        platform::ScopedUiPort scope(port);
        QTemporaryDir dir;
        Model model;
        fillModel(model);
        PrintArea area = sheetArea(200, 100, 1000);
        area.corner1 = {-400, 6050};
        area.corner3 = {-600, 5950};
        rebuildCorners(area, 0);
        TprintBitmapFrm1 window(model, area, {});
        QCOMPARE(window.windowTitle(), QStringLiteral("Print til Billede"));
        QVERIFY(!window.xSize->isEnabled());
        QList<FrameRequest> requests;
        connect(&window, &TprintBitmapFrm1::frameRequested, this,
                [&requests](FrameRequest r) { requests.append(r); });
        window.pickButton->click();
        QVERIFY(window.xSize->isEnabled());
        QCOMPARE(requests.back(), FrameRequest::PickArea);
        window.pixelSize->setText(QStringLiteral("0.25"));
        window.pixelSizeLeft();
        QCOMPARE(window.xSize->text(), QStringLiteral("800"));
        QCOMPARE(window.ySize->text(), QStringLiteral("400"));
        QCOMPARE(area.scaleDenominator, 250);
        window.xSize->setText(QStringLiteral("400"));
        window.sideLeft(true);
        QCOMPARE(window.ySize->text(), QStringLiteral("200"));
        QCOMPARE(window.pixelSize->text(), QStringLiteral("0.50"));
        snap(window, QStringLiteral("kuz_print_to_picture"));
        const std::string file = dir.filePath(QStringLiteral("udsnit.png")).toStdString();
        port.answerFile(file);
        QCOMPARE(window.PrintClick(), std::optional<std::string>(file));
        QCOMPARE(QImage(QString::fromStdString(file)).size(), QSize(400, 200));
        QVERIFY(QFile::exists(QString::fromStdString(worldFileName(file))));
        // The refusal repeats what was typed, Danish letters included.
        for (const char* typed : {"4x0", "4\xC3\xB8"}) {
            window.xSize->setText(QString::fromUtf8(typed));
            QVERIFY(!window.PrintClick());
            QCOMPARE(port.texts(platform::UiCallKind::ShowError).back(),
                     "'" + platform::utf8ToCp1252(typed) + "' er ikke et gyldigt heltal");
        }
        QVERIFY(area.pictureWindowOpen);
        render::RedrawSettings look;
        area.northArrowOn = true;
        showPrintArea(look, area);
        QVERIFY(look.plotFrameSet && look.hideFurniture);
        window.close();
        QVERIFY(!area.areaDefined && !area.pictureWindowOpen);
    }

    // The fields as the script takes them: WFS writes the spatial filter unasked.
    void geoMediaDialog() {
        TgmwcF dialog;
        QCOMPARE(dialog.windowTitle(),
                 QString::fromUtf8("Importér via GeoMedia Warehouseconverter"));
        dialog.warehouseType->setCurrentText(QStringLiteral("WFS"));
        dialog.histories[1]->setEditText(QStringLiteral("SKEL"));
        snap(dialog, QStringLiteral("kuz_geomedia"));
        const GeoMediaSettings s = dialog.settings();
        QCOMPARE(s.table, std::string("SKEL"));
        QCOMPARE(s.scale, std::string("1.00"));
        const auto script = geoMediaScript(s, "/data", "1,2,3,4");
        QVERIFY(script);
        QVERIFY(script->find("SPATIALFILTER = \"1,2,3,4\"") != std::string::npos);
        QVERIFY(script->find("COORDTRANS_INPUTSCALE") == std::string::npos);
    }

    void rectangleBox() {
        QWidget owner;
        owner.resize(300, 200);
        TRectBox box(&owner), other(&owner);
        QCOMPARE(box.BoxSize(), 5);
        QVERIFY(box.setBoxSize(6));
        QCOMPARE(box.BoxSize(), 7);
        QVERIFY(!box.setBoxSize(1) && !box.setBoxSize(51));
        box.setGeometry(50, 50, 60, 40);
        other.setGeometry(200, 120, 40, 30);
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner, exposeMs));
        QTest::mousePress(&other, Qt::LeftButton, {}, QPoint(20, 15));
        QTest::mouseRelease(&other, Qt::LeftButton, {}, QPoint(20, 15));
        QVERIFY(other.Focus());
        // A press inside the box, away from the handles, takes the focus and drags it.
        // A move without buttons warps the display's pointer; its event comes back from the
        // server when it comes.
        QTest::mouseMove(&box, QPoint(20, 20));
        QTRY_COMPARE(box.dragHandle(), TDragBox::dbDrag);
        QTest::mousePress(&box, Qt::LeftButton, {}, QPoint(20, 20));
        QVERIFY(box.Focus() && !other.Focus());
        QMouseEvent drag(QEvent::MouseMove, QPointF(30, 25), box.mapToGlobal(QPointF(30, 25)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&box, &drag);
        QCOMPARE(box.geometry(), QRect(60, 55, 60, 40));
        QTest::mouseRelease(&box, Qt::LeftButton, {}, QPoint(30, 25));
        // The right handle: width 20 (under 3 x 7) is refused, 21 taken.
        QTest::mouseMove(&box, QPoint(57, 20));
        QTRY_COMPARE(box.dragHandle(), TDragBox::dbMidRight);
        QTest::mousePress(&box, Qt::LeftButton, {}, QPoint(57, 20));
        for (int x : {20, 21}) {
            QMouseEvent size(QEvent::MouseMove, QPointF(x, 20), box.mapToGlobal(QPointF(x, 20)),
                             Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&box, &size);
            QCOMPARE(box.width(), x == 20 ? 60 : 21);
        }
        QTest::mouseRelease(&box, Qt::LeftButton, {}, QPoint(21, 20));
        box.ShowSize = true;
        box.BoxColor = Qt::red;
        box.setGeometry(50, 50, 120, 80);
        snap(owner, QStringLiteral("kuz_rect_box"));
    }
};

QTEST_MAIN(TestExchangeWindows)
#include "test_exchange_windows.moc"
