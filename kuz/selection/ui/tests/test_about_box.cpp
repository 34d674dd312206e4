// The about box shows the statistics of the loaded catalogue: counts, the extents in the
// user's axis order, "-" where there is no extent (never the ±99999999 the extents start
// from), and the terrain grid line. Its picture goes to the build folder
// (screenshots/<platform>/TAboutBox.png) for a reviewer, and no label may be cut off.

#include "base/core/project_settings.h"
#include "kuz/model/model.h"
#include "kuz/model/tests/model_points.h"
#include "kuz/selection/about_statistics.h"
#include "kuz/selection/ui/about_box.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTest>

using namespace zov::kuz;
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

void addPoint(Model& m, double x, double y, double z) {
    zov::kuz::testing::appendPoint(m, "1", "1010", x, y, z);
}

// Every label's text fits in the width it was given.
void expectNothingCutOff(QWidget& w) {
    for (QLabel* label : w.findChildren<QLabel*>()) {
        if (!label->isVisible() || label->text().isEmpty() || !label->pixmap().isNull())
            continue;
        const int needed = label->fontMetrics().horizontalAdvance(label->text());
        QVERIFY2(label->width() >= needed, qPrintable(label->text()));
    }
}

} // namespace

class TestAboutBox : public QObject {
    Q_OBJECT

private slots:
    void emptyModelShowsDashesAndZeros() {
        Model m;
        const AboutStatistics s = aboutStatistics(m, "/projekt", "");
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(s.minimum[i], std::string("-"));
            QCOMPARE(s.maximum[i], std::string("-"));
        }
        QCOMPARE(s.points, std::string("0"));
        QCOMPARE(s.texts, std::string("0"));
        QCOMPARE(s.selected, std::string("0"));
    }

    void undefinedHeightsShowDashNotSentinels() {
        Model m;
        addPoint(m, 100, 50, zov::base::undefinedReal);
        const AboutStatistics s = aboutStatistics(m, "", "");
        QCOMPARE(s.minimum[2], std::string("-"));
        QCOMPARE(s.maximum[2], std::string("-"));
        QVERIFY(s.minimum[0] != "-");
    }

    void axisOrderNeNegatesTheFirstStoredCoordinate() {
        Model m;
        m.settings.axisOrder = "NE";
        addPoint(m, 100, 10, 1.5);
        addPoint(m, 200, 20, 2.5);
        const AboutStatistics s = aboutStatistics(m, "", "");
        QCOMPARE(s.minimum[0], std::string("10.000"));
        QCOMPARE(s.maximum[0], std::string("20.000"));
        QCOMPARE(s.minimum[1], std::string("-200.000"));
        QCOMPARE(s.maximum[1], std::string("-100.000"));
        QCOMPARE(s.minimum[2], std::string("1.500"));
        QCOMPARE(s.maximum[2], std::string("2.500"));
    }

    void formShowsTheStatisticsAndItsPicture() {
        auto& captions = zov::base::settings().listingCaptions;
        const auto kept = captions;
        captions = {"", "", "Y", "X", "Kote"};
        const auto restore = qScopeGuard([&] { captions = kept; });
        Model m;
        m.catalogueFile = "skel.pkt";
        m.settings.task = "Udstykning matr. 12a";
        addPoint(m, 100, 10, 1.5);
        addPoint(m, 200, 20, zov::base::undefinedReal);
        TAboutBox box;
        box.setStatistics(aboutStatistics(m, "/home/landinspekt\xF8r/projekt", ""));
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QCOMPARE(box.windowTitle(), QStringLiteral("Om KUZ..."));
        QCOMPARE(box.field("Edit3")->text(), QStringLiteral("2"));
        QCOMPARE(box.field("Edit2")->text(), QStringLiteral("skel.pkt"));
        QCOMPARE(box.gridLabel()->text(), QStringLiteral("DTM-grid ikke indlæst"));
        QVERIFY(!box.field("Edit8")->isVisible());
        expectNothingCutOff(box);
        QVERIFY(box.grab().toImage().save(folder() + QStringLiteral("/TAboutBox.png")));

        box.setStatistics(aboutStatistics(m, "/projekt", "terraen.asc"));
        QCOMPARE(box.gridLabel()->text(), QStringLiteral("Aktiv DTM-grid: "));
        QVERIFY(box.field("Edit8")->isVisible());
        QVERIFY(box.grab().toImage().save(folder() + QStringLiteral("/TAboutBox_grid.png")));
    }

    void closesNoSoonerThanHalfASecond() {
        TAboutBox box;
        // From before the show, as the box counts its half second from its show: a loaded
        // X server may take most of it to expose the window.
        QElapsedTimer t;
        t.start();
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        box.accept();
        QVERIFY(box.isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!box.isVisible(), 3000);
        QVERIFY(t.elapsed() >= TAboutBox::minimumShownMs);
    }
};

QTEST_MAIN(TestAboutBox)
#include "test_about_box.moc"
