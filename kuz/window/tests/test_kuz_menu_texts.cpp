// The editor's texts as the user reads them, all windows at once: every menu item of the
// main form (sub-menus, the map's pop-up menus, the tool bar and the palettes' buttons),
// every caption and menu path of the command table, what each command shows when it
// starts (function name, prompt, status panels, messages and questions, also after a
// few clicks on the map), and every window a command opens through its menu item. A
// Danish letter written as UTF-8 where Windows-1252 is expected (or converted twice)
// reads as "Ã¸" or "â€" on the screen; an access key '&' at the end of a caption or
// before a blank underlines nothing.
//
// Under Xvfb (its own ctest entry) a sample of dialogs is opened through the menu items
// and saved as pictures in the build folder, with each top-level menu, pop-up menu and
// palette, Qt's own message boxes and file dialogs included.

#include "base/ui/base_ui_port.h"
#include "command_sweep.h"
#include "demo_project.h"
#include "kuz/model/catalogue_loader.h"
#include "kuz/window/headless_editor.h"
#include "kuz/window/kuz_main_form.h"
#include "kuz/window/palettes.h"
#include "platform/cp1252.h"
#include "platform/fake_ui_port.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/settings.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <set>

using namespace zov;
using namespace zov::kuz;
using namespace zov::kuz::window;

namespace {

// What is wrong with a text the user reads, or an empty string.
QString textFault(const QString& text) {
    for (const char* sign : {"Ã", "Â", "â€", "\xEF\xBF\xBD"})
        if (text.contains(QString::fromUtf8(sign)))
            return "mojibake";
    // A Danish letter that went through the code page twice comes back as '?' in a word.
    for (qsizetype i = 1; i + 1 < text.size(); ++i)
        if (text[i] == '?' && text[i - 1].isLetter() && text[i + 1].isLetter())
            return "'?' inside a word";
    return {};
}

// The same for a caption: also every access key '&' ("&&" is a plain ampersand) stands
// before a letter or digit.
QString captionFault(const QString& caption) {
    if (QString fault = textFault(caption); !fault.isEmpty())
        return fault;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] != '&')
            continue;
        if (i + 1 < caption.size() && caption[i + 1] == '&') {
            ++i;
            continue;
        }
        if (i + 1 >= caption.size() || !caption[i + 1].isLetterOrNumber())
            return "'&' without a letter after it";
    }
    return {};
}

class Faults {
public:
    void text(const QString& where, const QString& text) { add(where, text, textFault(text)); }
    void caption(const QString& where, const QString& text) {
        add(where, text, captionFault(text));
    }
    // Windows-1252 texts of the editor, as the form shows them.
    void text(const QString& where, std::string_view cp1252) {
        text(where, platform::toQString(cp1252));
    }
    void caption(const QString& where, std::string_view cp1252) {
        caption(where, platform::toQString(cp1252));
    }
    void fault(const QString& where, const QString& text, const QString& why) {
        add(where, text, why);
    }
    bool empty() const { return m_lines.isEmpty(); }
    QByteArray report() const { return m_lines.join('\n').toUtf8(); }

private:
    void add(const QString& where, const QString& text, const QString& fault) {
        if (!fault.isEmpty())
            m_lines << where + ": \"" + text + "\": " + fault;
    }
    QStringList m_lines;
};

void walkMenu(Faults& faults, QMenu* menu, const QString& path) {
    for (QAction* a : menu->actions()) {
        if (a->isSeparator())
            continue;
        const QString where = path + " > " + a->text();
        faults.caption(where, a->text());
        if (a->menu())
            walkMenu(faults, a->menu(), where);
    }
}

