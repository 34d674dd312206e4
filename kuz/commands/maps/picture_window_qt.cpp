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

namespace {} // namespace

// The picture window "Billeder": the pictures of the table in place order with their
// visibility, the current picture selected, and the commands on it.
PictureWindow::PictureWindow(KuzEditor& editor, QWidget* parent)
    : QWidget(parent, Qt::Tool), m_editor(editor) {
    setWindowTitle("Billeder");
    setObjectName("PictF");
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QMenuBar(this);
    layout->setMenuBar(bar);
    buildFileMenu(bar->addMenu("Filer"));
    buildEditMenu(bar->addMenu("Rediger"));
    buildViewMenus(bar);
    buildList(layout);
    resize(520, 360);
}

// "Filer": the pictures opened and closed, their placements and the picture list.
void PictureWindow::buildFileMenu(QMenu* file) {
    add(file, "Å&bn ...", [this] { m_editor.runCommand("bnbillede1Click"); });
    add(file, "&Luk", [this] { onCurrent([this](int slot) { removePicture(model(), slot); }); });
    add(file, "Luk &alle", [this] {
        closePictures(model());
        changed();
    });
    add(file, "S&luk alle", [this] {
        for (int slot : pictureListPlaces(model()))
            model().pictures[static_cast<std::size_t>(slot)].Vis = false;
        changed();
    });
    add(file, "Gem &placeringsdata", [this] {
        onCurrent(
            [this](int slot) {
                const Picture_type& p = model().pictures[static_cast<std::size_t>(slot)];
                const QImage* bitmap = render::pictureBitmap(p);
                if (bitmap)
                    writeWorldFileOfBox(p.FileName, bitmap->width(), bitmap->height(), p.Rect,
                                        model().settings.axisOrder);
            },
            false);
    });
    add(file, "&Gem liste", [this] {
        platform::FileRequest ask;
        ask.caption = "Gem Billedliste";
        ask.defaultExtension = "lis";
        ask.filter = "Billede lister (*.lis)|*.lis|Alle filer (*.*)|*.*";
        ask.save = true;
        if (const auto file = platform::ui().selectFile(ask))
            savePictlist(model(), *file);
    });
    add(file, "&Hent liste", [this] {
        platform::FileRequest ask;
        ask.caption = "Hent Billedliste";
        ask.defaultExtension = "lis";
        ask.filter = "Billede lister|*.lis|Alle filer|*.*";
        if (const auto file = platform::ui().selectFile(ask)) {
            closePictures(model());
            // Through the picture loader, as every road that brings a picture in.
            PictureListHooks hooks = render::pictureListHooks();
            hooks.openPicture = [this](Model&, const std::string& picture) {
                return loadPicture(m_editor, picture, {});
            };
            getPictlist(model(), *file, hooks);
        }
        mapsState(m_editor).showPictures = true;
        refresh();
        m_editor.plotpunkter();
        m_editor.InfoState();
    });
    add(file, "V&is placeringer", [this] { run("TPictF.Visplaceringer1Click"); });
    add(file, "&Fil administration", [this] {
        const base::ProjectSettings& p = base::settings();
        const platform::SystemPath folder = p.kindFolders[14].empty()
                                                ? p.projectFolder
                                                : platform::SystemPath::fromText(p.kindFolders[14]);
        maps::showTileListDialog(this, folder, model().settings.axisOrder);
    });
    add(file, "Gem &som", [this] {
        const int slot = model().currentPicture;
        if (slot < 1 || slot > pictureSlots ||
            !model().pictures[static_cast<std::size_t>(slot)].Used) {
            platform::ui().showError("Udpeg billede i liste først"_cp);
            return;
        }
        const Picture_type& p = model().pictures[static_cast<std::size_t>(slot)];
        const QImage* bitmap = render::pictureBitmap(p);
        platform::FileRequest ask;
        ask.caption = "Gem Billede";
        ask.folder = platform::pathFromText(base::settings().kindFolders[14]);
        ask.fileName = std::filesystem::path(model().catalogueFile.native())
                           .replace_extension(".bmp")
                           .string();
        ask.filter = "Alle billeder|*.bmp;*.gif;*.jpg;*.png;*.tif|Bitmap (*.bmp)|*.bmp|Gif "
                     "(*.gif)|*.gif|Jpeg "
                     "(*.jpg)|*.jpg|Png (*.png)|*.png|Tif (*.tif)|*.tif|Alle filer (*.*)|*.*";
        ask.defaultExtension = "bmp";
        ask.save = true;
        const auto file = platform::ui().selectFile(ask);
        if (!file || !bitmap || !render::saveBitmapFile(*file, *bitmap))
            return;
        writeWorldFileOfBox(*file, bitmap->width(), bitmap->height(), p.Rect,
                            model().settings.axisOrder);
    });
    add(file, "Gem &udsnit", [this] { m_editor.runCommand("Gemudsnit1Click"); });
    add(file, "&Vis info", [this] {
        onCurrent([this](int slot) {
            Picture_type& p = model().pictures[static_cast<std::size_t>(slot)];
            const QImage* b = render::pictureBitmap(p);
            const PixelSize pixels = b ? PixelSize{b->width(), b->height()} : PixelSize{};
            const auto size = maps::editPictureSize(
                this, pixels,
                {std::abs(p.Rect.xmax - p.Rect.xmin), std::abs(p.Rect.ymax - p.Rect.ymin)});
            if (size && size->width > 0 && size->height > 0) {
                p.Rect.xmax = p.Rect.xmin + size->width;
                p.Rect.ymax = p.Rect.ymin + size->height;
            }
        });
    });
}

