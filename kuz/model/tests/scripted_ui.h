#pragma once
// A user-interface port for tests: records what was shown and answers from scripts.

#include "platform/ui_port.h"

#include <deque>
#include <string>
#include <vector>

namespace zov::kuz::testing {

class ScriptedUi : public platform::UiPort {
public:
    ScriptedUi() : m_previous(platform::setUi(this)) {}
    ~ScriptedUi() override { platform::setUi(m_previous); }

    std::vector<std::string> errors, infos, questions;
    std::deque<platform::ConfirmAnswer> confirmAnswers; // empty: No
    std::deque<bool> acceptAnswers;                     // empty: false
    std::deque<std::optional<std::string>> files;       // empty: cancel
    std::deque<std::optional<std::string>> texts;       // empty: cancel
    std::vector<platform::FileRequest> fileRequests;

    void showError(std::string_view text) override { errors.emplace_back(text); }
    void showInfo(std::string_view text, std::string_view) override { infos.emplace_back(text); }
    bool accept(std::string_view text) override {
        questions.emplace_back(text);
        return pop(acceptAnswers, false);
    }
    platform::ConfirmAnswer confirm(std::string_view text) override {
        questions.emplace_back(text);
        return pop(confirmAnswers, platform::ConfirmAnswer::No);
    }
    std::optional<std::string> promptText(std::string_view, std::string_view label, std::string_view) override {
        questions.emplace_back(label);
        return pop(texts, std::optional<std::string>{});
    }
    std::optional<int> promptInteger(std::string_view, std::string_view, int) override { return {}; }
    std::optional<double> promptReal(std::string_view, std::string_view, double) override { return {}; }
    std::optional<int> choose(std::string_view, const std::vector<std::string>&, int) override { return {}; }
    std::optional<std::string> selectFile(const platform::FileRequest& request) override {
        fileRequests.push_back(request);
        return pop(files, std::optional<std::string>{});
    }
    void beginWait(std::string_view) override {}
    void endWait() override {}
    void processEvents() override {}
    void setStatus(int, std::string_view) override {}

private:
    template <typename T, typename D> static T pop(std::deque<T>& q, D fallback) {
        if (q.empty())
            return T(fallback);
        T v = q.front();
        q.pop_front();
        return v;
    }
    platform::UiPort* m_previous;
};

} // namespace zov::kuz::testing
