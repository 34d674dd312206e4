#pragma once
// A fresh project folder per test, with the settings pointed at it and a fake user
// interface that records what was shown.

#include "base/core/project_settings.h"
#include "platform/fake_ui_port.h"
#include "platform/ui_port.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace zov::base::testing {

class ProjectFixture : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_folder = std::filesystem::temp_directory_path() /
                   ("zov-basecore-" + std::to_string(::getpid())) /
                   (std::string(info->test_suite_name()) + "." + info->name());
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        m_savedSettings = settings();
        settings() = ProjectSettings{};
        settings().projectFolder = zov::platform::SystemPath(m_folder.string());
        m_previousUi = zov::platform::setUi(&ui);
    }
    void TearDown() override {
        zov::platform::setUi(m_previousUi);
        settings() = m_savedSettings;
        std::filesystem::remove_all(m_folder);
        // Each test runs in a process of its own, so the per-process parent goes too
        // (it is removed only when empty); thousands of them slow every folder view of
        // the temporary folder.
        std::error_code ignored;
        std::filesystem::remove(m_folder.parent_path(), ignored);
    }

    std::string path(const std::string& name) const { return (m_folder / name).string(); }
    const std::filesystem::path& folder() const { return m_folder; }

    void write(const std::string& name, const std::string& bytes) const {
        std::filesystem::create_directories((m_folder / name).parent_path());
        std::ofstream(m_folder / name, std::ios::binary) << bytes;
    }
    std::string read(const std::string& name) const {
        std::ifstream in(m_folder / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::vector<std::string> errors() const {
        return ui.texts(zov::platform::UiCallKind::ShowError);
    }

    zov::platform::FakeUiPort ui;

private:
    std::filesystem::path m_folder;
    ProjectSettings m_savedSettings;
    zov::platform::UiPort* m_previousUi = nullptr;
};

} // namespace zov::base::testing
