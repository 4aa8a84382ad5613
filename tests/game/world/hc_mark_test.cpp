/*
 * Checks the marks shown on a character for its tier id, first by their state and then by their
 * pixels. HcMark::attach puts two marks on a host, and a test has to give the id to both, since
 * they can differ in whether they show. The second test draws three hosts offscreen and compares
 * the result with a stored picture.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/scene/scene_tree.hpp"
#include "support/offscreen.hpp"
#include "world/hc_mark.hpp"

using eng::Json;

namespace {

const Json TABLE = Json::parse(R"({"max_level": 99, "tiers": [{"id": "gold", "color": "#ffd54a", "hours": 20}],
                                  "flaming": {"name": "Blaze", "color": "#ff7a1a", "aura": ""}})");

TEST(HcMark, PeersMarksById) {
    eng::SceneTree tree;
    auto* host = tree.root()->add<eng::Node2D>("Peer");
    // Index 0 is the aura, behind the host; index 1 is the skull, in front and lifted by the given
    // 20.
    auto marks = HcMark::attach(*host, false, {nullptr, &TABLE}, -20);
    EXPECT_EQ(marks[0]->z_index, -1);
    EXPECT_EQ(marks[1]->z_index, 3);
    EXPECT_EQ(marks[1]->position.y, -20.f);
    struct Case { const char* id; bool skull, aura; } cases[] = {
        {"none", false, false}, {"", true, false}, {"gold", true, false}, {"flaming", true, true}, {"who", false, false}};
    for (const auto& c : cases) {
        for (HcMark* m : marks) m->set_tier_id(c.id);
        EXPECT_EQ(marks[1]->visible(), c.skull) << c.id;
        EXPECT_EQ(marks[0]->visible(), c.aura) << c.id;
    }
    tree.step(5);  // a peer's mark never polls the local character
    EXPECT_FALSE(marks[1]->visible());
}

// The plain skull, a tier's skull and the flaming skull with its aura, at four times the size.
TEST(HcMark, GoldenMarks) {
    eng::SceneTree tree;
    tree.set_canvas_size(96, 48);
    auto* root = tree.root()->add<eng::Node2D>("Marks");
    // The canvas of 96 by 48 is thus 24 by 12 units, with the hosts at x 4, 12 and 20.
    root->scale = {4, 4};
    const char* ids[] = {"", "gold", "flaming"};
    for (int i = 0; i < 3; ++i) {
        auto* host = root->add<eng::Node2D>(ids[i]);
        host->position = {4.f + 8.f * i, 7};
        for (HcMark* m : HcMark::attach(*host, false, {nullptr, &TABLE}, 0)) m->set_tier_id(ids[i]);
    }
    test::Offscreen off(96, 48);
    ASSERT_TRUE(off.ok());
    off.canvas.clear({0.1f, 0.12f, 0.15f, 1});
    tree.draw(off.canvas);
    const eng::Image got = off.read();
    const std::string golden = std::string(QUARROW_FIXTURES) + "/golden/hardcore_marks.png";
    // An update run writes the file and then compares against it, so it passes whatever was drawn;
    // somebody has to look at the picture.
    if (std::getenv("QUARROW_UPDATE_GOLDEN")) ASSERT_TRUE(got.save_png(golden));
    eng::Image want;
    ASSERT_TRUE(want.load(golden)) << "no golden picture; run with QUARROW_UPDATE_GOLDEN=1 and look at " << golden;
    int diff = 0;
    for (int y = 0; y < got.height(); ++y)
        for (int x = 0; x < got.width(); ++x)
            if (!(want.get(x, y) == got.get(x, y))) ++diff;
    if (diff) got.save_png(::testing::TempDir() + "hardcore_marks_actual.png");
    EXPECT_EQ(diff, 0) << "pixels differ; the picture drawn is in " << ::testing::TempDir();
    // The flaming skull's aura without a colour of its own still glows warm.
    const eng::Rgba8 aura = got.get(4 * (20 - 6), 4 * 5);
    // The pixel read lies 6 units left of the third host and 2 above it, at (56, 20) after the
    // scale of 4.
    EXPECT_GT(aura.r, aura.b);
}

}  // namespace
