#include "kuz/commands/construction/construction_ports_qt.h"

#include "base/core/number_format.h"
#include "base/core/text.h"
#include "kuz/commands/construction/construction_commands.h"
#include "kuz/commands/construction/polygon_commands.h"
#include "kuz/commands/maps/picture_window_commands.h"
#include "kuz/construct/ui/common_point_dialog.h"
#include "kuz/construct/ui/construction_points_dialog.h"
#include "kuz/construct/ui/measuring_windows.h"
#include "kuz/construct/ui/new_point_dialog.h"
#include "kuz/model/code_visibility.h"
#include "kuz/model/snapping.h"
#include "kuz/selection/ui/polygon_operation_dialogs.h"
#include "kuz/window/editor.h"
#include "kuz/window/kuz_main_form.h"
#include "kuz/window/map_widget.h"
#include "platform/qt/qt_text.h"

#include <QLineEdit>
#include <QObject>
#include <QPainter>

namespace zov::kuz::window {

namespace cs = construct;

namespace {

cs::PlanePoint3 plane3(const MapPick& p) {
    return {p.x, p.y, p.z};
}

class QtConstructPort : public QObject, public ConstructPort {
public:
    explicit QtConstructPort(TKuzMainForm& form) : QObject(&form), m_form(form) {}

    void showNewPoint(cs::NewPointKind kind) override {
        cs::TaddPktFrm& d = newPoint();
        d.prepare(kind);
        raise(d);
    }
    void newPointPicked(int step, const MapPick& pick) override {
        cs::TaddPktFrm& d = newPoint();
        mark(pick.x, pick.y);
        if (step == 3) {
            d.pickNewPoint(pick.x, pick.y, pick.snapped);
            return;
        }
        cs::PointFields& f = step == 1 ? d.p1 : d.p2;
        f.number->setText(
            platform::toQString(pick.number.empty() ? (step == 1 ? "P1" : "P2") : pick.number));
        d.UpdateXYZ(step, pick.x, pick.y, pick.z);
    }
    bool newPointBaseReady() const override {
        return m_newPoint && !m_newPoint->p1.numberText().empty() &&
               !m_newPoint->p2.numberText().empty();
    }
    std::optional<cs::NewPointBase> newPointBase() const override {
        return m_newPoint ? m_newPoint->base() : std::nullopt;
    }
    void newPointValuesFollow(const std::array<std::string, 2>& texts) override {
        if (m_newPoint && m_newPoint->isVisible())
            m_newPoint->showValues(texts);
    }

    void showConstructionPoints(int type) override {
        cs::TKonsPktForm& d = points();
        d.prepare(type);
        raise(d);
    }
    void constructionPointPicked(int point, const MapPick& pick) override {
        cs::TKonsPktForm& d = points();
        mark(pick.x, pick.y);
        d.points[std::size_t(point - 1)].number->setText(platform::toQString(pick.number));
        d.UpdateXYZ(point, pick.x, pick.y, pick.z);
    }
    void constructionLinePicked(int line, punkttype& from, punkttype& to) override {
        cs::TKonsPktForm& d = points();
        const std::size_t i = line == 1 ? 0 : 2;
        d.pickedVertices[i] = &from;
        d.pickedVertices[i + 1] = &to;
        for (std::size_t k : {i, i + 1}) {
            const punkttype& p = *d.pickedVertices[k];
            d.points[k].number->setText(platform::toQString(std::string(p.pktnr.view())));
            d.UpdateXYZ(int(k) + 1, p.xp, p.yp, p.zp);
        }
        markLine(from.xp, from.yp, to.xp, to.yp);
        if (line == 2)
            d.Button3Click();
    }

    void showTransformation() override {
        transformation().pictureFlag = false;
        raise(transformation());
    }
    void showPictureTransformation() override {
        cs::TtransFrm& d = transformation();
        d.pictureFlag = true;
        d.placePicture = [this](const cs::TransformationResult& r) {
            return placePictureByTransformation(editor(), r);
        };
        raise(d);
    }
    void transformationPicked(const MapPick& pick) override {
        mark(pick.x, pick.y);
        transformation().pickPoint(pick.number.empty() ? "P1" : pick.number, pick.x, pick.y,
                                   pick.z);
    }

