#pragma once
// The user-interface port: everything core code shows or asks goes through it, so the
// core never opens a window. The programs install the Qt implementation; tests install
// a scripted fake and check what was shown and asked.
//
// Every text is Windows-1252 bytes, like all model strings; the Qt side converts. File
// names are the exception: they are file-system names (see FileRequest).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zov::platform {

enum class ConfirmAnswer { Yes, No, Cancel };

// What a file dialog is asked for. `filter` uses the suite's "Caption|pat;pat|..." form.
// `folder` and `fileName` are file-system names (see platform/paths.h), like the answer
// of `selectFile`: a name on disk must survive the dialog even when Windows-1252 lacks
// one of its characters. Caption and filter are Windows-1252 texts.
struct FileRequest {
    std::string caption;
    std::string folder;
    std::string fileName;
    std::string filter;
    std::string defaultExtension;
    bool save = false;
    // A save dialog asks before it replaces an existing file; false when the caller asks
    // in its own words.
    bool confirmOverwrite = true;
};

class UiPort {
public:
    virtual ~UiPort() = default;

    // An error box ("ZOV Fejl !").
    virtual void showError(std::string_view text) = 0;
    // The error box with the check box "Vis ikke flere fejlmeddelelser for funktion":
    // true when the user left it ticked. A port without the check box shows a plain box.
    virtual bool showErrorOfferingSilence(std::string_view text) {
        showError(text);
        return false;
    }
    // An information window ("KUZ INFO"); `caption` empty gives the program's own.
    virtual void showInfo(std::string_view text, std::string_view caption = {}) = 0;
    // A plain message box with the text and an OK button, for the short notes that need no
    // text window ("Ikke fundet !"); `caption` empty gives the program's name. A port
    // without one shows the information window.
    virtual void showMessage(std::string_view text, std::string_view caption = {}) {
        showInfo(text, caption);
    }
    // "ZOV Accept": true for OK, false for cancel or close.
    virtual bool accept(std::string_view text) = 0;
    // Yes/No/Cancel; the close box answers Cancel.
    virtual ConfirmAnswer confirm(std::string_view text) = 0;
    // Prompts: nothing when the user cancels. `initial` is shown selected.
    virtual std::optional<std::string> promptText(std::string_view caption, std::string_view label,
                                                  std::string_view initial) = 0;
    virtual std::optional<int> promptInteger(std::string_view caption, std::string_view label,
                                             int initial) = 0;
    virtual std::optional<double> promptReal(std::string_view caption, std::string_view label,
                                             double initial) = 0;
    // A choice among items ("Valg"): the index chosen, nothing on cancel.
    virtual std::optional<int> choose(std::string_view caption,
                                      const std::vector<std::string>& items, int initial) = 0;
    // A file dialog: the chosen path (a file-system name), nothing on cancel.
    virtual std::optional<std::string> selectFile(const FileRequest& request) = 0;
    // A wait window shown from begin to end; `processEvents` keeps the window alive in long
    // scans (it paints; the user's input waits until the scan has finished).
    virtual void beginWait(std::string_view text) = 0;
    virtual void endWait() = 0;
    virtual void processEvents() = 0;
    // Status panels of the main window (0 function name, 1 prompt, ...).
    virtual void setStatus(int panel, std::string_view text) = 0;
};

// The port in force before a program installs its own (console programs, early
// start-up): errors and information reach standard error, and no question is answered
// for the user. A console tool derives from it to answer the questions it can.
class ConsoleUiPort : public UiPort {
public:
    void showError(std::string_view text) override;
    void showInfo(std::string_view text, std::string_view caption) override;
    bool accept(std::string_view text) override;
    ConfirmAnswer confirm(std::string_view text) override;
    std::optional<std::string> promptText(std::string_view, std::string_view,
                                          std::string_view) override {
        return std::nullopt;
    }
    std::optional<int> promptInteger(std::string_view, std::string_view, int) override {
        return std::nullopt;
    }
    std::optional<double> promptReal(std::string_view, std::string_view, double) override {
        return std::nullopt;
    }
    std::optional<int> choose(std::string_view, const std::vector<std::string>&, int) override {
        return std::nullopt;
    }
    std::optional<std::string> selectFile(const FileRequest&) override { return std::nullopt; }
    void beginWait(std::string_view) override {}
    void endWait() override {}
    void processEvents() override {}
    void setStatus(int, std::string_view) override {}
};

// The port of this process. Until a program installs one, a port that writes to
// standard error and answers every question with cancel is in force.
UiPort& ui();
// Installs `port` (not owned) and returns the previous one; nullptr restores the default.
UiPort* setUi(UiPort* port);

// Installs a port for the life of a scope (a test, a program's main) and puts the
// previous one back afterwards.
class ScopedUiPort {
public:
    explicit ScopedUiPort(UiPort& port) : m_previous(setUi(&port)) {}
    ~ScopedUiPort() { setUi(m_previous); }
    ScopedUiPort(const ScopedUiPort&) = delete;
    ScopedUiPort& operator=(const ScopedUiPort&) = delete;

private:
    UiPort* m_previous;
};

} // namespace zov::platform
