// The world root's fights over the shipped data: the danger hold, the way a wild monster is
// fought by the combat mode, the battle hand-off with a fake battle, death, camp, the bed and the
// zoom.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>

#include "core/characters.hpp"
#include "core/monster.hpp"
#include "core/rule_table.hpp"
#include "core/settings.hpp"
#include "core/view.hpp"
#include "engine/util/strings.hpp"
#include "world/fight.hpp"
#include "world/ports/battle_port.hpp"
#include "world/wild_part.hpp"
#include "game/world/world_rig.hpp"
#include "support/offscreen.hpp"
#include "world/readout.hpp"

namespace {

// A small open room with the spawn in its top left corner and free floor around it, so fights can
// start without a path in the way.
const test::Files OPEN_MAP = {
    {"maps/starter.txt", "########\n#@.....#\n#......#\n#......#\n########\n"},
};
constexpr Cell SPAWN{1, 1}, NEXT{2, 1};

// A battle that records its set-up and hands its result on when told.
struct FakeBattle : eng::Node, BattlePort {
    // When false, battle_setup refuses, which stands for a battle that cannot start.
    bool accept = true;
    // Kept so that the test plays the battle's end by calling it with a result such as "ran",
    // "caught" or "lose".
    std::function<void(const std::string&)> done;
    FakeBattle() : eng::Node("FakeBattle") {}
    bool battle_setup(const MonsterPtr&) override { return accept; }
    void on_battle_closed(std::function<void(const std::string&)> d) override { done = std::move(d); }
};

// Builds and enters a world ready for fights, collects its message lines, and replaces its clock
// with now_ms so that a test decides how much time passes.
struct FightRig : test::WorldRig {
    std::vector<std::string> said;
    int64_t now_ms = 10000;
    std::vector<eng::Connection> conns;

