#pragma once
// The drawing tests need a QGuiApplication (fonts, image plugins): one for the whole
// test program, made before the first test runs.

#include <QGuiApplication>

#include <gtest/gtest.h>

namespace zov::kuz::render::testing {

class GuiApplication : public ::testing::Environment {
public:
    void SetUp() override {
        if (!QGuiApplication::instance()) {
            static int argc = 1;
            static char name[] = "test_kuz_render";
            static char* argv[] = {name, nullptr};
            m_app = new QGuiApplication(argc, argv);
        }
    }
    void TearDown() override {
        delete m_app;
        m_app = nullptr;
    }

private:
    QGuiApplication* m_app = nullptr;
};

} // namespace zov::kuz::render::testing
