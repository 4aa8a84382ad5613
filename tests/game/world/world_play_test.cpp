// The map's input on the world root: taps that act, walk or retile, Enter, the attack key and
// the markers, over a small map with a tree.
#include <gtest/gtest.h>

#include "engine/input/input.hpp"
#include "ui/hud/hud.hpp"
#include "world/player.hpp"
#include "world/world_play.hpp"
#include "game/world/world_rig.hpp"

namespace {

using test::WorldRig;

// The tree "T" sits two cells right of the spawn.
const test::Files TREE_MAP = {
    {"maps/starter.txt", "########\n#@.T...#\n#......#\n#......#\n########\n"},
};

// A driver that records what it is handed.
struct FakeInteract : eng::Node, InteractPort {
    std::vector<Cell>* interacted = nullptr;
    std::vector<Cell> held;  // set_touch_cell
    FakeInteract() : eng::Node("FakeInteract") {}
    void try_interact(Cell c) override { interacted->push_back(c); }
    void set_touch_cell(Cell c) override { held.push_back(c); }
};

struct PlayRig : WorldRig {
    static test::Files with(test::Files extra) {
        extra.insert(extra.begin(), TREE_MAP.begin(), TREE_MAP.end());
        return extra;
    }
    std::vector<Cell> interacted;
    int64_t now_ms = 1000;

    explicit PlayRig(test::Files extra = {}, const std::function<void(WorldFactories&)>& plug = {})
        : WorldRig(with(extra)) {
        factories = game_world_factories(*services);
        factories.plug("interact", [this](eng::Node&) {
            auto d = std::make_unique<FakeInteract>();
            d->interacted = &interacted;
            return d;
        });
        // No wild monsters unless a test plugs its own.
        factories.plug("wild", [](eng::Node&) { return std::unique_ptr<eng::Node>(); });
        if (plug) plug(factories);
        enter();
        World& w = *world();
        w.ms_clock = [this] { return now_ms; };
        frames(1);  // the hold step takes the clock's first reading
    }
    FakeInteract& driver() { return *world()->parts.as<FakeInteract>("interact"); }
    Player& avatar() { return *static_cast<Player*>(world()->player.get()); }
    eng::Vec2i facing() { return avatar().facing(); }
    void face(eng::Vec2i f) { avatar().face(f); }
    // Frames of 1/60 s with the ms clock following.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            now_ms += 16;
            tree.step(1.0 / 60);
        }
    }
    eng::InputEvent mouse(bool pressed, Cell c) {
        eng::InputEvent e;
        e.kind = eng::InputKind::mouse_button;
        e.button = 1;
        e.pressed = pressed;
        const eng::Vec2 at = tree.world_to_screen(World::cell_centre(c));
        e.x = at.x;
        e.y = at.y;
        return e;
    }
    void click(Cell c, int held_frames) {
        tree.push_input(mouse(true, c));
        frames(held_frames);
        tree.push_input(mouse(false, c));
        frames(1);
    }
    Walker& walker() { return *world()->walker(); }
};

TEST(WorldPlay, TapsWalkActOrDoNothing) {
    PlayRig rig;
    World& w = *rig.world();
    ASSERT_EQ(w.player_cell(), (Cell{1, 1}));
    // A quick tap on a floor cell out of reach walks there.
    rig.click({5, 3}, 2);
    EXPECT_TRUE(rig.walker().active());
    EXPECT_EQ(rig.walker().path.back(), (Cell{5, 3}));
    rig.walker().stop();
    // Held past the hint time and let go: nothing.
    rig.click({5, 3}, 20);
    EXPECT_FALSE(rig.walker().active());
    // The player's own cell: nothing, however long.
    rig.click({1, 1}, 2);
    EXPECT_FALSE(rig.walker().active());
    EXPECT_TRUE(rig.interacted.empty());
    // A tree next to the player: the driver acts on it and the player turns to it.
    w.player.get()->position = World::cell_centre({2, 1});
    rig.tree.push_input(rig.mouse(true, {3, 1}));
    rig.frames(1);
    EXPECT_EQ(rig.interacted, (std::vector<Cell>{{3, 1}}));
    EXPECT_EQ(rig.facing(), (eng::Vec2i{1, 0}));
    // Held a quarter second: the driver's held cell follows the finger until it lifts.
    std::vector<Cell>& held = rig.driver().held;
    held.clear();
    rig.frames(20);
    ASSERT_FALSE(held.empty());
    EXPECT_EQ(held.back(), (Cell{3, 1}));
    rig.tree.push_input(rig.mouse(false, {3, 1}));
    rig.frames(1);
    EXPECT_EQ(held.back(), (Cell{-1, -1}));
}

