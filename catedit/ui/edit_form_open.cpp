// The open of a large file: its first page at once, its whole text from a thread.
#include "catedit/ui/background_document.h"
#include "catedit/ui/edit_form.h"

#include "base/ui/error_box.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QFileInfo>
#include <QMetaObject>

namespace zov::catedit {

namespace {

// Below this a file goes into the control as it is read: it is in before a page could be
// painted.
constexpr std::size_t backgroundOpenBytes = std::size_t{4} << 20;
// The first page: more lines than any screen shows (some 2,700 catalogue lines).
constexpr std::size_t firstPageBytes = std::size_t{256} << 10;

} // namespace

bool TEditForm::startBackgroundOpen(const std::string& name) {
    const QFileInfo info(QFile::decodeName(QByteArray::fromStdString(name)));
    if (!info.isFile() || static_cast<std::size_t>(info.size()) < backgroundOpenBytes)
        return false;
    const std::optional<std::string> start = unmarkedFileStart(name, firstPageBytes);
    const std::optional<std::size_t> lines = start ? countFileLines(name) : std::nullopt;
    if (!lines)
        return false;
    if (!m_loaderHost)
        m_loaderHost = std::make_unique<QsciScintillaBase>();
    m_fileTimeStamp = lastWriteTime(info.filePath());
    m_backgroundLines = *lines;
    // The finished thread wakes the window's event loop (openThenShow waits in it).
    m_background = std::make_unique<BackgroundDocument>(*m_loaderHost, name, false, [this] {
        QMetaObject::invokeMethod(
            this, [] {}, Qt::QueuedConnection);
    });
    m_editor->SendScintilla(QsciScintillaBase::SCI_APPENDTEXT,
                            static_cast<unsigned long>(start->size()), start->data());
    // The first page is replaced whole: nothing may edit it (the whole text's document is
    // not read-only).
    m_editor->SendScintilla(QsciScintillaBase::SCI_SETREADONLY, 1L);
    setStatus(0, QStringLiteral("Antal linier: %1").arg(m_backgroundLines));
    setStatus(1, QString());
    updateCopyButton();
    m_editor->setVisible(true);
    return true;
}

void TEditForm::finishBackgroundOpen() {
    if (!m_background)
        return;
    BackgroundDocument::Result whole = m_background->take();
    m_background.reset();
    PiecewiseText held{m_encoding, "\r\n"};
    if (whole.document) {
        m_editor->SendScintilla(QsciScintillaBase::SCI_SETDOCPOINTER, 0UL, whole.document);
        m_editor->SendScintilla(QsciScintillaBase::SCI_RELEASEDOCUMENT, 0UL, whole.document);
        applyDocumentSettings();
        // The catalogue's own colours come from the window (the control's default for a
        // new document); a language's lexer is the document's. Set again, the catalogue's
        // would colour the whole text at once.
        if (m_languageLexer)
            m_editor->setLexer(m_languageLexer.get());
        held = whole.text;
    } else {
        // Nothing of a file that could not be read whole stays in the window.
        m_editor->SendScintilla(QsciScintillaBase::SCI_SETREADONLY, 0L);
        m_editor->SendScintilla(QsciScintillaBase::SCI_CLEARALL);
        m_loadFailed = true;
        base::showError("Fejl i fil.");
    }
    endOpen(held);
}

void TEditForm::openBeforeShow(const QString& fileName) {
    m_finishAfterShow = true;
    Open(fileName);
    m_finishAfterShow = false;
    m_viewportPainted = false;
}

void TEditForm::finishOpenAfterPaint() {
    // Until the first page is painted (or the text is whole first) only the window's own
    // events are handled: the user's wait in the queue until the text is whole.
    const bool goingIn = m_background != nullptr;
    while (m_background && !m_viewportPainted && !m_background->finished())
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                    QEventLoop::WaitForMoreEvents);
    finishBackgroundOpen();
    // The status bar as when the window is shown after the open: its show wrote it first.
    if (goingIn && isVisible())
        updateCursorPos(false);
}

} // namespace zov::catedit