    void showRadius() override {
        if (!m_radius) {
            m_radius = new cs::TradFrm(constructionWork(editor()), &m_form);
            connect(m_radius, &QDialog::finished, this,
                    [this] { editor().setState(mode::redrawThenInfo); });
        }
        m_radius->Edit1->clear();
        raise(*m_radius);
    }
    void radiusFollows(const std::string& radius) override {
        if (m_radius && m_radius->isVisible())
            m_radius->Edit1->setText(platform::toQString(radius));
    }
    void showDistance() override { raise(distance()); }
    void distanceFollows(const std::string& text) override {
        if (m_distance && m_distance->isVisible())
            m_distance->Edit[1]->setText(platform::toQString(text));
    }
    void distanceStart(const MapPick& first) override {
        cs::TafstFrm& d = distance();
        d.sums = {};
        for (int i = 1; i <= 9; ++i)
            d.Edit[std::size_t(i)]->clear();
        d.Edit[4]->setText(platform::toQString(first.number));
        mark(first.x, first.y);
    }
    void distanceLeg(const MapPick& from, const MapPick& to) override {
        mark(to.x, to.y);
        distance().addLeg(from.number, plane3(from), to.number, plane3(to));
    }

    void showPolygonOperations() override {
        selection::TPolygonFrm1& d = polygonWindow();
        const CodeLists lists = codeLists();
        d.setCodes(lists.used, lists.table, editor().model.activeCode);
        d.setWindowTitle(platform::toQString(editor().functionName));
        raise(d);
    }
    void showBuffer() override {
        selection::TBufferFrm1& d = bufferWindow();
        const CodeLists lists = codeLists();
        d.setCodes(lists.used, lists.table, editor().model.activeCode);
        d.setWindowTitle(platform::toQString(editor().functionName));
        raise(d);
    }
    std::optional<int> choosePolygonOperation() override {
        selection::TPolyOprF dialog(&m_form);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.operation();
    }

private:
    KuzEditor& editor() { return m_form.editor(); }

    // The used codes (for the operands) and every code of the code table (for the result).
    struct CodeLists {
        std::vector<std::string> used, table;
    };
    CodeLists codeLists() {
        CodeLists lists;
        for (const CodeEntry& c : listUsedCodes(editor().model))
            lists.used.push_back(c.kode);
        CodeLookup& codes = editor().model.codes();
        for (int i = 1; i <= codes.codeCount(); ++i)
            lists.table.push_back(codes.entry(i).kode);
        return lists;
    }

    static void raise(QDialog& d) {
        d.show();
        d.raise();
    }

    // The markers are drawn into the map image until the next redraw.
    void mark(double xp, double yp) {
        QImage& image = m_form.map()->image();
        if (image.isNull())
            return;
        const PixelPoint p = editor().model.view.worldToScreen(xp, yp);
        QPainter painter(&image);
        painter.setPen(QPen(Qt::red, 1));
        painter.drawRect(p.x - 3, p.y - 3, 6, 6);
        m_form.map()->update();
    }
    void markLine(double x1, double y1, double x2, double y2) {
        QImage& image = m_form.map()->image();
        if (image.isNull())
            return;
        const PixelPoint a = editor().model.view.worldToScreen(x1, y1);
        const PixelPoint b = editor().model.view.worldToScreen(x2, y2);
        {
            QPainter painter(&image);
            painter.setPen(QPen(Qt::red, 1));
            painter.drawLine(a.x, a.y, b.x, b.y);
        }
        mark(x1, y1);
        mark(x2, y2);
    }

