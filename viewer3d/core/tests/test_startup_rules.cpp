// The viewer's start-up, settings, camera and flight rules without a screen.

#include "viewer3d/core/camera_rules.h"
#include "viewer3d/core/command_line.h"
#include "viewer3d/core/flight.h"
#include "viewer3d/core/keyboard_help.h"
#include "viewer3d/core/onscreen_controls.h"
#include "viewer3d/core/target_point_input.h"
#include "viewer3d/core/viewer_settings.h"

#include "platform/tests/scratch_folder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <unistd.h>

using namespace zov::viewer3d;

TEST(CommandLine, ArgumentForms) {
    EXPECT_FALSE(parseCommandLine({}).projectFolder);
    EXPECT_TRUE(parseCommandLine({"/p"}).needsStartDialog());
    for (int n : {5, 6, 8, 10}) {
        const StartArguments a =
            parseCommandLine(std::vector<std::string>(static_cast<std::size_t>(n), "1"));
        EXPECT_FALSE(a.projectFolder) << n;
        EXPECT_EQ(a.gridFile, "-") << n;
    }
    const StartArguments two = parseCommandLine({"/p", "g.asc"});
    EXPECT_EQ(two.gridFile, "g.asc");
    EXPECT_EQ(two.drapeFile, "-");
    const StartArguments nine =
        parseCommandLine({"/p", "g", "b", "k", "10.5", "20", "x", "30", "40"});
    EXPECT_TRUE(nine.boxGiven);
    EXPECT_DOUBLE_EQ(nine.centreX, 10.5);
    EXPECT_DOUBLE_EQ(nine.centreZ, 0); // a centre z that is no number
    EXPECT_DOUBLE_EQ(nine.boxHeight, 40);
    EXPECT_TRUE(nine.error.empty());
    // The decimal point only; a comma is no number.
    EXPECT_FALSE(parseCommandLine({"/p", "g", "b", "k", "10,5", "20", "0"}).error.empty());
}

// The files of the start-up: a relative name is the project folder's file, else the working
// folder's; a name found in neither is named in the project folder.
TEST(CommandLine, StartFilesAreFoundInTheProjectFolder) {
    using zov::platform::testing::ScratchFolder;
    const ScratchFolder project;
    const ScratchFolder working;
    project.write("terr.asc", "x");
    project.write("Demo.PKT", "x");
    working.write("terr.asc", "x");
    working.write("kun_her.pkt", "x");
    const std::string before = std::filesystem::current_path().string();
    ASSERT_EQ(::chdir(working.path().c_str()), 0);
    struct Row {
        const char* name;
        std::string expected;
    };
    const Row rows[] = {
        {"-", ""},
        {"  ", ""},
        {" - ", ""},
        {"terr.asc", project.file("terr.asc")},           // the project's, not the working one
        {"demo.pkt", project.file("Demo.PKT")},           // as spelt on disk
        {"kun_her.pkt", working.path() + "/kun_her.pkt"}, // only in the working folder
        {"mangler.asc", project.file("mangler.asc")},     // nowhere: where it was looked for
        {"./terr.asc", project.file("./terr.asc")},
    };
    for (const Row& row : rows)
        EXPECT_EQ(startFilePath(zov::platform::SystemPath(row.name), project.path()), row.expected)
            << row.name;
    // An absolute name is taken as it stands.
    EXPECT_EQ(startFilePath(zov::platform::SystemPath(working.file("terr.asc")), project.path()),
              working.file("terr.asc"));
    EXPECT_EQ(startFilePath(zov::platform::SystemPath(working.file("TERR.ASC")), project.path()),
              working.file("terr.asc"));
    // Without a project folder a relative name is the working folder's.
    EXPECT_EQ(startFilePath("terr.asc", ""), "terr.asc");
    ASSERT_EQ(::chdir(before.c_str()), 0);
}

TEST(ViewerSettings, ReadingStopsAtTheFirstValueOfAnotherKind) {
    std::map<std::string, std::string, std::less<>> values;
    SettingsStore store{
        [&](std::string_view name) -> std::optional<std::string> {
            const auto it = values.find(name);
            return it == values.end() ? std::nullopt : std::optional(it->second);
        },
        [&](std::string_view name, const std::string& text) { values[std::string(name)] = text; }};
    ViewerSettings first;
    EXPECT_FALSE(restoreKUZ3DKeys(first, store));
    EXPECT_FALSE(first.chHimmel);
    EXPECT_EQ(first.BackgroundColor, 11834220u);

    values = {{"chHimmel", " 1 "},
              {"chGridnet", "2"},
              {"chFladeKanter", "true"},
              {"BackgroundColor", "blå"},
              {"stepSize", "7"}};
    ViewerSettings text;
    EXPECT_FALSE(restoreKUZ3DKeys(text, store));
    EXPECT_TRUE(text.chHimmel);
    EXPECT_FALSE(text.chGridnet);
    EXPECT_FALSE(text.chFladeKanter);
    EXPECT_DOUBLE_EQ(text.stepSize, 1);

    values.clear();
    ViewerSettings changed;
    changed.stepSize = 2.5;
    changed.MenuToLeft = true;
    changed.HiLiteColor = 255;
    saveKUZ3DKeys(changed, store);
    EXPECT_EQ(values.size(), 17u);
    ViewerSettings back;
    EXPECT_TRUE(restoreKUZ3DKeys(back, store));
    EXPECT_DOUBLE_EQ(back.stepSize, 2.5);
    EXPECT_TRUE(back.MenuToLeft);
    EXPECT_TRUE(back.chHimmel);
    EXPECT_EQ(back.HiLiteColor, 255u);
}