// "Rediger": the selected picture scaled, moved, fitted and placed.
void PictureWindow::buildEditMenu(QMenu* edit) {
    add(edit, "&Skalér", [this] { needing("Flyt3Click"); });
    add(edit, "&Flyt", [this] { needing("Flyt4Click"); });
    add(edit, "&Justér", [this] {
        onCurrent([this](int slot) {
            Picture_type& p = model().pictures[static_cast<std::size_t>(slot)];
            if (const QImage* b = render::pictureBitmap(p))
                adjustAspect(p.Rect, {b->width(), b->height()});
        });
    });
    add(edit, "&Rotér", [this] {
        onCurrent([this](int slot) {
            m_editor.wr_status("Rotér billede"_cp);
            const auto angle = platform::ui().promptReal("Indtast", " Vinkel (0->360): ", 0);
            if (!angle)
                return;
            if (render::rotatePictureBlt(model(), slot, true, Qt::transparent, -*angle))
                model().pictures[static_cast<std::size_t>(slot)].TransP = true;
        });
    });
    add(edit, "Trans&formér", [this] { run("TPictF.Transformr1Click"); });
    add(edit, "&8 Bit", [this] {
        onCurrent(
            [this](int slot) {
                // 8 bits become 32, anything else 8.
                Picture_type& p = model().pictures[static_cast<std::size_t>(slot)];
                if (const QImage* b = render::pictureBitmap(p))
                    render::setPictureBitmap(p, b->depth() == 8
                                                    ? b->convertToFormat(QImage::Format_ARGB32)
                                                    : b->convertToFormat(QImage::Format_Indexed8));
            },
            false);
    });
    add(edit, "&Udpeg", [this] { m_editor.runCommand("Udpeg1Click"); });
    add(edit, "&Zoom", [this] {
        onCurrent([this](int slot) {
            const view_type box =
                zoomOnPlacement(model().pictures[static_cast<std::size_t>(slot)].Rect,
                                m_editor.host().mapWidth(), m_editor.host().mapHeight());
            view_type& v = model().view.current();
            v.xmin = box.xmin, v.ymin = box.ymin, v.xmax = box.xmax, v.ymax = box.ymax;
        });
    });
    add(edit, "&Tilpas vindue", [this] { run("TPictF.Tilpasvindue1Click"); });
    add(edit, "&Billedboks", [this] { run("TPictF.Billedboks1Click"); });
}

// "Vis", "Web" and "3D": how the selected picture is drawn and what is made from it.
void PictureWindow::buildViewMenus(QMenuBar* bar) {
    QMenu* view = bar->addMenu("Vis");
    add(view, "&Sort/hvid", [this] { flip(&Picture_type::Mono); });
    add(view, "&Transparent", [this] { flip(&Picture_type::TransP); });
    add(view, "Ø&verst", [this] { flip(&Picture_type::onTop); });
    add(view, "&Gennemsigtighed",
        [this] { number("Gennemsigtighed (0-100): ", &Picture_type::AlphaPct); });
    add(view, "&Lys", [this] { number("Lys (-255->255): ", &Picture_type::Light); });
    add(view, "&Kontrast", [this] { number("Kontrast (-255->255): ", &Picture_type::Contrast); });
    add(view, "&Ramme", [this] { run("TPictF.Ramme1Click"); });
    QMenu* web = bar->addMenu("Web");
    add(web, "&Image Map", [this] { run("TPictF.ImageMap1Click"); });
    QMenu* solid = bar->addMenu("3D");
    add(solid, "&Tekstur", [this] { run("TPictF.Tekstur1Click"); });
    add(solid, "3D-Grid", [this] { run("TPictF.DGrid1Click"); });
}

