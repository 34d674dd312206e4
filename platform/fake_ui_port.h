#pragma once
// A user-interface port for tests: it records everything shown and asked, and answers
// each question from a queue that the test scripts beforehand. A question the script
// did not foresee (an empty queue or an answer of another kind) is an error: it is
// recorded, reported through the failure handler, and answered with cancel, so a test
// that checks `errors()` (or installs a handler that fails it) cannot pass by accident.

#include "platform/ui_port.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace zov::platform {

enum class UiCallKind {
    ShowError,
    ShowInfo,
    Accept,
    Confirm,
    PromptText,
    PromptInteger,
    PromptReal,
    Choose,
    SelectFile,
    BeginWait,
    EndWait,
    SetStatus,
};

// One recorded call. `text` is the message, label or wait text; `initial` the shown
// default as text; `items` the choices; `panel` the status panel.
struct UiCall {
    UiCallKind kind;
    std::string caption;
    std::string text;
    std::string initial;
    std::vector<std::string> items;
    int panel = -1;
    bool silenceOffered = false;
    FileRequest file;
};

class FakeUiPort final : public UiPort {
public:
    // Scripted answers, taken in order by the questions.
    FakeUiPort& answerAccept(bool yes);
    FakeUiPort& answerConfirm(ConfirmAnswer answer);
    FakeUiPort& answerText(std::string text);
    FakeUiPort& answerInteger(int value);
    FakeUiPort& answerReal(double value);
    FakeUiPort& answerChoice(int index);
    FakeUiPort& answerFile(std::string path);
    // The user cancels whatever question comes next.
    FakeUiPort& answerCancel();
    // The user ticks "Vis ikke flere fejlmeddelelser" in the next error box that offers it.
    FakeUiPort& answerSilenceErrors(bool silence);

    const std::vector<UiCall>& calls() const { return m_calls; }
    // The texts of the calls of one kind, in order.
    std::vector<std::string> texts(UiCallKind kind) const;
    // Scripting faults: unscripted questions, answers of the wrong kind, waits ended
    // without being begun.
    const std::vector<std::string>& errors() const { return m_errors; }
    std::size_t pendingAnswers() const { return m_answers.size(); }
    // The last text of each status panel.
    std::string status(int panel) const;
    bool waiting() const { return m_waitDepth > 0; }
    // processEvents is counted, not recorded: long scans call it every hundred items.
    int processEventsCount() const { return m_processEvents; }
    void clear();

    // Called with each scripting fault as well (a test installs e.g. ADD_FAILURE here).
    void setFailureHandler(std::function<void(const std::string&)> handler) {
        m_onFailure = std::move(handler);
    }

    void showError(std::string_view text) override;
    bool showErrorOfferingSilence(std::string_view text) override;
    void showInfo(std::string_view text, std::string_view caption = {}) override;
    bool accept(std::string_view text) override;
    ConfirmAnswer confirm(std::string_view text) override;
    std::optional<std::string> promptText(std::string_view caption, std::string_view label,
                                          std::string_view initial) override;
    std::optional<int> promptInteger(std::string_view caption, std::string_view label,
                                     int initial) override;
    std::optional<double> promptReal(std::string_view caption, std::string_view label,
                                     double initial) override;
    std::optional<int> choose(std::string_view caption, const std::vector<std::string>& items,
                              int initial) override;
    std::optional<std::string> selectFile(const FileRequest& request) override;
    void beginWait(std::string_view text) override;
    void endWait() override;
    void processEvents() override;
    void setStatus(int panel, std::string_view text) override;

private:
    struct Cancel {};
    struct Silence {
        bool on;
    };
    struct Text {
        std::string value;
    };
    struct File {
        std::string value;
    };
    struct Choice {
        int index;
    };
    using Answer =
        std::variant<Cancel, bool, ConfirmAnswer, Text, int, double, Choice, File, Silence>;

    template <class T> std::optional<T> take(const char* question);
    void fault(std::string message);
    UiCall& record(UiCallKind kind, std::string_view text, std::string_view caption = {});

    std::vector<UiCall> m_calls;
    std::deque<Answer> m_answers;
    std::vector<std::string> m_errors;
    std::vector<std::pair<int, std::string>> m_status;
    std::function<void(const std::string&)> m_onFailure;
    int m_waitDepth = 0;
    int m_processEvents = 0;
};

} // namespace zov::platform
