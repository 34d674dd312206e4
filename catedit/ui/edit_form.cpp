#include "catedit/ui/edit_form.h"

#include "base/core/admin_lines.h"
#include "base/core/colour_tables.h"
#include "base/core/editor_parameters.h"
#include "base/core/project_parameters.h"
#include "base/core/project_settings.h"
#include "base/core/text.h"
#include "base/core/text_file.h"
#include "base/ui/about_box_editor.h"
#include "base/ui/conf_form.h"
#include "base/ui/drag_files_trg.h"
#include "base/ui/error_box.h"
#include "base/ui/file_win.h"
#include "base/ui/open_proj.h"
#include "base/ui/recent_file_list.h"
#include "catedit/core/block_edits.h"
#include "catedit/ui/background_document.h"
#include "catedit/ui/catalogue_lexer.h"
#include "catedit/ui/search_dialogs.h"
#include "catedit/ui/text_control.h"
#include "platform/atomic_file.h"
#include "platform/cp1252.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/settings.h"
#include "platform/ui_port.h"

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>
#include <Qsci/qscilexerhtml.h>
#include <Qsci/qscilexerjson.h>
#include <Qsci/qscilexerpascal.h>
#include <Qsci/qscilexersql.h>
#include <Qsci/qscilexerxml.h>
#include <Qsci/qscimacro.h>
#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QFontDialog>
#include <QFontInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace zov::catedit {

using namespace zov::platform::literals;
using platform::fromQString;
using platform::toQString;

namespace {

constexpr std::string_view editorKey = "editor";
constexpr std::string_view printKey = "editor/print";
constexpr std::string_view windowStateKey = "winstate/zoveditor";

QString upperExtensionOf(const QString& path) {
    const QString suffix = QFileInfo(path).suffix();
    return suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix.toUpper();
}

// What the status bar says when a file read as Windows-1252 is UTF-8.
QString utf8Hint() {
    return QStringLiteral(
        "Filen ser ud til at være UTF-8: Speciel, Tegn-konvertering, \"UTF8 -> Windows\" "
        "viser bogstaverne rigtigt");
}

bool isUntitled(const QString& path) {
    return QFileInfo(path).fileName() == QLatin1String(untitledName);
}

} // namespace

CodeTableKind& codeTableKind() {
    static CodeTableKind kind = CodeTableKind::None;
    return kind;
}

TEditForm::TEditForm(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("EditForm"));
    buildEditor();
    buildMenus();
    buildToolBar();

    auto* bar = statusBar();
    for (std::size_t i = 0; i < 3; ++i) {
        m_status[i] = new QLabel(bar);
        m_status[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        bar->addWidget(m_status[i], i == 1 ? 2 : 1);
    }
    showAllFields();
    setStatus(1, {});

    m_recent = new base::TRecentFileList(this);
    m_recent->setFileMenu(m_fileMenu);
    m_recent->setIniFileName("\\Software\\zov\\zoveditor");
    m_recent->setMaximum(8);
    m_recent->Loaded();
    connect(m_recent, &base::TRecentFileList::clicked, this,
            [this](QAction*, const QString& name) { RecentFileClick(name.trimmed()); });

    m_drag = new base::TDragFilesTrg(this);
    m_drag->setTarget(m_editor);
    connect(m_drag, &base::TDragFilesTrg::dropped, this, [this] { DropFiles(m_drag->fileList()); });

    m_timer = new QTimer(this);
    m_timer->setInterval(5000);
    connect(m_timer, &QTimer::timeout, this, &TEditForm::Timer1Timer);

    m_macro = new QsciMacro(m_editor);
    readRegistry();
    setCaption();
    resize(900, 700);
    restoreWindowState();
}

void TEditForm::restoreWindowState() {
    platform::Settings settings;
    if (const auto geometry = settings.bytes(windowStateKey, "geometry"))
        restoreGeometry(QByteArray::fromStdString(*geometry));
    // Position and size only: the window never starts minimised or maximised.
    setWindowState(Qt::WindowNoState);
    // A window left beyond the desktop (a screen that is gone) comes back to its middle.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect desktop = screen->virtualGeometry();
        QPoint at = pos();
        if (at.x() > desktop.right())
            at.setX(desktop.left() + (desktop.width() - width()) / 2);
        if (at.y() > desktop.bottom())
            at.setY(desktop.top() + (desktop.height() - height()) / 2);
        move(at);
    }
}

void TEditForm::saveWindowState() {
    platform::Settings settings;
    settings.setBytes(windowStateKey, "geometry", saveGeometry().toStdString());
}

TEditForm::~TEditForm() = default;