// Every text a window shows: its caption, labels, buttons (with their access keys), group
// and tab captions, list items, column headers and hints.
void walkWindow(Faults& faults, QWidget* window, const QString& where) {
    faults.text(where + " caption", window->windowTitle());
    for (QWidget* w : window->findChildren<QWidget*>()) {
        faults.text(where + " hint", w->toolTip());
        if (auto* label = qobject_cast<QLabel*>(w))
            faults.text(where + " label", label->text());
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            faults.caption(where + " button", button->text());
        else if (auto* group = qobject_cast<QGroupBox*>(w))
            faults.text(where + " group", group->title());
        else if (auto* tabs = qobject_cast<QTabWidget*>(w))
            for (int i = 0; i < tabs->count(); ++i)
                faults.caption(where + " tab", tabs->tabText(i));
        else if (auto* box = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < box->count(); ++i)
                faults.text(where + " list", box->itemText(i));
        else if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
            const QAbstractItemModel* model = view->model();
            if (!model)
                continue;
            for (int c = 0; c < model->columnCount(); ++c)
                faults.text(where + " column", model->headerData(c, Qt::Horizontal).toString());
            for (int r = 0; r < std::min(model->rowCount(), 50); ++r)
                faults.text(where + " row", model->index(r, 0).data().toString());
        }
    }
    for (QMenu* menu : window->findChildren<QMenu*>())
        walkMenu(faults, menu, where + " menu");
}

// A user-interface port that records every text and takes the road on: it says yes to a
// question of yes or no, "Nej" to one of three answers, cancels every file choice, and
// either cancels every entry or takes the value it offers (as a user pressing OK would;
// a command that keeps asking is answered with cancel after a while).
class ProbeUiPort final : public platform::UiPort {
public:
    explicit ProbeUiPort(bool takeOffered) : m_takeOffered(takeOffered) {}
    std::vector<std::pair<std::string, std::string>> texts; // what, Windows-1252 text

    void showError(std::string_view t) override { add("error", t); }
    void showInfo(std::string_view t, std::string_view caption) override {
        add("info", t);
        add("info caption", caption);
    }
    bool accept(std::string_view t) override {
        add("question", t);
        return true;
    }
    platform::ConfirmAnswer confirm(std::string_view t) override {
        add("question", t);
        return platform::ConfirmAnswer::No;
    }
    std::optional<std::string> promptText(std::string_view caption, std::string_view label,
                                          std::string_view initial) override {
        prompt(caption, label, initial);
        if (!taking())
            return std::nullopt;
        return std::string(initial);
    }
    std::optional<int> promptInteger(std::string_view caption, std::string_view label,
                                     int initial) override {
        prompt(caption, label, {});
        if (!taking())
            return std::nullopt;
        return initial;
    }
    std::optional<double> promptReal(std::string_view caption, std::string_view label,
                                     double initial) override {
        prompt(caption, label, {});
        if (!taking())
            return std::nullopt;
        return initial;
    }
    std::optional<int> choose(std::string_view caption, const std::vector<std::string>& items,
                              int) override {
        add("choice caption", caption);
        for (const std::string& item : items)
            add("choice", item);
        return std::nullopt;
    }
    std::optional<std::string> selectFile(const platform::FileRequest& request) override {
        add("file dialog caption", request.caption);
        add("file filter", request.filter);
        return std::nullopt;
    }
    void beginWait(std::string_view t) override { add("wait", t); }
    void endWait() override {}
    void processEvents() override {}
    void setStatus(int panel, std::string_view t) override {
        add("status " + std::to_string(panel), t);
    }

private:
    bool taking() { return m_takeOffered && ++m_taken <= 20; }
    void add(std::string what, std::string_view t) {
        if (!t.empty())
            texts.emplace_back(std::move(what), std::string(t));
    }
    void prompt(std::string_view caption, std::string_view label, std::string_view initial) {
        add("entry caption", caption);
        add("entry label", label);
        add("entry value", initial);
    }
    bool m_takeOffered;
    int m_taken = 0;
};

} // namespace

class TestKuzMenuTexts : public QObject {
    Q_OBJECT

private:
    test::DemoProject m_dir;
    QString shot(const QString& name) const {
        return QString::fromStdString(std::getenv("ZOV_BUILD_DIR")) + "/" + name;
    }

private slots:
    void initTestCase() {
        QVERIFY2(m_dir.copyDemo(),
                 "the demo project did not copy (ZOV_SOURCE_DIR is set by ctest)");
    }

