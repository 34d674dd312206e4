#include "kuz/commands/terrain/terrain_ports_qt.h"
#include "base/ui/file_win.h"

#include "kuz/commands/terrain/terrain_commands.h"
#include "kuz/construct/ui/coordinate_dialog.h"
#include "kuz/model/code_lookup.h"
#include "kuz/model/render/picture_slots.h"
#include "kuz/terrain/ui/object_view_window.h"
#include "kuz/terrain/ui/terrain_dialogs.h"
#include "kuz/terrain/ui/terrain_windows.h"
#include "kuz/window/editor.h"
#include "kuz/window/kuz_main_form.h"
#include "kuz/window/map_widget.h"
#include "platform/paths.h"
#include "platform/qt/qt_text.h"
#include "platform/ui_port.h"

#include <QImage>
#include <QObject>
#include <QPainter>

#include <algorithm>
#include <set>

namespace zov::kuz::window {

namespace {

class QtTerrainPort : public QObject, public TerrainPort {
public:
    explicit QtTerrainPort(TKuzMainForm& form) : QObject(&form), m_form(form) {}

    std::optional<TriangulationSettings> triangulation(const Model& model) override {
        // The boundary codes offered: the codes the drawing uses.
        std::set<std::string> keys;
        for (const punkttype* p = model.pointHead; p; p = p->next)
            if (p->slettet == 0)
                keys.insert(model.codes().codeTableKey(p->pkode.view()));
        const view_type& v = model.view.current();
        ui::TzovTrekantF dialog({keys.begin(), keys.end()}, model.activeCode, v.xmax - v.xmin,
                                &m_form);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.settings();
    }

    std::optional<IntervalChoice> intervals(double zmin, double zmax,
                                            const std::string& activeCode) override {
        ui::TgridzintF dialog(zmin, zmax, activeCode, &m_form);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.choice();
    }

    std::optional<Kuz3dChoice>
    viewerOptions(const std::optional<platform::SystemPath>& proposedGrid,
                  bool haveSelection) override {
        // No map service is active in the editor's options yet: "WMS ikke aktiv".
        ui::Tkuz3dF dialog(proposedGrid, haveSelection, std::string(), &m_form);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.choice();
    }

    GreyPictureSink greyPicture() override { return render::setGreyPictureBitmap; }

    std::vector<std::string> gridFiles(const platform::SystemPath& folder) override {
        std::vector<std::string> files;
        platform::FileRequest request;
        request.caption = platform::fromQString(QStringLiteral("Indlæs DTM grid-data"));
        request.folder = folder.native();
        return base::selectFiles(request, true);
    }

    std::optional<std::array<double, 3>> solidSize(const std::string& caption,
                                                   const std::array<double, 3>& last) override {
        construct::CoordinateEntry entry{last[0], last[1], last[2]};
        std::optional<std::array<double, 3>> size;
        {
            construct::TgetCoordF dialog(
                entry,
                {QStringLiteral("Længde"), QStringLiteral("Bredde"), QStringLiteral("Højde")},
                &m_form);
            dialog.setWindowTitle(platform::toQString(caption));
            if (dialog.exec() != QDialog::Accepted)
                return std::nullopt;
        } // the dialog hands its fields over as it closes
        return std::array<double, 3>{entry.first, entry.second, entry.height};
    }

    std::optional<std::array<int, 2>> revolution() override {
        ui::TOmdrejning3DF dialog(&m_form);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return std::array<int, 2>{dialog.angle(), dialog.steps()};
    }

    std::optional<ParametricObject> parametricObject(const ParametricObject& last) override {
        ui::TCalcExp dialog(&m_form);
        dialog.setObject(last);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.object();
    }

    void showObjectView() override {
        if (!m_objectView) {
            KuzEditor& editor = m_form.editor();
            m_objectView = new ui::TVisObjF(editor.model, &m_form);
            m_objectView->redraw = [&editor] { editor.plotpunkter(); };
            m_objectView->showMarker = [this, &editor](const punkttype* vertex) {
                editor.plotpunkter();
                QImage& image = m_form.map()->image();
                if (!vertex || image.isNull())
                    return;
                const PixelPoint p = editor.model.view.worldToScreen(vertex->xp, vertex->yp);
                QPainter painter(&image);
                painter.setPen(QPen(Qt::red, 1));
                painter.drawRect(p.x - 3, p.y - 3, 6, 6);
                m_form.map()->update();
            };
        }
        if (m_objectView->isVisible())
            m_objectView->rebuild();
        else
            m_objectView->show();
        m_objectView->raise();
    }

private:
    TKuzMainForm& m_form;
    ui::TVisObjF* m_objectView = nullptr;
};

} // namespace

void installTerrainPorts(TKuzMainForm& form) {
    form.editor().ports.install<TerrainPort>(new QtTerrainPort(form));
}

} // namespace zov::kuz::window
