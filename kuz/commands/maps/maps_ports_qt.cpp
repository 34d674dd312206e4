#include "kuz/commands/maps/maps_ports_qt.h"
#include "kuz/commands/maps/picture_window_qt.h"

#include "base/core/code_table.h"
#include "base/core/program_services.h"
#include "base/core/project_settings.h"
#include "base/core/text.h"
#include "base/core/web_service_lists.h"
#include "kuz/commands/maps/maps_commands.h"
#include "kuz/commands/maps/maps_texts_qt.h"
#include "kuz/commands/maps/picture_window_commands.h"
#include "kuz/commands/maps/web_palette_commands.h"
#include "kuz/commands/maps/web_palette_qt.h"
#include "kuz/exchange/ui/rect_box.h"
#include "kuz/maps/http_download.h"
#include "kuz/maps/service_requests.h"
#include "kuz/maps/ui/background_tasks.h"
#include "kuz/maps/ui/keychain_store.h"
#include "kuz/maps/ui/picture_dialogs.h"
#include "kuz/maps/ui/source_forms.h"
#include "kuz/maps/ui/tile_list_dialog.h"
#include "kuz/maps/web_source_files.h"
#include "kuz/maps/wms_requests.h"
#include "kuz/model/model_tools.h"
#include "kuz/model/picture_list.h"
#include "kuz/model/render/bitmap_files.h"
#include "kuz/model/render/map_furniture.h"
#include "kuz/model/render/picture_effects.h"
#include "kuz/model/render/picture_slots.h"
#include "kuz/terrain/grid_tiles.h"
#include "kuz/window/editor.h"
#include "platform/cp1252.h"
#include "platform/paths.h"
#include "platform/ui_port.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QImageReader>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>