    // Every item the main form shows: the menu bar with its sub-menus, the map's pop-up
    // menus, the tool bar and the palettes' buttons (each naming a command the table has).
    void everyMenuItemAndButtonReadsRight() {
        platform::FakeUiPort ui;
        platform::ScopedUiPort scoped(ui);
        platform::Settings settings(m_dir.settingsFile());
        TKuzMainForm form(settings);
        QVERIFY(form.FormCreate({m_dir.project(), "demo.pkt"}));
        form.finishStartUp();

        Faults faults;
        for (QAction* top : form.menuBar()->actions()) {
            faults.caption("menu bar", top->text());
            if (top->menu())
                walkMenu(faults, top->menu(), top->text());
        }
        // The pop-up menus of the map and of the drawing belong to the form itself; the
        // menu bar's menus belong to the bar.
        int popups = 0;
        for (QMenu* menu : form.findChildren<QMenu*>(Qt::FindDirectChildrenOnly)) {
            walkMenu(faults, menu, "pop-up menu");
            ++popups;
        }
        QVERIFY(popups >= 2);
        // An item of the map menu whose command is built runs it ("Vælg objekt" selects
        // an object in mode 901).
        QAction* selectObject = nullptr;
        for (QMenu* menu : form.findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
            for (QAction* a : menu->actions())
                if (a->text() == QString::fromUtf8("Vælg objekt"))
                    selectObject = a;
        QVERIFY(selectObject && selectObject->isEnabled());
        selectObject->trigger();
        QCOMPARE(form.editor().mode(), mode::selectObject);
        form.editor().InfoState();
        for (QToolBar* bar : form.findChildren<QToolBar*>())
            for (QAction* a : bar->actions()) {
                faults.caption("tool bar", a->text());
                faults.text("tool bar hint", a->toolTip());
            }
        QCOMPARE(form.paletteWindows().size(), palettes().size());
        for (QWidget* window : form.paletteWindows()) {
            faults.text("palette caption", window->windowTitle());
            for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
                faults.caption("palette " + window->windowTitle(), b->text());
                faults.text("palette hint", b->toolTip());
            }
        }
        for (const Palette& p : palettes())
            for (const PaletteButton& b : p.buttons)
                if (!form.editor().commands().findByCaption(b.command))
                    faults.fault("palette " + platform::toQString(p.caption),
                                 platform::toQString(b.command), "no command of this caption");
        QVERIFY2(faults.empty(), faults.report().constData());
    }

