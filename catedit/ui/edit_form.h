#pragma once
// TEditForm: the text window of the catalogue files ("ZOV Editor - <file>"), the main
// window of zoveditor and a window of the graphic editor. The text control holds the
// file's text as UTF-8 with the file's own line ends; the window remembers how the file
// spelt it (held_text.h), so an unchanged text is saved with the same bytes, and every
// save is atomic (temporary file and rename).
//
// Handlers keep the names of the window definition (Save1Click, Punktnr1Click, ...), so a
// test drives the window as the menus do.

#include "catedit/core/held_text.h"
#include "catedit/core/record_edits.h"
#include "catedit/core/text_lines.h"

#include <QDateTime>
#include <QMainWindow>
#include <QPageLayout>
#include <QPageSize>

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QTimer;
class QToolButton;
class QsciMacro;
class QsciScintilla;
class QsciScintillaBase;
class QsciLexer;

namespace zov::base {
class TRecentFileList;
class TDragFilesTrg;
} // namespace zov::base

namespace zov::catedit {

class BackgroundDocument;
class CatalogueLexer;
class EditorPrinter;
class FindDialog;
class ReplaceDialog;

// The name of a text that has no file yet.
inline constexpr const char* untitledName = "uden_navn.txt";

// 2D or 3D code table of the last opened file (none before the first); one for the
// program, not one per window.
CodeTableKind& codeTableKind();

struct PrintSettings {
    bool headerFooter = false;
    bool lineNumbers = false;
    int top = 25, bottom = 25, left = 15, right = 15, header = 15, footer = 15; // mm
};

class TEditForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TEditForm(QWidget* parent = nullptr);
    ~TEditForm() override;

    // Loads a file (file-system name) without asking about unsaved changes; a missing file
    // gives an empty, unmodified text with that name. Never fails to the caller. A large
    // file's first page is painted (when the window is shown) before the rest is in.
    void Open(const QString& fileName);
    // Open for a window about to be shown, which leaves a large file going in until
    // finishOpenAfterPaint: the window, shown in between, paints the file's first page
    // while the rest goes in, and takes no input until the text is whole (keys and clicks
    // wait in the queue; none is lost).
    void openBeforeShow(const QString& fileName);
    void finishOpenAfterPaint();
    // Asks to save a modified text: false when the user cancelled (or a chosen save failed),
    // and the calling command must stop.
    bool CheckFileSave();
    // zoveditor's project folder dialog and parameter reading.
    void openProjekt(bool savePar);
    bool projectDialogCancelled() const { return m_projectCancelled; }
    // False when a parameter file could not be read (the program must end).
    bool ReadParameters();

    // ---- The commands --------------------------------------------------------------
    void FileNew();
    void Open1Click();
    bool Save1Click();
    bool Saveas1Click();
    void RecentFileClick(const QString& fileName);
    void DropFiles(const QStringList& names);
    void Timer1Timer();
    void Redigr1Click();
    void Nytpunkt1Click();
    void Opstilling1Click();
    void Polrobs1Click();
    void Indstkommentar1Click();
    void Formatering1Click();
    void Punktnr1Click();
    void Kode1Click();
    void Kode21Click();
    void Normal1Click();
    void Linje1Click();
    void Kolonne1Click();
    void Udfyld1Click();
    void Kommenterertilfra1Click();
    void AsciiWindows1Click();
    void WindowsAscii1Click();
    void UTF8Windows1Click();
    void WindowsUTF81Click();
    void Urlencode1Click();
    void UrlDecode1Click();
    void Hent1Click();
    void insertFile(const QString& fileName);
    void Sg1Click();
    void FindDialog1Find();
    void Sgogerstat1Click();
    void ReplaceDialog1Find();
    void ReplaceDialog1Replace(bool all);
    void Fremhv1Click();
    void Gtil1Click();
    void Makrostart1Click();
    void Makroafspil1Click();
    void astaturgenveje1Click();
    void FilePrint();
    // Prints to a PDF file without the print dialog (the tests, a print to file).
    bool printToPdf(const QString& pdfFile);
    void Printersetup1Click();
    void Printeropstning1Click();
    // "&Indstillinger": the suite's settings dialog "ZOV Indstillinger", modal.
    void Parameteropstning1Click();
    // The paper of "P&rinteropsætning..." and of the print dialog, kept for the next print.
    void setPageOrientation(QPageLayout::Orientation orientation) { m_orientation = orientation; }
    QPageLayout::Orientation pageOrientation() const { return m_orientation; }
    void DefPrintHeader();
    void Om1Click();
    void toggleLineColouring();
    void toggleWordWrap();
    void toggleLineNumbers();
    void chooseFont();

