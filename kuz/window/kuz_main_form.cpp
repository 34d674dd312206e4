#include "kuz/window/kuz_main_form.h"

#include "kuz/commands/drawing/drawing_ports_qt.h"
#include "kuz/commands/entry/snap_dialogs_qt.h"
#include "kuz/commands/picks/pick_ports_qt.h"
#include "kuz/commands/picks/text_vector_port_qt.h"

#include "base/core/colour_tables.h"
#include "base/core/editor_parameters.h"
#include "base/core/program_services.h"
#include "base/core/project_settings.h"
#include "base/ui/accept_point_form.h"
#include "base/ui/drag_files_trg.h"
#include "base/ui/open_proj.h"
#include "base/ui/recent_file_list.h"
#include "base/ui/splash_screen.h"
#include "kuz/commands/construction/construction_ports_qt.h"
#include "kuz/commands/edit/object_editors_qt.h"
#include "kuz/commands/exchange/exchange_ports_qt.h"
#include "kuz/commands/file/file_commands.h"
#include "kuz/commands/info/info_text_ports_qt.h"
#include "kuz/commands/maps/maps_ports_qt.h"
#include "kuz/commands/maps/web_palette_qt.h"
#include "kuz/commands/navigation/navigation_ports_qt.h"
#include "kuz/commands/picks/pick_commands_ports_qt.h"
#include "kuz/commands/selection/selection_and_settings_ports_qt.h"
#include "kuz/commands/selection/selection_polygon_ports_qt.h"
#include "kuz/commands/terrain/terrain_ports_qt.h"
#include "kuz/exchange/ui/picture_output.h"
#include "kuz/model/render/map_redraw.h"
#include "kuz/model/render/picture_slots.h"
#include "kuz/model/render/primitives.h"
#include "kuz/model/startup_files.h"
#include "kuz/window/active_code_bar_qt.h"
#include "kuz/window/escape_closes_qt.h"
#include "kuz/window/families.h"
#include "kuz/window/hover_list.h"
#include "kuz/window/key_map.h"
#include "kuz/window/magnifier_window.h"
#include "kuz/window/map_look_qt.h"
#include "kuz/window/map_widget.h"
#include "kuz/window/palettes.h"
#include "kuz/window/redraw_input_watch_qt.h"
#include "platform/cp1252.h"
#include "platform/paths.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_ui_port.h"
#include "platform/qt/settings.h"
#include "platform/ui_port.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCursor>
#include <QDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>
#include <sstream>

