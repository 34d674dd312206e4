// The main form's menus, tool bar, palettes and status bar, built from the command table,
// and the commands the window itself adds to it.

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
#include "kuz/window/families.h"
#include "kuz/window/hover_list.h"
#include "kuz/window/key_map.h"
#include "kuz/window/magnifier_window.h"
#include "kuz/window/map_widget.h"
#include "kuz/window/palettes.h"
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

namespace zov::kuz::window {

using namespace platform::literals;
using platform::toQString;

QAction* TKuzMainForm::action(const std::string& commandId) const {
    const auto it = m_actions.find(commandId);
    return it == m_actions.end() ? nullptr : it->second;
}

void TKuzMainForm::run(const std::string& commandId) {
    // Asked for while a save runs: it runs once the save has finished, in its turn.
    if (m_editor->inputHeld) {
        QTimer::singleShot(0, this, [this, commandId] { run(commandId); });
        return;
    }
    platform::setErrorMessagesSuppressed(false);
    try {
        m_editor->runCommand(commandId);
    } catch (const std::exception& error) {
        reportUnexpected(error);
    }
    refreshChecks();
    m_map->update();
}

void TKuzMainForm::registerWindowCommands() {
    CommandTable& c = m_editor->commands();
    // The project dialog of the file menu: the parameter files of the old project are
    // written and those of the chosen one read; the loaded catalogue stays.
    c.add({"openProjekt1Click",
           "",
           "",
           "",
           [this](KuzEditor& e) {
               base::Topenproj dialog(this, platform::toQString(base::settings().projectFolder));
               dialog.setWindowTitle(toQString("ZOV - Åbn Projektmappe"_cp));
               dialog.setCatalogueVisible(false);
               if (dialog.exec() == QDialog::Accepted &&
                   !switchProject(e, platform::pathFromQString(dialog.folder()))) {
                   QApplication::exit(1);
                   return;
               }
               e.plotpunkter();
           },
           {}});
}

void TKuzMainForm::buildMenus() {
    std::map<std::string, QMenu*> menus;
    std::function<QMenu*(const std::string&)> menuOf = [&](const std::string& path) -> QMenu* {
        if (path.empty())
            return nullptr;
        if (const auto it = menus.find(path); it != menus.end())
            return it->second;
        const auto slash = path.rfind('/');
        QMenu* menu = nullptr;
        if (slash == std::string::npos) {
            menu = menuBar()->addMenu(toQString(path));
        } else {
            // The parent first, at any depth.
            QMenu* parent = menuOf(path.substr(0, slash));
            menu = parent->addMenu(toQString(path.substr(slash + 1)));
        }
        menus[path] = menu;
        connect(menu, &QMenu::aboutToShow, this, &TKuzMainForm::refreshChecks);
        return menu;
    };
    // The menu bar in the order a surveyor knows it; a family's new menu goes at the end.
    static constexpr std::string_view order[] = {
        "&Filer",  "&Rediger",      "&Udvælg"_cp,  "V&algte",  "Te&gn", "&Tekst",
        "&Mål"_cp, "&Konstruktion", "&3D",         "&Zoom",    "&Vis",  "&Par",
        "&WMS",    "Resultat&fil",  "P&rogrammer", "&Hjælp"_cp};
    for (std::string_view name : order)
        menuOf(std::string(name));
    for (const Command& c : m_editor->commands().rows()) {
        auto* a = new QAction(toQString(c.caption), this);
        if (!c.shortcut.empty())
            a->setShortcut(QKeySequence(QString::fromStdString(c.shortcut)));
        a->setEnabled(c.enabled());
        a->setCheckable(static_cast<bool>(c.checked));
        a->setObjectName(QString::fromStdString(c.id));
        const std::string id = c.id;
        connect(a, &QAction::triggered, this, [this, id] { run(id); });
        m_actions[c.id] = a;
        if (QMenu* menu = menuOf(c.menu))
            menu->addAction(a);
        else if (!c.shortcut.empty())
            addAction(a); // a key of the window without a menu item
    }
    m_fileMenu = menus["&Filer"];
    m_recentFiles = new base::TRecentFileList(this);
    m_recentFiles->setFileMenu(m_fileMenu);
    m_recentFiles->setIniFileName("\\Software\\zov\\kuz\\recentfiles");
    m_recentFiles->Loaded();
    connect(m_recentFiles, &base::TRecentFileList::clicked, this,
            [this](QAction*, const QString& file) {
                openCatalogueFile(*m_editor, file.toStdString(), false);
            });

    // The map's pop-up menus.
    // The map menu of the rest state, with its own captions.
    m_mapMenu = new QMenu(this);
    struct MapItem {
        std::string_view caption;
        const char* id; // nullptr: an item of a later family, shown disabled
    };
    static constexpr MapItem mapItems[] = {
        {"Redigér"_cp, "Redigr1Click"},
        {"Vælg objekt"_cp, "VlgObjekt1Click"},
        {"Zoom ind", "PopupZoomIndClick"},
        {"Zoom ud", "PopupZoomUdClick"},
        {"Tilpas", "Tilpas1Click"},
        {"Vindue Center", "PopupVindueCenterClick"},
        {"Vindue Center - Indtast", "PopupVindueCenterIndtastClick"},
        {"Panorér"_cp, "Panorer1Click"},
        {"Opdatér"_cp, "Opdater1Click"},
        {"Sluk/Tænd &Kvadrat-net"_cp, "Visnet1Click"},
    };
    for (const MapItem& m : mapItems) {
        QAction* item = m_mapMenu->addAction(toQString(m.caption));
        QAction* target = m.id ? action(m.id) : nullptr;
        item->setEnabled(target && target->isEnabled());
        if (target)
            connect(item, &QAction::triggered, target, &QAction::trigger);
    }
    QAction* arrangeItem = m_mapMenu->addAction(toQString("Arrangér menu'er"_cp));
    connect(arrangeItem, &QAction::triggered, this, [this] { arrangePalettes(); });
    QAction* fullScreen = m_mapMenu->addAction(toQString("Fuld skærm"_cp));
    connect(fullScreen, &QAction::triggered, this, [this] {
        // Borderless on the whole monitor, and back to the window as it was.
        if (isFullScreen())
            showNormal();
        else
            showFullScreen();
    });
    buildDrawingMenu();
}

void TKuzMainForm::buildDrawingMenu() {
    // The drawing menu of the drawing and picking modes, with its own captions. The
    // drawing commands are found by their place in "Te&gn" when the menu opens, so the
    // items work as soon as their family builds them.
    m_drawingMenu = new QMenu(this);
    struct DrawingItem {
        std::string_view caption;
        const char* id;                    // a command of the frame, or
        std::string_view drawingCaption{}; // the caption of a command of "Te&gn"
    };
    static constexpr DrawingItem items[] = {
        {"&Afbryd", nullptr, "&Afbryd"},
        {"&Indtast", nullptr, "&Indtast"},
        {"Indtast &dx,dy,dz", nullptr, "Indtast &dx,dy,dz"},
        {"&Slet sidste", nullptr, "&Slet sidste"},
        {"&Zoom ind", "PopupZoomIndClick"},
        {"Zoom &ud", "PopupZoomUdClick"},
        {"&Tilpas", "Tilpas1Click"},
        {"&Vindue Center", "PopupVindueCenterClick"},
        {"Vindue &Center - Indtast", "PopupVindueCenterIndtastClick"},
        {"&Opdatér"_cp, "Opdater1Click"},
    };
    const auto target = [this](const DrawingItem& item) -> const Command* {
        return item.id ? m_editor->commands().find(item.id)
                       : findMenuCommand(m_editor->commands(), "Te&gn"_cp, item.drawingCaption);
    };
    for (const DrawingItem& item : items) {
        QAction* a = m_drawingMenu->addAction(toQString(item.caption));
        connect(a, &QAction::triggered, this, [this, target, item] {
            if (const Command* c = target(item); c && c->enabled())
                run(c->id);
        });
    }
    connect(m_drawingMenu, &QMenu::aboutToShow, this, [this, target] {
        const QList<QAction*> actions = m_drawingMenu->actions();
        for (std::size_t i = 0; i < std::size(items); ++i) {
            const Command* c = target(items[i]);
            actions[static_cast<int>(i)]->setEnabled(c && c->enabled());
        }
    });
}

void TKuzMainForm::applyLargeLayout() {
    m_toolBar->setIconSize(QSize(48, 48));
    for (QAction* a : m_toolBar->actions()) {
        QWidget* button = qobject_cast<QToolButton*>(m_toolBar->widgetForAction(a));
        if (!button)
            continue;
        // At least 56 by 56: a button that shows its caption keeps it whole.
        button->setMinimumSize(56, 56);
        if (button->property("miniView").isValid()) {
            QFont font = button->font();
            font.setPointSize(9);
            button->setFont(font);
        }
    }
    if (m_codeBar)
        m_codeBar->applyLargeLayout();
    statusBar()->setFixedHeight(50);
    static constexpr int widths[] = {600, 600, 800};
    for (std::size_t i = 0; i < m_panels.size(); ++i)
        m_panels[i]->setMinimumWidth(widths[i]);
}

namespace {

// A palette: a tool window over the main window whose buttons run commands of the menus.
class PaletteWindow : public QWidget {
public:
    PaletteWindow(QWidget* owner, QAction* item) : QWidget(owner, Qt::Tool), m_item(item) {}

protected:
    void showEvent(QShowEvent* event) override {
        QWidget::showEvent(event);
        // A place stored for a monitor that is gone comes back inside the screen.
        const QRect screen = this->screen()->availableGeometry();
        QPoint at = pos();
        if (at.x() > screen.right())
            at.setX(screen.right() - width() - 2);
        if (at.y() > screen.bottom())
            at.setY(screen.bottom() - height() - 2);
        // It never covers the main window's menu bar: one that would opens just below it.
        if (auto* main = qobject_cast<QMainWindow*>(parentWidget())) {
            const QMenuBar* bar = main->menuBar();
            const QRect barArea(bar->mapToGlobal(QPoint(0, 0)), bar->size());
            const QRect frame(at, frameGeometry().size());
            if (frame.intersects(barArea))
                at.setY(at.y() + barArea.bottom() + 1 - frame.top());
        }
        move(at);
        m_item->setChecked(true);
    }
    void closeEvent(QCloseEvent* event) override {
        m_item->setChecked(false);
        QWidget::closeEvent(event);
    }

private:
    QAction* m_item;
};

} // namespace

void TKuzMainForm::buildPalettes() {
    QMenu* viewMenu = nullptr;
    for (QAction* a : menuBar()->actions())
        if (a->text() == "&Vis")
            viewMenu = a->menu();
    if (!viewMenu)
        viewMenu = menuBar()->addMenu("&Vis");
    QMenu* menus = viewMenu->addMenu("&Menuer");
    for (const Palette& p : palettes()) {
        QAction* item = menus->addAction(toQString(p.menuItem));
        item->setCheckable(true);
        auto* window = new PaletteWindow(this, item);
        window->setWindowTitle(toQString(p.caption));
        window->setObjectName(
            QString::fromStdString(std::string(p.stateKey.substr(p.stateKey.rfind('\\') + 1))));
        auto* layout = new QHBoxLayout(window);
        layout->setContentsMargins(1, 1, 1, 1);
        layout->setSpacing(1);
        for (const PaletteButton& b : p.buttons) {
            auto* button = new QToolButton(window);
            button->setText(toQString(b.hint));
            button->setToolTip(toQString(b.hint));
            const Command* c = b.commandId.empty()
                                   ? m_editor->commands().findByCaption(b.command)
                                   : m_editor->commands().find(std::string(b.commandId));
            button->setEnabled(c && c->enabled());
            if (c) {
                const std::string id = c->id;
                connect(button, &QToolButton::clicked, this, [this, id] {
                    if (!m_editor->checkDrawing())
                        run(id);
                    activateWindow();
                });
            }
            layout->addWidget(button);
        }
        connect(item, &QAction::triggered, window, [window, item] {
            window->show();
            item->setChecked(true);
        });
        m_paletteWindows.push_back(window);
        m_paletteItems.push_back(item);
    }
    QAction* arrange = viewMenu->addAction(toQString("Arrangér &menu'er"_cp));
    connect(arrange, &QAction::triggered, this, &TKuzMainForm::arrangePalettes);
}

void TKuzMainForm::arrangePalettes() {
    // Stacked along the right edge of the map, from its top down.
    const QPoint mapTop = m_map->mapToGlobal(QPoint(m_map->width(), 0));
    int top = mapTop.y();
    for (QWidget* w : m_paletteWindows) {
        if (!w->isVisible())
            continue;
        w->move(mapTop.x() - w->frameGeometry().width(), top);
        top += w->frameGeometry().height() + 12;
    }
}

void TKuzMainForm::menusDialog() {
    // TselMenuF ("Menuer"): which palettes show, arrange them, keep their places.
    QDialog dialog(this);
    dialog.setWindowTitle("Menuer");
    dialog.setObjectName("TselMenuF");
    auto* layout = new QVBoxLayout(&dialog);
    auto* list = new QListWidget(&dialog);
    list->setObjectName("CheckListBox1");
    const auto table = palettes();
    for (std::size_t i = 0; i < table.size(); ++i) {
        // The dialog names a palette as its item of "&Menuer" does.
        const QString caption = toQString(plainCaption(table[i].menuItem));
        auto* item = new QListWidgetItem(caption, list);
        item->setCheckState(m_paletteWindows[i]->isVisible() ? Qt::Checked : Qt::Unchecked);
    }
    auto* arrange = new QCheckBox(toQString("Arrangér menu'er"_cp), &dialog);
    auto* keep = new QCheckBox("Fasthold placeringer", &dialog);
    keep->setChecked(m_keepMenuPlacements);
    layout->addWidget(list);
    layout->addWidget(arrange);
    layout->addWidget(keep);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText("OK");
    buttons->button(QDialogButtonBox::Cancel)->setText("Afbryd");
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    if (dialog.exec() == QDialog::Accepted) {
        for (std::size_t i = 0; i < table.size(); ++i) {
            const bool on = list->item(static_cast<int>(i))->checkState() == Qt::Checked;
            m_paletteWindows[i]->setVisible(on);
            m_paletteItems[i]->setChecked(on);
        }
        if (arrange->isChecked())
            arrangePalettes();
        m_keepMenuPlacements = keep->isChecked();
    }
    activateWindow();
}

void TKuzMainForm::restoreMenusReg() {
    const std::string group = "kuz/menus";
    const auto list = palettes();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string key = platform::Settings::keyPath(list[i].stateKey);
        if (const auto geometry = m_settings.bytes(key, "geometry"))
            m_paletteWindows[i]->restoreGeometry(QByteArray::fromStdString(*geometry));
        const auto stored = m_settings.text(group, "menu" + std::to_string(list[i].flag));
        if (stored && paletteFlagOn(*stored))
            m_paletteWindows[i]->show();
    }
    const auto keep = m_settings.text(group, "KeepMenuPlacements");
    m_keepMenuPlacements = keep && paletteFlagOn(*keep);
}