TEST(CameraRules, KeysAndButtons) {
    Camera camera;
    camera.eye = {0, 5, 0};
    camera.target = {10, 5, 0};
    for (int tick = 0; tick < 20; ++tick)
        moveForward(camera, 1);
    EXPECT_NEAR(camera.eye.x, 20, 1e-9);
    EXPECT_NEAR(camera.eye.y, 5, 1e-9);
    EXPECT_NEAR(camera.target.x, 30, 1e-9);
    EXPECT_NEAR(camera.target.y, 5, 1e-9);
    EXPECT_DOUBLE_EQ(stepFactor(true, true), 0.2);
    EXPECT_DOUBLE_EQ(stepFactor(false, true), 5);

    SetCameraTurnAngle(camera, "400 GON");
    const Vec3 before = camera.target;
    turnTarget(camera, -2, "400 GON");
    EXPECT_NEAR(camera.cameraTurnAngle, -2, 1e-9); // from 0: the target lay on +X
    turnTarget(camera, 2, "400 GON");
    EXPECT_NEAR(camera.target.x, before.x, 1e-9);
    EXPECT_NEAR(camera.target.z, before.z, 1e-9);

    compassView(camera, 'N');
    const Vec3 north = camera.eye;
    compassView(camera, 'S');
    EXPECT_NEAR(camera.eye.x, 2 * camera.target.x - north.x, 1e-9);
    EXPECT_NEAR(camera.eye.z, north.z, 1e-9);

    camera.focalLength = 22;
    wheel(camera, true);
    wheel(camera, true);
    EXPECT_DOUBLE_EQ(camera.focalLength, 17);
    wheel(camera, false);
    EXPECT_DOUBLE_EQ(camera.focalLength, 22);

    camera.target = camera.eye;
    EXPECT_FALSE(eyeAndTargetApart(camera));
}

TEST(CameraRules, FirstViewOfATerrainOfAThousandRows) {
    SceneBounds bounds;
    bounds.include(-500, 10, -300);
    bounds.include(500, 30, 300);
    const Camera camera = firstView(bounds);
    EXPECT_DOUBLE_EQ(camera.target.y, 20);
    EXPECT_DOUBLE_EQ(camera.eye.x, -800);
    EXPECT_DOUBLE_EQ(camera.eye.y, 820);
    EXPECT_DOUBLE_EQ(camera.eye.z, 0);
}

TEST(CameraRules, SpaceMouse) {
    Camera camera;
    camera.eye = {0, 0, 0};
    camera.target = {10, 0, 0};
    // A twist orbits at constant distance and height difference.
    input3Dx(camera, {0, 0, 0}, {0, 0, 1}, 100);
    EXPECT_NEAR(std::hypot(camera.eye.x - 10, camera.eye.z), 10, 1e-6);
    EXPECT_NEAR(camera.eye.y, 0, 1e-9);
    // A push along device X slides sideways: camera and target together.
    Camera pushed;
    pushed.eye = {0, 0, 0};
    pushed.target = {10, 0, 0};
    input3Dx(pushed, {100, 0, 0}, {0, 0, 0}, 0);
    EXPECT_NEAR(pushed.target.x - pushed.eye.x, 10, 1e-9);
    EXPECT_NEAR(std::abs(pushed.eye.z), 1, 1e-9);
    // A pitch that would look straight down or up is dropped; the view never gets within
    // a degree of the vertical.
    for (double angle : {-1000.0, -2250.0, -4000.0, 2250.0, 4000.0}) {
        Camera steep;
        steep.eye = {0, 10, 10};
        steep.target = {0, 0, 0};
        input3Dx(steep, {0, 0, 0}, {1, 0, 0}, angle);
        const double dy = steep.target.y - steep.eye.y;
        const double dxz = std::hypot(steep.target.x - steep.eye.x, steep.target.z - steep.eye.z);
        EXPECT_GE(std::atan2(dxz, std::abs(dy)) * 180 / M_PI, 1.0) << angle;
    }
}