void TEditForm::applyDocumentSettings() {
    m_editor->setUtf8(true);
    m_editor->setTabWidth(4);
    m_editor->setIndentationsUseTabs(false);
    m_editor->setTabIndents(true);
    m_editor->setBackspaceUnindents(true);
}

void TEditForm::buildEditor() {
    m_editor = makeTextControl(this);
    m_editor->setObjectName(QStringLiteral("ZovEditor"));
    // The file's line ends stay as they are; new lines take the text's own.
    m_editor->SendScintilla(QsciScintillaBase::SCI_SETEOLMODE, QsciScintillaBase::SC_EOL_CRLF);
    m_catalogueLexer = new CatalogueLexer(this);
    m_editor->setLexer(m_catalogueLexer);
    m_editor->setCaretLineVisible(true);
    m_editor->setCaretLineBackgroundColor(QColor(240, 255, 255));
    QFont gutter(QStringLiteral("Courier New"));
    gutter.setPointSizeF(8.25);
    m_editor->setMarginsFont(gutter);
    m_editor->setMarginType(0, QsciScintilla::NumberMargin);
    m_editor->setMarginWidth(0, QStringLiteral("0000000"));
    m_editor->setMarginLineNumbers(0, false);
    m_editor->setMarginWidth(1, 0);
    m_editor->setEdgeMode(QsciScintilla::EdgeLine);
    m_editor->setEdgeColumn(1000);
    applyDocumentSettings();
    m_editor->SendScintilla(QsciScintillaBase::SCI_SETSCROLLWIDTHTRACKING, 1L);
    // Lines stay laid out while they are on the page: a very long line is measured once,
    // not again on every caret move.
    m_editor->SendScintilla(QsciScintillaBase::SCI_SETLAYOUTCACHE,
                            QsciScintillaBase::SC_CACHE_PAGE);
    m_editor->SendScintilla(QsciScintillaBase::SCI_SETVIRTUALSPACEOPTIONS,
                            QsciScintillaBase::SCVS_RECTANGULARSELECTION |
                                QsciScintillaBase::SCVS_USERACCESSIBLE);
    m_editor->SendScintilla(QsciScintillaBase::SCI_SETENDATLASTLINE, 0L);
    m_editor->setContextMenuPolicy(Qt::CustomContextMenu);

    // The window's own keys win over the text control's: Ctrl+Y deletes the line, as the
    // shortcut list says, and the menu keys reach the menus.
    QsciCommandSet* commands = m_editor->standardCommands();
    const QKeyCombination menuKeys[] = {
        Qt::CTRL | Qt::Key_N,           Qt::CTRL | Qt::Key_O,
        Qt::CTRL | Qt::Key_S,           Qt::CTRL | Qt::Key_P,
        Qt::CTRL | Qt::Key_E,           Qt::CTRL | Qt::Key_K,
        Qt::CTRL | Qt::Key_U,           Qt::CTRL | Qt::Key_M,
        Qt::CTRL | Qt::Key_G,           Qt::CTRL | Qt::Key_F,
        Qt::CTRL | Qt::Key_L,           Qt::CTRL | Qt::Key_Y,
        Qt::CTRL | Qt::ALT | Qt::Key_N, Qt::CTRL | Qt::ALT | Qt::Key_L,
        Qt::CTRL | Qt::ALT | Qt::Key_K,
    };
    for (const QKeyCombination combination : menuKeys) {
        const int key = combination.toCombined();
        if (QsciCommand* bound = commands->boundTo(key)) {
            if (bound->key() == key)
                bound->setKey(0);
            else
                bound->setAlternateKey(0);
        }
    }
    if (QsciCommand* del = commands->find(QsciCommand::LineDelete))
        del->setKey((Qt::CTRL | Qt::Key_Y).toCombined());
    if (QsciCommand* redo = commands->find(QsciCommand::Redo))
        redo->setKey((Qt::CTRL | Qt::SHIFT | Qt::Key_Z).toCombined());

    setCentralWidget(m_editor);
    m_editor->installEventFilter(this);
    m_editor->viewport()->installEventFilter(this);
    // The control tells of no single insertion (text_control.h): a change of the text shows
    // in its update notice.
    const long blinkPeriod = m_editor->SendScintilla(QsciScintillaBase::SCI_GETCARETPERIOD);
    connect(m_editor, &QsciScintillaBase::SCN_UPDATEUI, this, [this, blinkPeriod](int updated) {
        if (updated & QsciScintillaBase::SC_UPDATE_CONTENT)
            updateCopyButton();
        if (updated & QsciScintillaBase::SC_UPDATE_SELECTION)
            keepColumnSelection();
        // A paste can make the caret's line long, as a move can reach one.
        if (updated &
            (QsciScintillaBase::SC_UPDATE_SELECTION | QsciScintillaBase::SC_UPDATE_CONTENT))
            setCaretBlinkForLine(m_editor, blinkPeriod);
    });
}

