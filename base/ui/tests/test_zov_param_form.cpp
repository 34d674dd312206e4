// "ZOV Indstillinger" shows every entry on its page and stores what the controls hold:
// zone 32 becomes entry 240 " 32", a number field with letters keeps the form open and
// stores nothing, and a folder chooser pointed at a file leaves the grid as it was; the
// buttons of the code-table, parameter-folder and extension fields. The pages' pictures
// go to the build folder for a reviewer.

#include "base/core/project_parameters.h"
#include "base/core/project_settings.h"
#include "base/ui/reg_combo_box.h"
#include "base/ui/tests/scripted_user.h"
#include "base/ui/zov_param_form.h"
#include "platform/cp1252.h"
#include "platform/fake_ui_port.h"
#include "platform/qt/qt_text.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace zov;
using zov::base::TParExtension;
using zov::base::TZOVParamForm;
using namespace zov::platform::literals;

namespace {

QString folder() {
    QString build = qEnvironmentVariable("ZOV_BUILD_DIR");
    if (build.isEmpty())
        build = QDir::tempPath();
    const QString path = build + QStringLiteral("/screenshots/") + QGuiApplication::platformName();
    QDir().mkpath(path);
    return path;
}

void expectNothingCutOff(QWidget& w) {
    for (QLabel* label : w.findChildren<QLabel*>()) {
        if (!label->isVisible() || label->text().isEmpty())
            continue;
        const int needed = label->fontMetrics().horizontalAdvance(label->text().remove('&'));
        QVERIFY2(label->width() >= needed, qPrintable(label->text()));
    }
}

base::ProjectParameters utmProject() {
    base::ProjectParameters p;
    base::defaultProjectParameters(p);
    p.setValue(2, "UTM");
    p.setValue(240, " 33");
    p.setValue(241, "n");
    return p;
}

} // namespace

class TestZovParamForm : public QObject {
    Q_OBJECT

private slots:
    void init() { m_kept = base::settings(); }
    void cleanup() { base::settings() = m_kept; }

    void zone32IsStoredAsEntry240() {
        base::ProjectParameters p = utmProject();
        TZOVParamForm form(p);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.windowTitle(), QStringLiteral("ZOV Indstillinger"));
        QCOMPARE(form.pages()->tabText(0), QStringLiteral("Generelle"));
        auto* zone = qobject_cast<QLineEdit*>(form.control("BMSpinEdit1"));
        QVERIFY(zone->isVisible());
        QVERIFY(!form.control("Edit28")->isVisible());
        QCOMPARE(zone->text(), QStringLiteral("33"));
        zone->setText(QStringLiteral("32"));
        QVERIFY(form.store());
        QCOMPARE(p.value(240), std::string(" 32"));

