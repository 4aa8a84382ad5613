// Traps and the turn-based battle in a world scene: the T key's throw without a display, and a
// whole battle driven by its rows and keys.
#include <gtest/gtest.h>

#include "battle/battle_scene.hpp"
#include "ui/catch_ring.hpp"
#include "ui/pause_menu.hpp"
#include "core/game_state.hpp"
#include "engine/input/event.hpp"
#include "engine/util/strings.hpp"
#include "engine/input/keys.hpp"
#include "engine/ui/widgets.hpp"
#include "game/world/world_rig.hpp"
#include "world/ports/fight_catch_port.hpp"

namespace {

using test::WorldRig;

// The row with the @ puts the player's start at {1, 1}, and {4, 1}, the cell the throw tests name
// as the fight's target, is open floor three cells to its right.
const test::Files OPEN_MAP = {{"maps/starter.txt", "########\n#@.....#\n#......#\n########\n"}};

// A fight that is on against one cell and records the throws it is asked for.
struct FakeFight : eng::Node, FightPort, FightCatchPort {
    // Set by the rig's "fight" factory before the node is handed over. throw_trap uses it without
    // a null check, so a FakeFight made any other way needs it set first.
    GameState* gs = nullptr;
    bool on = false;
    Cell target{-1, -1};
    std::vector<std::string> thrown;
    FakeFight() : eng::Node("FakeFight") {}
    bool fight_active() const override { return on; }
    Cell fight_target() const override { return target; }
    bool engage(Cell) override { return false; }
    // Writes the item and its quality to two decimals, so 0.5 is logged as "copper_snare 0.50" and
    // a throw without a quality as "copper_snare -1.00". It also takes one item from the
    // inventory, which is what the tests count, and it leaves `on` alone, so the fight goes on
    // after a throw.
    bool throw_trap(const std::string& item, std::optional<double> q) override {
        thrown.push_back(item + eng::strf(" %.2f", q.value_or(-1)));
        gs->add_item(item, -1);
        return false;
    }
};

// A world on the small open map with no wild monsters and a fake fight, so that only the test
// decides when a fight is on. The world owns the FakeFight; `fight` is a plain pointer to it,
// filled in while the world is built and good only as long as that world lives.
struct BattleRig : WorldRig {
    FakeFight* fight = nullptr;
    std::vector<std::string> said;
    eng::Connection link;

