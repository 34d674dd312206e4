// The block, comment and character commands of the text editor window: selection modes,
// filling a column block, comments on and off, the DOS and Windows letters, UTF-8 and URL
// conversions, and inserting a file.
#include "catedit/ui/edit_form.h"

#include "base/core/text_file.h"
#include "base/ui/error_box.h"
#include "catedit/core/block_edits.h"
#include "platform/cp1252.h"
#include "platform/qt/qt_text.h"
#include "platform/ui_port.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>

namespace zov::catedit {

using namespace zov::platform::literals;
using platform::fromQString;

namespace {

void setSelectionMode(QsciScintilla* editor, long mode) {
    const long caret = editor->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    editor->SendScintilla(QsciScintillaBase::SCI_SETEMPTYSELECTION, caret);
    editor->SendScintilla(QsciScintillaBase::SCI_SETSELECTIONMODE, mode);
}

// Shift with the arrows, Home, End and the page keys: in column mode they extend the
// rectangle (the text control's Alt+Shift keys), otherwise the stream selection.
void setShiftKeys(QsciScintilla* editor, bool rectangle) {
    using B = QsciScintillaBase;
    struct Key {
        int key;
        int stream, rect;
    };
    static const Key keys[] = {
        {B::SCK_DOWN, B::SCI_LINEDOWNEXTEND, B::SCI_LINEDOWNRECTEXTEND},
        {B::SCK_UP, B::SCI_LINEUPEXTEND, B::SCI_LINEUPRECTEXTEND},
        {B::SCK_LEFT, B::SCI_CHARLEFTEXTEND, B::SCI_CHARLEFTRECTEXTEND},
        {B::SCK_RIGHT, B::SCI_CHARRIGHTEXTEND, B::SCI_CHARRIGHTRECTEXTEND},
        {B::SCK_HOME, B::SCI_VCHOMEEXTEND, B::SCI_VCHOMERECTEXTEND},
        {B::SCK_END, B::SCI_LINEENDEXTEND, B::SCI_LINEENDRECTEXTEND},
        {B::SCK_PRIOR, B::SCI_PAGEUPEXTEND, B::SCI_PAGEUPRECTEXTEND},
        {B::SCK_NEXT, B::SCI_PAGEDOWNEXTEND, B::SCI_PAGEDOWNRECTEXTEND},
    };
    for (const Key& k : keys)
        editor->SendScintilla(B::SCI_ASSIGNCMDKEY,
                              static_cast<unsigned long>(k.key | (B::SCMOD_SHIFT << 16)),
                              static_cast<long>(rectangle ? k.rect : k.stream));
}

} // namespace

void TEditForm::Normal1Click() {
    setSelectionMode(m_editor, QsciScintillaBase::SC_SEL_STREAM);
    setShiftKeys(m_editor, false);
    // SCI_SETSELECTIONMODE makes plain caret moves extend the selection; the normal mode
    // ends that.
    m_editor->SendScintilla(QsciScintillaBase::SCI_CANCEL);
    m_columnMode = false;
    action(QStringLiteral("Normal1"))->setChecked(true);
    action(QStringLiteral("Udfyld1"))->setEnabled(false);
    action(QStringLiteral("Kommenterertilfra1"))->setEnabled(false);
}

void TEditForm::Linje1Click() {
    setSelectionMode(m_editor, QsciScintillaBase::SC_SEL_LINES);
    setShiftKeys(m_editor, false);
    m_columnMode = false;
    action(QStringLiteral("Linje1"))->setChecked(true);
    action(QStringLiteral("Udfyld1"))->setEnabled(false);
    action(QStringLiteral("Kommenterertilfra1"))->setEnabled(true);
}

void TEditForm::Kolonne1Click() {
    setSelectionMode(m_editor, QsciScintillaBase::SC_SEL_RECTANGLE);
    setShiftKeys(m_editor, true);
    m_columnMode = true;
    action(QStringLiteral("Kolonne1"))->setChecked(true);
    action(QStringLiteral("Udfyld1"))->setEnabled(true);
    action(QStringLiteral("Kommenterertilfra1"))->setEnabled(false);
}

void TEditForm::keepColumnSelection() {
    using B = QsciScintillaBase;
    if (!m_columnMode || m_editor->SendScintilla(B::SCI_SELECTIONISRECTANGLE) ||
        m_editor->SendScintilla(B::SCI_GETSELECTIONEMPTY) ||
        m_editor->SendScintilla(B::SCI_GETSELECTIONS) != 1)
        return;
    const long anchor = m_editor->SendScintilla(B::SCI_GETANCHOR);
    const long caret = m_editor->SendScintilla(B::SCI_GETCURRENTPOS);
    const long anchorSpace = m_editor->SendScintilla(B::SCI_GETSELECTIONNANCHORVIRTUALSPACE, 0L);
    const long caretSpace = m_editor->SendScintilla(B::SCI_GETSELECTIONNCARETVIRTUALSPACE, 0L);
    m_editor->SendScintilla(B::SCI_SETRECTANGULARSELECTIONANCHOR, anchor);
    m_editor->SendScintilla(B::SCI_SETRECTANGULARSELECTIONCARET, caret);
    m_editor->SendScintilla(B::SCI_SETRECTANGULARSELECTIONANCHORVIRTUALSPACE, anchorSpace);
    m_editor->SendScintilla(B::SCI_SETRECTANGULARSELECTIONCARETVIRTUALSPACE, caretSpace);
}

TEditForm::Block TEditForm::block() const {
    auto columnOf = [this](long position, long virtualSpace) {
        return static_cast<int>(
                   m_editor->SendScintilla(QsciScintillaBase::SCI_GETCOLUMN, position) +
                   virtualSpace) +
               1;
    };
    auto lineOf = [this](long position) {
        return static_cast<int>(
                   m_editor->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, position)) +
               1;
    };
    Block b;
    if (m_editor->SendScintilla(QsciScintillaBase::SCI_SELECTIONISRECTANGLE)) {
        const long anchor =
            m_editor->SendScintilla(QsciScintillaBase::SCI_GETRECTANGULARSELECTIONANCHOR);
        const long caret =
            m_editor->SendScintilla(QsciScintillaBase::SCI_GETRECTANGULARSELECTIONCARET);
        const long anchorSpace = m_editor->SendScintilla(
            QsciScintillaBase::SCI_GETRECTANGULARSELECTIONANCHORVIRTUALSPACE);
        const long caretSpace = m_editor->SendScintilla(
            QsciScintillaBase::SCI_GETRECTANGULARSELECTIONCARETVIRTUALSPACE);
        const int a = columnOf(anchor, anchorSpace);
        const int c = columnOf(caret, caretSpace);
        b.firstLine = std::min(lineOf(anchor), lineOf(caret));
        b.lastLine = std::max(lineOf(anchor), lineOf(caret));
        b.beginColumn = std::min(a, c);
        b.endColumn = std::max(a, c);
        return b;
    }
    const long start = m_editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART);
    const long end = m_editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND);
    b.firstLine = lineOf(start);
    b.lastLine = lineOf(end);
    // A selection of whole lines ends at the start of the next line, which is not in it.
    if (end > start && b.lastLine > b.firstLine && columnOf(end, 0) == 1)
        --b.lastLine;
    b.beginColumn = columnOf(start, 0);
    b.endColumn = columnOf(end, 0);
    return b;
}