namespace zov::kuz::window {

using namespace platform::literals;
using platform::toQString;

namespace {

constexpr std::string_view kuzKey = "kuz";
constexpr std::string_view stateKey = "winstate/kuz/TKuzMainForm";

// The cursor images are the program's own: drawn here, hot spot in the middle.
QCursor drawnCursor(MapCursor which) {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink = which == MapCursor::PntRed || which == MapCursor::SnapRed
                           ? QColor(Qt::red)
                           : QColor(Qt::black);
    p.setPen(QPen(Qt::white, 3));
    const auto cross = [&p] {
        p.drawLine(16, 2, 16, 30);
        p.drawLine(2, 16, 30, 16);
    };
    cross();
    p.setPen(QPen(ink, 1));
    cross();
    switch (which) {
    case MapCursor::PntCirc:
    case MapCursor::PntRed:
    case MapCursor::SnapRed:
        p.drawEllipse(QPointF(16, 16), 6, 6);
        break;
    case MapCursor::ZoomIn:
    case MapCursor::ZoomOut:
        p.drawEllipse(QPointF(22, 8), 6, 6);
        p.drawLine(19, 8, 25, 8);
        if (which == MapCursor::ZoomIn)
            p.drawLine(22, 5, 22, 11);
        break;
    case MapCursor::Select:
    case MapCursor::Wind:
    case MapCursor::DrawRect:
        p.drawRect(20, 4, 9, 7);
        break;
    case MapCursor::Measure:
        p.drawLine(20, 10, 30, 4);
        break;
    default:
        break;
    }
    return QCursor(pixmap, 16, 16);
}

} // namespace

bool FormSnapDialogs::acceptPoint(const punkttype& candidate, PixelPoint pixel, SnapOptions&) {
    base::setAutoAccept(m_editor.autoAccept);
    return base::TacceptPForm::acceptP_win(candidate.pktnr.view(), candidate.pkode.view(), " ", " ",
                                           pixel.x, pixel.y);
}

bool FormSnapDialogs::acceptLine(const punkttype& from, const punkttype&, SnapOptions&) {
    base::setAutoAccept(m_editor.autoAccept);
    const PixelPoint pixel = m_editor.model.view.worldToScreen(from.xp, from.yp);
    return base::TacceptPForm::acceptP_win(from.pktnr.view(), from.pkode.view(), " ", " ", pixel.x,
                                           pixel.y);
}

TKuzMainForm::TKuzMainForm(platform::Settings& settings)
    : m_settings(settings), m_editor(std::make_unique<KuzEditor>(*this)) {
    setWindowTitle("KUZ");
    registerEditorFamilies(*m_editor);
    installConstructPorts(*this);
    installTerrainPorts(*this);
    m_centreEntryPort = std::make_unique<QtCentreEntryPort>(this);
    m_editor->ports.install<CentreEntryPort>(m_centreEntryPort.get());
    auto selectionExtra = std::make_unique<QtSelectionExtraPort>(this, m_settings);
    selectionExtra->resetMenus = [this] {
        resetPalettePlacements(m_settings);
        arrangePalettes();
    };
    selectionExtra->symbolPicturesChanged = [this](std::vector<std::string> files) {
        m_symbolPictures = std::make_unique<render::SymbolPictures>(std::move(files));
    };
    m_selectionExtraPort = std::move(selectionExtra);
    m_editor->ports.install<SelectionExtraPort>(m_selectionExtraPort.get());
    installPickPorts(*this, *m_editor);
    installTextVectorPort(*m_editor, [this] { return m_startupFiles.get(); });
    installMapsPorts(*m_editor, this);
    installWebPalettePorts(*m_editor, this, m_settings);
    installEditPorts(*m_editor, this);
    registerWindowCommands();
    m_map = new MapWidget(this);
    m_map->setEditor(m_editor.get());
    installExchangePorts(*this, m_settings);
    setCentralWidget(m_map);
    m_snapDialogs = std::make_unique<FormSnapDialogs>(*m_editor);
    m_editor->setSnapDialogs(m_snapDialogs.get());
    installSnapDialogs(*m_editor, this, m_map);
    installDrawingPorts(*m_editor, this, m_map);
    installEntryPorts(*m_editor, this);
    installSelectionPolygonPorts(*m_editor, this);
    installInfoTextPorts(*this);
    base::AcceptPointHost acceptHost;
    acceptHost.mainWindow = this;
    base::setAcceptPointHost(acceptHost);
    m_hoverTimer = new QTimer(this);
    m_hoverTimer->setInterval(100);
    m_hoverTimer->setSingleShot(true);
    m_housekeepingTimer = new QTimer(this);
    m_housekeepingTimer->setInterval(200);
    connect(m_housekeepingTimer, &QTimer::timeout, this, [this] {
        try {
            m_editor->housekeepingTick();
        } catch (const std::exception& error) {
            reportUnexpected(error);
        }
        refreshChecks();
    });
    connect(m_hoverTimer, &QTimer::timeout, this, &TKuzMainForm::hoverTick);
    connect(m_map, &MapWidget::mouseMoved, this, [this] {
        if (m_editor->hoverAllowed && !m_hoverTimer->isActive())
            m_hoverTimer->start();
    });
    m_hoverLabel = new QLabel(m_map);
    m_hoverLabel->setObjectName("Label1");
    m_hoverLabel->setStyleSheet(
        "QLabel { background: #ffffc0; color: blue; border: 1px solid gray; }");
    m_hoverLabel->hide();
    connect(m_map, &MapWidget::resized, this, [this] {
        m_editor->resized();
        if (m_keepMenuPlacements)
            arrangePalettes();
    });
    connect(m_map, &MapWidget::contextMenuWanted, this, &TKuzMainForm::showMapMenu);
    buildMenus();
    buildPalettes();
    completeSketchPalette(*m_editor, this);
    buildToolBar();
    buildStatusBar();
    m_dropTarget = new base::TDragFilesTrg(this);
    m_dropTarget->setTarget(m_map);
    connect(m_dropTarget, &base::TDragFilesTrg::dropped, this, &TKuzMainForm::droppedFiles);
    loadCursors();
    qApp->installEventFilter(this);
}

TKuzMainForm::~TKuzMainForm() = default;

void TKuzMainForm::loadCursors() {
    m_cursors.clear();
    for (int i = 1; i <= mapCursorCount; ++i)
        m_cursors.push_back(drawnCursor(static_cast<MapCursor>(i)));
}

bool TKuzMainForm::FormCreate(const std::vector<std::string>& arguments) {
    base::openDebugLog("kuz_debug.txt");
    base::writeDebugLog("FormCreate");
    const double dotsPerInch = screen()->logicalDotsPerInch();
    base::writeDebugLog("Screen.PixelsPerInch = " + std::to_string(static_cast<int>(dotsPerInch)));
    if (largeLayoutWanted(dotsPerInch))
        applyLargeLayout();
    m_editor->setState(mode::startUp);
    base::TSplashScreen splash;
    splash.show();
    QElapsedTimer shown;
    shown.start();
    while (shown.elapsed() < 100)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    base::settings().programFolder = base::executableFolder();
    const ProjectChoice choice = chooseProject(
        arguments, base::settings().programFolder,
        [this](const std::string& start) -> std::optional<ProjectDialogAnswer> {
            base::Topenproj dialog(this, platform::toQString(platform::SystemPath(start)));
            dialog.setWindowTitle(toQString("ZOV - Åbn Projektmappe"_cp));
            if (dialog.exec() != QDialog::Accepted)
                return std::nullopt;
            return ProjectDialogAnswer{platform::pathFromQString(dialog.folder()).native(),
                                       platform::pathFromQString(dialog.catalogue()).native()};
        });
    splash.close();
    if (choice.terminate)
        return false;
    m_editor->session.pictureHooks = render::pictureListHooks();
    render::attachMiniViews(m_editor->session, m_miniViews);
    if (!startEditor(*m_editor, choice))
        return false;
    if (m_editor->model.catalogueFile.native() != untitledCatalogue)
        m_recentFiles->AddFile(platform::toQString(m_editor->model.catalogueFile));
    setCaption(m_editor->caption());
    loadStartupDrawingFiles();
    restoreKuzKeys();
    return true;
}

void TKuzMainForm::finishStartUp() {
    platform::ui().setStatus(2, base::settings().projectFolder.text());
    m_editor->plotpunkter();
    m_editor->storeMode(mode::info);
    m_editor->functionName = "Info";
    m_editor->wr_status(m_editor->functionName);
    m_editor->InfoState();
    // Net snapping stays on only while the view is at least a tenth of the net wide.
    ViewState& view = m_editor->model.view;
    if (view.gridSnap == "J" && view.current().xmax - view.current().xmin < 0.1 * view.gridSpacing)
        view.gridSnap = "N";
    m_housekeepingTimer->start();
    refreshChecks();
    restoreMenusReg();
}

void TKuzMainForm::loadStartupDrawingFiles() {
    m_startupFiles = std::make_unique<StartupFiles>(
        loadStartupFiles(startupFilesRequest(base::settings(), base::editorSettings())));
    reportStartupFiles(*m_startupFiles);
    m_symbolPictures = std::make_unique<render::SymbolPictures>(m_startupFiles->symbolPictures);
    // Picks reach as far as the vector symbols are drawn.
    m_editor->model.vectorSymbols =
        m_startupFiles->symbolsLoaded() ? &m_startupFiles->symbols : nullptr;
}

void TKuzMainForm::restoreKuzKeys() {
    const auto on = [this](const char* name, bool fallback) {
        const auto text = m_settings.text(kuzKey, name);
        if (!text)
            return fallback;
        std::string t = *text;
        t.erase(0, t.find_first_not_of(' '));
        t.erase(t.find_last_not_of(' ') + 1);
        return t == "1";
    };
    KuzEditor& e = *m_editor;
    e.autoAccept = on("autoAccept", e.autoAccept);
    e.autoSnap = on("autoSnap", e.autoSnap);
    e.autoLabel = on("autoLabel", e.autoLabel);
    e.showSelected = on("vis_selected", e.showSelected);
    e.miniViews = on("miniViews", e.miniViews);
    e.aaLines = on("AALines", e.aaLines);
    e.shFunktion = on("shFunktion", e.shFunktion);
    const auto geometry = m_settings.bytes(stateKey, "geometry");
    if (!geometry || !restoreGeometry(QByteArray::fromStdString(*geometry)))
        resize(1200, 850);
    if (const auto state = m_settings.bytes(stateKey, "state"))
        restoreState(QByteArray::fromStdString(*state));
}

void TKuzMainForm::saveKuzKeys() {
    const KuzEditor& e = *m_editor;
    const auto put = [this](const char* name, bool value) {
        m_settings.setText(kuzKey, name, value ? "1" : "0");
    };
    put("autoAccept", e.autoAccept);
    put("autoSnap", e.autoSnap);
    put("autoLabel", e.autoLabel);
    put("vis_selected", e.showSelected);
    put("miniViews", e.miniViews);
    put("AALines", e.aaLines);
    put("shFunktion", e.shFunktion);
    m_settings.setBytes(stateKey, "geometry", saveGeometry().toStdString());
    m_settings.setBytes(stateKey, "state", saveState().toStdString());
    m_settings.sync();
}

void TKuzMainForm::refreshChecks() {
    for (const Command& c : m_editor->commands().rows()) {
        if (!c.checked)
            continue;
        if (QAction* a = action(c.id))
            a->setChecked(c.checked(*m_editor));
    }
    if (m_codeBar)
        m_codeBar->refresh();
}

int TKuzMainForm::mapWidth() const {
    return m_map->width();
}
int TKuzMainForm::mapHeight() const {
    return m_map->height();
}

namespace {

// What the layers below the texts are drawn from, besides the selection: the canvas, the
// view, the drawing's counts and edits, and the display settings.
std::string lowerLayersKey(const KuzEditor& editor, const render::RedrawSettings& s, QSize size) {
    const Model& m = editor.model;
    const view_type& v = m.view.current();
    std::ostringstream key;
    key.precision(17);
    key << size.width() << ' ' << size.height() << ' ' << m.view.curView << ' ' << v.xmin << ' '
        << v.ymin << ' ' << v.xmax << ' ' << v.ymax << ' ' << v.rot << ' ' << m.pointCount << ' '
        << m.textCount << ' ' << m.pointEditCount << ' ' << m.deleteGeneration << ' '
        << static_cast<const void*>(m.pointHead) << ' ' << static_cast<const void*>(m.textHead)
        << ' ' << s.showLines << s.areaFill << s.lineTypes << s.lineWidths << s.showSymbols
        << s.showTexts << s.splinesShown << s.antiAlias << s.textOutlines << s.gridNumbers
        << s.gridAsLines << s.vertexMarkers << s.priorityDisplay << s.scaleDependent
        << s.blockCulling << s.showPictures << s.gridShown << s.useSymbolFile << s.useStrokeFont
        << ' ' << s.lineWidthFactor << ' ' << s.pointSize << ' ' << s.labelKind << ' '
        << s.fillTransparency << ' ' << s.gridSpacing << ' ' << s.textFont << ' ' << s.symbolFont
        << ' ' << base::colourTables().monochrome << ' ' << s.background.rgb() << ' '
        << s.rubberColour.rgb();
    return key.str();
}

} // namespace

void TKuzMainForm::drawMap(KuzEditor& editor) {
    QImage& image = m_map->image();
    const QSize size = m_map->size();
    if (image.size() != size)
        image = QImage(size, QImage::Format_RGB32);
    const base::EditorSettings& e = base::editorSettings();
    render::RedrawSettings s = mapLook(editor);
    s.dimUnselected = editor.display.dimUnselected && editor.model.selectedCount > 0;
    s.textOutlines = editor.display.textOutlines;
    s.gridNumbers = editor.display.gridNumbers;
    s.vertexMarkers = e.pointMarking && !editor.display.hideVertexMarkers;
    s.fillTransparency = editor.display.fillTransparency;
    s.priorityDisplay = editor.display.codePriority;
    s.scaleDependent = e.showByScale;
    s.blockCulling = editor.cullsByBlocks();
    s.drawingKept = editor.inMode(mode::drawing) || editor.inMode(mode::polygonPicks);
    s.showPictures = picturesShown(editor);
    if (m_startupFiles) {
        s.symbols = &m_startupFiles->symbols;
        s.useSymbolFile = m_startupFiles->symbolsLoaded();
        s.strokeFont = &m_startupFiles->font;
        s.useStrokeFont = m_startupFiles->fontLoaded();
        s.symbolPictures = m_symbolPictures.get();
    }
    s.selectionMarks = editor.showSelected || editor.marksOnce;
    editor.marksOnce = false;
    // The print, picture or plot area picked on the map.
    ui::showPrintArea(s, printArea());
    m_miniViews.shown = editor.miniViews;
    // After a change of the selection alone, only the layers above the texts' are drawn
    // again, over those of the last complete redraw of the same map (a million selected
    // points took one and a half redraws).
    RedrawInputWatch watch(*m_map, m_redrawAbort);
    s.abortRequest = &m_redrawAbort;
    s.pollInput = [&watch] { watch.poll(); };
    const std::string key = lowerLayersKey(editor, s, image.size());
    m_lastRedrawKeptLowerLayers = editor.selectionOnlyChanged && !s.dimUnselected &&
                                  !editor.display.dimUnselected && !editor.model.blocksStale &&
                                  !m_lowerLayers.image.isNull() && key == m_lowerLayersKey;
    render::RedrawResult result;
    if (m_lastRedrawKeptLowerLayers) {
        result =
            render::redrawAboveLowerLayers(editor.model, image, s, m_lowerLayers, &m_miniViews);
    } else {
        render::RedrawOutput screen;
        screen.keepLowerLayers = &m_lowerLayers;
        result = render::plotpunkter(editor.model, image, s, screen, &m_miniViews);
        // A redraw the user stopped keeps no layers for the next one to draw over.
        m_lowerLayersKey = m_lowerLayers.image.isNull() || watch.stopped() ? std::string() : key;
    }
    drawPictureFrame(editor, image, m_map);
    platform::ui().setStatus(1, result.scaleText);
    m_map->update();
}

void TKuzMainForm::setMapCursor(MapCursor cursor) {
    const int i = static_cast<int>(cursor) - 1;
    if (i >= 0 && i < static_cast<int>(m_cursors.size()) && !m_editor->crossHair)
        m_map->setCursor(m_cursors[static_cast<std::size_t>(i)]);
}

void TKuzMainForm::setMapMenu(MapMenu) {}

std::optional<unsigned> TKuzMainForm::pixelColour(PixelPoint pixel) const {
    const QImage& image = m_map->image();
    if (!image.valid(pixel.x, pixel.y))
        return std::nullopt;
    return static_cast<unsigned>(image.pixel(pixel.x, pixel.y) & 0xffffff);
}

void TKuzMainForm::setPanel(int panel, const QString& text) {
    if (panel >= 0 && panel < static_cast<int>(m_panels.size()))
        m_panels[static_cast<std::size_t>(panel)]->setText(text);
}

void TKuzMainForm::hoverTick() {
    KuzEditor& e = *m_editor;
    if (e.redrawRunning || e.catalogueLoading || !e.hoverAllowed)
        return;
    const QPoint at = m_map->mapFromGlobal(QCursor::pos());
    m_hoverLabel->hide();
    e.hoverShown = false;
    const HoverResult r = hoverScan(e, {at.x(), at.y()});
    if (!r.scanned)
        return;
    if (!r.cursorSet) {
        setMapCursor(e.cursorForMode());
        if (e.inMode(mode::info) || e.inMode(mode::redrawThenInfo))
            e.mapMenu = MapMenu::Map;
        return;
    }
    setMapCursor(r.cursor);
    if (!r.label.empty()) {
        const QString text = toQString(r.label);
        m_hoverLines = text.split("\n\r");
        m_hoverLabel->setText(m_hoverLines.join('\n'));
        m_hoverLabel->adjustSize();
        m_hoverLabel->move(r.labelAt.x, std::max(0, r.labelAt.y));
        m_hoverLabel->show();
        e.hoverShown = true;
        if (e.inMode(mode::info) || e.inMode(mode::redrawThenInfo))
            e.mapMenu = MapMenu::Hover;
    }
}

void TKuzMainForm::showMapMenu(const QPoint& globalPosition) {
    if (m_editor->mapMenu == MapMenu::Hover && m_hoverLabel->isVisible()) {
        // The hover menu: one item a listed point; their record dialog comes with the
        // object editors.
        auto* menu = new QMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        for (int i = 0; i < m_hoverLines.size() && i < hoverSlots; ++i) {
            QAction* item = menu->addAction(m_hoverLines[i]);
            item->setObjectName(QString("SM%1").arg(i + 1));
            item->setEnabled(false);
        }
        menu->popup(globalPosition);
        return;
    }
    QMenu* menu = m_editor->mapMenu == MapMenu::Drawing ? m_drawingMenu
                  : m_editor->mapMenu == MapMenu::Map   ? m_mapMenu
                                                        : nullptr;
    if (menu)
        menu->popup(globalPosition);
}

void TKuzMainForm::setModeButton(ModeButton button) {
    for (auto& [mode, a] : m_modeButtons)
        a->setChecked(mode == button);
}

void TKuzMainForm::movePointer(PixelPoint pixel) {
    QCursor::setPos(m_map->mapToGlobal(QPoint(pixel.x, pixel.y)));
}

void TKuzMainForm::timersChanged(bool hover, bool housekeeping) {
    if (!hover)
        m_hoverTimer->stop();
    if (housekeeping) {
        if (!m_housekeepingTimer->isActive() && isVisible())
            m_housekeepingTimer->start();
    } else {
        m_housekeepingTimer->stop();
    }
}

void TKuzMainForm::setCaption(std::string_view caption) {
    setWindowTitle(toQString(caption));
}

void TKuzMainForm::closeMainWindow() {
    close();
}

void TKuzMainForm::resizeMap(int width, int height) {
    // The window grows or shrinks by the difference, kept on the screen.
    const QSize change(width - m_map->width(), height - m_map->height());
    const QRect screen = this->screen()->availableGeometry();
    resize((size() + change).boundedTo(screen.size()));
    if (frameGeometry().right() > screen.right())
        move(screen.left() + 1, y());
}

void TKuzMainForm::showMagnifier() {
    if (!m_magnifier)
        m_magnifier = new TzoomF(this);
    m_magnifier->show();
    m_magnifier->raise();
}

void TKuzMainForm::showFunctionWindow(std::string_view name, std::string_view prompt) {
    // TFunktionF ("Funktion"): the command's name and its prompt, one line.
    if (!m_functionWindow) {
        m_functionWindow = new QWidget(this, Qt::Tool);
        m_functionWindow->setWindowTitle("Funktion");
        m_functionWindow->setObjectName("TFunktionF");
        auto* layout = new QVBoxLayout(m_functionWindow);
        auto* label = new QLabel(m_functionWindow);
        label->setObjectName("Label1");
        auto* memo = new QPlainTextEdit(m_functionWindow);
        memo->setObjectName("Memo1");
        memo->setReadOnly(true);
        memo->setMaximumHeight(60);
        layout->addWidget(label);
        layout->addWidget(memo);
        m_functionWindow->resize(320, 110);
    }
    m_functionWindow->findChild<QLabel*>("Label1")->setText(toQString(name));
    m_functionWindow->findChild<QPlainTextEdit*>("Memo1")->setPlainText(toQString(prompt));
    if (!m_functionWindow->isVisible())
        m_functionWindow->show();
}

void TKuzMainForm::catalogueNamed(std::string_view fileName) {
    if (m_recentFiles && fileName != untitledCatalogue)
        m_recentFiles->AddFile(QString::fromStdString(std::string(fileName)));
}

void TKuzMainForm::droppedFiles() {
    if (m_dropTarget->fileCount() == 0)
        return;
    // Only the first dropped file counts.
    const std::string file = m_dropTarget->fileList().front().toStdString();
    switch (droppedKind(file)) {
    case DroppedKind::Catalogue:
        openCatalogueFile(*m_editor, file, true);
        break;
    case DroppedKind::Picture: {
        const auto& open = m_editor->session.pictureHooks.openPicture;
        if (!open || open(m_editor->model, file) < 0)
            platform::ui().showError("Der er fejl i billedefil");
        else
            m_editor->plotpunkter();
        break;
    }
    case DroppedKind::Ignored:
        break;
    }
}

bool TKuzMainForm::keyRunsCommand(const QKeyEvent* event, bool runIt) {
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const KeyModifiers modifiers = mods == Qt::NoModifier        ? KeyModifiers::None
                                   : mods == Qt::ControlModifier ? KeyModifiers::Ctrl
                                   : mods == Qt::AltModifier     ? KeyModifiers::Alt
                                                                 : KeyModifiers::Other;
    MapKey key = MapKey::Other;
    switch (event->key()) {
    case Qt::Key_F6:
        key = MapKey::F6;
        break;
    case Qt::Key_P:
        key = MapKey::P;
        break;
    case Qt::Key_I:
        key = MapKey::I;
        break;
    case Qt::Key_D:
        key = MapKey::D;
        break;
    case Qt::Key_S:
        key = MapKey::S;
        break;
    default:
        return false;
    }
    const Command* c = keyCommand(*m_editor, key, modifiers);
    if (!c)
        return false;
    if (runIt && c->enabled())
        run(c->id);
    return true;
}

bool TKuzMainForm::eventFilter(QObject* watched, QEvent* event) {
    // The window's keys come before the menus' access keys and shortcuts (Alt+P is the
    // drawing of points, not the menu "&Par"), as long as no text field has the focus.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->window() == this && !qobject_cast<QLineEdit*>(widget) &&
            keyRunsCommand(static_cast<QKeyEvent*>(event), false)) {
            event->accept();
            return true;
        }
    }
    if (escapeClicksButton(watched, event, this))
        return true;
    // The numeric pad's decimal key types "." in every field, whatever the keyboard's
    // language says, so that numbers typed on the pad reach the parsers as they read them.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->modifiers() & Qt::KeypadModifier) && key->text() == ",") {
            QKeyEvent period(key->type(), Qt::Key_Period, key->modifiers(), ".",
                             key->isAutoRepeat(), static_cast<ushort>(key->count()));
            QApplication::sendEvent(watched, &period);
            return true;
        }
    }
    // Over a view button while the mini views are on: the view's last picture.
    const bool crossing = event->type() == QEvent::Enter || event->type() == QEvent::Leave;
    if (const QVariant view = crossing ? watched->property("miniView") : QVariant();
        view.isValid()) {
        if (event->type() == QEvent::Enter && m_editor->miniViews) {
            const QImage& picture = m_miniViews.bitmaps[static_cast<std::size_t>(view.toInt())];
            if (!picture.isNull() && m_map->width() > 0) {
                if (!m_miniWindow) {
                    m_miniWindow = new QLabel(this, Qt::ToolTip);
                    m_miniWindow->setObjectName("MiniView");
                }
                const int height = 400 * m_map->height() / m_map->width();
                m_miniWindow->setPixmap(QPixmap::fromImage(
                    picture.scaled(400, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
                m_miniWindow->resize(400, height);
                const QWidget* button = static_cast<QWidget*>(watched);
                m_miniWindow->move(mapToGlobal(QPoint(button->mapTo(this, QPoint()).x(),
                                                      m_map->mapTo(this, QPoint()).y() + 70)));
                m_miniWindow->show();
            }
        } else if (event->type() == QEvent::Leave && m_miniWindow) {
            m_miniWindow->hide();
        }
    }
    if (watched == m_panels[2] && event->type() == QEvent::ToolTip) {
        // "Projektion: <system>", and the net's spacing while the net is shown.
        std::string hint = "Projektion: " + base::settings().coordinateSystemName;
        if (base::editorSettings().showGrid)
            hint += " Grid: " + std::to_string(std::lround(m_editor->model.view.gridSpacing)) + "m";
        m_panels[2]->setToolTip(toQString(hint));
    }
    if ((watched == m_panels[1] || watched == m_panels[2]) &&
        event->type() == QEvent::MouseButtonDblClick) {
        platform::ui().setStatus(1, m_editor->scaleText());
        if (watched == m_panels[2]) {
            const auto chosen = platform::ui().choose(
                "Valg", {"Kort-koordinater", "Billed-koordinater"}, m_editor->readoutKind);
            if (chosen)
                m_editor->readoutKind = *chosen;
        }
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TKuzMainForm::keyPressEvent(QKeyEvent* event) {
    KuzEditor& e = *m_editor;
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const bool ctrl = mods == Qt::ControlModifier;
    const auto pan = [&](ViewState::PanKey key) {
        e.model.view.panViewByKey(key, ctrl                     ? ViewState::Modifiers::Ctrl
                                       : mods == Qt::NoModifier ? ViewState::Modifiers::None
                                                                : ViewState::Modifiers::Other);
        e.plotpunkter();
    };
    // The numeric pad's 2, 4, 6 and 8 pan as the arrows do.
    int key = event->key();
    if (event->modifiers() & Qt::KeypadModifier) {
        if (key == Qt::Key_4)
            key = Qt::Key_Left;
        else if (key == Qt::Key_6)
            key = Qt::Key_Right;
        else if (key == Qt::Key_8)
            key = Qt::Key_Up;
        else if (key == Qt::Key_2)
            key = Qt::Key_Down;
    }
    if (keyRunsCommand(event, true))
        return;
    switch (key) {
    case Qt::Key_Left:
        pan(ViewState::PanKey::Left);
        return;
    case Qt::Key_Right:
        pan(ViewState::PanKey::Right);
        return;
    case Qt::Key_Up:
        pan(ViewState::PanKey::Up);
        return;
    case Qt::Key_Down:
        pan(ViewState::PanKey::Down);
        return;
    case Qt::Key_PageDown:
        run("PgDownZoom");
        return;
    case Qt::Key_PageUp:
        run("PgUpZoom");
        return;
    case Qt::Key_Escape:
        // "&Afbryd" of the drawing once it is built; until then back to Info.
        if (const Command* c = keyCommand(e, MapKey::Escape, KeyModifiers::None); c && c->enabled())
            run(c->id);
        else if (!e.inMode(mode::info) && !e.inMode(mode::startUp))
            e.InfoState();
        return;
    default:
        QMainWindow::keyPressEvent(event);
    }
}

void TKuzMainForm::closeEvent(QCloseEvent* event) {
    if (m_closing) {
        event->accept();
        return;
    }
    saveMenusReg();
    if (!closeQuery(*m_editor)) {
        event->ignore();
        return;
    }
    m_closing = true;
    m_housekeepingTimer->stop();
    m_hoverTimer->stop();
    closeEditor(*m_editor);
    saveKuzKeys();
    event->accept();
}

} // namespace zov::kuz::window
