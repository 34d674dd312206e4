#include "platform/fake_ui_port.h"

#include "platform/cp1252.h"

#include <charconv>
#include <cstdio>

namespace zov::platform {

namespace {

const char* kindName(UiCallKind kind) {
    switch (kind) {
    case UiCallKind::ShowError:
        return "showError";
    case UiCallKind::ShowInfo:
        return "showInfo";
    case UiCallKind::Accept:
        return "accept";
    case UiCallKind::Confirm:
        return "confirm";
    case UiCallKind::PromptText:
        return "promptText";
    case UiCallKind::PromptInteger:
        return "promptInteger";
    case UiCallKind::PromptReal:
        return "promptReal";
    case UiCallKind::Choose:
        return "choose";
    case UiCallKind::SelectFile:
        return "selectFile";
    case UiCallKind::BeginWait:
        return "beginWait";
    case UiCallKind::EndWait:
        return "endWait";
    case UiCallKind::SetStatus:
        return "setStatus";
    }
    return "?";
}

template <class T> std::string numberText(T value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

} // namespace

FakeUiPort& FakeUiPort::answerAccept(bool yes) {
    m_answers.emplace_back(yes);
    return *this;
}
FakeUiPort& FakeUiPort::answerConfirm(ConfirmAnswer answer) {
    m_answers.emplace_back(answer);
    return *this;
}
FakeUiPort& FakeUiPort::answerText(std::string text) {
    m_answers.emplace_back(Text{std::move(text)});
    return *this;
}
FakeUiPort& FakeUiPort::answerInteger(int value) {
    m_answers.emplace_back(value);
    return *this;
}
FakeUiPort& FakeUiPort::answerReal(double value) {
    m_answers.emplace_back(value);
    return *this;
}
FakeUiPort& FakeUiPort::answerChoice(int index) {
    m_answers.emplace_back(Choice{index});
    return *this;
}
FakeUiPort& FakeUiPort::answerFile(std::string path) {
    m_answers.emplace_back(File{std::move(path)});
    return *this;
}
FakeUiPort& FakeUiPort::answerCancel() {
    m_answers.emplace_back(Cancel{});
    return *this;
}
FakeUiPort& FakeUiPort::answerSilenceErrors(bool silence) {
    m_answers.emplace_back(Silence{silence});
    return *this;
}

std::vector<std::string> FakeUiPort::texts(UiCallKind kind) const {
    std::vector<std::string> out;
    for (const auto& call : m_calls)
        if (call.kind == kind)
            out.push_back(call.text);
    return out;
}

std::string FakeUiPort::status(int panel) const {
    for (const auto& [p, text] : m_status)
        if (p == panel)
            return text;
    return {};
}

void FakeUiPort::clear() {
    m_calls.clear();
    m_answers.clear();
    m_errors.clear();
    m_status.clear();
    m_waitDepth = 0;
    m_processEvents = 0;
}

void FakeUiPort::fault(std::string message) {
    std::fprintf(stderr, "FakeUiPort: %s\n", cp1252ToUtf8(message).c_str());
    m_errors.push_back(message);
    if (m_onFailure)
        m_onFailure(message);
}

UiCall& FakeUiPort::record(UiCallKind kind, std::string_view text, std::string_view caption) {
    UiCall call{kind, std::string(caption), std::string(text), {}, {}, -1, false, {}};
    m_calls.push_back(std::move(call));
    return m_calls.back();
}

template <class T> std::optional<T> FakeUiPort::take(const char* question) {
    const std::string context = std::string(question) + " \"" + m_calls.back().text + "\"";
    if (m_answers.empty()) {
        fault("unscripted question: " + context);
        return std::nullopt;
    }
    if (std::holds_alternative<Cancel>(m_answers.front())) {
        m_answers.pop_front();
        return std::nullopt;
    }
    if (!std::holds_alternative<T>(m_answers.front())) {
        fault("the next scripted answer is of another kind: " + context);
        return std::nullopt;
    }
    T value = std::get<T>(m_answers.front());
    m_answers.pop_front();
    return value;
}

void FakeUiPort::showError(std::string_view text) {
    record(UiCallKind::ShowError, text);
}

bool FakeUiPort::showErrorOfferingSilence(std::string_view text) {
    record(UiCallKind::ShowError, text).silenceOffered = true;
    // Leaving the box untouched is the common case, so no script is needed for it.
    if (!m_answers.empty() && std::holds_alternative<Silence>(m_answers.front())) {
        const bool on = std::get<Silence>(m_answers.front()).on;
        m_answers.pop_front();
        return on;
    }
    return false;
}

void FakeUiPort::showInfo(std::string_view text, std::string_view caption) {
    record(UiCallKind::ShowInfo, text, caption);
}

bool FakeUiPort::accept(std::string_view text) {
    record(UiCallKind::Accept, text);
    return take<bool>(kindName(UiCallKind::Accept)).value_or(false);
}

ConfirmAnswer FakeUiPort::confirm(std::string_view text) {
    record(UiCallKind::Confirm, text);
    return take<ConfirmAnswer>(kindName(UiCallKind::Confirm)).value_or(ConfirmAnswer::Cancel);
}

std::optional<std::string> FakeUiPort::promptText(std::string_view caption, std::string_view label,
                                                  std::string_view initial) {
    record(UiCallKind::PromptText, label, caption).initial = std::string(initial);
    const auto answer = take<Text>(kindName(UiCallKind::PromptText));
    if (!answer)
        return std::nullopt;
    return answer->value;
}

std::optional<int> FakeUiPort::promptInteger(std::string_view caption, std::string_view label,
                                             int initial) {
    record(UiCallKind::PromptInteger, label, caption).initial = numberText(initial);
    return take<int>(kindName(UiCallKind::PromptInteger));
}

std::optional<double> FakeUiPort::promptReal(std::string_view caption, std::string_view label,
                                             double initial) {
    record(UiCallKind::PromptReal, label, caption).initial = numberText(initial);
    return take<double>(kindName(UiCallKind::PromptReal));
}

std::optional<int> FakeUiPort::choose(std::string_view caption,
                                      const std::vector<std::string>& items, int initial) {
    UiCall& call = record(UiCallKind::Choose, {}, caption);
    call.items = items;
    call.initial = numberText(initial);
    const auto answer = take<Choice>(kindName(UiCallKind::Choose));
    if (!answer)
        return std::nullopt;
    if (answer->index < 0 || answer->index >= static_cast<int>(items.size())) {
        fault("scripted choice " + numberText(answer->index) + " is outside the " +
              numberText(items.size()) + " items");
        return std::nullopt;
    }
    return answer->index;
}

std::optional<std::string> FakeUiPort::selectFile(const FileRequest& request) {
    record(UiCallKind::SelectFile, request.fileName, request.caption).file = request;
    const auto answer = take<File>(kindName(UiCallKind::SelectFile));
    if (!answer)
        return std::nullopt;
    return answer->value;
}

void FakeUiPort::beginWait(std::string_view text) {
    record(UiCallKind::BeginWait, text);
    ++m_waitDepth;
}

void FakeUiPort::endWait() {
    record(UiCallKind::EndWait, {});
    if (m_waitDepth == 0) {
        fault("endWait without beginWait");
        return;
    }
    --m_waitDepth;
}

void FakeUiPort::processEvents() {
    ++m_processEvents;
}

void FakeUiPort::setStatus(int panel, std::string_view text) {
    record(UiCallKind::SetStatus, text).panel = panel;
    for (auto& [p, current] : m_status)
        if (p == panel) {
            current = std::string(text);
            return;
        }
    m_status.emplace_back(panel, std::string(text));
}

} // namespace zov::platform
