// The menus, tool bar and context menu of the text editor window, as the window definition
// lists them. Ctrl+N, Ctrl+E and Ctrl+K stand on more than one item; one key each serves
// them, the record items first while they are enabled (so in a catalogue Ctrl+N adds point
// lines, in an XML file it starts a new text).
#include "base/core/project_parameters.h"
#include "base/ui/zov_param_form.h"
#include "catedit/ui/edit_form.h"

#include <Qsci/qsciscintilla.h>

#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

namespace zov::catedit {

namespace {

QAction* addItem(QMenu* menu, const char* objectName, const QString& caption,
                 const QKeySequence& key = {}) {
    auto* item = menu->addAction(caption);
    item->setObjectName(QLatin1String(objectName));
    if (!key.isEmpty())
        item->setShortcut(key);
    return item;
}

// An item that shows a key another item also carries; the window's own key serves both.
QAction* addSharedKeyItem(QMenu* menu, const char* objectName, const QString& caption,
                          const QString& keyText) {
    return addItem(menu, objectName, caption + QLatin1Char('\t') + keyText);
}

} // namespace

void TEditForm::buildMenus() {
    QMenuBar* bar = menuBar();
    buildFileMenu(bar);

    QMenu* edit = bar->addMenu(QStringLiteral("&Rediger"));
    connect(addItem(edit, "Undo1", QStringLiteral("&Undo")), &QAction::triggered, m_editor,
            &QsciScintilla::undo);
    connect(addItem(edit, "Redo1", QStringLiteral("&Redo")), &QAction::triggered, m_editor,
            &QsciScintilla::redo);
    edit->addSeparator();
    QAction* cut =
        addItem(edit, "Klip1", QStringLiteral("&Klip"), QKeySequence(Qt::CTRL | Qt::Key_X));
    QAction* copy =
        addItem(edit, "Kopier1", QStringLiteral("K&opier"), QKeySequence(Qt::CTRL | Qt::Key_C));
    QAction* paste =
        addItem(edit, "Sætind1", QStringLiteral("&Sæt ind"), QKeySequence(Qt::CTRL | Qt::Key_V));
    QAction* all =
        addItem(edit, "Vlgalt1", QStringLiteral("&Vælg alt"), QKeySequence(Qt::CTRL | Qt::Key_A));
    for (QAction* a : {cut, copy, paste, all})
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(cut, &QAction::triggered, m_editor, &QsciScintilla::cut);
    connect(copy, &QAction::triggered, m_editor, &QsciScintilla::copy);
    connect(paste, &QAction::triggered, m_editor, &QsciScintilla::paste);
    connect(all, &QAction::triggered, m_editor, [this] { m_editor->selectAll(true); });
    edit->addSeparator();
    connect(addItem(edit, "Hent1", QStringLiteral("&Hent")), &QAction::triggered, this,
            &TEditForm::Hent1Click);
    connect(addItem(edit, "Sg1", QStringLiteral("Sø&g"), QKeySequence(Qt::CTRL | Qt::Key_F)),
            &QAction::triggered, this, &TEditForm::Sg1Click);
    connect(addItem(edit, "Sgogerstat1", QStringLiteral("Søg og &erstat")), &QAction::triggered,
            this, &TEditForm::Sgogerstat1Click);
    QAction* highlight = addItem(edit, "Fremhv1", QStringLiteral("&Fremhæv"));
    highlight->setCheckable(true);
    connect(highlight, &QAction::triggered, this, &TEditForm::Fremhv1Click);
    connect(addItem(edit, "Gtil1", QStringLiteral("Gå &til"), QKeySequence(Qt::CTRL | Qt::Key_G)),
            &QAction::triggered, this, &TEditForm::Gtil1Click);
    connect(addSharedKeyItem(edit, "Redigrlinie1", QStringLiteral("&Redigér linie"),
                             QStringLiteral("Ctrl+E")),
            &QAction::triggered, this, &TEditForm::Redigr1Click);
    auto editMenuState = [this, cut, copy, paste] {
        const bool selected = m_editor->hasSelectedText();
        cut->setEnabled(selected);
        copy->setEnabled(selected);
        paste->setEnabled(!QApplication::clipboard()->text().isEmpty());
    };
    connect(edit, &QMenu::aboutToShow, this, editMenuState);
    connect(edit, &QMenu::aboutToHide, this, [cut, copy, paste] {
        // The keys work whatever the menu showed last.
        for (QAction* a : {cut, copy, paste})
            a->setEnabled(true);
    });

    QMenu* input = bar->addMenu(QStringLiteral("&Inddatér"));
    input->menuAction()->setObjectName(QStringLiteral("Inddatr1"));
    connect(addSharedKeyItem(input, "Punkt1", QStringLiteral("&Punkt"), QStringLiteral("Ctrl+N")),
            &QAction::triggered, this, &TEditForm::Nytpunkt1Click);
    connect(addItem(input, "Opstilling1", QStringLiteral("&Opstilling")), &QAction::triggered, this,
            &TEditForm::Opstilling1Click);
    connect(addItem(input, "Polrobs1", QStringLiteral("Po&lær obs")), &QAction::triggered, this,
            &TEditForm::Polrobs1Click);
    connect(addSharedKeyItem(input, "Kommentar1", QStringLiteral("&Kommentar"),
                             QStringLiteral("Ctrl+K")),
            &QAction::triggered, this, &TEditForm::Indstkommentar1Click);

    buildColumnAndSpecialMenus(bar);
    buildContextMenu(cut, copy, paste, editMenuState);
}

void TEditForm::buildFileMenu(QMenuBar* bar) {
    m_fileMenu = bar->addMenu(QStringLiteral("&Filer"));
    connect(addSharedKeyItem(m_fileMenu, "Ny1", QStringLiteral("&Ny"), QStringLiteral("Ctrl+N")),
            &QAction::triggered, this, &TEditForm::FileNew);
    connect(
        addItem(m_fileMenu, "Open1", QStringLiteral("Å&bn..."), QKeySequence(Qt::CTRL | Qt::Key_O)),
        &QAction::triggered, this, &TEditForm::Open1Click);
    connect(
        addItem(m_fileMenu, "Save1", QStringLiteral("&Gem"), QKeySequence(Qt::CTRL | Qt::Key_S)),
        &QAction::triggered, this, [this] { Save1Click(); });
    connect(addItem(m_fileMenu, "Saveas1", QStringLiteral("Ge&m som...")), &QAction::triggered,
            this, [this] { Saveas1Click(); });
    m_fileMenu->addSeparator();
    connect(addItem(m_fileMenu, "Print1", QStringLiteral("&Udskriv"),
                    QKeySequence(Qt::CTRL | Qt::Key_P)),
            &QAction::triggered, this, &TEditForm::FilePrint);
    connect(addItem(m_fileMenu, "Printersetup1", QStringLiteral("S&ideopsætning...")),
            &QAction::triggered, this, &TEditForm::Printersetup1Click);
    connect(addItem(m_fileMenu, "Printeropstning1", QStringLiteral("P&rinteropsætning...")),
            &QAction::triggered, this, &TEditForm::Printeropstning1Click);
    m_fileMenu->addSeparator();
    connect(addItem(m_fileMenu, "Parameteropstning1", QStringLiteral("&Indstillinger")),
            &QAction::triggered, this, &TEditForm::Parameteropstning1Click);
    connect(addItem(m_fileMenu, "Afslut1", QStringLiteral("&Afslut")), &QAction::triggered, this,
            &QWidget::close);
}

void TEditForm::buildColumnAndSpecialMenus(QMenuBar* bar) {
    QMenu* column = bar->addMenu(QStringLiteral("&Kolonne"));
    QAction* fill =
        addItem(column, "Udfyld1", QStringLiteral("&Udfyld"), QKeySequence(Qt::CTRL | Qt::Key_U));
    fill->setEnabled(false);
    connect(fill, &QAction::triggered, this, &TEditForm::Udfyld1Click);
    column->addSeparator();
    auto* modes = new QActionGroup(this);
    QAction* normal = addItem(column, "Normal1", QStringLiteral("&Normal"),
                              QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_N));
    QAction* lines = addItem(column, "Linje1", QStringLiteral("&Linje"),
                             QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_L));
    QAction* rect = addItem(column, "Kolonne1", QStringLiteral("&Kolonne"),
                            QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_K));
    for (QAction* a : {normal, lines, rect}) {
        a->setCheckable(true);
        modes->addAction(a);
    }
    normal->setChecked(true);
    connect(normal, &QAction::triggered, this, &TEditForm::Normal1Click);
    connect(lines, &QAction::triggered, this, &TEditForm::Linje1Click);
    connect(rect, &QAction::triggered, this, &TEditForm::Kolonne1Click);

    QMenu* special = bar->addMenu(QStringLiteral("S&peciel"));
    QMenu* sort = special->addMenu(QStringLiteral("&Sortér"));
    sort->menuAction()->setObjectName(QStringLiteral("Sortr1"));
    connect(addItem(sort, "Punktnr1", QStringLiteral("&Punktnr")), &QAction::triggered, this,
            &TEditForm::Punktnr1Click);
    connect(addItem(sort, "Kode1", QStringLiteral("&Kode")), &QAction::triggered, this,
            &TEditForm::Kode1Click);
    connect(addItem(sort, "Kode21", QStringLiteral("Kode - 2")), &QAction::triggered, this,
            &TEditForm::Kode21Click);
    QMenu* convert = special->addMenu(QStringLiteral("&Tegn-konvertering"));
    connect(addItem(convert, "AsciiWindows1", QStringLiteral("Ascii -> Windows")),
            &QAction::triggered, this, &TEditForm::AsciiWindows1Click);
    connect(addItem(convert, "WindowsAscii1", QStringLiteral("Windows --> Ascii")),
            &QAction::triggered, this, &TEditForm::WindowsAscii1Click);
    connect(addItem(convert, "WindowsUTF81", QStringLiteral("Windows -> UTF8")),
            &QAction::triggered, this, &TEditForm::WindowsUTF81Click);
    connect(addItem(convert, "UTF8Windows1", QStringLiteral("UTF8 -> Windows")),
            &QAction::triggered, this, &TEditForm::UTF8Windows1Click);
    connect(addItem(convert, "Urlencode1", QStringLiteral("UrlEncode")), &QAction::triggered, this,
            &TEditForm::Urlencode1Click);
    connect(addItem(convert, "UrlDecode1", QStringLiteral("UrlDecode")), &QAction::triggered, this,
            &TEditForm::UrlDecode1Click);
    connect(addItem(special, "Formatering1", QStringLiteral("&Formatering")), &QAction::triggered,
            this, &TEditForm::Formatering1Click);
    QAction* colouring =
        addItem(special, "Linjefarvekodning1", QStringLiteral("&Linje farvekodning"));
    colouring->setCheckable(true);
    connect(colouring, &QAction::triggered, this, &TEditForm::toggleLineColouring);
    QAction* wrap = addItem(special, "OmbrydTekst1", QStringLiteral("&Ombryd Tekst"));
    wrap->setCheckable(true);
    connect(wrap, &QAction::triggered, this, &TEditForm::toggleWordWrap);
    QAction* numbers = addItem(special, "Vislinjenumre1", QStringLiteral("Vis &linjenumre"));
    numbers->setCheckable(true);
    connect(numbers, &QAction::triggered, this, &TEditForm::toggleLineNumbers);
    QAction* comments =
        addItem(special, "Kommenterertilfra1", QStringLiteral("&Kommentarer til/fra"));
    comments->setEnabled(false);
    connect(comments, &QAction::triggered, this, &TEditForm::Kommenterertilfra1Click);

    QMenu* about = bar->addMenu(QStringLiteral("&Om"));
    connect(addItem(about, "Skrifttype1", QStringLiteral("&Skrifttype")), &QAction::triggered, this,
            &TEditForm::chooseFont);
    connect(addItem(about, "astaturgenveje1", QStringLiteral("&Tastaturgenveje")),
            &QAction::triggered, this, &TEditForm::astaturgenveje1Click);
    connect(addItem(about, "Om1", QStringLiteral("&Om...")), &QAction::triggered, this,
            &TEditForm::Om1Click);
}