    cs::TaddPktFrm& newPoint() {
        if (!m_newPoint) {
            m_newPoint = new cs::TaddPktFrm(constructionWork(editor()), &m_form);
            connect(m_newPoint, &cs::TaddPktFrm::pickRequested, this, [this](int step) {
                startNewPointPick(editor(), editor().ports.state<ConstructState>().newPointKind,
                                  step);
            });
            connect(m_newPoint, &cs::TaddPktFrm::markRequested, this,
                    [this](double x, double y) { mark(x, y); });
            connect(m_newPoint, &cs::TaddPktFrm::baseLineRequested, this,
                    [this](double x1, double y1, double x2, double y2) {
                        editor().plotpunkter();
                        markLine(x1, y1, x2, y2);
                    });
            connect(m_newPoint, &QDialog::finished, this, [this] {
                editor().plotpunkter();
                editor().InfoState();
            });
        }
        return *m_newPoint;
    }
    cs::TKonsPktForm& points() {
        if (!m_points) {
            m_points = new cs::TKonsPktForm(constructionWork(editor()), &m_form);
            connect(m_points, &cs::TKonsPktForm::pointPickRequested, this,
                    [this](int point) { startConstructionPointPick(editor(), point); });
            connect(m_points, &cs::TKonsPktForm::linePickRequested, this,
                    [this](int line) { startConstructionLinePick(editor(), line); });
            connect(m_points, &cs::TKonsPktForm::markRequested, this,
                    [this](double x, double y) { mark(x, y); });
            connect(m_points, &QDialog::finished, this,
                    [this] { closeConstructionWindow(editor()); });
        }
        return *m_points;
    }
    cs::TtransFrm& transformation() {
        if (!m_transformation) {
            m_transformation = new cs::TtransFrm(constructionWork(editor()), &m_form);
            connect(m_transformation, &cs::TtransFrm::pickRequested, this,
                    [this] { startTransformationPick(editor()); });
            connect(m_transformation, &cs::TtransFrm::markRequested, this,
                    [this](double x, double y, bool pan) {
                        if (pan) {
                            ViewState& view = editor().model.view;
                            view.rememberView();
                            centreViewOn(view, x, y);
                            editor().plotpunkter();
                        }
                        mark(x, y);
                    });
            connect(m_transformation, &QDialog::accepted, this,
                    [this] { editor().setState(mode::redrawThenInfo); });
        }
        return *m_transformation;
    }
    cs::TafstFrm& distance() {
        if (!m_distance) {
            m_distance = new cs::TafstFrm(constructionWork(editor()), &m_form);
            connect(m_distance, &cs::TafstFrm::restartRequested, this, [this] {
                editor().model.clearDrawVertices();
                editor().drawingActive = false;
                editor().plotpunkter();
                editor().runCommand("Afstand1Click");
            });
        }
        return *m_distance;
    }

    selection::TPolygonFrm1& polygonWindow() {
        if (!m_polygon) {
            m_polygon = new selection::TPolygonFrm1(
                [this](const selection::PolygonRequest& r) {
                    runPolygonOperation(editor(), r.code1, r.code2, r.newCode, r.operation,
                                        r.merge);
                },
                [this](int box) { startPolygonCodePick(editor(), box); }, &m_form);
            // Its code picks end with the window.
            connect(m_polygon, &QDialog::finished, this, [this] {
                KuzEditor& e = editor();
                if (e.inMode(mode::polygonCode1) || e.inMode(mode::polygonCode2) ||
                    e.inMode(mode::polygonCode3))
                    e.InfoState();
            });
        }
        return *m_polygon;
    }
    selection::TBufferFrm1& bufferWindow() {
        if (!m_buffer) {
            m_buffer = new selection::TBufferFrm1(
                [this](const selection::BufferRequest& r) {
                    runBuffer(editor(), r.code, r.newCode, r.lineEnds, r.lines, r.distance);
                },
                &m_form);
        }
        return *m_buffer;
    }

    TKuzMainForm& m_form;
    selection::TPolygonFrm1* m_polygon = nullptr;
    selection::TBufferFrm1* m_buffer = nullptr;
    cs::TaddPktFrm* m_newPoint = nullptr;
    cs::TKonsPktForm* m_points = nullptr;
    cs::TtransFrm* m_transformation = nullptr;
    cs::TradFrm* m_radius = nullptr;
    cs::TafstFrm* m_distance = nullptr;
};

} // namespace

void installConstructPorts(TKuzMainForm& form) {
    form.editor().ports.install<ConstructPort>(new QtConstructPort(form));
}

} // namespace zov::kuz::window