void TKuzMainForm::saveMenusReg() {
    const std::string group = "kuz/menus";
    const auto list = palettes();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string key = platform::Settings::keyPath(list[i].stateKey);
        m_settings.setBytes(key, "geometry", m_paletteWindows[i]->saveGeometry().toStdString());
        m_settings.setText(group, "menu" + std::to_string(list[i].flag),
                           m_paletteWindows[i]->isVisible() ? "1" : "0");
    }
    m_settings.setText(group, "menu2", "0");
    m_settings.setText(group, "KeepMenuPlacements", m_keepMenuPlacements ? "1" : "0");
    m_settings.sync();
}

void TKuzMainForm::buildToolBar() {
    m_toolBar = addToolBar(toQString("Værktøjer"_cp));
    m_toolBar->setObjectName("ToolBar1");
    m_toolBar->setToolTip(toQString("Højeklik for at vælge aktive knap-menuer"_cp));
    m_toolBar->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_toolBar, &QWidget::customContextMenuRequested, this, [this] { menusDialog(); });
    struct Button {
        const char* id;
        std::string_view text;
        ModeButton mode;
    };
    static constexpr Button buttons[] = {
        {"New1Click", "Ny fil", ModeButton::None},
        {"Open1Click", "Åbn fil"_cp, ModeButton::None},
        {"Save1Click", "Gem fil", ModeButton::None},
        {"Info1Click", "Info", ModeButton::Info},
        {"Zoomind1Click", "Zoom ind", ModeButton::ZoomIn},
        {"Zoomud1Click", "Zoom ud", ModeButton::ZoomOut},
        {"Panorer1Click", "Panorér"_cp, ModeButton::Pan},
        {"Tilpas1Click", "Tilpas", ModeButton::None},
        {"Opdater1Click", "Opdatér vindue"_cp, ModeButton::None},
        {"ForrigeVindueClick", "Forrige vindue", ModeButton::None},
        {"NaesteVindueClick", "Næste Vindue"_cp, ModeButton::None},
        {"Udsnit1Click", "1", ModeButton::None},
        {"Udsnit2Click", "2", ModeButton::None},
        {"Udsnit3Click", "3", ModeButton::None},
        {"Udsnit4Click", "4", ModeButton::None},
    };
    for (const Button& b : buttons) {
        auto* a = m_toolBar->addAction(toQString(b.text));
        a->setToolTip(toQString(b.text));
        const std::string id = b.id;
        connect(a, &QAction::triggered, this, [this, id] {
            if (!m_editor->checkDrawing())
                run(id);
        });
        if (b.mode != ModeButton::None) {
            a->setCheckable(true);
            m_modeButtons[b.mode] = a;
        }
        if (id.rfind("Udsnit", 0) == 0) {
            QWidget* button = m_toolBar->widgetForAction(a);
            button->setProperty("miniView", id[6] - '0');
            button->installEventFilter(this);
        }
    }
    // The boxes of the active code, the snaps and the labels on a row of their own under
    // the buttons, so that neither is cut off on a narrow window.
    addToolBarBreak();
    auto* boxes = addToolBar(toQString("Aktiv kode"));
    boxes->setObjectName("ToolBar2");
    boxes->setContextMenuPolicy(Qt::PreventContextMenu);
    m_codeBar = new ActiveCodeBar(
        boxes, *m_editor, [this](const std::string& id) { run(id); },
        [this] { m_map->setFocus(); });
}

void TKuzMainForm::buildStatusBar() {
    static constexpr int widths[] = {160, 320, 0};
    for (int i = 0; i < 3; ++i) {
        m_panels[i] = new QLabel(this);
        m_panels[i]->setObjectName(QString("StatusPanel%1").arg(i));
        m_panels[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        if (widths[i] > 0)
            m_panels[i]->setMinimumWidth(widths[i]);
        statusBar()->addWidget(m_panels[i], widths[i] > 0 ? 0 : 1);
    }
    m_panels[2]->installEventFilter(this);
    m_panels[1]->installEventFilter(this);
}

} // namespace zov::kuz::window