QAction* TEditForm::action(const QString& objectName) const {
    return findChild<QAction*>(objectName);
}

bool TEditForm::lineColouring() const {
    return m_catalogueLexer->lineColouring();
}

void TEditForm::setStatus(int panel, const QString& text) {
    m_status[static_cast<std::size_t>(panel)]->setText(text);
}

QString TEditForm::statusText(int panel) const {
    return m_status[static_cast<std::size_t>(panel)]->text();
}

void TEditForm::setCaption() {
    setWindowTitle(QStringLiteral("ZOV Editor - ") + m_pathName);
}

// ---- Text access ----------------------------------------------------------------------

std::string TEditForm::textUtf8() const {
    return std::string(textView());
}

std::string_view TEditForm::textView() const {
    const auto length =
        static_cast<std::size_t>(m_editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
    const auto data = reinterpret_cast<const char*>(
        m_editor->SendScintilla(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
    return {data, length};
}

std::string TEditForm::lineUtf8(int line) const {
    const long start = m_editor->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line - 1L);
    const long end = m_editor->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, line - 1L);
    if (start < 0 || end < start)
        return {};
    const auto data = reinterpret_cast<const char*>(
        m_editor->SendScintilla(QsciScintillaBase::SCI_GETRANGEPOINTER, start, end - start));
    return std::string(data, static_cast<std::size_t>(end - start));
}

void TEditForm::setTextUtf8(const std::string& utf8) {
    loadText([&](const auto& reserve, const auto& append) {
        reserve(utf8.size());
        append(utf8);
    });
}

void TEditForm::loadText(const TextProducer& produce) {
    m_editor->SendScintilla(QsciScintillaBase::SCI_CLEARALL);
    produce(
        [this](std::size_t length) {
            // The buffers at their full size once, not grown piece by piece.
            m_editor->SendScintilla(QsciScintillaBase::SCI_ALLOCATE,
                                    static_cast<unsigned long>(length + 1));
        },
        [this](std::string_view piece) {
            m_editor->SendScintilla(QsciScintillaBase::SCI_APPENDTEXT,
                                    static_cast<unsigned long>(piece.size()), piece.data());
        });
    updateCopyButton();
}

namespace {

// Where a new text differs from the held one: what both begin with and what both end with
// stays in the control. Never cut inside a character or a CRLF.
struct ChangedSpan {
    std::size_t from = 0;   // where the change starts in both texts
    std::size_t oldEnd = 0; // where it ends in the held text
    std::size_t newEnd = 0; // and in the new one
};

bool isCutPoint(std::string_view text, std::size_t at) {
    if (at == 0 || at >= text.size())
        return true;
    const auto c = static_cast<unsigned char>(text[at]);
    return (c & 0xC0) != 0x80 && !(text[at - 1] == '\r' && c == '\n');
}

ChangedSpan changedSpan(std::string_view held, std::string_view next) {
    const std::size_t common = std::min(held.size(), next.size());
    std::size_t prefix = static_cast<std::size_t>(
        std::mismatch(held.begin(), held.begin() + static_cast<std::ptrdiff_t>(common),
                      next.begin())
            .first -
        held.begin());
    while (prefix > 0 && !(isCutPoint(held, prefix) && isCutPoint(next, prefix)))
        --prefix;
    std::size_t suffix = 0;
    while (suffix < common - prefix &&
           held[held.size() - 1 - suffix] == next[next.size() - 1 - suffix])
        ++suffix;
    while (suffix > 0 &&
           !(isCutPoint(held, held.size() - suffix) && isCutPoint(next, next.size() - suffix)))
        --suffix;
    return {prefix, held.size() - suffix, next.size() - suffix};
}

} // namespace

void TEditForm::replaceDocument(const std::string& utf8) {
    // Only the part that changed goes to the control, in one undo step: a small change
    // keeps the rest of its buffers as they are. A change of most of the text (a sort, a
    // replacement on every line) replaces all of it, as the control then drops its line
    // index at once instead of walking every deleted byte for line ends (a third of a sort).
    const std::string_view held = textView();
    ChangedSpan span = changedSpan(held, utf8);
    if (span.from == span.oldEnd && span.from == span.newEnd)
        return;
    if (2 * (span.oldEnd - span.from) > held.size())
        span = {0, held.size(), utf8.size()};
    m_editor->SendScintilla(QsciScintillaBase::SCI_BEGINUNDOACTION);
    m_editor->SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE, static_cast<long>(span.from),
                            static_cast<long>(span.oldEnd));
    m_editor->SendScintilla(QsciScintillaBase::SCI_REPLACETARGET,
                            static_cast<unsigned long>(span.newEnd - span.from),
                            utf8.data() + span.from);
    m_editor->SendScintilla(QsciScintillaBase::SCI_ENDUNDOACTION);
    updateCopyButton();
    updateLineCountStatus();
}

