// The construction dialogs off screen (and, under xvfb-run, on a real X server). Each
// dialog is filled as a user would, "OK"/"&Gem" changes the model as the construction
// says, a refusal or "&Afbryd" changes nothing; pictures of every dialog go to
// screenshots/<platform>/ in the build folder.

#include "base/core/project_settings.h"
#include "base/ui/stock_texts.h"
#include "kuz/construct/ui/common_point_dialog.h"
#include "kuz/construct/ui/construction_points_dialog.h"
#include "kuz/construct/ui/coordinate_dialog.h"
#include "kuz/construct/ui/find_point_dialog.h"
#include "kuz/construct/ui/measuring_windows.h"
#include "kuz/construct/ui/new_point_dialog.h"
#include "kuz/model/model.h"
#include "kuz/model/point_numbering.h"
#include "kuz/model/tests/model_points.h"
#include "platform/cp1252.h"
#include "platform/fake_ui_port.h"
#include "platform/qt/qt_text.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

using namespace zov;
using namespace zov::kuz;
using namespace zov::kuz::construct;

namespace {

QString folder() {
    QString build = qEnvironmentVariable("ZOV_BUILD_DIR");
    if (build.isEmpty())
        build = QDir::currentPath();
    const QString path = build + QStringLiteral("/screenshots/") + QGuiApplication::platformName();
    QDir().mkpath(path);
    return path;
}

void snap(QWidget& window, const QString& name) {
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QApplication::processEvents();
    const QImage image = window.grab().toImage();
    QVERIFY(!image.isNull());
    QVERIFY(image.save(folder() + QStringLiteral("/kuz_") + name + QStringLiteral(".png")));
}

punkttype* addPoint(Model& m, const char* number, double x, double y, double z, bool selected) {
    punkttype* at = zov::kuz::testing::appendPoint(m, number, "1010", x, y, z, "test");
    if (selected)
        m.setSelected(at, true);
    return at;
}

int pointCount(const Model& m) {
    int n = 0;
    for (const punkttype* p = m.pointHead; p; p = p->next)
        n += p->slettet == 0;
    return n;
}

} // namespace

class TestConstructDialogs : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { base::installDanishTranslations(); }
    void coordinateDialog();
    void newPointDialog();
    void constructionPointsDialog();
    void commonPointDialog();
    void smallDialogs();
};