namespace zov::kuz::window {

using namespace platform::literals;

namespace {

class MapsPortsQt : public QObject,
                    public PicturePort,
                    public WebMapPort,
                    public PictureWindowPort {
public:
    MapsPortsQt(KuzEditor& editor, QWidget* window)
        : QObject(window), m_editor(editor), m_window(window) {
        connect(&m_runner, &maps::TaskRunner::taskEnded, this,
                [this](int, const QString&, const maps::TaskResult& r) {
                    base::writeDebugLog("numTaskTerminated " + std::to_string(++m_ended));
                    (void)r;
                });
    }

    // --- pictures ---
    bool decode(Picture_type& place, const std::string& file) override {
        QImageReader reader(QString::fromStdString(file));
        QImage image = reader.read();
        if (image.isNull())
            return false;
        // 32 bits with a straight alpha channel.
        render::setPictureBitmap(place, image.convertToFormat(QImage::Format_ARGB32));
        return true;
    }
    PixelSize bitmapSize(const Picture_type& place) const override {
        const QImage* b = render::pictureBitmap(place);
        return b ? PixelSize{b->width(), b->height()} : PixelSize{};
    }
    bool rotate(Model& model, int slot, double degrees) override {
        return render::rotatePicture(model, slot, degrees);
    }
    bool savePart(const Picture_type& place, int column, int row, int width, int height,
                  const std::string& file) override {
        const QImage* b = render::pictureBitmap(place);
        if (!b)
            return false;
        return render::saveBitmapFile(
            file, b->copy(column, row, width, height).convertToFormat(QImage::Format_RGB888));
    }
    GreyPicture greyValues(const Picture_type& place) override {
        GreyPicture grey;
        const QImage* b = render::pictureBitmap(place);
        if (!b || b->isNull())
            return grey;
        const QImage rgb = b->convertToFormat(QImage::Format_RGB888);
        grey.width = rgb.width();
        grey.height = rgb.height();
        grey.values.reserve(static_cast<std::size_t>(grey.width) * grey.height);
        for (int y = 0; y < rgb.height(); ++y) {
            const uchar* row = rgb.constScanLine(y);
            for (int x = 0; x < rgb.width(); ++x)
                grey.values.push_back(
                    static_cast<std::uint8_t>((row[3 * x] + row[3 * x + 1] + row[3 * x + 2]) / 3));
        }
        return grey;
    }
    bool turnTransparent(Model& model, int slot, double degrees) override {
        return render::rotatePictureBlt(model, slot, true, Qt::transparent, degrees);
    }
    void showPictureWindow(KuzEditor& editor) override {
        if (!m_pictures)
            m_pictures = new PictureWindow(editor, m_window);
        m_pictures->show();
        m_pictures->raise();
    }
    void refreshPictureWindow(KuzEditor&) override {
        if (m_pictures && m_pictures->isVisible())
            m_pictures->refresh();
    }

    // --- web maps ---
    bool startViewUpdate(KuzEditor& e, int only) override {
        auto& list = sources();
        if (!list.loaded)
            return false;
        const MapCanvas canvas = canvasOf(e);
        const std::string epsg = epsgOf(e);
        const std::string axis = e.model.settings.axisOrder;
        const double extend = mapsState(e).wmsExtendFactor;
        m_downloaded.clear();
        m_ended = 0;
        int started = 0;
        for (int i = 0; i <= list.lastIndex; ++i) {
            base::WMS_Type& s = list.services[static_cast<std::size_t>(i)];
            if (only >= 0 ? i != only : !s.Aktiv)
                continue;
            // Built here from the view as it is now; the task only downloads.
            // The requests name their files as texts, like every file the user names.
            const auto requests = viewGetMapRequests(
                s, canvas, epsg, platform::pathToText(base::tempFolder()), extend);
            std::vector<Job> jobs;
            for (const GetMapRequest& r : requests)
                jobs.push_back({r, s});
            startJobs("GetUrl" + QString::number(i), std::move(jobs), axis);
            ++started;
        }
        if (started == 0)
            return false;
        m_viewUpdate = true;
        m_showMap = true;
        return true;
    }

    bool startAreasUpdate(KuzEditor& e, const std::vector<view_type>& boxes, double pixelSize,
                          bool showMap) override {
        auto& list = sources();
        if (!list.loaded)
            return false;
        const std::string epsg = epsgOf(e);
        const std::string axis = e.model.settings.axisOrder;
        const base::ProjectSettings& project = base::settings();
        const std::string folder = project.kindFolders[14].empty()
                                       ? project.projectFolder.native()
                                       : platform::pathFromText(project.kindFolders[14]);
        m_downloaded.clear();
        int started = 0;
        for (const view_type& box : boxes) {
            std::vector<Job> jobs;
            for (int i = 0; i <= list.lastIndex; ++i) {
                base::WMS_Type& s = list.services[static_cast<std::size_t>(i)];
                if (!s.Aktiv)
                    continue;
                const std::string file = platform::pathToText(platform::joinPath(
                    folder, platform::pathFromText(areaPictureName(s, box.ymin, box.xmax))));
                const AreaGetMap area =
                    areaGetMapRequest(s, box.xmin, box.ymin, box.xmax, box.ymax, pixelSize,
                                      e.model.currentScale, epsg, file);
                if (!area.request) {
                    // A refusal (too large for the server, outside the scale range) ends the
                    // command before anything more starts.
                    if (!area.error.empty())
                        platform::ui().showError(area.error);
                    e.InfoState();
                    // The tasks already started end the update as usual.
                    m_viewUpdate = started > 0;
                    m_showMap = showMap;
                    return started > 0;
                }
                jobs.push_back({*area.request, s});
            }
            if (jobs.empty())
                continue;
            base::writeDebugLog("WMSUpdateAreaThrd " + std::to_string(started + 1));
            startJobs("GetUrl" + QString::number(started + 1), std::move(jobs), axis);
            ++started;
        }
        base::writeDebugLog("numTask " + std::to_string(started));
        if (started == 0)
            return false;
        m_viewUpdate = true;
        m_showMap = showMap;
        return true;
    }

    std::optional<std::string> updateArea(KuzEditor& e, WorldPoint c1, WorldPoint c2,
                                          double pixelSize) override {
        auto& list = sources();
        if (!list.loaded)
            return std::nullopt;
        const std::string epsg = epsgOf(e);
        std::optional<std::string> last;
        for (int i = 0; i <= list.lastIndex; ++i) {
            base::WMS_Type& s = list.services[static_cast<std::size_t>(i)];
            if (!s.Aktiv)
                continue;
            platform::ui().setStatus(0, "Vent ... Henter WMS-kort...");
            platform::FileRequest ask;
            ask.caption = "Gem Billede";
            ask.folder = platform::pathFromText(base::settings().kindFolders[14]);
            ask.fileName = platform::pathFromText(areaPictureName(s, c1.y, c2.x));
            ask.filter =
                "Png (*.png)|*.png|Jpeg (*.jpg)|*.jpg|Gif (*.gif)|*.gif|Alle filer (*.*)|*.*";
            ask.save = true;
            const auto chosen = platform::ui().selectFile(ask);
            if (!chosen)
                continue;
            const AreaGetMap area =
                areaGetMapRequest(s, c1.x, c1.y, c2.x, c2.y, pixelSize, e.model.currentScale, epsg,
                                  platform::pathToText(*chosen));
            if (!area.request) {
                if (!area.error.empty())
                    platform::ui().showError(area.error);
                continue;
            }
            const GetMapRequest r = *area.request;
            const std::string axis = e.model.settings.axisOrder;
            if (mapsState(e).wmsShowRequest)
                platform::ui().showInfo(encodeAddress(maskedAddress(r.address, s)));
            HttpRequest h;
            h.address = r.address;
            h.basicAuthentication = r.basicAuthentication;
            h.login = s.loginString;
            h.password = s.passwordString;
            h.contentType = s.imageType;
            h.expect = ExpectedAnswer::Raster;
            // On a worker thread while the window keeps turning; the command waits here.
            const maps::TaskResult got = waitFor(m_runner.start(
                "GetUrl" + QString::number(i),
                [h, r, axis, source = s.Navn](const std::atomic<bool>& cancel) {
                    HttpRequest request = h;
                    request.cancel = &cancel;
                    const HttpResult answer = httpGetData(request, r.file);
                    maps::TaskResult t;
                    t.ok = answer.ok;
                    t.problem = downloadProblem(answer, ServiceKind::Wms, source);
                    // The world file only beside a picture that came: a failed answer
                    // leaves an earlier picture and its placement as they were.
                    if (t.ok)
                        writeWorldFile(platform::pathFromText(r.file), r.width, r.height,
                                       r.boxWidth, r.top, axis == "NW" ? -r.left : r.left, axis);
                    return t;
                }));
            if (got.ok) {
                last = *chosen;
            } else if (got.problem.kind == DownloadProblem::Kind::NoAnswer) {
                platform::ui().showError("WMS-kort kunne ikke hentes fra: " + s.Navn + " (" +
                                         got.problem.text + ")");
            } else {
                tellDownloadProblem(got.problem);
            }
        }
        return last;
    }

    void featureInfo(KuzEditor& e, PixelPoint pixel) override {
        auto& list = sources();
        if (!list.loaded)
            return;
        const MapCanvas canvas = canvasOf(e);
        for (int i = 0; i <= list.lastIndex; ++i) {
            const base::WMS_Type& s = list.services[static_cast<std::size_t>(i)];
            if (!s.Aktiv)
                continue;
            const std::string address = featureInfoAddress(s, canvas, pixel.x, pixel.y,
                                                           e.model.settings.axisOrder, epsgOf(e));
            if (mapsState(e).wmsShowRequest)
                platform::ui().showInfo(encodeAddress(maskedAddress(address, s)));
            // A password in the address never goes to the browser: the answer is fetched
            // here and the browser shows the local page.
            if (!s.passwordString.empty() && s.loginString.find('=') != std::string::npos) {
                HttpRequest h;
                h.address = address;
                h.password = s.passwordString;
                const std::string page = platform::pathToText(base::tempFolder()) + "wmsinfo_" +
                                         std::to_string(i) + ".html";
                const HttpResult got = httpGetData(h, page);
                if (got.ok)
                    QDesktopServices::openUrl(QUrl::fromLocalFile(qs(page)));
                else
                    tellDownloadProblem(downloadProblem(got, ServiceKind::Wms, s.Navn));
                continue;
            }
            QDesktopServices::openUrl(QUrl(QString::fromStdString(encodeAddress(address))));
        }
    }

    void showSourceList(KuzEditor& e, int kind) override {
        if (kind == 0) {
            mapsState(e).wmsEnabled = true;
            sources();
        } else if (kind == 1 && !base::wfsServices().loaded) {
            base::readWfsServers();
        } else if (kind == 2 && !base::wcsServices().loaded) {
            if (base::readWcsServers())
                fillPasswords(base::wcsServices(), m_passwords);
        }
        QWidget*& window = m_lists[static_cast<std::size_t>(kind)];
        if (!window) {
            maps::SourceListActions a;
            static const char* views[] = {"WMSUpdate1Click", "WFSUpdate1Click", "WCSUpdate1Click"};
            static const char* areas[] = {"WMSOpdatromrde1Click", "WFSOpdatromrde1Click",
                                          "WCSOpdatromrde1Click"};
            a.updateView = [this, kind] { m_editor.runCommand(views[kind]); };
            a.updateArea = [this, kind] { m_editor.runCommand(areas[kind]); };
            a.featureInfo = [this] { m_editor.runCommand("WMSInfo1Click"); };
            a.extendWms = [this] { m_editor.runCommand("UdvidWMS1Click"); };
            a.changed = [this] { m_editor.plotpunkter(); };
            a.fit = [this](int index) { fitToSource(m_editor, index); };
            MapsState& state = mapsState(m_editor);
            a.showRequest = kind == 0   ? &state.wmsShowRequest
                            : kind == 1 ? &state.wfsShowRequest
                                        : &state.wcsShowRequest;
            WebUpdateState& update = webUpdateState(m_editor);
            a.autoUpdate = kind == 0 ? &update.wmsAutoUpdate : nullptr;
            a.deleteBeforeUpdate = kind == 1 ? &update.wfsDeleteBeforeUpdate : nullptr;
            a.sourceOff = [this](const std::string& name) {
                // The source's downloaded pictures leave the map with it.
                std::string prefix = "wms_" + name;
                std::replace(prefix.begin(), prefix.end(), ' ', '_');
                const std::string fsPrefix = platform::pathFromText(prefix);
                for (int slot : pictureListPlaces(m_editor.model))
                    if (m_editor.model.pictures[static_cast<std::size_t>(slot)].PictName.rfind(
                            fsPrefix, 0) == 0)
                        closePictureInPlace(m_editor.model, slot);
                m_editor.model.currentPicture = -1;
                refreshPictureWindow(m_editor);
                m_editor.plotpunkter();
            };
            a.listFile = [kind] {
                const base::ProjectSettings& p = base::settings();
                static const char* names[] = {"kuzwms.par", "kuzwfs.par", "kuzwcs.par"};
                const std::string alternative = platform::pathFromText(p.wmsListFolder);
                if (kind == 0 && !alternative.empty() &&
                    platform::fileExists(platform::joinPath(alternative, names[0])))
                    return platform::joinPath(alternative, names[0]);
                return platform::joinPath(p.projectFolder.native(), names[kind]);
            };
            const base::CodeTable& codes = base::codeTable();
            for (int i = 1; i <= codes.codeCount; ++i)
                a.codeItems.push_back(base::trimBlanks(codes.at(i).kode) + " | " +
                                      base::trimBlanks(codes.at(i).beskriv));
            window = maps::newSourceListWindow(kind, m_window, m_passwords, std::move(a),
                                               maps::backgroundFetcher());
        }
        window->show();
        window->raise();
    }

    DownloadProblem download(const std::string& address, const std::string& file,
                             const std::string& source) override {
        HttpRequest h;
        h.address = address;
        h.contentType = "text/xml";
        h.expect = ExpectedAnswer::Document;
        return waitFor(m_runner.start("GetWFS",
                                      [h, file, source](const std::atomic<bool>& cancel) {
                                          HttpRequest request = h;
                                          request.cancel = &cancel;
                                          const HttpResult got =
                                              httpGetData(request, platform::pathToText(file));
                                          maps::TaskResult t;
                                          t.ok = got.ok;
                                          t.problem =
                                              downloadProblem(got, ServiceKind::Wfs, source);
                                          return t;
                                      }))
            .problem;
    }

    // --- coverages ---
    bool startCoverageUpdate(KuzEditor& e) override {
        auto& list = coverages();
        for (int i = 0; i <= list.lastIndex; ++i) {
            base::WCS_Type& s = list.services[static_cast<std::size_t>(i)];
            if (!s.Aktiv)
                continue;
            const MapCanvas canvas = canvasOf(e);
            const auto [x1, y1] = canvas.screenToWorld(0, 0);
            const auto file = coverageFile(coverageFileName(s, y1, x1, true));
            if (!file)
                return false;
            const auto request = viewCoverageRequest(s, canvas, epsgOf(e));
            if (!request)
                return false;
            startCoverage("GetUrl" + QString::number(i), *request, s, *file);
            return true; // the first active source only
        }
        return false;
    }
    bool startCoverageArea(KuzEditor& e, WorldPoint c1, WorldPoint c2) override {
        auto& list = coverages();
        const int i = list.currentIndex;
        if (i < 0 || i > list.lastIndex || !list.services[static_cast<std::size_t>(i)].Aktiv)
            return false;
        base::WCS_Type& s = list.services[static_cast<std::size_t>(i)];
        double cell = 0.4;
        int pos = 1, status = 0;
        const double given = base::nextReal(s.CellSize, pos, status);
        if (status == 0 && given > 0)
            cell = given;
        const auto chosen = platform::ui().promptReal(
            "Indtast", std::string("Indtast celle-størrelse (m)"_cp), cell);
        if (!chosen || *chosen <= 0.01)
            return false;
        platform::ui().setStatus(0, "Vent ... Henter WCS-data...");
        const auto file = coverageFile(coverageFileName(s, c1.y, c2.x, false));
        if (!file)
            return false;
        const auto request = areaCoverageRequest(s, c1.x, c1.y, c2.x, c2.y, *chosen,
                                                 e.model.currentScale, epsgOf(e));
        if (!request)
            return false;
        startCoverage("GetWCS", *request, s, *file);
        return true;
    }

    void toggleWebPalette(KuzEditor& e) override {
        if (!m_web)
            m_web = newWebPalette(e);
        m_web->setVisible(!m_web->isVisible());
    }
    bool webPaletteShown() const override { return m_web && m_web->isVisible(); }
    void sourceListRead(int kind) override {
        if (kind == 0)
            fillPasswords(base::wmsServices(), m_passwords);
    }

    bool transparentSource() const override {
        const auto& list = base::wmsServices();
        for (int i = 0; i <= list.lastIndex; ++i)
            if (list.services[static_cast<std::size_t>(i)].Aktiv)
                return list.services[static_cast<std::size_t>(i)].Transparent;
        return false;
    }

private:
    // Turns the window's events until the task `id` has ended (other tasks may end
    // meanwhile: their ends go to their own handlers); what it handed back. The end comes
    // as a queued signal, so it cannot arrive before the loop runs.
    maps::TaskResult waitFor(int id) {
        QEventLoop wait;
        maps::TaskResult result;
        const auto done = connect(&m_runner, &maps::TaskRunner::taskEnded, &wait,
                                  [&](int ended, const QString&, const maps::TaskResult& t) {
                                      if (ended != id)
                                          return;
                                      result = t;
                                      wait.quit();
                                  });
        wait.exec();
        disconnect(done);
        return result;
    }

    struct Job {
        GetMapRequest request;
        base::WMS_Type source;
    };
    // One task downloading its requests one after another; its files are listed for the
    // end of the update, each marked when it arrived.
    void startJobs(const QString& name, std::vector<Job> jobs, const std::string& axis) {
        const std::size_t first = m_downloaded.size();
        if (mapsState(m_editor).wmsShowRequest)
            for (const Job& j : jobs)
                platform::ui().showInfo(encodeAddress(maskedAddress(j.request.address, j.source)));
        for (const Job& j : jobs)
            m_downloaded.push_back({platform::pathFromText(j.request.file),
                                    j.source.Transparent,
                                    false,
                                    j.source.Navn,
                                    {}});
        const int id = m_runner.start(name, [jobs = std::move(jobs),
                                             axis](const std::atomic<bool>& cancel) {
            maps::TaskResult result;
            result.ok = true;
            for (const Job& j : jobs) {
                if (cancel)
                    break;
                const GetMapRequest& r = j.request;
                HttpRequest h;
                h.address = r.address;
                h.basicAuthentication = r.basicAuthentication;
                h.login = j.source.loginString;
                h.password = j.source.passwordString;
                h.contentType = j.source.imageType;
                h.cancel = &cancel;
                h.expect = ExpectedAnswer::Raster;
                const HttpResult got = httpGetData(h, r.file);
                // The world file only beside a picture that came (a failed answer
                // leaves the file there and its placement as they were).
                if (got.ok)
                    writeWorldFile(platform::pathFromText(r.file), r.width, r.height, r.boxWidth,
                                   r.top, axis == "NW" ? -r.left : r.left, axis);
                result.arrived.push_back(got.ok);
                result.problems.push_back(downloadProblem(got, ServiceKind::Wms, j.source.Navn));
                result.ok = result.ok && got.ok;
            }
            return result;
        });
        m_taskFiles[id] = first;
        if (!m_marks)
            m_marks = connect(&m_runner, &maps::TaskRunner::taskEnded, this,
                              [this](int id, const QString&, const maps::TaskResult& r) {
                                  const auto at = m_taskFiles.find(id);
                                  if (at == m_taskFiles.end())
                                      return;
                                  for (std::size_t k = 0; k < r.arrived.size(); ++k)
                                      if (at->second + k < m_downloaded.size()) {
                                          m_downloaded[at->second + k].ok = r.arrived[k];
                                          if (k < r.problems.size())
                                              m_downloaded[at->second + k].problem = r.problems[k];
                                      }
                                  m_taskFiles.erase(at);
                                  if (m_taskFiles.empty())
                                      viewTasksEnded();
                              });
    }
    // The last task of a view or area update has ended (a WFS or WCS download still
    // running is no part of it). Only here, on the main thread, are pictures opened and the
    // map redrawn.
    void viewTasksEnded() {
        if (!m_viewUpdate)
            return;
        m_viewUpdate = false;
        std::vector<DownloadedPicture> files;
        files.swap(m_downloaded);
        if (!m_showMap)
            files.clear(); // the files stay on disk; only the commands come back
        webUpdateEnded(m_editor, files);
    }

    base::WebServiceList<base::WCS_Type>& coverages() {
        auto& list = base::wcsServices();
        if (!list.loaded && base::readWcsServers())
            fillPasswords(list, m_passwords);
        return list;
    }
    // The grid file: the proposal in the grid folder, as the save dialog "Gem WCS-data"
    // confirms it. An existing file of that name stays until a grid has come to replace it.
    std::optional<std::string> coverageFile(const std::string& proposal) {
        platform::FileRequest ask;
        ask.caption = "Gem WCS-data";
        const base::ProjectSettings& p = base::settings();
        ask.folder = p.kindFolders[19].empty() ? p.projectFolder.native()
                                               : platform::pathFromText(p.kindFolders[19]);
        std::string name = proposal;
        std::replace(name.begin(), name.end(), ' ', '_');
        ask.fileName = platform::joinPath(ask.folder, platform::pathFromText(name));
        ask.filter = "GeoTiff (*.tif)|*.tif|Alle filer (*.*)|*.*";
        ask.defaultExtension = "tif";
        ask.save = true;
        return platform::ui().selectFile(ask);
    }
    // One coverage task; its end loads the grid it wrote (also when another task was
    // started meanwhile), or says that nothing came.
    void startCoverage(const QString& name, const CoverageRequest& r, const base::WCS_Type& s,
                       const std::string& file) {
        if (mapsState(m_editor).wcsShowRequest)
            platform::ui().showInfo(encodeAddress(maskPassword(r.address, s.passwordString)));
        HttpRequest h;
        h.address = r.address;
        h.basicAuthentication = r.basicAuthentication;
        h.login = s.loginString;
        h.password = s.passwordString;
        h.contentType = s.imageType;
        h.expect = ExpectedAnswer::Raster;
        const std::string source = s.Navn;
        const int id = m_runner.start(name, [h, file, source](const std::atomic<bool>& cancel) {
            HttpRequest request = h;
            request.cancel = &cancel;
            const HttpResult got = httpGetData(request, platform::pathToText(file));
            maps::TaskResult t;
            t.ok = got.ok;
            t.problem = downloadProblem(got, ServiceKind::Wcs, source);
            t.file = file;
            return t;
        });
        m_coverageTasks[id] = source;
        if (!m_coverageEnds)
            m_coverageEnds = connect(&m_runner, &maps::TaskRunner::taskEnded, this,
                                     [this](int id, const QString&, const maps::TaskResult& t) {
                                         const auto at = m_coverageTasks.find(id);
                                         if (at == m_coverageTasks.end())
                                             return;
                                         const std::string source = at->second;
                                         m_coverageTasks.erase(at);
                                         coverageEnded(t, source);
                                     });
    }
    void coverageEnded(const maps::TaskResult& t, const std::string& source) {
        if (!t.ok) {
            tellDownloadProblem(t.problem);
            platform::ui().setStatus(0, "WCS-data kunne ikke hentes fra: " + source);
            return;
        }
        if (!getDTMFile(m_editor.model, t.file, render::setGreyPictureBitmap)) {
            // The grid came but does not load (the loader has said why).
            platform::ui().setStatus(0, "WCS-data kunne ikke hentes fra: " + source);
            return;
        }
        mapsState(m_editor).showPictures = true;
        refreshPictureWindow(m_editor);
        m_editor.plotpunkter();
        m_editor.InfoState();
        m_editor.setCursor();
        platform::ui().setStatus(0, "OK...WCS-kort hentet...");
    }

    base::WebServiceList<base::WMS_Type>& sources() {
        auto& list = base::wmsServices();
        if (!list.loaded) {
            base::readWmsServers();
            if (list.loaded)
                fillPasswords(list, m_passwords);
        }
        return list;
    }
    MapCanvas canvasOf(KuzEditor& e) const {
        MapCanvas c;
        const ViewState view = e.model.view; // as it is when the command starts
        c.screenToWorld = [view](double column, double row) {
            const WorldPoint w = view.screenToWorld(column, row);
            return std::pair<double, double>(w.x, w.y);
        };
        c.width = e.host().mapWidth();
        c.height = e.host().mapHeight();
        c.scale = e.model.currentScale;
        return c;
    }
    static std::string epsgOf(KuzEditor& e) {
        return epsgCodeForSystem(base::trimBlanks(e.model.settings.coordinateSystemName),
                                 e.model.settings.zone);
    }

    KuzEditor& m_editor;
    QWidget* m_window;
    maps::KeychainPasswordStore m_passwords;
    std::vector<DownloadedPicture> m_downloaded;
    std::map<int, std::size_t> m_taskFiles;
    QMetaObject::Connection m_marks;
    int m_ended = 0;
    bool m_viewUpdate = false;
    bool m_showMap = true;
    PictureWindow* m_pictures = nullptr;
    std::array<QWidget*, 3> m_lists{};
    QWidget* m_web = nullptr;
    std::map<int, std::string> m_coverageTasks;
    QMetaObject::Connection m_coverageEnds;

    // "WEB": the three administrations; the WMS button's menu lists the sources as it
    // opens, each updating its own map.
    QWidget* newWebPalette(KuzEditor& e) {
        auto* palette = new QWidget(m_window, Qt::Tool);
        palette->setWindowTitle("WEB");
        palette->setObjectName("menuw1");
        auto* row = new QHBoxLayout(palette);
        row->setContentsMargins(2, 1, 2, 1);
        auto button = [&](const char* text, const char* command) {
            auto* b = new QToolButton(palette);
            b->setText(QString::fromUtf8(text));
            b->setToolTip(QString::fromUtf8(text));
            connect(b, &QToolButton::clicked, palette, [&e, command] { e.runCommand(command); });
            row->addWidget(b);
            return b;
        };
        QToolButton* wms = button("WMS administration", "WEBMapServer1Click");
        auto* menu = new QMenu(wms);
        wms->setMenu(menu);
        wms->setPopupMode(QToolButton::MenuButtonPopup);
        connect(menu, &QMenu::aboutToShow, menu, [this, menu, &e] {
            menu->clear();
            auto& list = sources();
            for (int i = 0; i <= list.lastIndex; ++i) {
                QAction* a = menu->addAction(qs(list.services[static_cast<std::size_t>(i)].Navn));
                a->setObjectName("SM" + QString::number(i));
                connect(a, &QAction::triggered, menu, [&e, i] { updateOneSource(e, i); });
            }
        });
        button("WFS administration", "WFSadmin1Click");
        button("WCS Administration", "WCSadmin1Click");
        palette->adjustSize();
        keepWebPalettePlace(e, palette);
        return palette;
    }
    // Last: destroyed first, so running tasks end before anything they report to.
    maps::TaskRunner m_runner;
};

} // namespace

void installMapsPorts(KuzEditor& editor, QWidget* window) {
    auto* ports = new MapsPortsQt(editor, window);
    editor.ports.install<PicturePort>(ports);
    editor.ports.install<WebMapPort>(ports);
    editor.ports.install<PictureWindowPort>(ports);
}

void drawPictureFrame(KuzEditor& editor, QImage& map, QWidget* mapWidget) {
    const Picture_type* p = selectedPicture(editor);
    // RectBox1 (the exchange family's, over the map) follows the framed picture: dragging
    // or sizing it places the picture anew (RectBox1Paint); it leaves with the frame.
    auto* rectBox = mapWidget ? mapWidget->findChild<ui::TRectBox*>("RectBox1") : nullptr;
    const bool framed = p && pictureWindowState(editor).showPictureFrame && !map.isNull();
    if (rectBox && !framed && rectBox->property("pictureFrame").toBool()) {
        rectBox->setProperty("pictureFrame", false);
        rectBox->OnPaint = nullptr;
        rectBox->hide();
    }
    if (!framed)
        return;
    const PixelPoint a = editor.model.view.worldToScreen(p->Rect.xmin, p->Rect.ymin);
    const PixelPoint b = editor.model.view.worldToScreen(p->Rect.xmax, p->Rect.ymax);
    const QRect box(QPoint(std::min(a.x, b.x), std::min(a.y, b.y)),
                    QPoint(std::max(a.x, b.x), std::max(a.y, b.y)));
    if (rectBox) {
        rectBox->setProperty("pictureFrame", true);
        rectBox->setGeometry(box.left(), box.top(), box.width(), box.height());
        rectBox->OnPaint = [&editor](ui::TRectBox* self, QPainter&, const QRect&) {
            // A placement changed by the frame: the timer redraws.
            if (render::RectBox1Paint(editor.model, editor.model.currentPicture, self->geometry(),
                                      true))
                editor.setState(mode::redrawThenInfo);
        };
        rectBox->show();
        rectBox->raise();
    }
    QPainter painter(&map);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, 5));
    painter.drawRect(box);
    painter.setPen(QPen(Qt::red, 3));
    painter.drawRect(box);
}

bool picturesShown(KuzEditor& editor) {
    return mapsState(editor).showPictures;
}

} // namespace zov::kuz::window