    // The factories have to be in place before enter(), which builds the parts from them. The
    // message listener is connected after it, so `said` holds nothing from the entry itself and
    // said.back() needs a message sent since.
    explicit BattleRig(bool with_display = false) : WorldRig(OPEN_MAP, {}, with_display) {
        factories = game_world_factories(*services);
        factories.plug("wild", [](eng::Node&) { return std::unique_ptr<eng::Node>(); });
        factories.plug("fight", [this](eng::Node&) {
            auto f = std::make_unique<FakeFight>();
            f->gs = &gs();
            fight = f.get();
            return f;
        });
        enter();
        link = gs().message.connect([this](const std::string& m) { said.push_back(m); });
    }
    // Gives each event a frame of its own, so a press has been handled before its release is
    // queued.
    void send(eng::InputEvent e) {
        tree.push_input(e);
        tree.step(1.0 / 60);
    }
    // A press and its release.
    void tap(eng::InputEvent e) {
        for (bool down : {true, false}) {
            e.pressed = down;
            // The action matches carry their own pressed flag. If only the event's flag changed,
            // the release of a key with matches, such as Escape below, would still read as a press
            // to whoever looks at the actions.
            for (eng::ActionMatch& m : e.actions) m.pressed = down;
            send(e);
        }
    }
    void key(int k) {
        eng::InputEvent e;
        e.kind = eng::InputKind::key;
        e.key = k;
        tap(e);
    }
    void action(const char* name) {
        eng::InputEvent e;
        e.kind = eng::InputKind::action;
        e.action = name;
        tap(e);
    }
};

TEST(WorldThrows, TheTKeyThrowsTheBestTrapAtOnceWithoutADisplay) {
    BattleRig r;
    ASSERT_NE(r.fight, nullptr);
    EXPECT_EQ(eng::jint(r.gs().inventory, "copper_snare"), 2) << "a new character starts with two";
    r.key(eng::keys::t);
    EXPECT_EQ(r.said.back(), "No monster close. Walk up to one, then throw.");
    EXPECT_TRUE(r.fight->thrown.empty());

    // From here the same key finds an active fight with a target. Without a display the throw
    // reaches the port within the key's own frames, at a fixed quality of 0.5.
    r.fight->on = true;
    r.fight->target = {4, 1};
    r.key(eng::keys::t);
    EXPECT_EQ(r.fight->thrown, std::vector<std::string>{"copper_snare 0.50"});  // "Good"
    EXPECT_EQ(eng::jint(r.gs().inventory, "copper_snare"), 1);
    EXPECT_EQ(r.world()->peek("catch_ring"), nullptr) << "no ring without a display";
}

TEST(WorldThrows, WithADisplayTheRingPausesAndEscapeCancelsIntoThePauseMenu) {
    // With a display the T key only opens the ring. The throw waits for its result, so `thrown`
    // stays empty while the tree is paused.
    BattleRig r(true);
    r.fight->on = true;
    r.fight->target = {4, 1};
    r.key(eng::keys::t);
    auto* ring = dynamic_cast<CatchRing*>(r.world()->peek("catch_ring"));
    ASSERT_NE(ring, nullptr);
    EXPECT_TRUE(ring->showing());
    EXPECT_TRUE(r.tree.paused());
    EXPECT_TRUE(r.fight->thrown.empty());

    eng::InputEvent esc;
    esc.kind = eng::InputKind::key;
    esc.key = eng::keys::escape;
    // One Escape event matches two actions. The ring closes on it and the pause menu opens from
    // the same tap, which is why the tree is still paused afterwards although the ring is gone.
    esc.actions = {{"ui_cancel", true, 1, false}, {"menu", true, 1, false}};
    r.tap(esc);
    EXPECT_FALSE(ring->showing());
    EXPECT_EQ(r.said.back(), CatchRing::CANCELLED);
    // Still the two of the start kit: the trap is taken in throw_trap, which a cancelled ring does
    // not reach.
    EXPECT_EQ(eng::jint(r.gs().inventory, "copper_snare"), 2);
    ASSERT_NE(r.scenes->pause_menu, nullptr);
    EXPECT_TRUE(r.scenes->pause_menu->is_open());
    EXPECT_TRUE(r.tree.paused()) << "now by the pause menu";
    EXPECT_TRUE(r.fight->on);
}

TEST(WorldBattle, AWholeBattleByItsRowsAndKeys) {
    BattleRig r;
    World& w = *r.world();
    ASSERT_FALSE(r.gs().party.empty());
    MonsterPtr mine = r.gs().party[0];
    // A copy of the party's monster gives a valid opponent without rolling one. It is a record of
    // its own, so wounds to the enemy's hp do not show on `mine`.
    auto enemy = std::make_shared<MonsterRecord>(*mine);
    enemy->name = "Wild one";
    // The copy brings the party monster's current hp along, so it is set to full before the battle
    // reads it.
    enemy->hp = enemy->max_hp;
    enemy->spd = 0;  // the party monster strikes first

    auto made = make_battle_scene(*r.services, w);
    ASSERT_TRUE(made->setup(enemy));
    // The plain pointer is taken before the move, because add_child takes over ownership and
    // leaves `made` empty. adopt then registers the scene under "battle", the name that is looked
    // up at the end to see that it is gone.
    BattleScene* b = made.get();
    std::vector<std::string> closed;
    b->hold(b->closed.connect([&](const std::string& res) { closed.push_back(res); }));
    w.add_child(std::move(made));
    w.parts.adopt("battle", b);
    r.tree.step(1.0 / 60);
    EXPECT_TRUE(r.tree.paused());
    EXPECT_EQ(b->message_box()->text(), "A wild Wild one (Lv " + std::to_string(enemy->level) + ") appears!");

    // The focus starts on Fight: accept opens the move list, whose first move is focused.
    r.action("ui_accept");
    EXPECT_EQ(b->playback().menu_title(), "Move:");
    ASSERT_NE(b->button("Back"), nullptr);
    r.action("ui_accept");
    EXPECT_TRUE(b->playback().busy());
    EXPECT_EQ(b->button("Back"), nullptr) << "menus hide while events play";
    // Three seconds are enough for the round's events to play out. The battle must not have ended
    // by then, since the Run row is needed next.
    r.run(3);
    ASSERT_FALSE(b->playback().ended());
    EXPECT_TRUE(b->playback().menu_shown());
    EXPECT_NE(b->message_box()->text().find("used"), std::string::npos) << b->message_box()->text();
    // No health bar tween without a display: the bar is at the value.
    EXPECT_EQ(int(b->enemy_bar()->value()), enemy->hp);

    // Read after the round, so it includes the wounds just dealt. The same value at the end shows
    // that running away neither heals nor hurts the enemy.
    const int hp_before = enemy->hp;
    ASSERT_NE(b->button("Run"), nullptr);
    // Picks the row by its index instead of moving the focus to it. The button check just above
    // makes sure the row exists before its index is cast to size_t.
    b->playback().pick(size_t(b->playback().row_index("Run")));
    // The scene closes and is freed during this run, so `b` must not be used after it. `enemy`
    // stays valid through the test's own shared pointer.
    r.run(2);
    EXPECT_EQ(closed, std::vector<std::string>{"ran"});
    EXPECT_FALSE(r.tree.paused());
    EXPECT_EQ(enemy->hp, hp_before) << "the wild monster keeps its wounds";
    EXPECT_EQ(w.parts.get("battle"), nullptr) << "freed after closing";
}

}  // namespace
