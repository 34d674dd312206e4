#pragma once
// A large file read into a text document of its own on a thread, off the window: the
// window shows the file's first page at once and takes the whole document when it is in.
// The text control builds such a document through its loader (the document starts at the
// file's size, its undo collection off), which no window watches while it fills, so it
// costs no notices and no repaints; the window then shows it in place of its own.

#include "catedit/core/held_text.h"

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

class QsciScintillaBase;

namespace zov::catedit {

class BackgroundDocument {
public:
    // Starts reading `path` (readFileInPieces) into a new document made by `host`, a text
    // control that nothing else uses until take() (it only makes the document). `finished`
    // is called on the reading thread when it is done.
    BackgroundDocument(QsciScintillaBase& host, std::string path, bool xmlKind,
                       std::function<void()> finished);
    // Waits for the thread; a document not taken is released.
    ~BackgroundDocument();
    BackgroundDocument(const BackgroundDocument&) = delete;
    BackgroundDocument& operator=(const BackgroundDocument&) = delete;

    bool finished() const { return m_finished.load(); }

    struct Result {
        // The document holding the whole text, for SCI_SETDOCPOINTER (the caller then
        // holds its one reference); null when the file could not be read whole.
        void* document = nullptr;
        PiecewiseText text;
    };
    // Waits for the whole text.
    Result take();

private:
    void run(std::string path, bool xmlKind, std::function<void()> finished);

    QsciScintillaBase& m_host;
    void* m_document = nullptr;
    std::optional<PiecewiseText> m_text;
    std::atomic<bool> m_finished{false};
    std::thread m_thread;
};

} // namespace zov::catedit
