/*
 * Turns signals and hook calls into text lines, so that a test can compare what happened and in
 * which order. Tests change public members such as player, visiting or the tables between taps,
 * and the hooks read them when called. Scene time moves through frame and frames; the fake clock
 * is separate and has to be advanced by the test. Hooks and signal handlers hold the fixture's
 * address, so it must stay where it was built.
 */
#pragma once
// The interaction driver over a small map and its own tables, inside a scene tree (so the end of
// a frame is real), with every signal, message, sound and world hook in one log.
#include <memory>
#include <string>
#include <vector>

#include "core/data.hpp"
#include "core/game_state.hpp"
#include "core/map_loader.hpp"
#include "core/rule_table.hpp"
#include "core/settings.hpp"
#include "core/sound_sink.hpp"
#include "core/xp_curve.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/util/clock.hpp"
#include "engine/util/strings.hpp"
#include "support/temp_dir.hpp"
#include "world/cell_context.hpp"
#include "world/interact.hpp"
#include "game/world/hook_views.hpp"
#include "game/world/log_lines.hpp"

namespace test {

inline const eng::Json& interact_legend() {
    // Parsed once and kept for the whole run, so the pointer in cw.legend stays valid for every
    // fixture.
    static const eng::Json legend = eng::Json::parse(R"({
        ".": {"name": "grass"},
        "~": {"name": "water", "solid": true},
        "T": {"name": "tree", "solid": true, "node": "tree"},
        "R": {"name": "rock", "solid": true, "node": "copper"},
        "W": {"name": "hollow wall", "solid": true, "node": "hollow"},
        "F": {"name": "fishing spot", "solid": true, "node": "spot"},
        "G": {"name": "far spot", "solid": true, "node": "spot"},
        "H": {"name": "harpoon spot", "solid": true, "node": "harpoon_spot"},
        "E": {"name": "well", "solid": true, "node": "well"},
        "X": {"name": "odd", "solid": true, "node": "ghost"},
        "r": {"name": "farmer", "npc": "farmer", "solid": true},
        "p": {"name": "soil", "plot": true},
        "c": {"name": "chest", "chest": true, "solid": true},
        "f": {"name": "fire", "station": "fire", "solid": true},
        "i": {"name": "island", "station": "island", "solid": true},
        "@": {"name": "start", "spawn": true}
    })");
    return legend;
}

// Columns 0-9, rows 0-5.
inline const char* INTERACT_MAP =
    "..........\n"
    ".T.R.W.H..\n"
    ".@...E.X..\n"
    ".r.p.c.f..\n"
    ".i.~~.....\n"
    "..........\n";

// No node sets tap_s, so the default pause between taps applies. Neither hit_min nor hit_max is
// set, so a test that must not miss calls tune. Both ends of moment_every_s are 2, which puts the
// first window 2 s after the start. A respawn_s of 0, as on the wall and the well, sets no
// regrowth timer.
inline const char* INTERACT_TABLES = R"({
    "items": {
        "axe": {"name": "Bronze axe", "kind": "tool", "tool": "axe", "tier": 1},
        "pickaxe": {"name": "Pickaxe", "kind": "tool", "tool": "pickaxe", "tier": 1},
        "rod": {"name": "Rod", "kind": "tool", "tool": "rod", "tier": 1},
        "harpoon": {"name": "Harpoon", "kind": "tool", "tool": "harpoon", "tier": 1},
        "hoe": {"name": "Hoe", "kind": "tool", "tool": "hoe", "tier": 1},
        "logs": {"name": "Logs", "kind": "material"},
        "copper_ore": {"name": "Copper ore", "kind": "material"},
        "raw_fish": {"name": "Raw fish", "kind": "food"},
        "emerald": {"name": "Emerald", "kind": "material"},
        "bird_nest": {"name": "Bird nest", "kind": "material"},
        "bucket": {"name": "Bucket", "kind": "tool"}
    },
    "nodes": {
        "tree": {"name": "Tree", "skill": "woodcutting", "tool": "axe", "item": "logs", "hits": 3, "xp": 25,
                 "respawn_s": 8, "level": 1},
        "copper": {"name": "Copper rock", "skill": "mining", "tool": "pickaxe", "item": "copper_ore", "hits": 2,
                   "xp": 18, "respawn_s": 10, "level": 1},
        "hollow": {"name": "Hollow wall", "skill": "mining", "tool": "pickaxe", "item": "copper_ore", "hits": 1,
                   "xp": 5, "respawn_s": 0, "level": 1, "wall": true},
        "spot": {"name": "Fishing spot", "skill": "fishing", "tool": "rod", "item": "raw_fish", "hits": 1,
                 "xp": 20, "respawn_s": 20, "level": 1, "catches": [3, 5]},
        "harpoon_spot": {"name": "Harpoon spot", "skill": "fishing", "tool": "harpoon", "item": "raw_fish",
                         "hits": 6, "xp": 25, "respawn_s": 30, "level": 1, "bite_required": true},
        "well": {"name": "Well", "skill": "cooking", "item": "logs", "hits": 1, "xp": 1, "respawn_s": 0,
                 "level": 1}
    },
    "feel": {"gather": {"moment_every_s": [2, 2], "colors": {"woodcutting": "#00ff00"}}},
    "sounds": {"gather_done_woodcutting": {"files": ["x.wav"]}},
    "combat": {"pets_enabled": true}
})";

