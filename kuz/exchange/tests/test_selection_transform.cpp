// Transformation of the selection through a stand-in for the transformation library:
// the labels passed for the DKTM zones, radians for geographic input, ortho points left
// alone, and all or nothing: one object the library cannot serve leaves every object as
// it was. Also the selection copy without a selection.

#include "kuz/exchange/selection_export.h"
#include "kuz/exchange/selection_transform.h"
#include "kuz/exchange/transverse_mercator.h"
#include "kuz/model/catalogue_writer.h"
#include "kuz/model/model.h"
#include "kuz/model/tests/scripted_ui.h"
#include "platform/cp1252.h"

#include <gtest/gtest.h>

#include <numbers>

namespace zov::kuz {
namespace selection_transform_test {

using namespace zov::platform::literals;

struct Call {
    std::string from, to;
    double x, y;
};

// Shifts by (1000, 2000) and records; fails for the input x given in `failAt`.
struct FakeLibrary {
    std::vector<Call> calls;
    double failAt = 1e300;
    TransformCall call() {
        return [this](const std::string& from, const std::string& to, double x, double y, double,
                      double& xo, double& yo, double& zo) {
            calls.push_back({from, to, x, y});
            xo = x + 1000;
            yo = y + 2000;
            zo = 0;
            return x == failAt ? 7 : 0;
        };
    }
};

punkttype* addPoint(Model& m, const char* nr, double x, double y, bool selected = true) {
    m.newPointNr = nr;
    m.newPointCode = "1";
    m.newXp = x;
    m.newYp = y;
    punkttype* after = m.pointTail;
    m.insertPoint(after);
    m.setSelected(after, selected);
    return after;
}

TEST(SelectionTransform, LabelsAndWarnings) {
    EXPECT_EQ(transformationLabels().size(), 22u);
    EXPECT_EQ(classifyLabel("geoEeuref89"), LabelKind::Geographic);
    EXPECT_EQ(classifyLabel("utm32_ed50"), LabelKind::Utm);
    EXPECT_EQ(classifyLabel("kp2000j"), LabelKind::Kp2000);
    EXPECT_EQ(classifyLabel("dktm3"), LabelKind::Dktm);
    EXPECT_EQ(classifyLabel("s34j"), LabelKind::Other);
    EXPECT_EQ(activeSystemWarning("utm32_ed50", "NW"),
              std::string("Aktivt koordinatsystem skal være UTM"_cp));
    EXPECT_EQ(activeSystemWarning("dktm1", "EN"), "");
    EXPECT_EQ(activeSystemWarning("s34j", "EN"),
              std::string("Aktivt koordinatsystem skal være S34j/S34s/S34b"_cp));
    EXPECT_EQ(fromLabelOfSystem("UTM"), "utm32_euref89");
    EXPECT_EQ(fromLabelOfSystem("S34J"), "s34j");
}

TEST(SelectionTransform, DktmZonesPassGeographicEuref89) {
    testing::ScriptedUi ui;
    const auto zone2 = dktmZone("DKTM2");
    const auto zone3 = dktmZone("DKTM3");
    ASSERT_TRUE(zone2 && zone3);
    Model model;
    // DKTM has the axis order "EN": the model holds -E in xp.
    punkttype* p = addPoint(model, "1", -200000, 6170000);
    FakeLibrary library;
    const auto outcome = transformSelection(model, "dktm2", "dktm3", library.call());
    ASSERT_TRUE(outcome.applied);
    ASSERT_EQ(library.calls.size(), 1u);
    EXPECT_EQ(library.calls[0].from, "geo_euref89");
    EXPECT_EQ(library.calls[0].to, "geo_euref89");
    double phi = 0, lambda = 0;
    zone2->transverseMercatorToGeodetic(6170000, 200000, phi, lambda);
    EXPECT_DOUBLE_EQ(library.calls[0].x, lambda);
    EXPECT_DOUBLE_EQ(library.calls[0].y, phi);
    double e = 0, n = 0;
    zone3->geodeticToTransverseMercator(lambda + 1000, phi + 2000, e, n);
    EXPECT_DOUBLE_EQ(p->xp, -e);
    EXPECT_DOUBLE_EQ(p->yp, n);
    EXPECT_TRUE(model.dataChanged);
}

TEST(SelectionTransform, GeographicInRadiansAndOrthoPointsLeftAlone) {
    Model model;
    punkttype* geo = addPoint(model, "1", -12.5, 55.7);
    punkttype* ortho = addPoint(model, "2", 3, 4);
    ortho->orto = true;
    punkttype* unselected = addPoint(model, "3", 5, 6, false);
    FakeLibrary library;
    const auto outcome = transformSelection(model, "geo_euref89", "utm32_euref89", library.call());
    ASSERT_TRUE(outcome.applied);
    ASSERT_EQ(library.calls.size(), 1u);
    EXPECT_DOUBLE_EQ(library.calls[0].x, 12.5 * std::numbers::pi / 180);
    EXPECT_DOUBLE_EQ(library.calls[0].y, 55.7 * std::numbers::pi / 180);
    EXPECT_DOUBLE_EQ(geo->xp, -(12.5 * std::numbers::pi / 180 + 1000));
    EXPECT_DOUBLE_EQ(ortho->xp, 3);
    EXPECT_DOUBLE_EQ(unselected->yp, 6);
}

TEST(SelectionTransform, OneFailureChangesNothing) {
    Model model;
    punkttype* a = addPoint(model, "10", 1, 1);
    punkttype* b = addPoint(model, "11", 2, 2);
    model.textTemplate.txt = "Skel";
    model.textTemplate.xp = 9;
    model.textTemplate.yp = 9;
    txt_type* t = model.addText();
    model.setSelected(t, true);
    model.dataChanged = false;

    FakeLibrary library;
    library.failAt = 2; // the second point lies outside the library's area
    auto outcome = transformSelection(model, "s34j", "utm32_ed50", library.call());
    EXPECT_FALSE(outcome.applied);
    EXPECT_EQ(outcome.failure, std::string("Punkt 11 uden for område !"_cp));
    EXPECT_DOUBLE_EQ(a->xp, 1);
    EXPECT_DOUBLE_EQ(b->xp, 2);
    EXPECT_FALSE(model.dataChanged);

    library.failAt = 9; // now the text
    outcome = transformSelection(model, "s34j", "utm32_ed50", library.call());
    EXPECT_FALSE(outcome.applied);
    EXPECT_EQ(outcome.failure, std::string("Tekst Skel uden for område !"_cp));
    EXPECT_DOUBLE_EQ(a->xp, 1);
    EXPECT_DOUBLE_EQ(t->xp, 9);

    // An undefined coordinate is refused the same way, before the library sees it.
    library.failAt = 1e300;
    b->xp = undefinedReal;
    library.calls.clear();
    outcome = transformSelection(model, "s34j", "utm32_ed50", library.call());
    EXPECT_FALSE(outcome.applied);
    EXPECT_EQ(library.calls.size(), 1u);
    EXPECT_DOUBLE_EQ(a->xp, 1);

    EXPECT_FALSE(transformSelection(model, "dktm9", "utm32_ed50", library.call()).applied);
}

TEST(SelectionTransform, AnUnboundLibraryIsNeverCalled) {
    Model model;
    addPoint(model, "1", 1, 1);
    base::TransformLibrary unbound;
    EXPECT_FALSE(
        transformSelection(model, "s34j", "utm32_ed50", transformThroughLibrary(unbound)).applied);
}

TEST(SelectionExport, CopyWithoutSelectionHasNoObjectLines) {
    testing::ScriptedUi ui;
    Model model;
    addPoint(model, "1", 1, 1, false);
    SaveSession session;
    ASSERT_TRUE(copySelectionAsCatalogueLines(model, session));
    EXPECT_EQ(session.clipboardText.find(" 5 "), std::string::npos);
    EXPECT_EQ(session.clipboardText.find("\r\n10 "), std::string::npos);
    model.setSelected(model.pointHead, true);
    ASSERT_TRUE(copySelectionAsCatalogueLines(model, session));
    EXPECT_NE(session.clipboardText.find("1"), std::string::npos);
    EXPECT_EQ(session.saveMode, SaveMode::Clipboard);
}

} // namespace selection_transform_test
} // namespace zov::kuz