TEST(WorldPlay, AFrameGapClearsAStaleHold) {
    PlayRig rig;
    World& w = *rig.world();
    w.player.get()->position = World::cell_centre({2, 1});
    rig.tree.push_input(rig.mouse(true, {3, 1}));
    rig.frames(1);
    ASSERT_EQ(w.world_input()._hold_index, WorldInput::MOUSE_ID);
    rig.now_ms += 600;  // the game stood still, a release was missed
    rig.frames(1);
    EXPECT_EQ(w.world_input()._hold_index, -1);
}

TEST(WorldPlay, EnterActsOnTheFacedCellOrItsBestNeighbour) {
    PlayRig rig;
    World& w = *rig.world();
    EXPECT_FALSE(w.enter_act());  // nothing next to the spawn
    w.player.get()->position = World::cell_centre({2, 1});
    rig.face({0, 1});  // facing away: the tree beside still counts
    EXPECT_TRUE(w.enter_act());
    EXPECT_EQ(rig.interacted, (std::vector<Cell>{{3, 1}}));
    EXPECT_EQ(w.world_input()._hold_index, WorldInput::ENTER_ID);
    w.editing = true;
    EXPECT_FALSE(w.enter_act());
}

TEST(WorldPlay, AttackWithNothingToAttack) {
    PlayRig rig;
    World& w = *rig.world();
    EXPECT_FALSE(w.attack_available());  // no wild part
    std::vector<std::string> said;
    auto c = rig.gs().message.connect([&](const std::string& m) { said.push_back(m); });
    w.attack_pressed();
    EXPECT_EQ(said, (std::vector<std::string>{World::NOTHING_TO_ATTACK}));
    c.disconnect();
}

TEST(WorldPlay, TheFocusMarkerBracketsTheNodeAndHidesWhileWalking) {
    PlayRig rig;
    World& w = *rig.world();
    auto* focus = w.parts.as<FocusPart>("focus");
    ASSERT_NE(focus, nullptr);
    rig.frames(1);
    EXPECT_FALSE(focus->visible());
    w.player.get()->position = World::cell_centre({2, 1});
    rig.face({1, 0});
    rig.frames(1);
    EXPECT_TRUE(focus->visible());
    EXPECT_EQ(focus->state.kind, "node");
    EXPECT_EQ(focus->state.cell, (Cell{3, 1}));
    EXPECT_EQ(focus->position, World::cell_centre({3, 1}));
    ASSERT_TRUE(w.walker_go({6, 3}));
    rig.frames(1);
    EXPECT_FALSE(focus->visible());
}

}  // namespace

namespace {

// An editor screen that records the looks it is asked to open.
struct FakeEditor : eng::Node, EditorPort {
    std::vector<std::string>& opened;
    explicit FakeEditor(std::vector<std::string>& o) : eng::Node("edit_mode"), opened(o) {}
    bool open_retile(const std::string& kind, const std::string& key, Cell c) override {
        opened.push_back(kind + ":" + key + "@" + std::to_string(c.x) + "," + std::to_string(c.y));
        return true;
    }
};

TEST(WorldPlay, ALongPressOpensTheRetilePickerAndASlideCancelsIt) {
    std::vector<std::string> opened;
    PlayRig rig({}, [&](WorldFactories& f) {
        f.plug("edit_mode", [&](eng::Node&) { return std::make_unique<FakeEditor>(opened); });
    });
    // Held 0.6 s on a floor cell: the legend look of its letter.
    rig.tree.push_input(rig.mouse(true, {5, 3}));
    rig.frames(40);
    EXPECT_EQ(opened, (std::vector<std::string>{"legend:.@5,3"}));
    rig.tree.push_input(rig.mouse(false, {5, 3}));
    rig.frames(1);
    EXPECT_FALSE(rig.walker().active());
    // A press that slides 17 px is cancelled: no picker and no walk.
    opened.clear();
    rig.tree.push_input(rig.mouse(true, {5, 3}));
    rig.frames(1);
    eng::InputEvent move = rig.mouse(true, {5, 3});
    move.kind = eng::InputKind::mouse_motion;
    move.x += 17;
    rig.tree.push_input(move);
    rig.frames(40);
    rig.tree.push_input(rig.mouse(false, {5, 3}));
    rig.frames(1);
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(rig.walker().active());
}

}  // namespace

