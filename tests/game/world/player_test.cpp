#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/map_loader.hpp"
#include "engine/input/input.hpp"
#include "engine/scene/scene_tree.hpp"
#include "world/map_change.hpp"
#include "world/player.hpp"
#include "game/world/hook_views.hpp"

using eng::Json;
using eng::Vec2;
using eng::Vec2i;

namespace {

constexpr double DT = 1.0 / 60.0;

const Json& legend() {
    static const Json l = Json::parse(R"({
        ".": {"name": "path", "surface": "dirt"},
        "w": {"name": "boards", "surface": "wood"},
        "s": {"name": "flags", "surface": "stone"},
        "x": {"name": "bare"},
        "#": {"name": "wall", "solid": true},
        "1": {"name": "door", "door": "1", "surface": "wood"}
    })");
    return l;
}

// Columns 0-11, rows 0-5.
const char* MAP =
    "############\n"
    "#..........#\n"
    "#....#.....#\n"
    "#1.wsx.....#\n"
    "#..........#\n"
    "############\n";

Vec2 centre(Cell c) { return {float(c.x * 16 + 8), float(c.y * 16 + 8)}; }

// The avatar on a small map inside a bare tree, driven frame by frame as the game loop drives
// it: the input service's frame, then its fixed steps, then the frame's passes.
struct Rig {
    test::HookPlayerView view;  // what every avatar of the rig reads of the world
    eng::Input input;
    eng::SceneTree tree;
    MapRecord map = MapLoader::parse(MAP, legend());
    Json feel = Json::object();
    std::vector<std::string> log;  // "|" opens each fixed step of the avatar
    std::vector<std::string> sounds, hints, said;
    std::vector<Cell> moved, acted, tapped;
    std::vector<Vec2i> tiles;
    bool busy = false, walking = false;
    Vec2 walk_dir{1, 0};
    int walker_stops = 0, cancels = 0, scuffs = 0;
    std::vector<bool> held;
    InteractChoice choice;
    bool choose = false;
    Player* p = nullptr;

    Rig() { p = spawn(tree.root(), {3, 1}); }

    test::PlayerHooks port() {
        test::PlayerHooks w;
        w.input = &input;
        w.is_solid = [this](Cell c) { return MapChange::solid_in(map, c); };
        w.letter_at = [this](Cell c) {
            return c.x >= 0 && c.y >= 0 && c.x < map.w && c.y < map.h ? map.letter_at(c) : std::string();
        };
        w.legend = &legend();
        w.feel = &feel;
        w.walker_active = [this] { return walking; };
        w.walker_dir = [this](Vec2, float) { return walk_dir; };
        w.walker_stop = [this] {
            ++walker_stops;
            walking = false;
        };
        w.gather_busy = [this] { return busy; };
        w.cancel_gather = [this] {
            ++cancels;
            busy = false;
        };
        w.held_tick = [this](bool h, float) {
            log.push_back("|");
            held.push_back(h);
        };
        if (choose) w.interact_target = [this](Cell, Vec2i) { return choice; };
        w.tap_cell = [this](Cell c) {
            tapped.push_back(c);
            return true;
        };
        w.act_on = [this](Cell c) { acted.push_back(c); };
        w.describe = [this](Cell c) { return map.letter_at(c) == "#" ? std::string("Wall") : std::string(); };
        w.hint = [this](const std::string& t) { hints.push_back(t); };
        w.say = [this](const std::string& t) { said.push_back(t); };
        w.play_sound = [this](const std::string& s) {
            sounds.push_back(s);
            log.push_back(s);
        };
        w.store_position = [this](Vec2) { log.push_back("pos"); };
        w.scuff = [this](Vec2, eng::Color) { ++scuffs; };
        w.player_moved = [this](Cell c) {
            moved.push_back(c);
            log.push_back("moved");
        };
        w.player_tile = [this](Vec2i f) {
            tiles.push_back(f);
            Art::PlayerTile t;
            t.flip_h = f.x > 0;
            return t;
        };
        return w;
    }
    Player* spawn(eng::Node* parent, Cell at) {
        view.h = port();
        auto pl = std::make_unique<Player>(view);
        pl->position = centre(at);
        return static_cast<Player*>(parent->add_child(std::move(pl)));
    }

