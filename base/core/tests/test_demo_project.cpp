// The demo project's parameter files are those the writers make from the defaults, with the
// coordinate system UTM (zone 32, hemisphere n by default). ZOV_WRITE_DEMO=1 rewrites them.
#include "base/core/admin_lines.h"
#include "base/core/project_parameters.h"
#include "base/core/text_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

using namespace zov::base;

namespace {

std::string demoFolder() {
    const char* source = std::getenv("ZOV_SOURCE_DIR");
    return std::string(source && *source ? source : ZOV_TEST_SOURCE_DIR) + "/data/demo";
}

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& l : lines)
        text += l + "\r\n";
    return text;
}

ProjectParameters demoParameters() {
    ProjectParameters p;
    p.setValue(2, "UTM");
    defaultProjectParameters(p);
    return p;
}

ProjectAdminLines demoAdmin() {
    ProjectAdminLines a;
    a.lines[1] = "ZOV demoprojekt";
    a.lines[6] = "Demo";
    a.lines[7] = "1";
    a.lines[8] = "ZOV";
    return a;
}

} // namespace

TEST(DemoProject, ParameterFilesAreTheWritersOutput) {
    const std::string folder = demoFolder();
    if (const char* w = std::getenv("ZOV_WRITE_DEMO"); w && std::string(w) == "1") {
        ASSERT_TRUE(writeProjectParametersTo(folder + "/kelu.par", demoParameters()));
        ASSERT_TRUE(writeProjectAdminTo(folder + "/kelu.adm", demoAdmin()));
    }
    EXPECT_EQ(readBytes(folder + "/kelu.par"),
              joined(formatProjectParameterLines(demoParameters())));
    EXPECT_EQ(readBytes(folder + "/kelu.adm"), joined(formatAdminLines(demoAdmin())));

    // And they read back as a valid project in UTM.
    const auto lines = readTextLines(folder + "/kelu.par");
    ASSERT_TRUE(lines);
    ProjectParameters back;
    ASSERT_TRUE(parseProjectParameterLines(*lines, back));
    EXPECT_EQ(back.value(2), "UTM");
    EXPECT_EQ(back.value(240), "32");
    EXPECT_EQ(back.value(37), "   Pktnr");
}
