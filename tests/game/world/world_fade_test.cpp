/*
 * Steps a scene tree by hand to check that the fade cover fills the canvas, clears after the scene
 * opens, and is opaque again before the map change callback runs. Without a display both fades
 * finish at once.
 */
#include <gtest/gtest.h>

#include "engine/scene/scene_tree.hpp"
#include "world/world_fade.hpp"

namespace {

TEST(WorldFade, FadesInOverTheWholeCanvasAndOutBeforeTheChange) {
    eng::SceneTree tree;
    tree.set_canvas_size(320, 200);
    auto* fade = static_cast<WorldFade*>(tree.root()->add_child(std::make_unique<WorldFade>(true)));
    EXPECT_EQ(fade->layer, 95);
    auto* cover = fade->find<eng::ColorRect>("Cover");
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->size, (eng::Vec2{320, 200}));
    tree.set_canvas_size(400, 300);
    EXPECT_EQ(cover->size, (eng::Vec2{400, 300})) << "follows the canvas";

    EXPECT_FLOAT_EQ(fade->alpha(), 1.f);
    // Half the alpha after 0.075 s means a fade-in of about 0.15 s, so the next 0.1 s runs past
    // its end.
    tree.step(0.075);
    EXPECT_NEAR(fade->alpha(), 0.5f, 0.01f);
    tree.step(0.1);
    EXPECT_TRUE(fade->faded_in());

    int changed = 0;
    fade->fade_out(WorldFade::FADE_OUT, [&] { ++changed; });
    tree.step(0.06);
    EXPECT_NEAR(fade->alpha(), 0.5f, 0.01f);
    EXPECT_EQ(changed, 0);
    tree.step(0.07);
    EXPECT_FLOAT_EQ(fade->alpha(), 1.f);
    EXPECT_EQ(changed, 1);
}

TEST(WorldFade, WithoutADisplayClearAtOnceAndNoWaiting) {
    eng::SceneTree tree;
    auto* fade = static_cast<WorldFade*>(tree.root()->add_child(std::make_unique<WorldFade>(false)));
    EXPECT_TRUE(fade->faded_in());
    EXPECT_EQ(tree.tween_count(), 0u);
    int changed = 0;
    fade->fade_out(WorldFade::FADE_OUT, [&] { ++changed; });
    // No tree step happens before this check: the callback has to run inside fade_out itself.
    EXPECT_EQ(changed, 1);
    EXPECT_TRUE(fade->faded_in());
}

}  // namespace