void TEditForm::Udfyld1Click() {
    const Block b = block();
    const auto answer = platform::ui().promptText("Udfyld", " Tegn til udfyldning ", " ");
    if (!answer)
        return;
    auto lines = documentLines();
    if (!lines)
        return;
    setStatus(0, QStringLiteral("Vent ..."));
    fillColumnBlock(*lines, static_cast<std::size_t>(b.firstLine),
                    static_cast<std::size_t>(b.lastLine), b.beginColumn, b.endColumn, *answer);
    replaceDocumentLines(*lines);
    setModified(true);
    setCaret(b.firstLine, 1);
}

void TEditForm::Kommenterertilfra1Click() {
    const Block b = block();
    if (b.firstLine < 1 || b.firstLine > lineCount())
        return;
    if (!isRecordText()) {
        // One XML comment around the selected lines.
        const long endPosition = m_editor->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION,
                                                         static_cast<long>(b.lastLine - 1));
        const long startPosition = m_editor->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE,
                                                           static_cast<long>(b.firstLine - 1));
        m_editor->SendScintilla(QsciScintillaBase::SCI_BEGINUNDOACTION);
        m_editor->SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, endPosition, " -->");
        m_editor->SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, startPosition, "<!-- ");
        m_editor->SendScintilla(QsciScintillaBase::SCI_ENDUNDOACTION);
        setModified(true);
        return;
    }
    auto lines = documentLines();
    if (!lines)
        return;
    toggleComments(*lines, static_cast<std::size_t>(b.firstLine),
                   static_cast<std::size_t>(b.lastLine));
    replaceDocumentLines(*lines);
    setModified(true);
}