    // ---- State -----------------------------------------------------------------------
    const QString& pathName() const { return m_pathName; }
    TextEncoding encoding() const { return m_encoding; }
    QsciScintilla* editor() const { return m_editor; }
    bool isModified() const;
    void setModified(bool modified);
    // Lines as the user counts them (a final line end starts no further line).
    int lineCount() const;
    // The whole text as the control holds it (UTF-8) and its line `line` (from 1).
    std::string textUtf8() const;
    // The text in place, without a copy; valid until the next change of the text.
    std::string_view textView() const;
    std::string lineUtf8(int line) const;
    void setTextUtf8(const std::string& utf8);
    // Caret line and column, from 1.
    int caretLine() const;
    int caretColumn() const;
    void setCaret(int line, int column);
    QString statusText(int panel) const;
    QAction* action(const QString& objectName) const;
    bool lineColouring() const;
    const PrintSettings& printSettings() const { return m_print; }
    const std::vector<std::pair<QString, QString>>& headerFooterItems() const {
        return m_headerItems;
    }
    FindDialog* findDialog() const { return m_find; }
    ReplaceDialog* replaceDialog() const { return m_replace; }
    base::TRecentFileList* recentFiles() const { return m_recent; }
    QToolButton* copyButton() const { return m_copyButton; }
    bool isRecording() const { return m_recording; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Fills the text control from a producer that first tells the whole length, then hands
    // the text over in pieces.
    using TextProducer = std::function<void(const std::function<void(std::size_t)>& reserve,
                                            const std::function<void(std::string_view)>& append)>;
    void loadText(const TextProducer& produce);
    // A large file without a mark: its first page into the control and its whole text into
    // a document of its own on a thread (background_document.h). False when the file is
    // small, marked or unreadable and takes the ordinary road.
    bool startBackgroundOpen(const std::string& name);
    // Waits for the whole text and shows it in place of the first page.
    void finishBackgroundOpen();
    // The rest of an open, once the text is in.
    void endOpen(const PiecewiseText& held);
    void buildEditor();
    // What the text control keeps per document: set for the window's own document and
    // again for one made off the window.
    void applyDocumentSettings();
    void buildMenus();
    void buildFileMenu(QMenuBar* bar);
    void buildColumnAndSpecialMenus(QMenuBar* bar);
    void buildContextMenu(QAction* cut, QAction* copy, QAction* paste,
                          const std::function<void()>& editMenuState);
    void buildToolBar();
    void readRegistry();
    void restoreWindowState();
    void saveWindowState();
    void writeHighlight();
    void writePrintSettings();
    void setCaption();
    void setRecordItemsEnabled(bool enabled);
    void applyHighlighter(const QString& upperExtension);
    void updateCursorPos(bool keyRelease);
    void updateLineCountStatus();
    void updateCopyButton();
    void setStatus(int panel, const QString& text);
    bool saveTo(const QString& path);
    QDateTime lastWriteTime(const QString& path) const;
    // The text as Windows-1252 lines; nothing (and a message) when it holds characters
    // Windows-1252 lacks, which a line edit could not keep.
    std::optional<TextLines> documentLines();
    // The text as Windows-1252 lines in place: in the control's own buffer when it is ASCII
    // (the same bytes in both code pages), else in `converted`. The views hold until the
    // text changes, so nothing may run between taking them and the replacement that could
    // edit the text (no processEvents). False, with a message, as documentLines.
    struct HeldLines {
        std::string converted;
        LineViews lines;
    };
    bool documentLineViews(HeldLines& held);
    // The held lines in the order given, as one undo step.
    void replaceDocumentInOrder(const HeldLines& held, const std::vector<std::size_t>& order);
    // Replaces the whole text in one undo step.
    void replaceDocument(const std::string& utf8);
    void replaceDocumentLines(const TextLines& lines);
    // A whole Windows-1252 text, in one undo step.
    void replaceDocumentCp1252(const std::string& cp1252);
    void replaceLine(int line, const std::string& cp1252);
    void insertLines(std::size_t index, const std::vector<std::string>& cp1252Lines);
    std::string lineEnd() const;
    struct Block {
        int firstLine = 0, lastLine = 0;    // from 1
        int beginColumn = 0, endColumn = 0; // from 1, end just after the block
    };
    Block block() const;
    // Paper, orientation, margins and type size of a print of the whole text.
    void preparePrinter(EditorPrinter& printer) const;
    int countPages() const;
    // In column mode every selection is a rectangle: the text control makes a mouse drag or
    // Shift with an arrow a stream selection, which would not be the block that "&Udfyld"
    // fills.
    void keepColumnSelection();
    void selectRange(long start, long end);
    bool isRecordText() const;

    QsciScintilla* m_editor = nullptr;
    // Makes the documents of large files (its only use; never shown).
    std::unique_ptr<QsciScintillaBase> m_loaderHost;
    // A large file going in, and its line count until it is whole.
    std::unique_ptr<BackgroundDocument> m_background;
    std::size_t m_backgroundLines = 0;
    bool m_finishAfterShow = false;
    bool m_viewportPainted = false;
    CatalogueLexer* m_catalogueLexer = nullptr;
    std::unique_ptr<QsciLexer> m_languageLexer;
    std::array<QLabel*, 3> m_status{};
    QToolButton* m_copyButton = nullptr;
    base::TRecentFileList* m_recent = nullptr;
    base::TDragFilesTrg* m_drag = nullptr;
    QTimer* m_timer = nullptr;
    QsciMacro* m_macro = nullptr;
    bool m_recording = false;
    bool m_columnMode = false;
    bool m_macroRecorded = false;
    FindDialog* m_find = nullptr;
    ReplaceDialog* m_replace = nullptr;
    QMenu* m_fileMenu = nullptr;

    QString m_pathName = QString::fromLatin1(untitledName);
    TextEncoding m_encoding = TextEncoding::Ansi;
    // Set when the file could not be read: what the window shows is not the file, so a
    // save to that name is refused (a save under another name is allowed).
    bool m_loadFailed = false;
    QDateTime m_fileTimeStamp;
    bool m_markedModified = false;
    bool m_projectCancelled = false;
    bool m_parametersRead = false;
    PrintSettings m_print;
    QPageSize m_pageSize{QPageSize::A4};
    QPageLayout::Orientation m_orientation = QPageLayout::Portrait;
    std::vector<std::pair<QString, QString>> m_headerItems; // where, text
    std::string m_lineEnd = "\r\n";
};

} // namespace zov::catedit