// The list of the pictures with their visibility, and the buttons under it.
void PictureWindow::buildList(QVBoxLayout* layout) {
    m_list = new QListWidget(this);
    layout->addWidget(m_list);
    auto* buttons = new QHBoxLayout;
    auto button = [&](const char* text, auto run) {
        auto* b = new QPushButton(qs(text), this);
        connect(b, &QPushButton::clicked, this, run);
        buttons->addWidget(b);
    };
    button("Ryk aktiv op i liste", [this] {
        if (moveCurrentPicture(model(), true))
            refresh();
    });
    button("Ryk aktiv ned i liste", [this] {
        if (moveCurrentPicture(model(), false))
            refresh();
    });
    button("Gentegn", [this] { m_editor.plotpunkter(); });
    button("&Luk", [this] { close(); });
    layout->addLayout(buttons);
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        if (m_refreshing || row < 0 || row >= static_cast<int>(m_places.size()))
            return;
        model().currentPicture = m_places[static_cast<std::size_t>(row)];
        m_list->setToolTip(
            qs(model().pictures[static_cast<std::size_t>(model().currentPicture)].FileName));
        if (pictureWindowState(m_editor).showPictureFrame)
            m_editor.plotpunkter();
    });
    // A double click opens the settings; "&Afbryd" puts back what "&Vis" showed.
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] {
        onCurrent([this](int slot) {
            Picture_type& p = model().pictures[static_cast<std::size_t>(slot)];
            const PictureLook backup = lookForDialog(p);
            const PictureLook kept{p.AlphaPct, p.Contrast, p.Light, p.Mono, p.TransP, p.onTop};
            const auto look = maps::editPictureLook(this, backup, [this, &p](const PictureLook& l) {
                applyLook(p, l);
                m_editor.plotpunkter();
            });
            applyLook(p, look ? *look : kept);
        });
    });
    connect(m_list, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (m_refreshing)
            return;
        const int row = m_list->row(item);
        if (row < 0 || row >= static_cast<int>(m_places.size()))
            return;
        const int slot = m_places[static_cast<std::size_t>(row)];
        model().currentPicture = slot;
        model().pictures[static_cast<std::size_t>(slot)].Vis = item->checkState() == Qt::Checked;
    });
}

void PictureWindow::refresh() {
    m_refreshing = true;
    m_list->clear();
    m_places = pictureListPlaces(model());
    for (int slot : m_places) {
        const Picture_type& p = model().pictures[static_cast<std::size_t>(slot)];
        auto* item = new QListWidgetItem(qs(p.PictName), m_list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(p.Vis ? Qt::Checked : Qt::Unchecked);
        if (slot == model().currentPicture)
            m_list->setCurrentItem(item);
    }
    m_refreshing = false;
}

void PictureWindow::showEvent(QShowEvent* event) {
    refresh();
    QWidget::showEvent(event);
}

Model& PictureWindow::model() {
    return m_editor.model;
}

// The captions are written here as UTF-8 text.
template <class F> void PictureWindow::add(QMenu* menu, const char* caption, F run) {
    QAction* a = menu->addAction(QString::fromUtf8(caption));
    connect(a, &QAction::triggered, this, run);
}
void PictureWindow::changed() {
    refresh();
    m_editor.plotpunkter();
}
// A command of the window's own (picture_window_commands.h), then the list.
void PictureWindow::run(const char* id) {
    m_editor.runCommand(id);
    refresh();
}
// A command on the selected picture: nothing without one, else the work, the list
// and the map.
template <class F> void PictureWindow::onCurrent(F work, bool redraw) {
    const int slot = model().currentPicture;
    if (slot < 1 || slot > pictureSlots || !model().pictures[static_cast<std::size_t>(slot)].Used)
        return;
    work(slot);
    refresh();
    if (redraw)
        m_editor.plotpunkter();
}
void PictureWindow::needing(const char* command) {
    if (model().currentPicture < 1) {
        platform::ui().showError("Udpeg billede i liste først"_cp);
        return;
    }
    m_editor.runCommand(command);
}
void PictureWindow::flip(bool Picture_type::*field) {
    onCurrent([this, field](int slot) {
        Picture_type& p = model().pictures[static_cast<std::size_t>(slot)];
        p.*field = !(p.*field);
    });
}
void PictureWindow::number(const char* prompt, std::int32_t Picture_type::*field) {
    onCurrent([this, prompt, field](int slot) {
        const auto answer = platform::ui().promptText("Indtast", prompt, "");
        if (!answer)
            return;
        bool ok = false;
        const int value = QString::fromStdString(*answer).trimmed().toInt(&ok);
        if (!ok) {
            platform::ui().showError("'" + *answer + "' er ikke et gyldigt heltal.");
            return;
        }
        model().pictures[static_cast<std::size_t>(slot)].*field = value;
    });
}

} // namespace zov::kuz::window