    explicit FightRig(test::Files files = OPEN_MAP, bool display = true,
                      const std::function<void(WorldFactories&)>& plug = {}, std::vector<std::string> args = {})
        : WorldRig(files, std::move(args), display) {
        factories = game_world_factories(*services);
        // Runs after the default factories are set and before enter(), so a test can plug its own
        // part in time for the world that is about to be made.
        if (plug) plug(factories);
        enter();
        world()->ms_clock = [this] { return now_ms; };
        conns.push_back(gs().message.connect([this](const std::string& m) { said.push_back(m); }));
    }
    WildPart& wild() { return *dynamic_cast<WildPart*>(world()->parts.find<WildPort>()); }
    Fight& fight() { return *world()->parts.as<Fight>("fight"); }
    // The fixed seed gives the same monster for the same species and level. The returned pointer
    // is the monster placed on the map, so a test may still change its rank, and can read what the
    // world writes to it.
    MonsterPtr put(Cell c, const std::string& species, int level) {
        MonsterRules& r = *services->monster_rules;
        eng::Rng rng(3);
        MonsterPtr m = Monster::make(species, level, {}, MonTables{services->data->monsters, r.traits(), r.variants()}, rng);
        wild().model().place(c, "meadow", m);
        return m;
    }
    // Matches the whole line, not a part of it.
    bool heard(const std::string& line) const { return std::find(said.begin(), said.end(), line) != said.end(); }
};

TEST(WorldFights, DangerHoldsOnceThenLetsTheFightGo) {
    FightRig rig;
    MonsterPtr boss = rig.put(NEXT, "sprigg", 40);
    boss->rank = "boss";
    World& w = *rig.world();
    w.fight_wild(NEXT);
    EXPECT_FALSE(rig.fight().active);
    ASSERT_TRUE(boss->warned.value_or(false));
    EXPECT_EQ(boss->warned_ms.value_or(0), 10000);
    ASSERT_EQ(rig.said.size(), 1u);
    EXPECT_EQ(rig.said[0].rfind("Careful: ", 0), 0u) << rig.said[0];
    // The warning came at 10000, so this is 11499, still inside the hold. One more millisecond
    // makes it 1500 after the warning, and the fight may start.
    rig.now_ms += 1499;
    w.fight_wild(NEXT);
    EXPECT_FALSE(rig.fight().active) << "within the hold nothing happens";
    EXPECT_EQ(rig.said.size(), 1u);
    rig.now_ms += 1;
    w.fight_wild(NEXT);
    EXPECT_TRUE(rig.fight().active);
    EXPECT_TRUE(rig.heard("You attack the " + boss->name + "."));
}

TEST(WorldFights, NoDisplayNeverWarns) {
    FightRig rig(OPEN_MAP, false);
    MonsterPtr boss = rig.put(NEXT, "sprigg", 40);
    boss->rank = "boss";
    // The same level 40 boss that draws a warning with a display. Here the call must return false
    // and leave the warned mark unset, not set it to false.
    EXPECT_FALSE(rig.world()->danger_warn(*boss));
    EXPECT_FALSE(boss->warned.has_value());
}

TEST(WorldFights, TurnBasedModeNeedsAPartyAndABattle) {
    test::Files files = OPEN_MAP;
    // This mode sends fight_wild to the battle part instead of the fight on the map.
    files.push_back({"combat.json", R"({"mode": "pet"})"});
    FakeBattle* made = nullptr;
    // Captured by reference and read whenever a battle is made, so changing it later affects the
    // next battle.
    bool accept = true;
    FightRig rig(files, true, [&](WorldFactories& f) {
        f.plug(WorldFactories::BATTLE, [&](eng::Node&) {
            auto b = std::make_unique<FakeBattle>();
            b->accept = accept;
            // Does not own the battle; it points to the newest one. After a battle closes the
            // pointer may be stale until the next fight_wild makes another.
            made = b.get();
            return b;
        });
    });
    World& w = *rig.world();
    MonsterPtr m = rig.put(NEXT, "sprigg", 3);
    // Copied before the clear, so the same monsters can be put back for the rest of the test.
    const MonsterList party = rig.gs().party;
    rig.gs().party.clear();
    w.fight_wild(NEXT);
    EXPECT_TRUE(rig.heard(m->name + " looks at you. You need a monster of your own first. Talk to the elder."));
    EXPECT_EQ(made, nullptr);

    rig.gs().party = party;
    ASSERT_FALSE(party.empty());
    w.fight_wild(NEXT);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(w.parts.get(WorldFactories::BATTLE), made);
    EXPECT_EQ(w._fight_cell, NEXT);
    w.fight_wild(NEXT);  // taps are ignored while a battle is open
    made->done("ran");
    EXPECT_EQ(w.parts.get(WorldFactories::BATTLE), nullptr);
    EXPECT_NE(rig.wild().model().at(NEXT), nullptr) << "running leaves the monster";
    // The cell (-1, -1) stands for no fight in progress, and closing a battle has to bring it
    // back.
    EXPECT_EQ(w._fight_cell, Cell(-1, -1));

    w.fight_wild(NEXT);
    made->done("caught");
    EXPECT_EQ(rig.wild().model().at(NEXT), nullptr) << "a catch takes it off the map";
    EXPECT_FALSE(rig.heard("You wake up at camp."));

    // A lost battle with every party monster fainted ends at camp, healed.
    rig.put(NEXT, "sprigg", 3);
    w.fight_wild(NEXT);
    // The faint is set by hand before the result is given, because waking at camp depends on no
    // party monster being left alive.
    for (const MonsterPtr& p : rig.gs().party) p->hp = 0;
    made->done("lose");
    EXPECT_TRUE(rig.heard("You wake up at camp."));
    // Index 0 means the first party monster can fight again, so the party was healed on the way to
    // camp.
    EXPECT_EQ(w.pick_alive(), 0);

    // A battle that refuses to start respawns at once.
    accept = false;
    // The lost battle already left the camp line in the list; without clearing it the check below
    // would pass on the old one.
    rig.said.clear();
    w.fight_wild(NEXT);
    EXPECT_EQ(w.parts.get(WorldFactories::BATTLE), nullptr);
    EXPECT_TRUE(rig.heard("You wake up at camp."));
}

TEST(WorldFights, WithoutABattleSceneNothingOpens) {
    test::Files files = OPEN_MAP;
    files.push_back({"combat.json", R"({"mode": "pet"})"});
    // No battle factory is plugged in. The fight must come to nothing: no part, no fight cell
    // kept, and the monster still on its cell.
    FightRig rig(files);
    rig.put(NEXT, "sprigg", 3);
    ASSERT_FALSE(rig.gs().party.empty());
    rig.world()->fight_wild(NEXT);
    EXPECT_EQ(rig.world()->parts.get(WorldFactories::BATTLE), nullptr);
    EXPECT_EQ(rig.world()->_fight_cell, Cell(-1, -1));
    EXPECT_NE(rig.wild().model().at(NEXT), nullptr);
}

TEST(WorldFights, DeathWakesAtCampHealed) {
    FightRig rig;
    World& w = *rig.world();
    MonsterPtr m = rig.put({4, 2}, "sprigg", 5);
    // The player stands beside the monster and away from the spawn, so ending on SPAWN shows a
    // real move to camp.
    rig.step_on({3, 2});
    ASSERT_TRUE(rig.fight().engage({4, 2}, true));
    rig.gs().hp = 0;
    for (const MonsterPtr& p : rig.gs().party) p->hp = 1;
    rig.fight().die(m->to_json());
    EXPECT_TRUE(rig.heard(eng::strf("You died. %s (Lv 5) beat you.", m->name.c_str())));
    EXPECT_TRUE(rig.heard("You wake up at camp."));
    EXPECT_EQ(rig.player_cell(), SPAWN);
    EXPECT_EQ(rig.gs().hp, rig.gs().max_hp());
    for (const MonsterPtr& p : rig.gs().party) EXPECT_EQ(p->hp, p->max_hp);
    EXPECT_FALSE(rig.fight().active);
    // The spawn is not a door here, so doors stay armed after the walk to camp, unlike on a map
    // whose camp is a door cell.
    EXPECT_TRUE(w.door_armed);
}

TEST(WorldFights, HardcoreDeathWritesTheStubAndLeaves) {
    FightRig rig;
    GameState& gs = rig.gs();
    // A hardcore run with an id and autosave on: the id decides which file the stub is written to.
    gs.mode = "hardcore";
    gs.run_id = "r-1";
    gs.autosave = true;
    const std::string path = rig.services->characters->path_for("r-1");
    ASSERT_FALSE(path.empty());
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());  // the run's folder
    // Gives the change to the main menu a scene to open, since the rig's real menu is not part of
    // this test.
    rig.scenes->register_scene("main_menu", [] { return std::make_unique<eng::Node>("Menu"); });
    MonsterPtr m = rig.put(NEXT, "sprigg", 5);
    rig.fight().die(m->to_json());
    EXPECT_TRUE(rig.heard("You died. Your hardcore run is over."));
    EXPECT_FALSE(rig.heard("You wake up at camp."));
    const auto stub = eng::read_json_file(path, "stub");
    ASSERT_TRUE(stub.value.is_object()) << path;
    EXPECT_TRUE(eng::jbool(stub.value, "dead", false));
    // The scene change takes effect with the next tree step, not inside die().
    rig.tree.step(1.0 / 60);
    EXPECT_EQ(rig.scenes->current_name(), "main_menu");
}