    void frame(int fixed_steps = 1) {
        input.begin_frame();
        eng::InputEvent e;
        while (input.next_event(e)) tree.push_input(e);
        tree.dispatch_input();
        for (int i = 0; i < fixed_steps; ++i) {
            input.begin_fixed_step();
            tree.physics_step(DT);
            input.end_fixed_step();
        }
        tree.process_frame(DT);
    }
    void frames(double seconds) {
        for (int i = 0; i < int(seconds / DT + 0.5); ++i) frame();
    }
    void hold(const char* action, bool down) { input.inject_action(action, down); }
};

}  // namespace

TEST(Player, InteractFiresOncePerPressHoweverManyFixedStepsRunItsFrame) {
    struct Case {
        int steps;     // fixed steps in the frame that takes the press
        bool tapped;   // pressed and let go before that frame
    };
    for (const Case c : {Case{0, false}, Case{1, false}, Case{3, false}, Case{0, true}, Case{3, true}}) {
        SCOPED_TRACE(testing::Message() << c.steps << " steps, tapped " << c.tapped);
        Rig r;
        r.hold(Player::INTERACT, true);
        if (c.tapped) r.hold(Player::INTERACT, false);
        r.frame(c.steps);
        r.frame(3);
        r.frame(1);
        r.frame(0);
        r.frame(2);
        EXPECT_EQ(r.acted.size(), 1u);
        ASSERT_FALSE(r.acted.empty());
        EXPECT_EQ(r.acted[0], (Cell{3, 2})) << "the faced cell below";
        // The driver hears the key held on every step while it is down, and not after a tap.
        EXPECT_EQ(r.held.back(), !c.tapped);
        r.hold(Player::INTERACT, false);
        r.frame(1);
        r.hold(Player::INTERACT, true);
        r.frame(3);
        EXPECT_EQ(r.acted.size(), 2u) << "a second press fires again";
    }
}

TEST(Player, InteractActsWhereTheWorldPoints) {
    struct Case {
        InteractChoice choice;
        Vec2i facing;  // after the press
        size_t acted, tapped;
    };
    const Cell pc{3, 1};
    const std::vector<Case> cases = {
        {{{3, 2}}, {0, 1}, 1, 0},              // the faced cell
        {{{4, 1}, true}, {1, 0}, 1, 0},        // the best neighbour: turn to it first
        {{{6, 3}, false, true}, {0, 1}, 0, 1}, // the marker's wild monster, as a tap
    };
    for (const Case& c : cases) {
        Rig r;
        r.choose = true;
        r.choice = c.choice;
        r.view.h = r.port();
        r.frame();
        r.tiles.clear();
        r.hold(Player::INTERACT, true);
        r.frame();
        EXPECT_EQ(r.p->cell(), pc);
        EXPECT_EQ(r.p->facing(), c.facing);
        EXPECT_EQ(r.acted.size(), c.acted);
        EXPECT_EQ(r.tapped.size(), c.tapped);
        if (c.acted) {
            EXPECT_EQ(r.acted[0], c.choice.target);
        }
        if (c.tapped) {
            EXPECT_EQ(r.tapped[0], c.choice.target);
        }
        // A turn redraws the look once for the new facing; no turn, no redraw.
        EXPECT_EQ(r.tiles, c.choice.face ? std::vector<Vec2i>{c.facing} : std::vector<Vec2i>{});
    }
}

TEST(Player, KeysSlidePastACornerAndDragAgainstAWall) {
    // The wall at (5, 2) overlaps the top of the box by 2 px: the walk slides down past it.
    Rig r;
    r.p->position = {40, 47};  // box top at 46, two pixels into row 2
    r.hold("move_right", true);
    r.frames(0.9);
    EXPECT_GT(r.p->position.x, 6 * 16 + 4) << "past the wall cell";
    EXPECT_FLOAT_EQ(r.p->position.y, 49);
    EXPECT_EQ(r.p->facing(), (Vec2i{1, 0}));
    EXPECT_FLOAT_EQ(r.p->vel().x, 80);

    // Straight into the east wall: every blocked step halves the speed.
    r.frames(1.5);
    EXPECT_LT(r.p->vel().x, 16) << "no speed builds up against the wall";
    EXPECT_LT(r.p->position.x + PlayerMove::BOX_X, 11 * 16);

    // Four pixels of overlap stop it.
    Rig s;
    s.p->position = {40, 45};
    s.hold("move_right", true);
    s.frames(0.6);
    EXPECT_LT(s.p->position.x, 5 * 16 - PlayerMove::BOX_X + 0.01f);
    EXPECT_FLOAT_EQ(s.p->position.y, 45);
}

