// "ZOV Indstillinger" shows every entry on its page and stores what the controls hold:
// zone 32 becomes entry 240 " 32", a number field with letters keeps the form open and
// stores nothing, and a folder chooser pointed at a file leaves the grid as it was. The
// pages' pictures go to the build folder for a reviewer.

#include "base/core/project_parameters.h"
#include "base/core/project_settings.h"
#include "kuz/selection/ui/zov_param_form.h"
#include "platform/fake_ui_port.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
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
        qobject_cast<QLineEdit*>(form.control("stdKodeFil1"))
            ->setText(QStringLiteral("Kommune.kod"));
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