int TEditForm::lineCount() const {
    if (m_background)
        return static_cast<int>(m_backgroundLines);
    const long lines = m_editor->SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT);
    const long length = m_editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    if (length == 0)
        return 0;
    const long lastStart =
        m_editor->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, lines - 1);
    return static_cast<int>(lastStart == length ? lines - 1 : lines);
}

int TEditForm::caretLine() const {
    int line = 0, index = 0;
    m_editor->getCursorPosition(&line, &index);
    return line + 1;
}

int TEditForm::caretColumn() const {
    int line = 0, index = 0;
    m_editor->getCursorPosition(&line, &index);
    return index + 1;
}

void TEditForm::setCaret(int line, int column) {
    m_editor->setCursorPosition(std::max(0, line - 1), std::max(0, column - 1));
    m_editor->ensureLineVisible(std::max(0, line - 1));
}

bool TEditForm::isModified() const {
    return m_editor->isModified() || m_markedModified;
}

void TEditForm::setModified(bool modified) {
    // The text control knows only edits; a command that counts as a change without
    // changing a byte (an edited comment given back as it was) is remembered here.
    m_markedModified = modified;
    if (!modified)
        m_editor->setModified(false);
}

std::string TEditForm::lineEnd() const {
    return m_lineEnd;
}

namespace {

bool isAscii(std::string_view text) {
    return asciiRun(text.data(), text.data() + text.size()) == text.size();
}

} // namespace

std::optional<TextLines> TEditForm::documentLines() {
    HeldLines held;
    if (!documentLineViews(held))
        return std::nullopt;
    TextLines lines;
    lines.reserve(held.lines.size());
    for (const LineView& line : held.lines)
        lines.push_back({std::string(line.text), std::string(line.end)});
    return lines;
}

bool TEditForm::documentLineViews(HeldLines& held) {
    // A text of ASCII alone is the same bytes in Windows-1252 and in UTF-8: no conversion
    // and no copy of a whole catalogue.
    const std::string_view text = textView();
    if (isAscii(text)) {
        held.converted.clear();
        held.lines = splitLineViews(text);
        return true;
    }
    bool lossy = false;
    held.converted = platform::utf8ToCp1252(text, &lossy);
    if (lossy) {
        base::showError(
            "Teksten har tegn, som Windows-tegnsættet ikke har; funktionen kan ikke udføres, og teksten er uændret."_cp);
        return false;
    }
    held.lines = splitLineViews(held.converted);
    return true;
}

void TEditForm::replaceDocumentInOrder(const HeldLines& held,
                                       const std::vector<std::size_t>& order) {
    replaceDocumentCp1252(joinLinesInOrder(held.lines, order, m_lineEnd));
}

void TEditForm::replaceDocumentLines(const TextLines& lines) {
    replaceDocumentCp1252(joinLines(lines, m_lineEnd));
}

void TEditForm::replaceDocumentCp1252(const std::string& cp1252) {
    if (isAscii(cp1252))
        replaceDocument(cp1252);
    else
        replaceDocument(platform::cp1252ToUtf8(cp1252));
}

void TEditForm::replaceLine(int line, const std::string& cp1252) {
    const long start = m_editor->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line - 1L);
    const long end = m_editor->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, line - 1L);
    const std::string utf8 = platform::cp1252ToUtf8(cp1252);
    m_editor->SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE, start, end);
    m_editor->SendScintilla(QsciScintillaBase::SCI_REPLACETARGET,
                            static_cast<unsigned long>(utf8.size()), utf8.data());
}

void TEditForm::insertLines(std::size_t index, const std::vector<std::string>& cp1252Lines) {
    if (cp1252Lines.empty())
        return;
    std::string utf8;
    for (const auto& line : cp1252Lines)
        utf8 += platform::cp1252ToUtf8(line) + m_lineEnd;
    const auto count = static_cast<std::size_t>(lineCount());
    long position = 0;
    if (index >= count) {
        position = m_editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
        // Appending after a last line without a line end: that line gets one first.
        if (count > 0 && static_cast<std::size_t>(
                             m_editor->SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT)) == count)
            utf8 = m_lineEnd + utf8.substr(0, utf8.size() - m_lineEnd.size());
    } else {
        position = m_editor->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE,
                                           static_cast<long>(index));
    }
    m_editor->SendScintilla(QsciScintillaBase::SCI_BEGINUNDOACTION);
    m_editor->SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE, position, position);
    m_editor->SendScintilla(QsciScintillaBase::SCI_REPLACETARGET,
                            static_cast<unsigned long>(utf8.size()), utf8.data());
    m_editor->SendScintilla(QsciScintillaBase::SCI_ENDUNDOACTION);
}