TEST(WorldFights, SleepMovesToMorning) {
    struct Case {
        double at;
        int day;
    };
    // Morning is 0.27. Sleeping at 0.1 reaches it on the same day; at exactly 0.27 or at 0.8 it
    // has been reached or passed, so the day goes from 1 to 2.
    for (const Case& k : {Case{0.1, 1}, Case{0.27, 2}, Case{0.8, 2}}) {
        FightRig rig;
        GameState& gs = rig.gs();
        gs.day_count = 1;
        gs.day_time = k.at;
        gs.hp = 1;
        rig.world()->_open_station("bed");
        EXPECT_EQ(gs.day_count, k.day) << k.at;
        EXPECT_DOUBLE_EQ(gs.day_time, 0.27);
        EXPECT_EQ(gs.hp, gs.max_hp());
        EXPECT_TRUE(rig.heard(eng::strf("You sleep until morning. Day %d. You and your monsters are rested.", k.day)));
    }
}

TEST(WorldFights, StationLines) {
    struct Case {
        const char* map;
        const char* kind;
        std::string said;
    };
    for (const Case& k : {Case{"village", "island", "This is Mira's village. Walk through the portal door to leave."},
                          Case{"visit", "island", "You are visiting a friend's island. Look around; to leave, walk through the portal door."},
                          Case{"visit", "trophy", "Trophy shelf: Sprigg, Old Moss."},
                          Case{"starter", "trophy", "The trophy shelf is empty. Catch a shiny, a variant or a rare cross."},
                          Case{"visit", "capes", "Cape rack: 1 cape."},
                          Case{"starter", "capes", "The cape rack is empty. Reach level 99 in a skill for its cape."}}) {
        FightRig rig;
        GameState& gs = rig.gs();
        // The owner and the visit data are set in all the cases; the map id alone decides which
        // are used. That is why the starter map reports empty shelves although the visit has
        // trophies and a cape.
        gs.village_live = {{"owner", "Mira"}};
        gs.visit = eng::Json::parse(R"({"trophies": [{"name": "", "id": "sprigg"}, {"name": "Old Moss"}],
                                        "capes": ["#ff0000"]})");
        // Only the id is changed; the map that was loaded stays as it is.
        rig.world()->map_id = k.map;
        rig.world()->_open_station(k.kind);
        ASSERT_EQ(rig.said.size(), 1u) << k.map << " " << k.kind;
        EXPECT_EQ(rig.said[0], k.said);
    }
}