void TEditForm::buildContextMenu(QAction* cut, QAction* copy, QAction* paste,
                                 const std::function<void()>& editMenuState) {
    // The context menu.
    auto* popup = new QMenu(this);
    popup->setObjectName(QStringLiteral("PopupMenu1"));
    popup->addAction(cut);
    popup->addAction(copy);
    popup->addAction(paste);
    popup->addSeparator();
    connect(addSharedKeyItem(popup, "Redigrlinie2", QStringLiteral("&Redigér linie"),
                             QStringLiteral("Ctrl+E")),
            &QAction::triggered, this, &TEditForm::Redigr1Click);
    connect(addSharedKeyItem(popup, "Nytpunkt1", QStringLiteral("Nyt &punkt"),
                             QStringLiteral("Ctrl+N")),
            &QAction::triggered, this, &TEditForm::Nytpunkt1Click);
    connect(addSharedKeyItem(popup, "Indstkommentar1", QStringLiteral("&Indsæt kommentar"),
                             QStringLiteral("Ctrl+K")),
            &QAction::triggered, this, &TEditForm::Indstkommentar1Click);
    popup->addSeparator();
    connect(addItem(popup, "Makrostart1", QStringLiteral("Makro start/stop"),
                    QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R)),
            &QAction::triggered, this, &TEditForm::Makrostart1Click);
    QAction* play = addItem(popup, "Makroafspil1", QStringLiteral("Makro afspil"),
                            QKeySequence(Qt::CTRL | Qt::Key_M));
    play->setEnabled(false);
    connect(play, &QAction::triggered, this, &TEditForm::Makroafspil1Click);
    auto* playAlternate = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P), this);
    connect(playAlternate, &QShortcut::activated, this, [this, play] {
        if (play->isEnabled())
            Makroafspil1Click();
    });
    // Actions of the context menu answer their keys while it is closed.
    addActions(popup->actions());
    connect(m_editor, &QWidget::customContextMenuRequested, this,
            [this, popup, editMenuState](const QPoint& at) {
                editMenuState();
                popup->exec(m_editor->mapToGlobal(at));
                for (QAction* a : popup->actions())
                    if (a->objectName() == QLatin1String("Klip1") ||
                        a->objectName() == QLatin1String("Kopier1") ||
                        a->objectName() == QLatin1String("Sætind1"))
                        a->setEnabled(true);
            });

    auto shared = [this](QKeySequence key, std::function<void()> run) {
        auto* shortcut = new QShortcut(key, this);
        connect(shortcut, &QShortcut::activated, this, std::move(run));
    };
    shared(QKeySequence(Qt::CTRL | Qt::Key_N), [this] {
        if (action(QStringLiteral("Nytpunkt1"))->isEnabled())
            Nytpunkt1Click();
        else
            FileNew();
    });
    shared(QKeySequence(Qt::CTRL | Qt::Key_E), [this] {
        if (action(QStringLiteral("Redigrlinie2"))->isEnabled())
            Redigr1Click();
    });
    shared(QKeySequence(Qt::CTRL | Qt::Key_K), [this] {
        if (action(QStringLiteral("Indstkommentar1"))->isEnabled())
            Indstkommentar1Click();
    });
}