void TEditForm::selectRange(long start, long end) {
    m_editor->SendScintilla(QsciScintillaBase::SCI_SETSEL, start, end);
}

bool TEditForm::isRecordText() const {
    return !isXmlKind(fromQString(m_pathName));
}

// ---- Registry -------------------------------------------------------------------------

void TEditForm::readRegistry() {
    platform::Settings settings;
    m_catalogueLexer->setLineColouring(settings.text(editorKey, "Highlight", "") == "1");
    action(QStringLiteral("Linjefarvekodning1"))->setChecked(m_catalogueLexer->lineColouring());
    m_print.headerFooter = settings.text(printKey, "prHeader", "") == "1";
    m_print.lineNumbers = settings.text(printKey, "PrLineNumbers", "") == "1";
    // A stored margin that is not a whole number keeps the default.
    const auto margin = [&](std::string_view name, int fallback) {
        return settings.integer(printKey, name, fallback);
    };
    m_print.top = margin("PrMarginsTop", 25);
    m_print.bottom = margin("PrMarginsBottom", 25);
    m_print.right = margin("PrMarginsRight", 15);
    m_print.left = margin("PrMarginsLeft", 15);
    m_print.footer = margin("PrMarginsFooter", 15);
    m_print.header = margin("PrMarginsHeader", 15);
    if (m_print.headerFooter)
        DefPrintHeader();
    else
        m_headerItems.clear();
    m_editor->setMarginLineNumbers(0, m_print.lineNumbers);
    m_editor->setMarginWidth(0, m_print.lineNumbers ? QStringLiteral("0000000") : QString());
    action(QStringLiteral("Vislinjenumre1"))->setChecked(m_print.lineNumbers);
}

void TEditForm::writeHighlight() {
    platform::Settings settings;
    settings.setText(editorKey, "Highlight", m_catalogueLexer->lineColouring() ? "1" : "0");
}

void TEditForm::writePrintSettings() {
    platform::Settings settings;
    settings.setText(printKey, "prHeader", m_print.headerFooter ? "1" : "0");
    settings.setText(printKey, "PrLineNumbers", m_print.lineNumbers ? "1" : "0");
    settings.setInteger(printKey, "PrMarginsTop", m_print.top);
    settings.setInteger(printKey, "PrMarginsBottom", m_print.bottom);
    settings.setInteger(printKey, "PrMarginsLeft", m_print.left);
    settings.setInteger(printKey, "PrMarginsRight", m_print.right);
    settings.setInteger(printKey, "PrMarginsHeader", m_print.header);
    settings.setInteger(printKey, "PrMarginsFooter", m_print.footer);
}

// ---- Files ----------------------------------------------------------------------------

QDateTime TEditForm::lastWriteTime(const QString& path) const {
    const QFileInfo info(path);
    return info.exists() ? info.lastModified() : QDateTime();
}

void TEditForm::setRecordItemsEnabled(bool enabled) {
    for (const char* name :
         {"Redigrlinie1", "Redigrlinie2", "Nytpunkt1", "Indstkommentar1", "Inddatr1", "Sortr1",
          "Linjefarvekodning1", "Punkt1", "Opstilling1", "Polrobs1", "Kommentar1"})
        if (QAction* item = action(QLatin1String(name)))
            item->setEnabled(enabled);
}

void TEditForm::applyHighlighter(const QString& ext) {
    QsciLexer* lexer = nullptr;
    if (ext == QLatin1String(".XML") || ext == QLatin1String(".GML") ||
        ext == QLatin1String(".XSD"))
        lexer = new QsciLexerXML(this);
    else if (ext == QLatin1String(".PAS"))
        lexer = new QsciLexerPascal(this);
    else if (ext == QLatin1String(".HTML"))
        lexer = new QsciLexerHTML(this);
    else if (ext == QLatin1String(".SQL"))
        lexer = new QsciLexerSQL(this);
    else if (ext == QLatin1String(".JSON"))
        lexer = new QsciLexerJSON(this);
    if (lexer) {
        QFont font = m_catalogueLexer->defaultFont(0);
        lexer->setDefaultFont(font);
        lexer->setFont(font);
        m_editor->setLexer(lexer);
    } else {
        m_editor->setLexer(m_catalogueLexer);
    }
    m_languageLexer.reset(lexer);
}