    // The command table's captions and menu paths, the mode table's names, and what each
    // built command shows when it starts and after up to three clicks on the map, on
    // a fresh editor with the demo catalogue with everything selected; once with every
    // entry cancelled, once with every offered value taken.
    void everyCommandReadsRightWhenItStarts() {
        Faults faults;
        std::vector<std::string> ids;
        {
            HeadlessEditor table;
            for (const Command& c : table.editor().commands().rows()) {
                const QString id = QString::fromStdString(c.id);
                faults.caption("caption of " + id, c.caption);
                std::string_view menu = c.menu;
                for (std::size_t at = 0; at != std::string_view::npos;) {
                    const std::size_t slash = menu.find('/', at);
                    faults.caption("menu of " + id, menu.substr(at, slash - at));
                    at = slash == std::string_view::npos ? slash : slash + 1;
                }
                if (c.enabled())
                    ids.push_back(c.id);
            }
            for (const ModeRow& m : table.editor().modes().rows())
                faults.text(QString::fromStdString("mode " + toText(m.mode)), m.name);
        }
        QVERIFY(ids.size() > 100);

        const std::string catalogue = m_dir.project() + "/demo.pkt";
        const std::set<std::string> leftOut = {
            "Exit1Click", // closes the window: nothing to read
        };
        for (const bool takeOffered : {false, true})
            for (const std::string& id : ids) {
                if (leftOut.count(id))
                    continue;
                ProbeUiPort ui(takeOffered);
                platform::ScopedUiPort scoped(ui);
                HeadlessEditor run;
                LoadOptions options;
                options.showWait = false;
                QVERIFY(loadCatalogue(run.model(), catalogue, options));
                for (punkttype* p = run.model().pointHead; p; p = p->next)
                    run.model().setSelected(p, true);
                for (txt_type* t = run.model().textHead; t; t = t->next)
                    run.model().setSelected(t, true);
                run.editor().plotpunkter();
                run.editor().InfoState();
                ui.texts.clear();
                const QString where = QString::fromStdString(id);
                run.editor().runCommand(id);
                faults.text(where + " function name", run.editor().functionName);
                faults.text(where + " prompt", run.editor().prompt);
                // The next steps' prompts, where the command waits for the map.
                for (const PixelPoint at : {PixelPoint{400, 300}, {520, 360}, {300, 220}}) {
                    if (run.editor().inMode(mode::info))
                        break;
                    run.clickPixel(at);
                    faults.text(where + " prompt after a click", run.editor().prompt);
                    faults.text(where + " function name after a click", run.editor().functionName);
                }
                for (const auto& [what, text] : ui.texts)
                    faults.text(where + " " + QString::fromStdString(what), text);
            }
        QVERIFY2(faults.empty(), faults.report().constData());
    }