void TestConstructDialogs::coordinateDialog() {
    platform::FakeUiPort ui;
    platform::ScopedUiPort scope(ui);
    CoordinateEntry entry{100, 200, undefinedReal};
    {
        TgetCoordF dialog(entry, {QStringLiteral("Y"), QStringLiteral("X"), QStringLiteral("Z")});
        snap(dialog, QStringLiteral("koordinat"));
        QVERIFY(dialog.Edit5->isHidden()); // an undefined height: two fields only
        dialog.Edit3->clear();
        dialog.Edit3->setFocus();
        QTest::keyClicks(dialog.Edit3, QStringLiteral("12,5"));
        QCOMPARE(dialog.Edit3->text(), QStringLiteral("12.5"));
        dialog.Edit4->setText(QStringLiteral("12.5a"));
        dialog.accept();
        QCOMPARE(dialog.result(), 0); // refused
        QCOMPARE(QString::fromStdString(ui.texts(platform::UiCallKind::ShowError).back()),
                 QStringLiteral("Ulovligt input"));
        QCOMPARE(entry.first, 100.0); // nothing taken yet
        dialog.Edit4->setText(QStringLiteral("---.---"));
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
    QCOMPARE(entry.first, 12.5);
    QCOMPARE(entry.second, undefinedReal);
    QCOMPARE(entry.height, undefinedReal);
    CoordinateEntry kept{1, 2, 3};
    {
        TgetCoordF dialog(kept, {QStringLiteral("Y"), QStringLiteral("X"), QStringLiteral("Z")});
        dialog.Edit3->setText(QStringLiteral("77"));
        dialog.reject();
    }
    QCOMPARE(kept.first, 1.0); // "&Afbryd" changes nothing
}

void TestConstructDialogs::newPointDialog() {
    platform::FakeUiPort ui;
    platform::ScopedUiPort scope(ui);
    Model model;
    GeometryWork work(model);
    addPoint(model, "1", 0, 0, undefinedReal, false);
    addPoint(model, "2", 10, 0, undefinedReal, false);
    TaddPktFrm dialog(work);
    dialog.prepare(NewPointKind::CircleIntersection);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Cirkelskæring"));
    dialog.show();
    dialog.p1.number->setText(QStringLiteral("1"));
    dialog.UpdateXYZ(1, 0, 0, undefinedReal);
    dialog.p2.number->setText(QStringLiteral("2"));
    dialog.UpdateXYZ(2, 10, 0, undefinedReal);
    // Touching circles: the message, nothing offered.
    dialog.P1AEdit->setText(QStringLiteral("4"));
    dialog.P2AEdit->setText(QStringLiteral("6"));
    dialog.Button3->click();
    QVERIFY(!dialog.Button1->isEnabled());
    QCOMPARE(platform::toQString(ui.texts(platform::UiCallKind::ShowError).back()),
             QStringLiteral("Skæring ikke fundet"));
    // A letter in a value field.
    dialog.P1AEdit->setText(QStringLiteral("1o"));
    dialog.Button3->click();
    QCOMPARE(QString::fromStdString(ui.texts(platform::UiCallKind::ShowError).back()),
             QStringLiteral("Ulovligt input"));
    QCOMPARE(pointCount(model), 2);
    // The pick near (5, 8) then s = 10/10 with a comma decimal.
    dialog.pickNewPoint(5, 8);
    dialog.P1AEdit->setText(QStringLiteral("10,0"));
    dialog.P2AEdit->setText(QStringLiteral("10"));
    dialog.Button3->click();
    QVERIFY(dialog.Button1->isEnabled());
    QCOMPARE(dialog.pn.y->text(), QStringLiteral("8.660"));
    QCOMPARE(dialog.pn.x->text(), QStringLiteral("5.000"));
    snap(dialog, QStringLiteral("nyt_punkt"));
    dialog.Button1->click();
    QCOMPARE(pointCount(model), 3);
    QCOMPARE(model.pointTail->xp, 5.0);
    QCOMPARE(model.pointTail->yp, 8.66);
    QVERIFY(!dialog.Button1->isEnabled()); // a second "&Gem" stores nothing
    QCOMPARE(dialog.pn.number->text(), QStringLiteral("4"));
    // 702 with s2 = 0: the foot.
    dialog.prepare(NewPointKind::Orthogonal);
    dialog.P1AEdit->setText(QStringLiteral("4"));
    dialog.P2AEdit->setText(QStringLiteral("0"));
    dialog.Button3->click();
    QCOMPARE(dialog.pn.x->text(), QStringLiteral("4.000"));
    QCOMPARE(dialog.pn.y->text(), QStringLiteral("0.000"));
    dialog.close(); // "&Luk" without "&Gem": nothing stored
    QCOMPARE(pointCount(model), 3);
}

void TestConstructDialogs::constructionPointsDialog() {
    platform::FakeUiPort ui;
    platform::ScopedUiPort scope(ui);
    base::settings().angleUnitName = "400 GON";
    Model model;
    GeometryWork work(model);
    addPoint(model, "1", 0, 0, undefinedReal, false);
    TKonsPktForm dialog(work);
    auto fillLines = [&](std::array<PlanePoint, 4> p) {
        for (int i = 0; i < 4; ++i) {
            dialog.points[i].number->setText(QString::number(i + 1));
            dialog.UpdateXYZ(i + 1, p[i].x, p[i].y, undefinedReal);
        }
    };
    dialog.prepare(801);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Skæring: linie/linie"));
    dialog.show();
    fillLines({PlanePoint{0, 0}, {10, 0}, {5, -5}, {5, 5}});
    dialog.paralEdit1->setText(QStringLiteral("1"));
    dialog.Button3->click();
    QVERIFY(dialog.Button1->isEnabled());
    QCOMPARE(dialog.newPoint.y->text(), QStringLiteral("1.000"));
    QCOMPARE(dialog.newPoint.x->text(), QStringLiteral("5.000"));
    snap(dialog, QStringLiteral("konstruktionspunkter_801"));
    dialog.Button1->click();
    QCOMPARE(pointCount(model), 2);
    QCOMPARE(model.pointTail->yp, 1.0);
    // 812 with parallel rays: "Fejl i beregning", nothing offered.
    dialog.prepare(812);
    fillLines({PlanePoint{0, 0}, {10, 0}, {0, 5}, {10, 5}});
    dialog.paralEdit1->setText(QStringLiteral("0"));
    dialog.paralEdit2->setText(QStringLiteral("0"));
    dialog.Button3->click();
    QVERIFY(!dialog.Button1->isEnabled());
    QCOMPARE(QString::fromStdString(ui.texts(platform::UiCallKind::ShowError).back()),
             QStringLiteral("Fejl i beregning"));
    snap(dialog, QStringLiteral("konstruktionspunkter_812"));
    // 804: a right angle is 100 gon.
    dialog.prepare(804);
    fillLines({PlanePoint{0, 0}, {10, 0}, {10, 0}, {10, 10}});
    dialog.Button3->click();
    QCOMPARE(dialog.VinkelEdit1->text().toDouble(), 100.0);
    QVERIFY(dialog.Edit8->text().isEmpty()); // no heights: no Z-angle
    snap(dialog, QStringLiteral("konstruktionspunkter_804"));
    // 811: a chord of 4 as a new line.
    dialog.prepare(811);
    fillLines({PlanePoint{0, 0}, {10, 0}, {10, 0}, {10, 10}});
    dialog.VinkelEdit1->setText(QStringLiteral("4"));
    dialog.Button1->click();
    QCOMPARE(pointCount(model), 4);
    // A missing number: "Udpeg først udgangs-punkter", nothing changes.
    dialog.prepare(801);
    dialog.points[2].number->clear();
    dialog.Button3->click();
    QCOMPARE(platform::toQString(ui.texts(platform::UiCallKind::ShowError).back()),
             QStringLiteral("Udpeg først udgangs-punkter"));
    QCOMPARE(pointCount(model), 4);

    // 810 with "Modif. objekt": the line A-V-B is cut at its corner V by an arc of radius
    // 2; V moves onto the tangent point towards A, the arc's middle and the other tangent
    // point follow it.
    Model line;
    GeometryWork lineWork(line);
    auto vertex = [&](const char* nr, const char* code, double x, double y) {
        line.newPointNr = nr;
        line.newPointCode = code;
        line.newXp = x;
        line.newYp = y;
        line.newZp = 7;
        punkttype* at = line.pointTail;
        line.insertPoint(at);
        return at;
    };
    punkttype* a = vertex("A", "1011", 0, 0);
    punkttype* v = vertex("V", "1011", 10, 0);
    punkttype* b = vertex("B", "1019", 10, 10);
    TKonsPktForm arc(lineWork);
    arc.prepare(810);
    QVERIFY(arc.CheckBox1->isEnabled());
    arc.show();
    const std::array<punkttype*, 4> picked{a, v, v, b};
    for (int i = 0; i < 4; ++i) {
        arc.points[i].number->setText(platform::toQString(std::string(picked[i]->pktnr.view())));
        arc.UpdateXYZ(i + 1, picked[i]->xp, picked[i]->yp, picked[i]->zp);
    }
    arc.pickedVertices = picked;
    arc.CheckBox1->setChecked(true);
    arc.VinkelEdit1->setText(QStringLiteral("2"));
    arc.Button1->click();
    QCOMPARE(pointCount(line), 5);
    QCOMPARE(v->xp, 8.0);
    QCOMPARE(v->yp, 0.0);
    QCOMPARE(v->gkod, 3);
    const punkttype* middle = v->next;
    QVERIFY(std::abs(middle->xp - (8 + std::sqrt(2.0))) < 1e-9);
    QVERIFY(std::abs(middle->yp - (2 - std::sqrt(2.0))) < 1e-9);
    QCOMPARE(middle->gkod, 3);
    QCOMPARE(middle->zp, 7.0);
    QVERIFY(std::abs(middle->next->xp - 10) < 1e-9);
    QVERIFY(std::abs(middle->next->yp - 2) < 1e-9);
    QCOMPARE(middle->next->gkod, 1);
    QCOMPARE(middle->next->next, b);
    // Segments that share no vertex change nothing.
    arc.pickedVertices = {a, v, middle->next, b};
    arc.Button1->click();
    QCOMPARE(pointCount(line), 5);
    // The chord has no "Modif. objekt".
    arc.prepare(811);
    QVERIFY(!arc.CheckBox1->isEnabled());
}

void TestConstructDialogs::commonPointDialog() {
    platform::FakeUiPort ui;
    platform::ScopedUiPort scope(ui);
    Model model;
    model.settings.axisOrder = "NE";
    GeometryWork work(model);
    // Local points selected, system points of the same numbers not; a similarity with a
    // rotation of a quarter turn and a shift.
    addPoint(model, "A", 0, 0, 1, true);
    addPoint(model, "B", 10, 0, 1, true);
    addPoint(model, "C", 0, 10, 1, true);
    punkttype* ortho = addPoint(model, "O", 5, 5, 1, true);
    ortho->orto = true;
    punkttype* moved = addPoint(model, "M", 2, 3, 1, true);
    addPoint(model, "A", 100, 200, 1, false);
    addPoint(model, "B", 100, 210, 1, false);
    addPoint(model, "C", 90, 200, 1, false);
    TtransFrm dialog(work);
    dialog.show();
    QCOMPARE(dialog.StringGrid1->item(0, 1) ? dialog.StringGrid1->item(0, 1)->text() : QString(),
             QStringLiteral("A"));
    dialog.Button3->click(); // "&Beregn"
    QCOMPARE(dialog.Edit3->text().trimmed(), QStringLiteral("3"));
    QVERIFY(dialog.Edit1->text().toDouble() < 1e-6);
    QCOMPARE(dialog.Edit2->text().toDouble(), 1.0);
    snap(dialog, QStringLiteral("transformation"));
    // "&OK" declined: nothing moves.
    ui.answerAccept(false);
    dialog.Button1->click();
    QCOMPARE(moved->xp, 2.0);
    ui.answerAccept(true);
    dialog.Button1->click();
    QCOMPARE(moved->xp, 97.0);
    QCOMPARE(moved->yp, 202.0);
    QCOMPARE(ortho->xp, 5.0); // a construction point stays

    // A map pick into the system side of row 3, listed as the catalogue lists it (NE:
    // yp, then -xp); "&Vis" marks it, "&Slet" empties the row.
    TtransFrm picks(work);
    picks.show();
    picks.StringGrid1->setCurrentCell(2, 6);
    QSignalSpy pick(&picks, &TtransFrm::pickRequested);
    QSignalSpy mark(&picks, &TtransFrm::markRequested);
    picks.P3Udpeg->click();
    QCOMPARE(pick.count(), 1);
    picks.pickPoint("X9", 10, 20, 5);
    QCOMPARE(picks.StringGrid1->item(2, 5)->text(), QStringLiteral("X9"));
    QCOMPARE(picks.StringGrid1->item(2, 6)->text(), QStringLiteral("20.000"));
    QCOMPARE(picks.StringGrid1->item(2, 7)->text(), QStringLiteral("-10.000"));
    QCOMPARE(picks.StringGrid1->item(2, 8)->text(), QStringLiteral("5.000"));
    picks.Vis1Click();
    QCOMPARE(mark.count(), 1);
    QCOMPARE(mark.at(0).at(0).toDouble(), 10.0);
    QCOMPARE(mark.at(0).at(1).toDouble(), 20.0);
    QCOMPARE(mark.at(0).at(2).toBool(), false);
    QCOMPARE(picks.PopupMenu1->actions().size(), 6);
    picks.Slet1Click();
    QVERIFY(picks.StringGrid1->item(2, 5)->text().isEmpty());
    picks.Vis1Click(); // no numbers left: no marker
    QCOMPARE(mark.count(), 1);
}

void TestConstructDialogs::smallDialogs() {
    platform::FakeUiPort ui;
    platform::ScopedUiPort scope(ui);
    Model model;
    GeometryWork work(model);
    addPoint(model, "A1", 0, 0, 10, false);
    punkttype* gone = addPoint(model, "A2", 1, 0, 10, false);
    gone->slettet = 1;
    punkttype* hidden = addPoint(model, "A3", 2, 0, 10, false);
    hidden->vis = false;
    addPoint(model, "B7", 3, 4, 14, false);
    {
        TFindForm find(model);
        snap(find, QStringLiteral("find_punkt"));
        QCOMPARE(find.ListBox1->count(), 2); // deleted and hidden points left out
        QVERIFY(!find.OKButton->isEnabled());
        find.Edit1->setFocus();
        QTest::keyClicks(find.Edit1, QStringLiteral("b7"));
        QCOMPARE(find.Edit1->text(), QStringLiteral("B7"));
        QVERIFY(find.OKButton->isEnabled());
        QCOMPARE(find.ListBox1->currentItem()->text(), QStringLiteral("B7"));
    }
    {
        TafstFrm distance(work);
        snap(distance, QStringLiteral("afstand"));
        distance.addLeg("A1", {0, 0, 10}, "B7", {3, 4, 14});
        QCOMPARE(distance.Edit[1]->text(), QStringLiteral("5.000"));
        QCOMPARE(distance.Edit[6]->text(), QStringLiteral("6.403"));
        distance.addLeg("B7", {3, 4, 14}, "A1", {0, 0, 10});
        QCOMPARE(distance.Edit[2]->text(), QStringLiteral("10.000"));
        bool restarted = false;
        connect(&distance, &TafstFrm::restartRequested, this, [&] { restarted = true; });
        distance.Button1->click();
        QVERIFY(restarted);
        QVERIFY(distance.Edit[2]->text().isEmpty());
        QCOMPARE(distance.sums.plane, 0.0);
    }
    {
        TradFrm radius(work);
        snap(radius, QStringLiteral("radius"));
        work.pickedPoint1 = {100, 100, undefinedReal};
        const int before = pointCount(model);
        radius.Edit1->setText(QStringLiteral("abc"));
        radius.Button1->click();
        QCOMPARE(pointCount(model), before); // no number: nothing made
        QCOMPARE(QString::fromStdString(ui.texts(platform::UiCallKind::ShowError).back()),
                 QStringLiteral("Ulovligt input"));
        ui.answerAccept(true);
        radius.Edit1->setText(QStringLiteral("2,5"));
        radius.Button1->click();
        QVERIFY(pointCount(model) > before);
    }
}

QTEST_MAIN(TestConstructDialogs)
#include "test_construct_dialogs.moc"