        auto* system = qobject_cast<QComboBox*>(form.control("ComboBox2"));
        system->setCurrentText(QStringLiteral("LOK"));
        QVERIFY(form.control("Edit28")->isVisible());
        QVERIFY(!zone->isVisible());
    }

    void lettersInANumberFieldStoreNothing() {
        platform::FakeUiPort ui;
        platform::ScopedUiPort scope(ui);
        base::ProjectParameters p = utmProject();
        const auto before = base::formatProjectParameterLines(p);
        TZOVParamForm form(p);
        qobject_cast<QLineEdit*>(form.control("SpinEdit17"))->setText(QStringLiteral("6x3"));
        qobject_cast<QLineEdit*>(form.control("Edit15"))->setText(QStringLiteral("/opt/Editor"));
        QVERIFY(!form.store());
        const auto errors = ui.texts(platform::UiCallKind::ShowError);
        QCOMPARE(errors.size(), std::size_t(1));
        QVERIFY(errors[0].rfind("Fejl i numerisk input !", 0) == 0);
        QVERIFY(base::formatProjectParameterLines(p) == before);
    }

    void namesAreStoredAsTyped() {
        base::ProjectParameters p = utmProject();
        TZOVParamForm form(p);
        qobject_cast<QComboBox*>(form.control("stdKodeFil1"))
            ->setEditText(QStringLiteral("Kommune.kod"));
        QVERIFY(form.store());
        QCOMPARE(p.value(87), std::string("Kommune.kod"));
    }

    void folderChooserRefusesAFile() {
        platform::FakeUiPort ui;
        platform::ScopedUiPort scope(ui);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("kelu.par"));
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        base::ProjectParameters p = utmProject();
        TZOVParamForm form(p);
        const QString before = form.folderGrid()->item(7, 1)->text();
        form.setFolderChooser([&](const QString& caption, const std::string&) {
            [&] { QCOMPARE(caption, QStringLiteral("Punktkataloger")); }();
            return std::optional<std::string>(file.toStdString());
        });
        form.chooseFolderOfKind(8);
        QCOMPARE(form.folderGrid()->item(7, 1)->text(), before);
        QCOMPARE(ui.texts(platform::UiCallKind::ShowError).size(), std::size_t(1));

        form.setFolderChooser([&](const QString&, const std::string&) {
            return std::optional<std::string>(
                (dir.path() + QStringLiteral("/Sager")).toStdString());
        });
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Sager")));
        form.chooseFolderOfKind(8);
        QCOMPARE(form.folderGrid()->item(7, 1)->text(), dir.path() + QStringLiteral("/Sager/"));
        QVERIFY(form.store());
        QCOMPARE(p.value(58), (dir.path() + QStringLiteral("/Sager/")).toStdString());
    }

    // The code-table fields: a missing table is red with its edit button disabled, "Ny"
    // puts the chosen file in, the histories keep what "&OK" stored. The parameter
    // folders take a chosen folder as spelt; the "Ext" cell its typed extension.
    void fieldButtons() {
        platform::FakeUiPort ui;
        platform::ScopedUiPort scope(ui);
        QTemporaryDir dir;
        base::settings().kindFolders[2] = (dir.path() + "/").toStdString();
        QFile(dir.filePath("dsfl.kod")).open(QIODevice::WriteOnly);
        base::ProjectParameters p = utmProject();
        p.setValue(160, "mangler.kod");
        TZOVParamForm form(p);
        std::vector<std::string> edited;
        form.setFileEditor([&edited](const std::string& f) { edited.push_back(f); });
        auto* dsfl = qobject_cast<QComboBox*>(form.control("dsflKodeFil1"));
        auto* edit = form.findChild<QPushButton*>("dsflKodeFil1Edit");
        QVERIFY(dsfl && edit);
        QCOMPARE(dsfl->lineEdit()->palette().color(QPalette::Text), QColor(Qt::red));
        QVERIFY(!edit->isEnabled());
        ui.answerFile(dir.filePath("dsfl.kod").toStdString());
        form.openCodeTable("dsflKodeFil1");
        QCOMPARE(ui.calls().back().caption, std::string("Åbn DSFL kodefil"_cp));
        QCOMPARE(dsfl->currentText(), dir.filePath("dsfl.kod"));
        QCOMPARE(dsfl->lineEdit()->palette().color(QPalette::Text), QColor(Qt::black));
        QVERIFY(edit->isEnabled());
        edit->click();
        QCOMPARE(edited, std::vector<std::string>{dir.filePath("dsfl.kod").toStdString()});

        QVERIFY(QDir(dir.path()).mkpath("Fælles/WMS"));
        const QString wms = dir.path() + "/Fælles/WMS";
        form.setFolderChooser([&](const QString& caption, const std::string&) {
            [&] { QCOMPARE(caption, QStringLiteral("KUZ WMS-par. (kuzwms.par)")); }();
            return std::optional<std::string>(QFile::encodeName(wms).toStdString());
        });
        form.chooseFolderOfField("Edit16");
        QCOMPARE(qobject_cast<QLineEdit*>(form.control("Edit16"))->text(), wms + "/");

        base::test::whenModal<TParExtension>([](TParExtension* d) {
            QCOMPARE(d->findChild<QLabel*>("Label1")->text(), QStringLiteral("Punktkataloger"));
            d->edit->setText(QStringLiteral("pkt,Kat"));
            d->accept();
        });
        form.chooseExtensionOfKind(8);
        QCOMPARE(form.folderGrid()->item(7, 2)->text(), QStringLiteral("pkt,Kat"));

        QVERIFY(form.store());
        QCOMPARE(p.value(160), platform::fromQString(dir.filePath("dsfl.kod")));
        QCOMPARE(p.value(235), platform::fromQString(wms + "/"));
        // "Skærme": the count, then each monitor with the pointer's place.
        form.findChild<QPushButton*>("Button4")->click();
        const QStringList lines =
            form.findChild<QPlainTextEdit*>("Memo1")->toPlainText().split('\n');
        QCOMPARE(lines.first(),
                 QString::fromUtf8("Antal skærme: %1").arg(QGuiApplication::screens().size()));
        QCOMPARE(lines.size(), 1 + 8 * int(QGuiApplication::screens().size()));
        QVERIFY(lines.last().startsWith("Mouse.CursorPos: "));
        TZOVParamForm next(p);
        QVERIFY(qobject_cast<base::TRegComboBox*>(next.control("dsflKodeFil1"))
                    ->items()
                    .contains(dir.filePath("dsfl.kod")));
    }

    // The coordinate system shows the rows it uses, each caption with its field: a local
    // system its scale, UTM its zone and hemisphere, NTM its zone, the rest none of them.
    void coordinateSystemShowsWholeRows() {
        base::ProjectParameters p = utmProject();
        TZOVParamForm form(p);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto* system = qobject_cast<QComboBox*>(form.control("ComboBox2"));
        QVERIFY(system);
        struct Row {
            const char* system;
            bool scale, zone, hemisphere;
        };
        const Row rows[] = {
            {"LOK", true, false, false},    {"LOKXY", true, false, false},
            {"UTM", false, true, true},     {"NTM", false, true, false},
            {"DKTM1", false, false, false}, {"S34J", false, false, false},
        };
        const std::pair<const char*, const char*> fields[] = {
            {"Edit28", "Målestok"}, {"BMSpinEdit1", "UTM-Zone"}, {"ComboBox11", "Nord/Syd"}};
        QWidget* page = form.pages()->widget(0);
        for (const Row& row : rows) {
            system->setCurrentText(QString::fromLatin1(row.system));
            const bool expected[] = {row.scale, row.zone, row.hemisphere};
            for (std::size_t i = 0; i < 3; ++i) {
                QLabel* caption = nullptr;
                for (QLabel* label : page->findChildren<QLabel*>())
                    if (label->text() == QString::fromUtf8(fields[i].second))
                        caption = label;
                QVERIFY(caption);
                QCOMPARE(form.control(fields[i].first)->isVisible(), expected[i]);
                QVERIFY2(caption->isVisible() == expected[i],
                         qPrintable(QStringLiteral("%1: %2").arg(row.system, fields[i].second)));
            }
        }
    }

    // The group boxes hold their fields, which show their entries and give them back; a
    // reopened form shows what was stored.
    void groupBoxesShowAndStoreTheirEntries() {
        base::ProjectParameters p = utmProject();
        p.setValue(171, "12");
        p.setValue(208, "3");
        p.setValue(79, "JA");
        p.setValue(145, "ELLER");
        TZOVParamForm form(p);
        struct Row {
            const char* name;
            const char* page;
            const char* group;
            QString shown;
            QString typed;
            int entry;
            const char* stored;
        };
        const Row rows[] = {
            {"SpinEdit14", "Kode system", "Leica/Wild", "12", "20", 171, "20"},
            {"SpinEdit15", "Kode system", "Leica/Wild", "3", "4", 208, "4"},
            {"CheckBox1", "DOS", "Filter", "1", "0", 79, "NEJ"},
            {"ComboBox3", "DOS", "Filter", "ELLER", "OG", 145, "OG"},
            {"SpinEdit3", "Udskrifter", "Antal decimaler", "", "", 6, nullptr},
            {"SpinEdit10", "Kataloger", "Antal decimaler", "", "", 124, nullptr},
        };
        const auto shown = [](QWidget* w) {
            if (auto* box = qobject_cast<QComboBox*>(w))
                return box->currentText();
            if (auto* check = qobject_cast<QCheckBox*>(w))
                return QString(check->isChecked() ? "1" : "0");
            return qobject_cast<QLineEdit*>(w)->text();
        };
        const auto type = [](QWidget* w, const QString& value) {
            if (auto* box = qobject_cast<QComboBox*>(w))
                box->setCurrentText(value);
            else if (auto* check = qobject_cast<QCheckBox*>(w))
                check->setChecked(value == "1");
            else
                qobject_cast<QLineEdit*>(w)->setText(value);
        };
        for (const Row& r : rows) {
            QWidget* w = form.control(r.name);
            QVERIFY2(w, r.name);
            auto* group = qobject_cast<QGroupBox*>(w->parentWidget());
            QVERIFY2(group, r.name);
            QCOMPARE(group->title(), QString::fromUtf8(r.group));
            QCOMPARE(group->parentWidget()->objectName(), QString::fromUtf8(r.page));
            if (!r.stored)
                continue;
            QCOMPARE(shown(w), r.shown);
            type(w, r.typed);
        }
        QCOMPARE(form.control("SpinEdit14")->toolTip(),
                 QString::fromUtf8("Større værdier er kode."));
        QVERIFY(form.store());
        TZOVParamForm reopened(p);
        for (const Row& r : rows) {
            if (!r.stored)
                continue;
            QCOMPARE(p.value(r.entry), std::string(r.stored));
            QCOMPARE(shown(reopened.control(r.name)), r.typed);
        }
    }

    // Letters in a group box's number field: the message, and kelu.par on disk stays byte
    // for byte as it was.
    void lettersInAGroupKeepKeluPar() {
        platform::FakeUiPort ui;
        platform::ScopedUiPort scope(ui);
        const base::ProjectParameters keptProject = base::projectParameters();
        const auto restore = qScopeGuard([&] { base::projectParameters() = keptProject; });
        QTemporaryDir dir;
        base::projectParameters() = utmProject();
        base::projectParameters().readSucceeded = true;
        base::settings().projectFolder = platform::pathFromQString(dir.path() + "/");
        QCOMPARE(base::writeProjectParameters(), base::WriteResult::Written);
        QFile file(dir.filePath("kelu.par"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();
        TZOVParamForm form(base::projectParameters());
        qobject_cast<QLineEdit*>(form.control("SpinEdit15"))->setText(QStringLiteral("4a"));
        qobject_cast<QComboBox*>(form.control("ComboBox3"))->setCurrentText(QStringLiteral("OG"));
        QVERIFY(!form.store());
        QCOMPARE(ui.texts(platform::UiCallKind::ShowError),
                 std::vector<std::string>{"Fejl i numerisk input ! (INFO kodesystem)"});
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
        file.close();
        qobject_cast<QLineEdit*>(form.control("SpinEdit15"))->setText(QStringLiteral("4"));
        QVERIFY(form.store());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray after = file.readAll();
        for (const char* line : {"\n208 4", "\n145 OG"})
            QVERIFY2(after.contains(QByteArray(line) + "\r\n") ||
                         after.contains(QByteArray(line) + "\n"),
                     line);
    }

    // The folder grid: the "Data" column a third of the grid wide, every row a twelfth
    // of its height, at the default size and after a resize.
    void folderGridProportions() {
        base::ProjectParameters p = utmProject();
        TZOVParamForm form(p);
        form.pages()->setCurrentIndex(4);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTableWidget* grid = form.folderGrid();
        for (const QSize grow : {QSize(0, 0), QSize(300, 240)}) {
            form.resize(form.size() + grow);
            QApplication::processEvents();
            QCOMPARE(grid->columnWidth(0), grid->width() / 3);
            for (int row = 0; row < grid->rowCount(); ++row)
                QCOMPARE(grid->rowHeight(row), grid->height() / 12);
        }
    }

    void picturesOfEveryPage() {
        base::ProjectParameters p = utmProject();
        base::applyProjectParameters(p); // the grid shows the kinds' extensions
        TZOVParamForm form(p);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QTabBar* tabs = form.pages()->tabBar();
        QVERIFY(tabs->tabRect(tabs->count() - 1).right() <= tabs->width());
        for (int i = 0; i < form.pages()->count(); ++i) {
            form.pages()->setCurrentIndex(i);
            QApplication::processEvents();
            expectNothingCutOff(form);
            QVERIFY(form.grab().toImage().save(folder() +
                                               QStringLiteral("/TZOVParamForm_%1.png").arg(i)));
        }
    }

private:
    base::ProjectSettings m_kept;
};

QTEST_MAIN(TestZovParamForm)
#include "test_zov_param_form.moc"