void TEditForm::AsciiWindows1Click() {
    bool lossy = false;
    const std::string bytes = platform::utf8ToCp1252(textUtf8(), &lossy);
    if (lossy) {
        base::showError(conversionFailureText(ConversionFailure::NotWindows1252));
        return;
    }
    setStatus(0, QStringLiteral("Vent ..."));
    replaceDocument(platform::cp1252ToUtf8(dosToWindows(bytes)));
    setStatus(0, QStringLiteral("OK ..."));
    setModified(true);
}

void TEditForm::WindowsAscii1Click() {
    bool lossy = false;
    const std::string bytes = platform::utf8ToCp1252(textUtf8(), &lossy);
    if (lossy) {
        base::showError(conversionFailureText(ConversionFailure::NotWindows1252));
        return;
    }
    setStatus(0, QStringLiteral("Vent ..."));
    replaceDocument(platform::cp1252ToUtf8(windowsToDos(bytes)));
    setStatus(0, QStringLiteral("OK ..."));
    setModified(true);
}

void TEditForm::UTF8Windows1Click() {
    const Conversion converted = utf8ToWindows(textUtf8(), m_encoding == TextEncoding::Ansi);
    if (converted.failure != ConversionFailure::None) {
        base::showError(conversionFailureText(converted.failure));
        return;
    }
    replaceDocument(converted.utf8);
    setModified(true);
    setStatus(1, {}); // the hint of a UTF-8 file has done its work
}

void TEditForm::WindowsUTF81Click() {
    replaceDocument(windowsToUtf8(textUtf8()));
    setModified(true);
}

void TEditForm::Urlencode1Click() {
    replaceDocument(urlEncode(textUtf8()));
    setModified(true);
}

void TEditForm::UrlDecode1Click() {
    Conversion decoded = urlDecode(textUtf8());
    if (decoded.failure != ConversionFailure::None) {
        base::showError(conversionFailureText(decoded.failure));
        return;
    }
    if (m_encoding == TextEncoding::Ansi) {
        bool lossy = false;
        (void)platform::utf8ToCp1252(decoded.utf8, &lossy);
        if (lossy) {
            base::showError(conversionFailureText(ConversionFailure::NotInEncoding));
            return;
        }
    }
    replaceDocument(decoded.utf8);
    setModified(true);
}

void TEditForm::Hent1Click() {
    platform::FileRequest request;
    request.caption = "Hent";
    request.filter = "ZOV katalog|*.pkt;*.obs;*.fix;*.kod;*.txt|XML|*.xml|Alle filer|*.*";
    request.defaultExtension = "pkt";
    request.folder = QFile::encodeName(QFileInfo(m_pathName).absolutePath()).toStdString();
    const auto chosen = platform::ui().selectFile(request);
    if (!chosen)
        return;
    insertFile(QFile::decodeName(QByteArray::fromStdString(*chosen)));
}

void TEditForm::insertFile(const QString& fileName) {
    const auto bytes = readFileBytes(QFile::encodeName(fileName).toStdString());
    if (!bytes) {
        base::showCannotOpen(fromQString(fileName));
        return;
    }
    std::string text = decodeFileBytes(*bytes, isXmlKind(fromQString(fileName))).utf8;
    if (text.empty())
        return;
    if (text.back() != '\n' && text.back() != '\r')
        text += m_lineEnd;
    const int line = caretLine();
    long position = 0;
    if (line > lineCount()) {
        position = m_editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
        if (lineCount() > 0 &&
            m_editor->SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT) == lineCount())
            text = m_lineEnd + text;
    } else {
        position = m_editor->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE,
                                           static_cast<long>(line - 1));
    }
    m_editor->SendScintilla(QsciScintillaBase::SCI_BEGINUNDOACTION);
    m_editor->SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE, position, position);
    m_editor->SendScintilla(QsciScintillaBase::SCI_REPLACETARGET,
                            static_cast<unsigned long>(text.size()), text.data());
    m_editor->SendScintilla(QsciScintillaBase::SCI_ENDUNDOACTION);
    setStatus(0, QStringLiteral("Antal linier: %1").arg(lineCount()));
    updateCopyButton();
    setModified(true);
}

} // namespace zov::catedit
