#include "catedit/ui/background_document.h"

#include <Qsci/qsciscintillabase.h>

#include <cstddef>
#include <new>

// The text control's loader interface, as its documentation gives it and under its own
// name at the top level: the document the control makes derives from this very class.
// (In an unnamed namespace or under another name the compiler and the sanitizer would take
// it for a class of this file's own.)
class ILoader {
public:
    virtual int Release() = 0;
    virtual int AddData(const char* data, std::ptrdiff_t length) = 0;
    virtual void* ConvertToDocument() = 0;
};

namespace zov::catedit {

BackgroundDocument::BackgroundDocument(QsciScintillaBase& host, std::string path, bool xmlKind,
                                       std::function<void()> finished)
    : m_host(host) {
    m_thread =
        std::thread(&BackgroundDocument::run, this, std::move(path), xmlKind, std::move(finished));
}

BackgroundDocument::~BackgroundDocument() {
    if (m_thread.joinable())
        m_thread.join();
    if (m_document)
        m_host.SendScintilla(QsciScintillaBase::SCI_RELEASEDOCUMENT, 0UL, m_document);
}

void BackgroundDocument::run(std::string path, bool xmlKind, std::function<void()> finished) {
    ILoader* loader = nullptr;
    bool whole = true;
    const auto reserve = [&](std::size_t length) {
        if (!loader)
            loader = reinterpret_cast<ILoader*>(m_host.SendScintilla(
                QsciScintillaBase::SCI_CREATELOADER, static_cast<unsigned long>(length + 1), 0L));
        whole = whole && loader;
    };
    const auto append = [&](std::string_view piece) {
        // A status other than 0 is a document that could not grow (memory).
        whole = whole && loader && loader->AddData(piece.data(), std::ptrdiff_t(piece.size())) == 0;
    };
    try {
        m_text = readFileInPieces(path, xmlKind, reserve, append);
    } catch (const std::bad_alloc&) {
        m_text.reset();
    }
    if (m_text && whole && !loader)
        reserve(0); // an empty file
    if (m_text && whole && loader)
        m_document = loader->ConvertToDocument();
    else if (loader)
        loader->Release();
    m_finished = true;
    if (finished)
        finished();
}

BackgroundDocument::Result BackgroundDocument::take() {
    if (m_thread.joinable())
        m_thread.join();
    Result result;
    if (m_document && m_text) {
        result.document = m_document;
        result.text = *m_text;
        m_document = nullptr;
    }
    return result;
}

} // namespace zov::catedit