TEST(Player, FootstepsSoundTheSurfaceOfTheCellUnderfoot) {
    struct Case {
        Cell at;
        const char* want;
    };
    for (const Case c : {Case{{3, 3}, "footstep_wood"}, Case{{4, 3}, "footstep_stone"},
                         Case{{5, 3}, "footstep_grass"},  // a letter without a surface
                         Case{{7, 4}, "footstep_dirt"}}) {
        Rig r;
        r.p->position = centre(c.at);
        r.hold("move_down", true);
        r.frame();
        EXPECT_EQ(r.sounds, std::vector<std::string>{c.want}) << c.at.x << "," << c.at.y;
    }
    // Off the map the avatar stands on ".", whatever that letter sounds like.
    Rig off;
    off.view.h.is_solid = nullptr;
    off.p->position = {-40, -40};
    off.hold("move_left", true);
    off.frame();
    EXPECT_EQ(off.sounds, std::vector<std::string>{"footstep_dirt"});

    // The walk's rhythm: at once, then every 0.3 s; the body hops on even steps, dust every
    // fourth, and standing still lowers the body and starts the count again.
    Rig r;
    r.p->position = centre({1, 1});
    r.hold("move_right", true);
    r.frame();
    EXPECT_EQ(r.sounds.size(), 1u);
    EXPECT_FLOAT_EQ(r.p->body()->position.y, 0);
    r.frames(0.35);
    EXPECT_EQ(r.sounds.size(), 2u);
    EXPECT_FLOAT_EQ(r.p->body()->position.y, -Player::HOP_PX);
    r.frames(0.65);
    EXPECT_EQ(r.sounds.size(), 4u);
    EXPECT_EQ(r.scuffs, 1);
    r.hold("move_right", false);
    r.frames(0.2);
    EXPECT_FLOAT_EQ(r.p->body()->position.y, 0);
    EXPECT_EQ(r.p->_hop_step(), 0);
}

TEST(Player, TellsTheWorldEachNewCellOnceAndLast) {
    Rig r;
    r.p->position = centre({1, 4});
    r.frames(0.5);
    EXPECT_TRUE(r.moved.empty()) << "standing tells nothing";
    r.hold("move_right", true);
    r.frames(3.0);  // across the row and on into the east wall: still moving, no new cell
    ASSERT_EQ(r.moved.size(), 10u);
    for (size_t i = 0; i < r.moved.size(); ++i) EXPECT_EQ(r.moved[i], (Cell{1 + int(i), 4}));
    r.hold("move_right", false);
    r.hold("move_left", true);
    r.frames(0.1);
    EXPECT_EQ(r.moved.size(), 10u) << "turned round, still in the last cell";
    r.frames(0.3);
    EXPECT_EQ(r.moved.back(), (Cell{9, 4})) << "back into the cell it came from";

    // Within a step, the world hears of the cell after everything else the step does.
    for (size_t i = 0; i < r.log.size(); ++i) {
        if (r.log[i] != "moved") continue;
        EXPECT_TRUE(i + 1 == r.log.size() || r.log[i + 1] == "|") << "entry " << i;
    }
}

namespace {

// The world's door step over a real door table. Its scene switch is deferred, as the scene
// switcher's is, and replaces the scene and the avatar in it.
struct DoorWorld {
    Rig& r;
    Json doors = Json::parse(R"([{"a": "test:1", "b": "test:1"}])");
    eng::Node* scene = nullptr;
    bool armed = false;  // arrived by this door
    bool changing = false;
    int switches = 0;

    explicit DoorWorld(Rig& rig) : r(rig) {
        r.tree.root()->remove_child(r.p);
        make();
    }
    void make() {
        scene = r.tree.root()->add<eng::Node>("Scene");
        r.p = r.spawn(scene, {1, 3});
        r.view.h.player_moved = [this](Cell c) { moved(c); };
    }
    void moved(Cell c) {
        r.moved.push_back(c);
        MapChange::DoorContext ctx;
        ctx.map_id = "test";
        ctx.door_table = &doors;
        const MapChange::DoorAction a = MapChange::door_step(r.map, c, armed, ctx);
        if (a.kind != MapChange::DoorAction::change_map || changing) return;
        changing = true;
        r.tree.call_deferred([this] {
            ++switches;
            r.tree.root()->remove_child(scene);
            armed = false;
            changing = false;
            make();
        });
    }
};

}  // namespace

