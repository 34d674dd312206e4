#pragma once
// Helpers of the construction tests: a model whose active code is "101" (code system 1,
// key length 3, so "1011" is a line vertex of key "101"), objects added from their
// vertices and digits, the scripted user-interface port, and shapely as the independent
// oracle (run through python3 without a shell).

#include "kuz/construct/geometry_work.h"
#include "kuz/model/model.h"
#include "kuz/model/point_numbering.h"
#include "kuz/model/tests/model_points.h"
#include "platform/fake_ui_port.h"
#include "platform/ui_port.h"
#include "tests/support/peers.h"
#include "tests/support/program_run.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

namespace zov::kuz::construct::testing {

struct Vertex {
    double x = 0, y = 0;
    char digit = '1';
    double z = undefinedReal;
};

struct ConstructFixture : ::testing::Test {
    Model model;
    GeometryWork work{model};
    platform::FakeUiPort ui;
    platform::ScopedUiPort scope{ui};

    ConstructFixture() {
        model.activeCode = "101";
        ui.setFailureHandler([](const std::string& m) { ADD_FAILURE() << "UI script: " << m; });
    }

    // Appends one vertex numbered after the last point; the code key is "101" unless
    // given.
    punkttype* add(double x, double y, char digit, double z = undefinedReal,
                   const std::string& key = "101", bool selected = false) {
        punkttype* at = kuz::testing::appendPoint(
            model, nextPointNumber(model, model.pointTail ? model.pointTail->pktnr.view() : ""),
            makePointCode(model.codes(), key, digit, '0'), x, y, z, "test");
        if (selected)
            model.setSelected(at, true);
        return at;
    }
    // An object of vertices; returns its first vertex.
    punkttype* object(std::initializer_list<Vertex> vertices, const std::string& key = "101",
                      bool selected = false) {
        punkttype* first = nullptr;
        for (const Vertex& v : vertices) {
            punkttype* p = add(v.x, v.y, v.digit, v.z, key, selected);
            if (!first)
                first = p;
        }
        return first;
    }
    std::vector<punkttype*> points() const {
        std::vector<punkttype*> out;
        for (punkttype* p = model.pointHead; p; p = p->next)
            if (p->slettet == 0)
                out.push_back(p);
        return out;
    }
    std::size_t pointTotal() const { return points().size(); }
    std::vector<std::string> errors() const { return ui.texts(platform::UiCallKind::ShowError); }
};

// A private folder for one test, removed with everything in it.
class TempFolder {
public:
    TempFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "kuzconstruct-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            m_path = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    std::string file(const std::string& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

// Runs a python3 program with shapely and returns its standard output; fails the test
// when python cannot run it.
inline std::string runShapely(const std::string& program) {
    const auto run = test_support::runProgram({"/usr/bin/python3", "-c", program});
    EXPECT_EQ(run.exitCode, 0) << run.out;
    return run.out;
}

inline bool haveShapely() {
    return test_support::havePythonModule("shapely");
}

inline double toDouble(const std::string& s) {
    double v = 0;
    std::size_t b = s.find_first_not_of(" \r\n\t");
    if (b == std::string::npos)
        return NAN;
    std::from_chars(s.data() + b, s.data() + s.size(), v);
    return v;
}

// The rings of the points from `first` on (objects by the area rule), as a python list
// of coordinate lists.
inline std::string pythonPoints(const std::vector<std::pair<double, double>>& pts) {
    std::string out = "[";
    for (const auto& [x, y] : pts) {
        char buf[64];
        auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, 9);
        out += "(" + std::string(buf, r.ptr) + ",";
        r = std::to_chars(buf, buf + sizeof buf, y, std::chars_format::fixed, 9);
        out += std::string(buf, r.ptr) + "),";
    }
    return out + "]";
}

} // namespace zov::kuz::construct::testing