void TEditForm::Open(const QString& fileName) {
    // A new open ends one still going in (a text nobody has seen whole).
    m_background.reset();
    m_pathName = fileName;
    setCaption();
    if (fileName != QLatin1String(untitledName))
        m_recent->AddFile(fileName);

    m_editor->setVisible(false);
    // (A first page left read-only by an open that did not finish.)
    m_editor->SendScintilla(QsciScintillaBase::SCI_SETREADONLY, 0L);
    m_editor->SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 0L);
    m_editor->SendScintilla(QsciScintillaBase::SCI_CLEARALL);
    m_loadFailed = false;
    const QString ext = upperExtensionOf(fileName);
    const bool xml = isXmlKind(fromQString(fileName));
    m_encoding = encodingForNewFile(fromQString(fileName));
    applyHighlighter(ext);
    setRecordItemsEnabled(!xml);
    PiecewiseText held{m_encoding, "\r\n"};
    if (QFileInfo::exists(fileName)) {
        const std::string name = QFile::encodeName(fileName).toStdString();
        if (!xml && startBackgroundOpen(name)) {
            if (!m_finishAfterShow) {
                // The first page is seen while the rest goes in.
                if (isVisible())
                    m_editor->viewport()->repaint();
                finishBackgroundOpen();
            }
            return;
        }
        // Else the file is read and decoded piece by piece straight into the text control.
        std::optional<PiecewiseText> read;
        loadText([&](const auto& reserve, const auto& append) {
            read = readFileInPieces(name, xml, reserve, append);
        });
        if (read) {
            held = *read;
        } else {
            // Nothing of a file that could not be read whole stays in the window.
            m_editor->SendScintilla(QsciScintillaBase::SCI_CLEARALL);
            m_loadFailed = true;
            base::showError("Fejl i fil.");
        }
    }
    endOpen(held);
}

void TEditForm::endOpen(const PiecewiseText& held) {
    const bool xml = isXmlKind(fromQString(m_pathName));
    m_encoding = held.encoding;
    m_lineEnd = std::string(held.lineEnd);
    const long eol = m_lineEnd == "\n"   ? QsciScintillaBase::SC_EOL_LF
                     : m_lineEnd == "\r" ? QsciScintillaBase::SC_EOL_CR
                                         : QsciScintillaBase::SC_EOL_CRLF;
    m_editor->SendScintilla(QsciScintillaBase::SCI_SETEOLMODE, eol);
    m_editor->SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 1L);
    m_editor->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);

    setStatus(0, QStringLiteral("Antal linier: %1").arg(lineCount()));
    // A UTF-8 file read as Windows-1252 shows its letters garbled: the window names the
    // command that mends it.
    setStatus(1,
              m_encoding == TextEncoding::Ansi && !xml && utf8ToWindowsWouldMend(textView(), true)
                  ? utf8Hint()
                  : QString());
    setCaret(1, 1);
    setModified(false);
    if (QFileInfo::exists(m_pathName))
        m_fileTimeStamp = lastWriteTime(m_pathName);
    updateCopyButton();
    m_editor->setVisible(true);
    codeTableKind() = codeTableKindOf(platform::utf8ToCp1252(lineUtf8(1)));
}

void TEditForm::FileNew() {
    if (!CheckFileSave())
        return;
    m_pathName = QString::fromLatin1(untitledName);
    setCaption();
    m_loadFailed = false;
    m_encoding = TextEncoding::Ansi;
    m_lineEnd = "\r\n";
    m_editor->SendScintilla(QsciScintillaBase::SCI_SETEOLMODE, QsciScintillaBase::SC_EOL_CRLF);
    applyHighlighter({});
    setRecordItemsEnabled(true);
    m_editor->SendScintilla(QsciScintillaBase::SCI_CLEARALL);
    m_editor->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    setModified(false);
    updateCopyButton();
}

void TEditForm::Open1Click() {
    if (!CheckFileSave())
        return;
    platform::SystemPath chosen;
    if (base::selectFile(chosen, {}, "Åbn katalog"_cp, 1))
        Open(platform::toQString(chosen));
}

void TEditForm::RecentFileClick(const QString& fileName) {
    if (!QFileInfo::exists(fileName)) {
        base::showError("Filen: " + fromQString(fileName) + " eksisterer ikke !");
        return;
    }
    if (!CheckFileSave())
        return;
    Open(fileName);
}