// One value lies above the day and one below it. Just the range from 0 up to but not including 1
// is checked, not which time is chosen.
TEST(WorldFights, WakeAtIsKeptInsideTheDay) {
    for (const char* day : {R"({"wake_at": 1.5})", R"({"wake_at": -2})"}) {
        test::Files files = OPEN_MAP;
        files.push_back({"day.json", day});
        FightRig rig(files);
        rig.gs().day_time = 0.5;
        rig.world()->sleep();
        EXPECT_GE(rig.gs().day_time, 0.0) << day;
        EXPECT_LT(rig.gs().day_time, 1.0) << day;
    }
}

TEST(WorldFights, ZoomIsStoredAndBadTotalsIgnored) {
    FightRig rig;
    World& w = *rig.world();
    const std::string key(View::zoom_key(View::is_pc(*rig.services)));
    w.set_zoom(3.0);
    EXPECT_DOUBLE_EQ(View::saved_zoom(*rig.services), 3.0);
    // Zero, a negative number, not-a-number and infinity: each must leave the stored 3.0 alone.
    for (double bad : {0.0, -1.0, std::nan(""), HUGE_VAL}) {
        w.set_zoom(bad);
        EXPECT_DOUBLE_EQ(View::saved_zoom(*rig.services), 3.0) << bad;
    }
}

// The keys and Ctrl+wheel step the zoom through the root, and the next build of the world keeps it.
TEST(WorldFights, ZoomKeysAndWheelAreKeptAcrossMaps) {
    FightRig rig;
    const bool pc = View::is_pc(*rig.services);
    const double start = View::saved_zoom(*rig.services);
    eng::InputEvent key;
    key.kind = eng::InputKind::key;
    key.pressed = true;
    key.key = SDLK_EQUALS;
    rig.world()->unhandled_input(key);
    const double in = View::step(start, 1, pc);
    EXPECT_DOUBLE_EQ(View::saved_zoom(*rig.services), in);
    eng::InputEvent wheel;
    wheel.kind = eng::InputKind::mouse_wheel;
    wheel.wheel_y = 1;
    wheel.mods = eng::key_mod::ctrl;
    EXPECT_TRUE(rig.world()->unhandled_input(wheel));
    // Stepped from the result of the key press, so the wheel has to build on the zoom already
    // stored and not on the starting one.
    const double twice = View::step(in, 1, pc);
    EXPECT_DOUBLE_EQ(View::saved_zoom(*rig.services), twice);
    rig.world()->go("world");
    // Two steps let the map change finish. The world is then fetched from the rig again, because
    // the one used before has been replaced.
    rig.tree.step(1.0 / 60);
    rig.tree.step(1.0 / 60);
    ASSERT_TRUE(rig.world() && rig.world()->camera());
    // On a PC the stored zoom is converted for the camera with the base value; elsewhere the
    // camera uses the stored number as it is.
    const double cam = pc ? View::cam_zoom(twice, View::BASE) : twice;
    EXPECT_FLOAT_EQ(rig.world()->camera()->zoom.x, float(cam));
}

