// The world's command-line options acted out on the set-up world (set-up step 25).
#include <algorithm>
#include <cmath>
#include <limits>

#include "core/day_night.hpp"
#include "core/monster.hpp"
#include "core/rule_table.hpp"
#include "core/services.hpp"
#include "core/xp_curve.hpp"
#include "engine/scene/canvas_item.hpp"
#include "engine/util/log.hpp"
#include "engine/util/strings.hpp"
#include "world/fight.hpp"
#include "world/ports/shop_port.hpp"
#include "world/ports/shot_tool.hpp"
#include "world/wild_part.hpp"
#include "world/world.hpp"
#include "world/world_fade.hpp"
#include "world/world_options.hpp"

namespace WorldOptions {
namespace {

// The views need not end in a null byte, so each is printed with its length. Returning void lets
// callers write "return skip(...)".
void skip(std::string_view option, std::string_view value, std::string_view why) {
    eng::log_info(eng::strf("world option %.*s%.*s skipped: %.*s", int(option.size()), option.data(),
                            int(value.size()), value.data(), int(why.size()), why.data()));
}

// Returns null for an unknown species, which callers must test. Without monster rules, empty
// objects stand in for the traits and variants.
MonsterPtr make_monster(World& w, const std::string& species, int level) {
    Services& s = w.services();
    const Data& d = *s.data;
    if (!d.monsters.contains(species)) return nullptr;
    MonsterRules* r = s.monster_rules.get();
    const MonTables t{d.monsters, r ? r->traits() : eng::empty_object(), r ? r->variants() : eng::empty_object()};
    return Monster::make(species, level, {}, t, w.rng);
}

void farming_at_least_8(GameState& gs) {
    const int64_t need = XpCurve::xp_for_level(8);
    const int64_t have = eng::jint64(gs.skills_xp, "farming", 0);
    // Adds only the missing part: with, say, 500 held and 700 needed it adds 200, and a higher
    // total stays as it is.
    if (have < need) gs.add_xp("farming", need - have);
}

void place_player(World& w, Cell c) {
    if (eng::Node2D* p = w.player.get()) p->position = World::cell_centre(c);
}

// An unknown id costs only its own entry, and the farming top-up at the end runs even if no item
// was added.
void give(World& w, std::string_view value) {
    GameState& gs = *w.services().game_state;
    for (const Give& g : gives(value)) {
        if (!w.services().data->items.contains(g.id)) skip("--give=", g.id, "no such item");
        else gs.add_item(g.id, g.count);
    }
    farming_at_least_8(gs);
}

void wild(World& w, std::string_view value) {
    auto* part = w.parts.as<WildPart>("wild");
    if (!part) return skip("--wild=", value, "no wild monsters on this world");
    WildModel& m = part->model();
    // The old monsters go first, before the list is read, so an empty value just clears them away.
    for (Cell c : m.cells()) m.remove(c);
    const std::vector<std::string> list = ids(value);
    const int n = int(list.size());
    const Cell me = w.player_cell();
    for (int i = 0; i < n; ++i) {
        // Spreads the row two cells apart, centred on the player and two rows below. From x = 10,
        // three species get 8, 10 and 12, and two get 9 and 11. A skipped entry leaves its place
        // empty because i still advances.
        const Cell c{me.x + 2 * i - n + 1, me.y + 2};
        MonsterPtr mon = make_monster(w, list[size_t(i)], 5);
        if (!mon) skip("--wild=", list[size_t(i)], "no such species");
        else if (c.x < 0 || c.y < 0 || c.x >= w.map.w || c.y >= w.map.h) skip("--wild=", list[size_t(i)], "outside the map");
        else if (w.is_solid(c) || m.at(c)) skip("--wild=", list[size_t(i)], "the cell is taken");
        else m.place(c, "meadow", std::move(mon));
    }
}

// Beside the nearest wild monster, then three swings.
void fight(World& w) {
    GameState& gs = *w.services().game_state;
    if (gs.weapon.empty() && w.services().data->items.contains("copper_sword")) {
        gs.add_item("copper_sword", 1);
        gs.weapon = "copper_sword";
        w.avatar().update_weapon();
    }
    eng::Node2D* p = w.player.get();
    if (!p) return;
    Cell best{-1, -1};
    float best_d = std::numeric_limits<float>::max();
    for (Cell c : w.parts.wild().wild_cells()) {
        const eng::Vec2 d = World::cell_centre(c) - p->position;
        if (const float dd = d.x * d.x + d.y * d.y; dd < best_d) best_d = dd, best = c;
    }
    if (!best.valid()) return;
    // Tries below, right, left and above in that order and takes the first cell that isn't solid;
    // if all four are solid the player stays put and still engages.
    for (Cell n : {Cell{best.x, best.y + 1}, Cell{best.x + 1, best.y}, Cell{best.x - 1, best.y}, Cell{best.x, best.y - 1}}) {
        if (w.is_solid(n)) continue;
        p->position = World::cell_centre(n);
        w.store_player_position(p->position);
        break;
    }
    FightPort& f = w.parts.fight();
    f.engage(best, true);
    // Null when the fight port is some other type. With a real Fight, time moves on by
    // player_speed() after each swing, so the three swings are not all made at the same moment.
    auto* real = w.parts.as<Fight>("fight");
    for (int i = 0; i < 3; ++i) {
        f.swing();
        if (real) real->tick(real->player_speed());
    }
}

// The map's first resource node in reading order: stand below it facing up and start on it.
void gather(World& w) {
    // Keeps the smallest row, then the smallest column: of (5,2), (3,2) and (1,4) it picks (3,2),
    // and the player stands at (3,3).
    const MapNode* first = nullptr;
    for (const MapNode& n : w.map.nodes)
        if (!first || n.pos.y < first->pos.y || (n.pos.y == first->pos.y && n.pos.x < first->pos.x)) first = &n;
    if (!first) return;
    place_player(w, {first->pos.x, first->pos.y + 1});
    w.avatar().set_player_facing({0, -1});
    w.parts.interact().try_interact(first->pos);
}

void hero(World& w, const std::string& name) {
    GameState& gs = *w.services().game_state;
    const eng::Json& list = eng::jarr(w.services().data->heroes, "list");
    // Tested before any change, so an unknown name leaves both the sprite mode and the hero as
    // they were.
    if (std::find(list.begin(), list.end(), eng::Json(name)) == list.end()) return skip("--hero=", name, "no such hero");
    gs.set_single_sprite(true);
    gs.set_hero(name);
}

void shot(World& w, std::string_view value, ShotTool*& tool) {
    if (!w.make_shot) return;
    std::unique_ptr<eng::Node> n = w.make_shot();
    auto* t = dynamic_cast<ShotTool*>(n.get());
    if (!t) return;
    n->set_name("DevShot");
    t->path = std::string(value);
    // A plain pointer for a later "--burst="; the world takes ownership on the next line, and the
    // move leaves the object where it is.
    tool = t;
    w.add_child(std::move(n));
}

void burst(World& w, std::string_view value, ShotTool* tool) {
    // An earlier "--shot=" may have made no tool, so the order kept by parse() is not enough on
    // its own.
    if (!tool) return;
    // The qualified name is needed, since a plain burst would find this function, which hides the
    // value reader.
    auto b = WorldOptions::burst(value);
    if (!b) return skip("--burst=", value, "a whole number 1..60");
    tool->burst = *b;
    World* wp = &w;
    // Looks up the fight on each call, so one burst can move from swings to gathering when the
    // fight ends. Outside a fight it hits the faced cell: from (4,4) facing (0,1), that is (4,5).
    tool->trigger = [wp] {
        if (auto* f = wp->parts.as<Fight>("fight"); f && f->fight_active()) {
            f->player_t = 0;
            f->swing();
            return;
        }
        const eng::Vec2i face = wp->facing();
        const Cell me = wp->player_cell();
        wp->parts.events().gather_hit({me.x + face.x, me.y + face.y});
    };
}

}  // namespace

void apply(World& w) {
    Services& s = w.services();
    GameState& gs = *s.game_state;
    ShotTool* tool = nullptr;
    bool autosave_told = false;
    World* wp = &w;
    // Actions run in argument order, so a later option sees what an earlier one did at once; those
    // passed to after() are only handed over here. Their lambdas copy v and wp, because the parsed
    // list is gone once this loop ends.
    for (const Action& a : parse(s.args.list())) {
        const std::string& o = a.option;
        const std::string& v = a.value;
        // Comes before the action itself, so autosave is already off when the character changes.
        if (changes_character(o) && gs.autosave) {
            gs.autosave = false;
            if (!std::exchange(autosave_told, true))
                eng::log_info("world options change the character: autosave is off for this run");
        }
        if (waits_for_part(o)) {
            eng::log_info(eng::strf("world option %s: not built yet", o.c_str()));
            continue;
        }
        if (o == "--shot=") shot(w, v, tool);
        else if (o == "--burst=") burst(w, v, tool);
        else if (o == "--craft=")
            w.after(a.delay, [wp, v] {
                wp->services().game_state->add_item("copper_ore", 3);
                if (!wp->open_craft(v)) skip("--craft=", v, "no such station");
            });
        else if (o == "--shop")
            w.after(a.delay, [wp] {
                if (auto* shop = dynamic_cast<ShopPort*>(wp->screen("shop_screen"))) shop->open_shop();
            });
        else if (o == "--board")
            w.after(a.delay, [wp] { wp->_open_station("board"); });
        else if (o == "--character")
            w.after(a.delay, [wp] { wp->parts.book().open_book("character"); });
        else if (o == "--armor")
            for (const char* id : {"iron_sword", "iron_helm", "iron_plate", "iron_legs"}) gs.add_item(id, 1);
        else if (o == "--battle") {
            // A party that already has members is kept; otherwise one level 5 sprigg is added so
            // there is someone to fight with.
            if (gs.party.empty())
                if (MonsterPtr m = make_monster(w, "sprigg", 5)) gs.add_monster(m);
            w.after(a.delay, [wp] {
                if (MonsterPtr enemy = make_monster(*wp, "sprigg", 4)) wp->start_battle(enemy);
            });
        } else if (o == "--fight") fight(w);
        else if (o == "--gather") gather(w);
        else if (o == "--hero=") hero(w, v);
        else if (o == "--book=") w.after(a.delay, [wp, v] { wp->parts.book().open_book(v); });
        else if (o == "--time=") {
            auto t = day_time(v);
            if (!t) { skip(o, v, "a finite fraction of the day"); continue; }
            gs.day_time = *t;
            if (w.tint) w.tint->set(DayNight::color_at(gs.day_time, s.data->day, w.map_id));
        } else if (o == "--face=") {
            const auto [x, y] = facing(v);
            w.avatar().set_player_facing({x, y});
        } else if (o == "--give=") give(w, v);
        else if (o == "--wild=") wild(w, v);
        else if (o == "--pet=") {
            MonsterPtr m = make_monster(w, v, 12);
            if (!m) { skip(o, v, "no such species"); continue; }
            gs.party = {m};
            gs.party_changed.emit();
        } else if (o == "--hold=") {
            if (!s.data->items.contains(v)) { skip(o, v, "no such item"); continue; }
            w.avatar().set_held_tool(v);
        } else if (o == "--at=") {
            auto c = cell(v);
            if (!c) { skip(o, v, "a column and a row"); continue; }
            place_player(w, *c);
        } else if (o == "--zoom=") {
            auto z = zoom(v);
            if (!z) { skip(o, v, "a finite zoom above 0"); continue; }
            if (eng::Camera2D* cam = w.camera()) {
                cam->zoom = {float(*z), float(*z)};
                cam->smoothing = false;
            }
        } else eng::log_info(eng::strf("world option %s: not acted on yet", o.c_str()));
    }
}

}  // namespace WorldOptions