void TEditForm::DropFiles(const QStringList& names) {
    if (names.isEmpty() || !CheckFileSave())
        return;
    Open(names.front().trimmed());
}

bool TEditForm::saveTo(const QString& path) {
    if (m_loadFailed && path == m_pathName) {
        base::showError(
            "Filen " + fromQString(path) +
            std::string(
                " kunne ikke læses og gemmes ikke over; gem teksten under et andet navn."_cp));
        return false;
    }
    // Encoded piece by piece straight into the temporary file: the text is not held a second
    // time, and an ASCII catalogue goes from the control's buffer as it is. The file takes
    // the place of the old one only when the user accepts a lossy text.
    platform::AtomicFileWriter writer(QFile::encodeName(path).toStdString());
    bool lossy = false;
    const auto toFile = [&](std::string_view piece) { return writer.append(piece); };
    const bool written =
        writer.open() && encodeForSaveInPieces(textView(), m_encoding, lossy, toFile);
    if (lossy &&
        !platform::ui().accept(
            "Teksten har tegn, som Windows-tegnsættet ikke har. De gemmes som \"?\". Gem alligevel?"_cp))
        return false;
    if (!written || !writer.commit()) {
        base::showError(writer.error());
        return false;
    }
    return true;
}

bool TEditForm::Save1Click() {
    if (isUntitled(m_pathName))
        return Saveas1Click();
    if (!saveTo(m_pathName))
        return false;
    setStatus(1, QStringLiteral("Gemt..."));
    setModified(false);
    m_recent->AddFile(m_pathName);
    m_fileTimeStamp = lastWriteTime(m_pathName);
    return true;
}

bool TEditForm::Saveas1Click() {
    platform::SystemPath chosen;
    base::SelectFileOptions options;
    options.save = true;
    options.optionVariant = 2;
    if (!base::selectFile(chosen, platform::pathFromQString(QFileInfo(m_pathName).fileName()),
                          "Gem data", 1, options))
        return false;
    const QString path = platform::toQString(chosen);
    if (path != m_pathName) {
        // A new name takes the encoding of its kind only when the text had no file yet.
        if (isUntitled(m_pathName))
            m_encoding = encodingForNewFile(chosen.native());
        m_loadFailed = false;
    }
    if (!saveTo(path))
        return false;
    m_pathName = path;
    setCaption();
    setStatus(1, QStringLiteral("Gemt..."));
    setModified(false);
    m_recent->AddFile(m_pathName);
    m_fileTimeStamp = lastWriteTime(m_pathName);
    return true;
}

bool TEditForm::CheckFileSave() {
    if (!isModified())
        return true;
    const std::string name = fromQString(QFileInfo(m_pathName).fileName());
    const std::string question = isUntitled(m_pathName)
                                     ? std::string("Gem ændringer?"_cp)
                                     : std::string("Gem ændringer i "_cp) + name + std::string("?");
    switch (base::TkuzConfF::confirm_win(question)) {
    case base::TkuzConfF::idCancel:
        return false;
    case base::TkuzConfF::idYes:
        return Save1Click();
    default:
        return true;
    }
}

void TEditForm::closeEvent(QCloseEvent* event) {
    if (!CheckFileSave()) {
        event->ignore();
        return;
    }
    setModified(false);
    writeHighlight();
    saveWindowState();
    m_timer->stop();
    if (m_find)
        m_find->close();
    if (m_replace)
        m_replace->close();
    event->accept();
}

void TEditForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    const auto& s = base::settings();
    if (!s.projectFolder.empty()) {
        base::readColorTable(base::fileInFolder(s.projectFolder, s.colorTableFileName).native());
        base::readFontTable(base::fileInFolder(s.programFolder, "zovWin.fon").native());
    }
    m_editor->setFocus();
    updateCursorPos(false);
    m_timer->start();
}

void TEditForm::Timer1Timer() {
    if (isUntitled(m_pathName) || !QFileInfo::exists(m_pathName))
        return;
    const QDateTime now = lastWriteTime(m_pathName);
    if (now == m_fileTimeStamp)
        return;
    m_timer->stop();
    setStatus(2, QStringLiteral("Filen blev ændret af et andet program !"));
    m_fileTimeStamp = now;
    m_timer->start();
}

// ---- Status bar -----------------------------------------------------------------------

void TEditForm::updateCursorPos(bool keyRelease) {
    const QString format =
        keyRelease ? QStringLiteral("Linie: %1  Kol: %2") : QStringLiteral("Linje: %1  Kol: %2");
    setStatus(2, format.arg(caretLine(), 7).arg(caretColumn(), 3));
    if (!keyRelease)
        updateLineCountStatus();
}