TEST(Player, TheDoorSwitchWaitsForTheEndOfTheFrame) {
    Rig r;
    DoorWorld dw(r);
    Player* first = r.p;
    const eng::Life first_life = first->life();

    // Moving about on the arrival door leads nowhere.
    r.hold("move_right", true);
    r.frame();
    r.hold("move_right", false);
    r.frames(0.3);
    EXPECT_EQ(first->cell(), (Cell{1, 3}));
    EXPECT_EQ(r.moved, std::vector<Cell>{(Cell{1, 3})});

    // Off it and back on: the crossing, with three fixed steps a frame.
    r.hold("move_right", true);
    r.frames(0.25);
    r.hold("move_right", false);
    r.frames(0.3);
    ASSERT_EQ(first->cell(), (Cell{2, 3}));
    EXPECT_TRUE(dw.armed);
    EXPECT_EQ(dw.switches, 0);
    r.hold("move_left", true);
    for (int i = 0; i < 60 && !dw.changing && !first_life.expired(); ++i) r.frame(3);
    EXPECT_TRUE(first_life.expired()) << "the old scene went at the end of the crossing frame";
    EXPECT_FALSE(dw.changing);
    EXPECT_EQ(dw.switches, 1);
    ASSERT_NE(r.p, nullptr);
    EXPECT_EQ(r.p->parent(), dw.scene);
    EXPECT_EQ(r.p->cell(), (Cell{1, 3}));

    // Still pressing left on the new arrival door: it stays inert.
    r.frames(0.3);
    EXPECT_EQ(dw.switches, 1);
    EXPECT_FALSE(dw.armed);
    EXPECT_EQ(r.moved.back(), (Cell{1, 3}));
}

TEST(Player, AGatherHoldsTheAvatarUnlessAKeyEndsIt) {
    Rig r;
    r.p->position = centre({3, 1});
    r.busy = true;
    r.walking = true;  // a running walk does not end the gather
    r.frames(0.2);
    EXPECT_EQ(r.p->position, centre({3, 1}));
    EXPECT_EQ(r.cancels, 0);
    EXPECT_EQ(std::count(r.log.begin(), r.log.end(), "pos"), 0) << "the stored position waits";

    r.hold("move_down", true);
    r.frame();
    EXPECT_EQ(r.cancels, 1);
    EXPECT_EQ(r.said, std::vector<std::string>{Player::STOP_TEXT});
    EXPECT_EQ(r.walker_stops, 1);
    EXPECT_GT(r.p->position.y, centre({3, 1}).y) << "moves in the same step";
}

TEST(Player, TheWalkerSteersOnlyWhileNoKeyIsDown) {
    Rig r;
    r.p->position = centre({3, 4});
    r.walking = true;
    r.walk_dir = {1, 0};
    r.frames(0.3);
    EXPECT_GT(r.p->position.x, centre({3, 4}).x);
    EXPECT_EQ(r.walker_stops, 0);
    const float x = r.p->position.x;
    r.hold("move_up", true);
    r.frame();
    EXPECT_EQ(r.walker_stops, 1);
    EXPECT_EQ(r.p->facing(), (Vec2i{0, -1})) << "the key's direction, not the walker's";
    r.hold("move_up", false);
    r.frames(0.3);
    EXPECT_LT(r.p->position.x - x, 8.f) << "the walk ended with the key";
}

TEST(Player, HintAndLookFollowTheFacing) {
    Rig r;
    ASSERT_FALSE(r.tiles.empty());
    EXPECT_EQ(r.tiles.back(), (Vec2i{0, 1})) << "drawn on entering the scene";
    r.p->position = centre({1, 1});
    r.frame();
    EXPECT_EQ(r.hints, std::vector<std::string>{""}) << "the first step always sends one";
    r.frames(0.2);
    EXPECT_EQ(r.hints.size(), 1u);
    r.hold("move_up", true);
    r.frame();
    EXPECT_EQ(r.hints.size(), 1u) << "the hint is taken before the step turns the avatar";
    r.frame();
    EXPECT_EQ(r.hints, (std::vector<std::string>{"", "Wall"}));
    EXPECT_EQ(r.p->_shown_facing(), (Vec2i{0, -1}));
    r.hold("move_up", false);
    r.hold("move_right", true);
    r.frame();
    EXPECT_TRUE(r.p->plain()->flip_h);
    EXPECT_EQ(r.p->z_index, Player::DRAW_ORDER);

    eng::Camera2D* cam = r.p->ensure_camera();
    EXPECT_EQ(r.p->ensure_camera(), cam);
    EXPECT_EQ(r.p->find_child(Player::CAMERA, false), cam);
}