namespace {

// A wild part with one monster.
struct FakeWild : eng::Node2D, WildPort {
    WildSpot spot{"Sprigg", 3, "sprigg"};
    Cell at{4, 2};
    FakeWild() : eng::Node2D("FakeWild") {}
    const WildSpot* wild_at(Cell c) const override { return c == at ? &spot : nullptr; }
    std::vector<Cell> wild_cells() const override { return {at}; }
};

TEST(WorldPlay, TheContextSeesAPartAdoptedAfterSetUp) {
    PlayRig rig;
    World& w = *rig.world();
    EXPECT_EQ(w.context().wild({4, 2}), nullptr);
    auto* wild = static_cast<FakeWild*>(w.add_child(std::make_unique<FakeWild>()));
    w.parts.adopt("wild", wild);
    ASSERT_NE(w.context().wild({4, 2}), nullptr);
    EXPECT_EQ(w.context().wild({4, 2})->name, "Sprigg");
    w.remove_child(wild);  // freed: the null object again
    EXPECT_EQ(w.context().wild({4, 2}), nullptr);
}

// A fight that is on, and records its swings.
struct FakeFight : eng::Node, FightPort {
    int swings = 0;
    FakeFight() : eng::Node("FakeFight") {}
    bool fight_active() const override { return true; }
    Cell fight_target() const override { return {4, 2}; }
    void swing() override { ++swings; }
};

TEST(WorldPlay, AFakeFightWithAWildPartMakesTheAttackAvailableAndSwings) {
    auto plug_fight = [](WorldFactories& f) { f.plug("fight", [](eng::Node&) { return std::make_unique<FakeFight>(); }); };
    eng::Input input;  // the attack action comes through the input service
    input.use_default_bindings();
    // Fight part and wild part, each implementing its port and plugged in its row.
    PlayRig rig({}, [&](WorldFactories& f) {
        plug_fight(f);
        f.plug("wild", [](eng::Node&) { return std::make_unique<FakeWild>(); });
    });
    World& w = *rig.world();
    auto* fight = w.parts.as<FakeFight>("fight");
    ASSERT_NE(fight, nullptr);
    EXPECT_EQ(&w.parts.fight(), static_cast<FightPort*>(fight));
    EXPECT_TRUE(w.attack_available());
    const int before = fight->swings;
    rig.services->input = &input;
    input.inject_action("attack", true);
    input.begin_frame();
    rig.frames(1);
    EXPECT_GT(fight->swings, before);
    rig.services->input = nullptr;

    // Without a "wild" part there is nothing to attack, fight or not.
    PlayRig bare({}, plug_fight);
    EXPECT_FALSE(bare.world()->attack_available());
}

}  // namespace

namespace {

// Plots that record what is planted.
struct FakePlots : eng::Node, PlotsPort {
    std::vector<std::string>& planted;
    explicit FakePlots(std::vector<std::string>& p) : eng::Node("FakePlots"), planted(p) {}
    std::string plant(Cell c, const std::string& seed) override {
        planted.push_back(seed + "@" + std::to_string(c.x));
        return "You plant a carrot.";
    }
};

TEST(WorldPlay, AContextItemActsOnTheContextCell) {
    std::vector<std::string> planted;
    PlayRig rig(test::Files{{"crops.json", R"({"carrot": {"seed": "carrot_seed", "name": "Carrot"}})"}},
                [&](WorldFactories& f) { f.plug("plots", [&](eng::Node&) { return std::make_unique<FakePlots>(planted); }); });
    World& w = *rig.world();
    w.player.get()->position = World::cell_centre({2, 1});
    // No context: nothing.
    EXPECT_FALSE(w.use_context_item("bucket"));
    // A bucket at the water beside: the player turns and the driver acts.
    w.context_cell = {3, 1};
    w.context_kind = "water";
    EXPECT_TRUE(w.use_context_item("bucket"));
    EXPECT_EQ(rig.facing(), (eng::Vec2i{1, 0}));
    EXPECT_EQ(rig.interacted, (std::vector<Cell>{{3, 1}}));
    EXPECT_FALSE(w.use_context_item("logs"));  // neither a seed nor an acting tool
    // A seed on an empty plot is planted; on a visited island the driver answers instead.
    w.context_kind = "plot_empty";
    EXPECT_TRUE(w.use_context_item("carrot_seed"));
    EXPECT_EQ(planted, (std::vector<std::string>{"carrot_seed@3"}));
    w.map_id = "visit";
    EXPECT_TRUE(w.use_context_item("carrot_seed"));
    EXPECT_EQ(planted.size(), 1u);
    EXPECT_EQ(rig.interacted.size(), 2u);
    // Too far away: nothing.
    w.map_id = "starter";
    w.context_cell = {6, 3};
    EXPECT_FALSE(w.use_context_item("carrot_seed"));
}

}  // namespace