// play uses log without a check, so log has to be set before the driver can make a sound.
struct RecordingSound : SoundSink {
    std::vector<std::string>* log = nullptr;
    void play(std::string_view event, bool buzz) override {
        log->push_back("sound " + std::string(event) + (buzz ? "" : " quiet"));
    }
};

inline std::string at(Cell c) { return std::to_string(c.x) + "," + std::to_string(c.y); }

class InteractFixture {
public:
    explicit InteractFixture(const char* map_text = INTERACT_MAP, bool display = true)
        : data(DataFolders{_tmp.path(), _tmp.path(), _tmp.path()}, false),
          rules(_tmp.path()),
          gs(data, rules, 1),
          settings(_tmp.path()) {
        const eng::Json t = eng::Json::parse(INTERACT_TABLES);
        // Perks and unlocks are not filled here; a test that needs them sets data.perks or
        // data.unlocks.
        data.items = t["items"];
        data.nodes = t["nodes"];
        data.feel = t["feel"];
        data.sounds = t["sounds"];
        data.combat = t["combat"];
        // gs, cw and timer() must share this id, or timers would be written under one key and
        // looked up under another.
        gs.map_id = "test";
        map = MapLoader::parse(map_text, interact_legend());
        cw.map = &map;
        cw.map_id = "test";
        cw.legend = &interact_legend();
        cw.nodes = &data.nodes;
        cw.bag = &gs.inventory;
        cw.node_timers = &gs.node_timers;
        cw.wild_at = [this](Cell c) -> const WildSpot* { return c == wild_cell ? &wild_spot : nullptr; };
        sound.log = &log;
        conns.push_back(gs.message.connect([this](const std::string& m) { log.push_back("say " + m); }));

        view.h = hooks();
        auto d = std::make_unique<Interact>(gs, data, view, InteractOptions{&settings, &clock, display});
        // The fixed seed makes the rolls repeat from run to run; the draw count test passes the
        // same 3 to its probe.
        d->rng.set_seed(3);
        // Taken before the move, after which d is empty and the tree owns the driver.
        drv = d.get();
        tree.root()->add_child(std::move(d));
        // Tests filter on how a line begins, so changing these words breaks their expectations.
        conns.push_back(drv->started.connect([this](int n) { log.push_back("started " + std::to_string(n)); }));
        conns.push_back(
            drv->progress.connect([this](double f) { log.push_back(eng::strf("progress %.2f", f)); }));
        conns.push_back(drv->hit.connect([this](Cell c) { log.push_back("hit " + at(c)); }));
        conns.push_back(drv->missed.connect([this](Cell c) { log.push_back("missed " + at(c)); }));
        conns.push_back(drv->finished.connect(
            [this](Cell c, const std::string& item) { log.push_back("finished " + at(c) + " " + item); }));
        conns.push_back(drv->open_station.connect([this](const std::string& k) { log.push_back("station " + k); }));
    }