TEST(Flight, ThreeEyePointsWithoutRepeat) {
    FlightLists lists;
    lists.followEyePoints = true;
    lists.eyeCount = 3;
    EXPECT_TRUE(startFlight(lists).empty());
    EXPECT_EQ(lists.eyeSelected, 0);
    EXPECT_TRUE(flightTick(lists).applyEye);
    EXPECT_EQ(lists.eyeSelected, 1);
    EXPECT_TRUE(flightTick(lists).applyEye);
    EXPECT_TRUE(flightTick(lists).stop);

    FlightLists again;
    again.targetCount = 2;
    again.repeat = true;
    startFlight(again);
    EXPECT_TRUE(flightTick(again).applyTarget);
    const FlightTick pause = flightTick(again);
    EXPECT_FALSE(pause.stop);
    EXPECT_FALSE(pause.applyTarget);
    EXPECT_TRUE(flightTick(again).applyTarget);
    EXPECT_EQ(again.targetSelected, 0);

    FlightLists few;
    few.followEyePoints = true;
    few.eyeCount = 1;
    EXPECT_FALSE(startFlight(few).empty());
    EXPECT_EQ(addedPointNumber("VPO", 2), "VPO3");
}

TEST(OnScreenControls, LayoutAndHits) {
    const ControlLayout layout = shownordpil(600);
    // B = 64 + 24 + 4.
    EXPECT_DOUBLE_EQ(layout.northArrow.x, 92);
    EXPECT_DOUBLE_EQ(layout.northArrow.y, 508);
    EXPECT_DOUBLE_EQ(layout.at(Control::Circle).x, 27);
    EXPECT_DOUBLE_EQ(layout.at(Control::Circle).y, 573);
    EXPECT_DOUBLE_EQ(layout.backdropWidth, 228);
    // Plus and Minus are 32 apart: between them both are armed, 20 exclusive.
    const auto both = controlsUnder(layout, 92 + 96, 508 - 32);
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[0], Control::Plus);
    EXPECT_TRUE(controlsUnder(layout, 92 + 80 + 20, 508 - 32).size() == 1);
    EXPECT_TRUE(onNorthArrow(layout, 92 + 19, 508 - 19));
    EXPECT_FALSE(onNorthArrow(layout, 92 + 20, 508));
    EXPECT_TRUE(inControlArea(layout, 10, 590));
    EXPECT_FALSE(inControlArea(layout, 300, 590));
}

TEST(OnScreenControls, OrbitKeepsRadiusAndHeightAndShiftTurnsBack) {
    Camera camera;
    camera.eye = {-10, 5, 0};
    camera.target = {0, 0, 0};
    Orbit orbit = startOrbit(camera);
    Camera other = camera;
    Orbit back = orbit;
    controlTick(camera, Control::Circle, 1, 1, 10, orbit, "360 GRAD");
    controlTick(other, Control::Circle, 1, -1, 10, back, "360 GRAD");
    EXPECT_NEAR(std::hypot(camera.eye.x, camera.eye.z), 10, 1e-9);
    EXPECT_DOUBLE_EQ(camera.eye.y, 5);
    // The other way round with Shift: mirrored across the start direction.
    EXPECT_NEAR(camera.eye.z, -other.eye.z, 1e-9);
    EXPECT_NE(camera.eye.z, 0);
    controlTick(camera, Control::Plus, 1, 1, 10, orbit, "360 GRAD");
    EXPECT_DOUBLE_EQ(camera.focalLength, 60);
}

TEST(KeyboardHelp, KeysInEighteenCharacters) {
    const std::string help = keyboardHelpText();
    EXPECT_EQ(help.rfind("KUZ 3D navigation - Tastatur genveje: \r\n", 0), 0u);
    EXPECT_NE(help.find("\r\n<F>               - Flyv rundt om med mus\r\n"), std::string::npos);
    // "<Alt><Pil venstre>" fills the 18 characters exactly.
    EXPECT_NE(help.find("\r\n<Alt><Pil venstre>- Rot"), std::string::npos);
    EXPECT_EQ(help.substr(help.size() - 2), "\r\n");
}

TEST(TargetPointInput, WhatIsChecked) {
    const struct {
        const char* text;
        bool acceptable;
    } cases[] = {{"", true},    {"6224000.5", true}, {"12 13", false}, {"-12 13", true},
                 {"1 2", true}, {"abc", false},      {"1.5x", false},  {"7", true}};
    for (const auto& c : cases)
        EXPECT_EQ(targetFieldAcceptable(c.text), c.acceptable) << c.text;
    EXPECT_NEAR(targetFieldValue("12.5"), 12.5, 1e-9);
    EXPECT_DOUBLE_EQ(targetFieldValue("x"), 0);
}