    // A sample of dialogs of the families opened through their menu items, Qt's own
    // message boxes and file dialogs included: every text they show reads right. Every
    // modal window that opens is read and cancelled; a window without modality that a
    // command leaves open is read and closed. Under Xvfb (test_kuz_menu_texts_xvfb) each
    // is also saved as a picture, with each top-level menu, pop-up menu and palette.
    void sampleOfDialogsReadsRight() {
        const bool pictures = QGuiApplication::platformName() != "offscreen";
        const auto save = [&](QWidget* w, const QString& name) {
            if (pictures)
                w->grab().save(shot(name));
        };
        Faults faults;
        base::BaseUiPort ui; // Qt's Danish texts, as the program has them
        platform::ScopedUiPort scoped(ui);
        QString label = "start";
        QStringList titles;
        int modals = 0;
        QDialog* grabbed = nullptr;
        QTimer closer;
        closer.setInterval(0);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            // A window that keeps itself open a moment (the about box) is saved once.
            if (dialog == grabbed) {
                dialog->reject();
                return;
            }
            grabbed = dialog;
            const QString name = QString("kuz-dialog-%1-%2.png").arg(label).arg(++modals);
            walkWindow(faults, dialog, label);
            save(dialog, name);
            titles << label + ": " + dialog->windowTitle() + " (" + name + ")";
            dialog->reject();
        });
        closer.start();

        platform::Settings settings(m_dir.settingsFile());
        TKuzMainForm form(settings);
        QVERIFY(form.FormCreate({m_dir.project(), "demo.pkt"}));
        form.resize(1200, 800);
        form.show();
        form.finishStartUp();
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        int menuNumber = 0;
        for (QAction* top : form.menuBar()->actions()) {
            QMenu* menu = top->menu();
            if (!menu)
                continue;
            menu->popup(form.mapToGlobal(QPoint(20 + 60 * menuNumber, 30)));
            QTRY_VERIFY(menu->isVisible());
            save(menu, QString("kuz-menu-%1.png").arg(++menuNumber));
            menu->hide();
        }

        // The map's pop-up menus and the palettes.
        int popupNumber = 0;
        for (QMenu* menu : form.findChildren<QMenu*>(Qt::FindDirectChildrenOnly)) {
            menu->popup(form.mapToGlobal(QPoint(300, 200)));
            QTRY_VERIFY(menu->isVisible());
            save(menu, QString("kuz-popup-%1.png").arg(++popupNumber));
            menu->hide();
        }
        int paletteNumber = 0;
        for (QWidget* palette : form.paletteWindows()) {
            palette->show();
            QVERIFY(QTest::qWaitForWindowExposed(palette));
            save(palette, QString("kuz-palette-%1.png").arg(++paletteNumber));
            palette->close();
        }

        const char* const sample[] = {
            "PopupVindueCenterIndtastClick", // the frame's coordinate dialog
            "Shapeformat1Click",             // exchange
            "CirkCirk11Click",               // construction
            "Gruppe1Click",                  // selection
            "Snappunkt1Click",               // snap of the drawing family
            "Hent1Click",                    // Qt's file dialog
            "Hjdekurver1Click",              // terrain
            "IndstillingerKUZ1Click",        // settings
            "FarverCursor1Click",            // display
            "Omkuz1Click",                   // about
            "Koteinterval1Click",            // the prompt window and a message box
            "Volumenberegning1Click",        // terrain and selection
            "SaveAs1Click",                  // Qt's file dialog for saving
            "Shapeformat2Click",             // exchange, export
            "polygonoperationer2Click",      // polygon operations, a kept window
            "Print1Click",                   // print set-up, without modality
            "IndstillingerZOV1Click",        // project settings
            "Konverterkoder1Click",          // code conversion
            "Tastaturgenveje1Click",         // the keys
            "SkitseFarveClick",              // the colour choice of the drawing family
            "Dantrekanter1Click",            // triangulation
            "KMLformat1Click",               // exchange, KML import
            "KMSTrans1Click",                // coordinate transformation
            "Database1Click",                // database set-up
            "Buffer1Click",                  // buffers, a kept window
            "Transformr1Click",              // transformation by common points
        };
        // The commands on the selection find one.
        form.action("Vlgalle1Click")->trigger();
        for (const char* id : sample) {
            QAction* item = form.action(id);
            QVERIFY2(item, id);
            if (!item->isEnabled()) {
                titles << QString(id) + ": disabled";
                continue;
            }
            QSet<QWidget*> before;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible())
                    before << w;
            label = id;
            modals = 0;
            grabbed = nullptr;
            item->trigger();
            QApplication::processEvents();
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && !before.contains(w) && !qobject_cast<QMenu*>(w)) {
                    const QString name = QString("kuz-window-%1.png").arg(id);
                    walkWindow(faults, w, id);
                    save(w, name);
                    titles << QString(id) + ": " + w->windowTitle() + " (" + name + ")";
                    w->close();
                }
            form.editor().InfoState();
        }
        closer.stop();
        qInfo().noquote() << titles.join('\n');
        QVERIFY2(faults.empty(), faults.report().constData());
    }

    // Off screen, every command of the sweep (command_sweep.h): every modal window it
    // opens (its questions answered with cancel) and every window it leaves open reads
    // right.
    void everyCommandsWindowsReadRight() {
        if (QGuiApplication::platformName() != "offscreen")
            QSKIP("read off screen (test_kuz_menu_texts)");
        Faults faults;
        base::BaseUiPort ui;
        platform::ScopedUiPort scoped(ui);
        QString label = "start";
        QTimer closer;
        closer.setInterval(0);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            walkWindow(faults, dialog, label);
            dialog->reject();
        });
        closer.start();
        platform::Settings settings(m_dir.settingsFile());
        TKuzMainForm form(settings);
        QVERIFY(form.FormCreate({m_dir.project(), "demo.pkt"}));
        form.resize(1200, 800);
        form.show();
        form.finishStartUp();
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        const int run = test::sweepCommands(
            form, [&](const std::string& id) { label = QString::fromStdString(id); },
            [&](QWidget* w) {
                walkWindow(faults, w, label);
                w->close();
            });
        closer.stop();
        QVERIFY(run > 100);
        QVERIFY2(faults.empty(), faults.report().constData());
    }
};

QTEST_MAIN(TestKuzMenuTexts)
#include "test_kuz_menu_texts.moc"