    test::InteractHooks hooks() {
        test::InteractHooks w;
        w.cells = &ctx;
        w.player_cell = [this] { return player; };
        w.facing_cell = [this] { return Cell{player.x + facing.x, player.y + facing.y}; };
        w.read_only = [this] { return visiting; };
        w.talk_to = [this](const std::string& id) { log.push_back("talk " + id); };
        w.fight_wild = [this](Cell c) { log.push_back("fight " + at(c)); };
        // The driver says a reply to the player; the empty default leaves just the plot line.
        w.plot_interact = [this](Cell c) {
            log.push_back("plot " + at(c));
            return plot_reply;
        };
        w.fill_bucket = [this] { log.push_back("fill"); };
        w.open_chest = [this](Cell c) { log.push_back("chest " + at(c)); };
        w.open_wall = [this](Cell c) { log.push_back("wall " + at(c)); };
        // Not logged: in_hand keeps the last id set, and an empty one means nothing is held.
        w.set_held_tool = [this](const std::string& id) { in_hand = id; };
        w.swing_anim = [this] { log.push_back("swing_anim"); };
        w.cancel_progress = [this] { log.push_back("hide bar"); };
        // Logged before the answer, so a refused walk shows as well. A walker_go set by the test
        // takes the place of walker_ok.
        w.walker_go = [this](Cell c) {
            log.push_back("go " + at(c));
            if (walker_go) return walker_go(c);
            return walker_ok;
        };
        w.set_node_depleted = [this](Cell c, bool on) { log.push_back("depleted " + at(c) + (on ? " on" : " off")); };
        w.set_vein = [this](Cell c, bool on) { log.push_back("vein " + at(c) + (on ? " on" : " off")); };
        w.fx.float_text = [this](eng::Vec2, const std::string& text, eng::Color, int) { log.push_back("fx " + text); };
        w.fx.burst = [](eng::Vec2, eng::Color, int) {};
        w.sound = &sound;
        return w;
    }

    void level(const std::string& skill, int lv) { gs.skills_xp[skill] = XpCurve::xp_for_level(lv); }
    // Replaces just the keys given: setting hit_min and hit_max keeps moment_every_s.
    void tune(const char* json) { data.feel["gather"].update(eng::Json::parse(json)); }
    // Goes straight to the driver with no walk first, so a test can tap the rock at (3, 1) from
    // the start cell (1, 2).
    void tap(Cell c) { drv->try_interact(c); }
    void frame(double dt = 1.0 / 60) { tree.process_frame(dt); }
    void frames(double seconds, double dt = 1.0 / 60) {
        // Runs whole frames and rounds up: 0.31 s takes 19 frames, about 0.317 s. The 1e-9 keeps a
        // sum that falls just short through rounding from adding a frame.
        for (double t = 0; t < seconds - 1e-9; t += dt) frame(dt);
    }
    // Taps until the gather ends (each tap after its cooldown), at most `n` taps.
    void gather(Cell c, int n = 50) {
        tap(c);
        for (int i = 0; i < n && drv->busy; ++i) {
            // The extra hundredth gets past the cooldown, which would otherwise swallow the tap.
            frames(Interact::tap_s(drv->target().def) + 0.01);
            // Automatic repeats can end the gather during the wait, and a tap then could start
            // another one.
            if (drv->busy) tap(c);
        }
    }
    // Matches come in log order, not in the order of the prefixes, so events of different kinds
    // can be checked against each other.
    std::vector<std::string> lines(const std::vector<std::string>& prefixes) const { return lines_starting(log, prefixes); }
    int count(const std::string& line) const {
        int n = 0;
        for (const std::string& l : log) n += l == line;
        return n;
    }
    // A missing entry reads as 0, so a node never gathered and one without a timer look alike.
    double timer(Cell c) const { return eng::jnum(gs.node_timers, GameState::timer_key("test", c), 0); }

private:
    // Declared first, so it is built before the members that use its path and destroyed after
    // them.
    TempDir _tmp;

public:
    Data data;
    MonsterRules rules;
    GameState gs;
    Settings settings;
    eng::FakeClock clock;
    MapRecord map;
    CellWorld cw;
    // Built before the constructor body fills cw, and tests set cw.node_level even later, so it
    // has to see changes to cw.
    CellContext ctx{cw};
    HookInteractView view;  // the driver's world; outlives the tree
    eng::SceneTree tree;
    Interact* drv = nullptr;
    RecordingSound sound;
    std::vector<std::string> log;
    // Declared after gs, tree and log, so the connections are destroyed before them.
    std::vector<eng::Connection> conns;

    // The @ of the default map, but not read from it: a test with its own map sets this itself.
    Cell player{1, 2};
    // Up, so the default faced cell is the tree at (1, 1).
    eng::Vec2i facing{0, -1};
    bool visiting = false;
    std::string plot_reply;
    Cell wild_cell;
    WildSpot wild_spot{"Blob", 3, "blob"};
    std::string in_hand;
    bool walker_ok = true;
    std::function<bool(Cell)> walker_go;
};

}  // namespace test