void TEditForm::buildToolBar() {
    QToolBar* bar = addToolBar(QStringLiteral("Værktøjer"));
    bar->setObjectName(QStringLiteral("ToolBar1"));
    bar->setIconSize(QSize(24, 24));
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    bar->setMovable(false);
    auto button = [&](const QString& text, QStyle::StandardPixmap pixmap, const QString& theme,
                      auto slot) {
        QAction* a = bar->addAction(QIcon::fromTheme(theme, style()->standardIcon(pixmap)), text);
        a->setToolTip(text);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    button(QStringLiteral("Ny fil"), QStyle::SP_FileIcon, QStringLiteral("document-new"),
           [this] { FileNew(); });
    button(QStringLiteral("Åbn fil"), QStyle::SP_DialogOpenButton, QStringLiteral("document-open"),
           [this] { Open1Click(); });
    button(QStringLiteral("Gem"), QStyle::SP_DialogSaveButton, QStringLiteral("document-save"),
           [this] { Save1Click(); });
    QAction* copy = button(QStringLiteral("Kopier"), QStyle::SP_FileDialogDetailedView,
                           QStringLiteral("edit-copy"), [this] { m_editor->copy(); });
    button(QStringLiteral("Klip"), QStyle::SP_TrashIcon, QStringLiteral("edit-cut"),
           [this] { m_editor->cut(); });
    button(QStringLiteral("Sæt ind"), QStyle::SP_FileDialogContentsView,
           QStringLiteral("edit-paste"), [this] { m_editor->paste(); });
    button(QStringLiteral("Udskriv"), QStyle::SP_ComputerIcon, QStringLiteral("document-print"),
           [this] { FilePrint(); });
    m_copyButton = qobject_cast<QToolButton*>(bar->widgetForAction(copy));
    if (m_copyButton)
        m_copyButton->setEnabled(false);
}

void TEditForm::Parameteropstning1Click() {
    // The suite's general settings, made for this opening and freed with it, on the page
    // "Generelle"; "&OK" stores them and writes kelu.par, and nothing here is read again.
    base::TZOVParamForm form(base::projectParameters(), this);
    for (int i = 0; i < form.pages()->count(); ++i)
        if (form.pages()->tabText(i) == QStringLiteral("Generelle"))
            form.pages()->setCurrentIndex(i);
    form.exec();
}

} // namespace zov::catedit
