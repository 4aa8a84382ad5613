/*
 * Runs a real Fight against a small in-memory world and records what it does as lines of text.
 * FightFixture fills Data from FIGHT_TABLES, hands a FakeFightWorld over to the Fight and keeps a
 * plain pointer to it. Tests set the scene with put(), stand(), level() and perk(), drive the
 * fight, then read the log through said(), count() and lines(). Messages, world hooks and progress
 * hooks append to one vector, so the order between them can be checked too.
 */
#pragma once
// The fight over a fake world: wild monsters on cells, the avatar's position, and every message,
// sound, effect and hook the fight hands on, in one log.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/combat.hpp"
#include "core/data.hpp"
#include "core/game_state.hpp"
#include "core/progress_rules.hpp"
#include "core/rule_table.hpp"
#include "core/settings.hpp"
#include "core/xp_curve.hpp"
#include "engine/util/strings.hpp"
#include "support/temp_dir.hpp"
#include "world/fight.hpp"
#include "world/world.hpp"
#include "game/world/log_lines.hpp"

namespace test {

// The foods heal 4, 8, 12 and 6, so the hp gained can tell which one was eaten. The meadow has its
// own monster_speed of 2.0, while the cave has none beside the monster_speed_default of 1.4. The
// perk ids and levels here are the ones to pass to perk().
inline const char* FIGHT_TABLES = R"({
    "monsters": {
        "sprigg": {"name": "Sprigg", "hp": 42, "atk": 40, "def": 46, "spd": 38, "base_xp": 40, "catch_rate": 0.5},
        "brute": {"name": "Brute", "hp": 90, "atk": 80, "def": 60, "spd": 30, "base_xp": 200, "catch_rate": 0.3}
    },
    "items": {
        "bread": {"name": "Bread", "kind": "food", "heal": 4},
        "pie": {"name": "Pie", "kind": "food", "heal": 8},
        "stew": {"name": "Stew", "kind": "food", "heal": 12},
        "cake": {"name": "Cake", "kind": "food", "heal": 6},
        "net": {"name": "Net trap", "kind": "trap", "tier": 1},
        "cage": {"name": "Cage trap", "kind": "trap", "tier": 3},
        "logs": {"name": "Logs", "kind": "material"},
        "sword": {"name": "Sword", "kind": "weapon", "tier": 2}
    },
    "combat": {"player_speed": 1.2, "monster_speed_default": 1.4, "reach_tiles": 1, "disengage_tiles": 3,
               "eat_delay": 1.0, "catch_pity": 0.1,
               "catch_ring": {"low": 0.4, "high": 1.4, "level_gap": 0.03, "level_floor": 0.3},
               "armor_reduce_per_tier": 0.1, "armor_reduce_max": 0.9},
    "encounters": {"meadow": {"monster_speed": 2.0}, "cave": {}},
    "feel": {"big_hit": 6, "camera_kick_px": 2.0, "auto_eat_at": 0.35},
    "perks": {"list": [
        {"id": "fs", "skill": "attack", "level": 25, "effect": {"first_strike": 1}},
        {"id": "ct", "skill": "attack", "level": 50, "effect": {"counter": 1}},
        {"id": "ls", "skill": "hitpoints", "level": 25, "effect": {"last_stand": 1}},
        {"id": "kh", "skill": "hitpoints", "level": 50, "effect": {"kill_heal": 2.7}},
        {"id": "ts", "skill": "hitpoints", "level": 75, "effect": {"thick_skin": 3}}
    ]}
})";

// The progress hooks the fight's hardcore end reaches.
struct RecordingRules : ProgressRules {
    // The hooks use this without a check, so it has to be set before the rules are given to the
    // game state.
    std::vector<std::string>* log = nullptr;
    void play_log(const std::string& kind, const eng::Json& data) override {
        log->push_back("log " + kind + " " + data.dump());
    }
    void push_tombstone(const eng::Json& entry) override { log->push_back("tombstone " + eng::jstr(entry, "name")); }
};

struct FakeFightWorld : FightWorld, FightFx {
    std::vector<std::string>* log = nullptr;
    std::map<std::pair<int, int>, WildRecord> wilds;
    eng::Vec2 pos = World::cell_centre({2, 2});
    std::function<bool(MonsterRecord&)> warn;  // empty: never warns
    bool busy = false, effects = true;
    double mult = 1.0;

    void say(const std::string& s) { log->push_back(s); }
    static std::pair<int, int> key(Cell c) { return {c.x, c.y}; }