void TEditForm::updateLineCountStatus() {
    setStatus(0, m_recording ? QStringLiteral("Makro optages...")
                             : QStringLiteral("Antal linjer: %1").arg(lineCount()));
}

void TEditForm::updateCopyButton() {
    if (m_copyButton)
        m_copyButton->setEnabled(lineCount() > 0);
}

bool TEditForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_editor->viewport() && event->type() == QEvent::Paint)
        m_viewportPainted = true;
    if (watched == m_editor && event->type() == QEvent::KeyRelease)
        updateCursorPos(true);
    else if (watched == m_editor->viewport() && event->type() == QEvent::MouseButtonRelease)
        updateCursorPos(false);
    return QMainWindow::eventFilter(watched, event);
}

// ---- Project --------------------------------------------------------------------------

void TEditForm::openProjekt(bool savePar) {
    auto& s = base::settings();
    base::Topenproj dialog(this, platform::toQString(s.projectFolder));
    dialog.setWindowTitle(QStringLiteral("ZOV - Åbn Projektmappe"));
    dialog.setInitialiseVisible(true);
    dialog.setTag(0);
    m_projectCancelled = false;
    if (dialog.exec() != QDialog::Accepted) {
        m_projectCancelled = true;
        return;
    }
    if (savePar) {
        (void)base::writeEditorParameters();
        (void)base::writeProjectParameters();
        (void)base::writeProjectAdmin();
    }
    s.projectFolder = platform::pathFromQString(dialog.folder());
    if (savePar)
        (void)ReadParameters();
}

bool TEditForm::ReadParameters() {
    auto& s = base::settings();
    s.projectFolder = s.projectFolder.withoutTrailingSeparator();
    if (base::readProjectParameters() != 0 || base::readProjectAdmin() != 0)
        return false;
    if (base::readEditorParameters() != 0)
        (void)base::writeEditorParameters();
    base::readColorTable(base::fileInFolder(s.projectFolder, s.colorTableFileName).native());
    if (base::trimBlanks(s.kindFolders[1]).empty()) {
        s.kindFolders[1] = base::nameForFile(s.projectFolder) + "/";
        (void)base::writeProjectParameters();
    }
    m_parametersRead = true;
    return true;
}

// ---- View -----------------------------------------------------------------------------

void TEditForm::toggleLineColouring() {
    m_catalogueLexer->setLineColouring(!m_catalogueLexer->lineColouring());
    action(QStringLiteral("Linjefarvekodning1"))->setChecked(m_catalogueLexer->lineColouring());
}

void TEditForm::toggleWordWrap() {
    const bool wrap = m_editor->wrapMode() == QsciScintilla::WrapNone;
    m_editor->setWrapMode(wrap ? QsciScintilla::WrapWord : QsciScintilla::WrapNone);
    action(QStringLiteral("OmbrydTekst1"))->setChecked(wrap);
}

void TEditForm::toggleLineNumbers() {
    const bool on = !m_editor->marginLineNumbers(0);
    m_editor->setMarginLineNumbers(0, on);
    m_editor->setMarginWidth(0, on ? QStringLiteral("0000000") : QString());
    action(QStringLiteral("Vislinjenumre1"))->setChecked(on);
}

void TEditForm::chooseFont() {
    // The dialog lists the families the system has, so it is opened at the family the
    // text's font resolved to ("Courier New" is often a substitute); only fixed-pitch
    // families are offered, since a proportional font breaks a catalogue's columns.
    const QFont current = m_catalogueLexer->defaultFont(0);
    const QFontInfo shown(current);
    QFont start(shown.family());
    start.setStyleName(shown.styleName());
    start.setPointSizeF(current.pointSizeF() > 0 ? current.pointSizeF() : shown.pointSizeF());
    start.setBold(current.bold());
    start.setItalic(current.italic());
    start.setStyleHint(QFont::Monospace);
    QFontDialog dialog(start, this);
    dialog.setWindowTitle(QStringLiteral("Skrifttype"));
    dialog.setOptions(QFontDialog::MonospacedFonts | QFontDialog::DontUseNativeDialog);
    dialog.setCurrentFont(start);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QFont font = dialog.selectedFont();
    m_catalogueLexer->setEditorFont(font);
    if (m_languageLexer)
        m_languageLexer->setFont(font);
}

void TEditForm::Om1Click() {
    auto* about = new base::TAboutBoxEditor(this);
    about->setAttribute(Qt::WA_DeleteOnClose);
    const auto& s = base::settings();
    about->setFields(platform::toQString(s.projectFolder), m_pathName, QString::number(lineCount()),
                     toQString(s.currentTaskText));
    about->show();
}

} // namespace zov::catedit