TEST(WorldFights, GoCampWithoutASpawnLeavesTheDoorDisarmed) {
    const test::Files files = {
        {"maps/starter.txt", "######\n#1.@.#\n######\n"},
        {"maps/town.txt", "######\n#1...#\n######\n"},
        {"doors.json", R"([{"a": "starter:1", "b": "town:1"}])"},
    };
    FightRig rig(files, true, {}, {"--map=town"});
    World& w = *rig.world();
    // Moves the player off the camp cell and arms the door first, so both changes seen below come
    // from go_camp.
    rig.step_on({3, 1});
    w.door_armed = true;
    w.go_camp();
    // The town has no spawn mark, so camp falls on door 1 at (1, 1). The door is disarmed because
    // the player now stands on it without having walked in.
    EXPECT_EQ(rig.player_cell(), Cell(1, 1));
    EXPECT_FALSE(w.door_armed);
    EXPECT_TRUE(rig.heard("You walk back to camp."));
    EXPECT_EQ(rig.world()->map_id, "town") << "camp is on the current map";
}

// On the shipped starter map: a tap starts the fight, the read-out shows both fighters, held
// swings every `player_speed` beat the monster for Attack and Hitpoints experience.
TEST(WorldFights, TapFightsAMeadowMonsterToTheEnd) {
    FightRig rig({}, true);
    World& w = *rig.world();
    const Cell me = rig.player_cell();
    const Cell there{me.x + 1, me.y};
    // The test needs open floor to the right of the spawn on the shipped map; this stops it early
    // if that cell is blocked.
    ASSERT_FALSE(w.is_solid(there));
    MonsterPtr m = rig.put(there, "sprigg", 2);
    rig.gs().inventory["copper_snare"] = 1;
    const int64_t attack = eng::jint64(rig.gs().skills_xp, "attack"), hp = eng::jint64(rig.gs().skills_xp, "hitpoints");
    ASSERT_TRUE(w.tap_cell(there));
    EXPECT_TRUE(rig.heard("You attack the Sprigg."));
    ASSERT_TRUE(rig.fight().active);
    rig.tree.step(1.0 / 60);

    auto* readout = dynamic_cast<Readout*>(w.parts.get("readout"));
    ASSERT_TRUE(readout);
    EXPECT_TRUE(readout->visible());
    EXPECT_EQ(readout->player_label()->text(), eng::strf("%d/%d", rig.gs().hp, rig.gs().max_hp()));
    EXPECT_FLOAT_EQ(readout->fill()->size.x, Readout::BAR_W) << "full health fills the bar";
    const std::string head = eng::strf("Sprigg Lv2  %d/%d\nCatch up to ", m->hp, m->max_hp);
    // Compares the start of the text only, since the catch line goes on after the words in head.
    EXPECT_EQ(readout->monster_label()->text().rfind(head, 0), 0u) << readout->monster_label()->text();
    // Saves a picture of the fight when the variable names a folder; otherwise the zoom, extra
    // step and drawing are skipped.
    if (const char* dir = std::getenv("QUARROW_UI_SHOTS")) {
        test::Offscreen off(640, 360);
        w.set_zoom(2.0);
        rig.tree.step(1.0 / 60);
        rig.tree.draw(off.canvas);
        off.read().save_png(std::string(dir) + "/fight.png");
    }

    // The tap's swing came at once; the next waits for the swing timer.
    const double gap = rig.fight().player_speed();
    int swings = 1;
    // Sixty simulated seconds at most, so a fight that never ends fails the check below instead of
    // hanging.
    for (double t = 0; t < 60 && rig.fight().active; t += 1.0 / 60) {
        rig.gs().hp = rig.gs().max_hp();  // the test is about the player's side
        if (rig.fight().swing_once()) ++swings;
        rig.tree.step(1.0 / 60);
    }
    EXPECT_FALSE(rig.fight().active);
    EXPECT_TRUE(rig.heard("You beat the Sprigg."));
    EXPECT_GT(eng::jint64(rig.gs().skills_xp, "attack"), attack);
    EXPECT_GT(eng::jint64(rig.gs().skills_xp, "hitpoints"), hp);
    EXPECT_GE(swings, 2);
    // An upper bound from the timer: with a gap of 2 s, 60 / 2 = 30 swings, plus the tap's own and
    // one for rounding, makes 32. More would mean swings that ignore the timer.
    EXPECT_LE(swings, int(60 / gap) + 2);
    // The read-out is checked after one more step, which gives it a frame to notice that the fight
    // is over.
    rig.tree.step(1.0 / 60);
    EXPECT_FALSE(readout->visible()) << "the read-out hides once the fight ends";
}

}  // namespace