    // The pointer leads into wilds and ends with the entry, so it must not be used after
    // wild_hurt() returns true or after wild_remove().
    const WildRecord* wild(Cell c) const override {
        auto it = wilds.find(key(c));
        return it == wilds.end() ? nullptr : &it->second;
    }
    void wild_freeze(Cell c, bool on) override {
        if (auto it = wilds.find(key(c)); it != wilds.end()) it->second.frozen = on;
    }
    // Returns true only for the blow that kills: with 5 hp left, 4 damage leaves 1 and gives
    // false, while 5 damage erases the monster and gives true. An empty cell gives false. Unlike
    // wild_remove(), a kill here writes no line to the log.
    bool wild_hurt(Cell c, int dmg) override {
        auto it = wilds.find(key(c));
        if (it == wilds.end()) return false;
        it->second.mon->hp -= dmg;
        if (it->second.mon->hp > 0) return false;
        wilds.erase(it);
        return true;
    }
    void wild_remove(Cell c) override {
        say("removed " + std::to_string(c.x) + "," + std::to_string(c.y));
        wilds.erase(key(c));
    }
    eng::Vec2 player_pos() const override { return pos; }
    void face(Cell) override {}
    void set_held_tool(const std::string& id) override { say("hold '" + id + "'"); }
    void swing_anim() override {}
    void flinch() override { say("flinch"); }
    bool gather_busy() const override { return busy; }
    void cancel_gather() override { say("cancel gather"); }
    void stop_auto() override { say("stop auto"); }
    void select_id(const std::string& id) override { say("select " + id); }
    // Tests warn first, because calling an empty std::function throws.
    bool danger_warn(MonsterRecord& m) override { return warn && warn(m); }
    void show_death(const eng::Json& killer) override { say("death screen " + eng::jstr(killer, "name")); }
    void show_hardcore_over(const eng::Json& entry) override { say("hardcore over " + eng::jstr(entry, "name")); }
    double damage_mult() const override { return mult; }
    std::string map_id() const override { return "starter"; }
    void on_monster_killed(const MonsterRecord& m) override { say("killed " + m.name); }
    void on_quest_event(const eng::Json& ev) override { say("quest " + ev.dump()); }
    void bots_witness(const std::string& kind, const eng::Json& extra) override {
        say("witness " + kind + (extra.empty() ? "" : " " + extra.dump()));
    }
    void play(const std::string& sound) override { say("sound " + sound); }
    // The world is its own effects object. Setting effects to false gives null, so the fight has
    // to manage without kicks and flashes.
    FightFx* fx() override { return effects ? this : nullptr; }
    void camera_kick(float px) override { say(eng::strf("kick %.1f", px)); }
    void flash(eng::Color) override { say("flash"); }
};

class FightFixture {
public:
    FightFixture()
        : data(DataFolders{_tmp.path(), _tmp.path(), _tmp.path()}, false),
          rules(_tmp.path()),
          gs(data, rules, 1),
          settings(_tmp.path()) {
        // data, rules and gs already exist at this point, but the Fight is built only after these
        // tables are in place.
        const eng::Json t = eng::Json::parse(FIGHT_TABLES);
        data.monsters = t["monsters"];
        data.items = t["items"];
        data.combat = t["combat"];
        data.encounters = t["encounters"];
        data.feel = t["feel"];
        data.perks = t["perks"];
        gs.autosave = false;
        progress.log = &log;
        gs.set_progress_rules(&progress);
        conns.push_back(gs.message.connect([this](const std::string& m) { log.push_back(m); }));
        auto w = std::make_unique<FakeFightWorld>();
        w->log = &log;
        // Taken before the move below, which leaves w empty. The Fight owns the world, so this
        // pointer is good only as long as fight is.
        world = w.get();
        fight = std::make_unique<Fight>(gs, data, std::move(w), FightOptions{&settings, &rules});
        fight->rng.set_seed(1);
        level("attack", 10);
        level("hitpoints", 10);
        // Comes after the levels are set. level() writes only skills_xp, so a test that raises
        // hitpoints later has to fill hp again itself.
        gs.hp = gs.max_hp();
    }

    // A wild monster of the species on a cell; level 3 unless said.
    MonsterPtr put(Cell c, const std::string& species = "sprigg", int lvl = 3, const std::string& zone = "meadow") {
        // A generator of its own with a fixed seed makes the same monster each time and takes no
        // draws from fight->rng.
        eng::Rng r(7);
        MonsterPtr m = Monster::make(species, lvl, {}, tables(), r);
        // The record and the returned pointer share one monster, so a test can read or change its
        // hp through m. A second put() on the same cell replaces the first.
        world->wilds[{c.x, c.y}] = WildRecord{m, zone, false};
        return m;
    }
    MonTables tables() { return MonTables{data.monsters, rules.traits(), rules.variants()}; }
    void level(const std::string& skill, int lv) { gs.skills_xp[skill] = XpCurve::xp_for_level(lv); }
    // The level is a string key: perk("attack", 25, "fs") sets gs.perks["attack"]["25"].
    void perk(const std::string& skill, int lv, const std::string& id) { gs.perks[skill][std::to_string(lv)] = id; }
    void stand(Cell c) { world->pos = World::cell_centre(c); }
    int64_t xp(const std::string& skill) { return eng::jint64(gs.skills_xp, skill, 0); }
    bool said(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }
    int count(const std::string& line) const { return int(std::count(log.begin(), log.end(), line)); }
    // The lines that start with one of the prefixes, in order.
    std::vector<std::string> lines(const std::vector<std::string>& prefixes) const { return lines_starting(log, prefixes); }
    // The first seed (from 1) whose draws satisfy `want`: a scripted random source.
    static uint64_t seed_where(const std::function<bool(eng::Rng&)>& want) {
        // want() gets a fresh generator for each seed and has to make the same draws, in the same
        // order, as the code under test will. The seed found is then given to fight->rng. If none
        // up to 99999 fits, the test is marked as failed and goes on with seed 1.
        for (uint64_t s = 1; s < 100000; ++s) {
            eng::Rng r(s);
            if (want(r)) return s;
        }
        ADD_FAILURE() << "no seed gives the wanted draws";
        return 1;
    }

private:
    // Declared first because members are built in this order and data, rules and settings take its
    // path. It is also destroyed last, after everything that was given the folder.
    TempDir _tmp;

public:
    Data data;
    MonsterRules rules;
    GameState gs;
    Settings settings;
    RecordingRules progress;
    std::vector<std::string> log;
    std::vector<eng::Connection> conns;
    FakeFightWorld* world = nullptr;
    std::unique_ptr<Fight> fight;
};

}  // namespace test
