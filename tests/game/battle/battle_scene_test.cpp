// The battle screen over a new character's party: its look drawn offscreen, its pause, and its
// single close.
#include "battle/battle_scene.hpp"

#include <gtest/gtest.h>

#include "core/game_state.hpp"
#include "engine/ui/widgets.hpp"
#include "game/ui/screen_fixture.hpp"
#include "support/offscreen.hpp"

namespace {

// Puts a battle scene into the fixture's tree, already set up and one frame old. The tree owns the
// scene, so the scene pointer dangles once the scene has freed itself.
struct SceneRig : test::ScreenFixture {
    BattleScene* scene = nullptr;
    MonsterPtr enemy;
    std::vector<std::string> closed;

    explicit SceneRig(bool display = false) {
        // Has to be set before the scene is built from these services, as it decides whether the
        // bars glide or jump to their values.
        if (display) state.services().has_display = [] { return true; };
        // A copy of the first party member, so that halving its health leaves the player's own
        // monster alone.
        enemy = std::make_shared<MonsterRecord>(*gs().party.at(0));
        enemy->name = "Wild one";
        enemy->hp = enemy->max_hp / 2;
        auto s = std::make_unique<BattleScene>(state.services(), BattleScene::Env{{}, {}, 5});
        EXPECT_TRUE(s->setup(enemy));
        s->hold(s->closed.connect([this](const std::string& r) { closed.push_back(r); }));
        scene = static_cast<BattleScene*>(tree.root()->add_child(std::move(s)));
        tree.step(1.0 / 60);
    }
};

TEST(BattleScene, DrawsTheTwoBarsTheMessageAndTheActionGrid) {
    SceneRig r;
    test::Offscreen off(640, 360);
    ASSERT_TRUE(off.ok());
    r.tree.draw(off.canvas);
    const eng::Image img = off.read();
    // Saves the picture for a look by eye only when the variable names a folder; the checks do not
    // depend on it.
    if (const char* dir = std::getenv("QUARROW_UI_SHOTS")) img.save_png(std::string(dir) + "/battle.png");

    EXPECT_TRUE(test::near(img.get(2, 2), 23, 28, 26)) << "the opaque dark background";
    for (eng::ProgressBar* bar : {r.scene->enemy_bar(), r.scene->player_bar()}) {
        const eng::Rect2 g = bar->global_rect();
        EXPECT_EQ(g.w, 160);
        EXPECT_EQ(g.h, 10);
        // Two pixels in and halfway down the bar's 10 rows, a point that would show the background
        // if nothing were drawn.
        EXPECT_FALSE(test::near(img.get(int(g.x) + 2, int(g.y) + 5), 23, 28, 26)) << "the bar draws";
    }
    EXPECT_EQ(r.scene->enemy_bar()->value(), r.enemy->hp) << "no tween without a display";
    EXPECT_EQ(r.scene->enemy_bar()->max_value, r.enemy->max_hp);
    const eng::Rect2 msg = r.scene->message_box()->global_rect();
    // Counts bright pixels, since the text is light on dark. This shows that a line is there, not
    // what it says.
    int ink = 0;
    for (int y = int(msg.y); y < int(msg.y + msg.h); ++y)
        for (int x = int(msg.x); x < int(msg.x + msg.w); ++x) ink += img.get(x, y).r > 150;
    EXPECT_GT(ink, 30) << "the opening line";
    eng::Rect2 prev{};
    for (const char* label : {"Fight", "Trap", "Food", "Run"}) {
        eng::Button* b = r.scene->button(label);
        ASSERT_NE(b, nullptr) << label;
        EXPECT_GE(b->global_rect().w, 100);
        EXPECT_GE(b->global_rect().h, 32);
        EXPECT_GT(b->global_rect().x, 320) << "bottom right";
        prev = b->global_rect();
    }
    // After the loop prev is Run, the last of the four, so a greater y than Fight's means a second
    // row.
    EXPECT_GT(prev.y, r.scene->button("Fight")->global_rect().y) << "two columns, two rows";
    EXPECT_EQ(r.ui.focused(), r.scene->button("Fight"));
}

TEST(BattleScene, BarsMoveToTheirValuesInAQuarterSecondWithADisplay) {
    SceneRig r(true);
    eng::ProgressBar* bar = r.scene->enemy_bar();
    EXPECT_GT(bar->value(), 0);
    // The rig has already run one frame, so the bar has left 0 but is not there yet.
    EXPECT_LT(bar->value(), r.enemy->hp);
    // Fifteen frames of 1/60 s are the quarter second, after which the value has to match exactly.
    for (int i = 0; i < 15; ++i) r.tree.step(1.0 / 60);
    EXPECT_DOUBLE_EQ(bar->value(), r.enemy->hp);
}

TEST(BattleScene, PausesWhileOpenAndClosesOnceThenFreesItself) {
    SceneRig r;
    EXPECT_TRUE(r.tree.paused());
    // Taken while the scene is alive, because asking through r.scene after it has freed itself
    // would read freed memory.
    const eng::Life life = r.scene->life();
    r.scene->playback().pick(size_t(r.scene->playback().row_index("Run")));
    // Two seconds of frames give the Run event time to play, the scene to close and the tree to
    // free it.
    for (int i = 0; i < 120; ++i) r.tree.step(1.0 / 60);
    EXPECT_EQ(r.closed, std::vector<std::string>{"ran"});
    EXPECT_FALSE(r.tree.paused());
    EXPECT_TRUE(life.expired());
}

}  // namespace
