// "&Filer" > "&Indstillinger" of the text editor window, by the menu's keys: the suite's settings
// dialog "ZOV Indstillinger" opens over the window on its page "Generelle"; "&OK" writes
// the typed value to the project's kelu.par, "&Afbryd" leaves the file byte for byte. A
// picture of the dialog goes to the build folder (screenshots/<platform>/).
#include "base/core/project_parameters.h"
#include "base/core/project_settings.h"
#include "base/core/text_file.h"
#include "base/ui/tests/scripted_user.h"
#include "base/ui/zov_param_form.h"
#include "catedit/ui/edit_form.h"
#include "editor_test_support.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTabWidget>

#include <algorithm>

using namespace zov::catedit;
using namespace zov::catedit::test;

namespace {

QByteArray bytesOf(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestSettingsItem : public QObject {
    Q_OBJECT

private slots:
    void settingsItemOpensTheSettingsDialog_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("written");
        QTest::newRow("OK") << QStringLiteral("&OK") << true;
        QTest::newRow("Afbryd") << QStringLiteral("&Afbryd") << false;
    }

    void settingsItemOpensTheSettingsDialog() {
        QFETCH(QString, button);
        QFETCH(bool, written);
        Workplace place;
        const QString demo = qEnvironmentVariable("ZOV_SOURCE_DIR") + QStringLiteral("/data/demo/");
        for (const char* name : {"kelu.par", "kelu.adm"})
            QVERIFY(QFile::copy(demo + QLatin1String(name), place.path(QLatin1String(name))));
        QCOMPARE(zov::base::readProjectParameters(), 0);
        const QByteArray before = bytesOf(place.path(QStringLiteral("kelu.par")));

        TEditForm form;
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        bool shown = false;
        zov::base::test::whenModal<zov::base::TZOVParamForm>([&](zov::base::TZOVParamForm* dialog) {
            shown = true;
            QCOMPARE(dialog->windowTitle(), QStringLiteral("ZOV Indstillinger"));
            QCOMPARE(dialog->parentWidget(), &form);
            QCOMPARE(dialog->pages()->tabText(dialog->pages()->currentIndex()),
                     QStringLiteral("Generelle"));
            // "Jordradius", typed over.
            auto* radius = qobject_cast<QLineEdit*>(dialog->control("MaskEdit1"));
            QVERIFY(radius && radius->isVisible());
            radius->setFocus();
            radius->selectAll();
            QTest::keyClicks(radius, QStringLiteral("6371000"));
            const QString folder = qEnvironmentVariable("ZOV_BUILD_DIR") +
                                   QStringLiteral("/screenshots/") +
                                   QGuiApplication::platformName();
            QDir().mkpath(folder);
            QVERIFY(dialog->grab().save(folder + QStringLiteral("/catedit_indstillinger.png")));
            QAbstractButton* b = zov::base::test::buttonWithText(dialog, button);
            QVERIFY(b);
            QTest::mouseClick(b, Qt::LeftButton);
        });
        QTest::keyClick(&form, Qt::Key_F, Qt::AltModifier);
        QTRY_VERIFY(QApplication::activePopupWidget());
        // "S&ideopsætning..." shares the letter: the second I marks "&Indstillinger", Return
        // chooses it.
        for (const Qt::Key key : {Qt::Key_I, Qt::Key_I, Qt::Key_Return})
            QTest::keyClick(QApplication::activePopupWidget(), key);
        QTRY_VERIFY(shown);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        if (written) {
            const auto lines =
                zov::base::readTextLines((place.path(QStringLiteral("kelu.par"))).toStdString());
            QVERIFY(lines.has_value());
            QVERIFY(std::any_of(lines->begin(), lines->end(), [](const std::string& line) {
                return line.rfind("19 6371000", 0) == 0;
            }));
        } else {
            QCOMPARE(bytesOf(place.path(QStringLiteral("kelu.par"))), before);
        }
        QVERIFY(place.errors().empty());
        form.close();
    }
};

QTEST_MAIN(TestSettingsItem)
#include "test_settings_item.moc"
