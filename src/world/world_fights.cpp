// The world root's fights: the danger warning, the way a wild monster is fought, the battle
// hand-off, death and respawn, the bed and the other stations, and the zoom. Also the root as
// the fight part sees it.
#include <algorithm>
#include <cmath>

#include "core/combat.hpp"
#include "core/day_night.hpp"
#include "core/game_state.hpp"
#include "core/home_island.hpp"
#include "core/progress_rules.hpp"
#include "core/services.hpp"
#include "core/view.hpp"
#include "engine/util/log.hpp"
#include "engine/util/strings.hpp"
#include "world/fight.hpp"
#include "world/fx.hpp"
#include "world/map_change.hpp"
#include "world/player.hpp"
#include "world/ports/battle_port.hpp"
#include "world/ports/death_port.hpp"
#include "world/ports/nest_port.hpp"
#include "world/wild_part.hpp"
#include "world/world.hpp"
#include "world/world_craft.hpp"
#include "world/world_fade.hpp"

using eng::Json;

namespace {

// Marks that no wild monster's cell is tied to a battle; `_fight_cell` returns to it whenever a
// battle ends or fails to start.
constexpr Cell NONE{-1, -1};

// The port is cast down to the concrete part because the model is reached through it. The result
// is null when the part is absent or of another type, so callers must check.
WildPart* wild_part(const World& w) { return dynamic_cast<WildPart*>(w.parts.find<WildPort>()); }

// Effects that are switched off look the same as missing ones, so one null check covers both.
Fx* fx_part(const World& w) {
    auto* fx = dynamic_cast<Fx*>(w.parts.find<FxPort>());
    return fx && fx->on() ? fx : nullptr;
}

// Also revives monsters at 0 health. Empty slots are skipped, and the signal goes out once, after
// the whole party is healed.
void heal_party(GameState& gs) {
    for (const MonsterPtr& m : gs.party)
        if (m) m->hp = m->max_hp;
    gs.party_changed.emit();
}

void heal_player(GameState& gs) {
    // The value is set before the signal, so listeners read the full health.
    gs.hp = gs.max_hp();
    gs.hp_changed.emit();
}

// Lets the fight part see the world through two narrow interfaces, both served by one object. It
// holds the world by reference and must not outlive it. Parts are looked up on each call and not
// stored, so one that is added or removed later is noticed.
class WorldFightHost : public FightWorld, public FightFx {
public:
    explicit WorldFightHost(World& w) : _w(w) {}

    const WildRecord* wild(Cell c) const override {
        WildPart* wp = wild_part(_w);
        // The pointer leads into the wild model, so it shouldn't be kept after the monster is
        // removed.
        return wp ? wp->model().at(c) : nullptr;
    }
    void wild_freeze(Cell c, bool on) override {
        if (WildPart* wp = wild_part(_w)) wp->model().freeze(c, on);
    }
    bool wild_hurt(Cell c, int dmg) override {
        WildPart* wp = wild_part(_w);
        return wp && wp->model().hurt(c, dmg);
    }
    void wild_remove(Cell c) override {
        if (WildPart* wp = wild_part(_w)) wp->model().remove(c, false);
    }
    eng::Vec2 player_pos() const override {
        eng::Node2D* p = _w.player.get();
        return p ? p->position : eng::Vec2{};
    }
    void face(Cell c) override { _w.face_cell(c); }
    void set_held_tool(const std::string& id) override { _w.avatar().set_held_tool(id); }
    void swing_anim() override { _w.avatar().swing_anim(); }
    void flinch() override { _w.avatar().flinch(); }
    bool gather_busy() const override { return _w.parts.interact().gather_busy(); }
    // The HUD's progress display is separate from the gathering itself, so both have to be
    // cancelled.
    void cancel_gather() override {
        _w.parts.interact().gather_cancel();
        _w.parts.hud().cancel_progress();
    }
    void stop_auto() override { _w.parts.interact().stop_auto(); }
    void select_id(const std::string& id) override { _w.parts.hud().select_id(id); }
    bool danger_warn(MonsterRecord& mon) override { return _w.danger_warn(mon); }
    void show_death(const Json& killer) override { _w.show_death(killer); }
    void show_hardcore_over(const Json& entry) override { _w.show_hardcore_over(entry); }
    double damage_mult() const override { return _w.parts.magic().damage_mult(); }
    std::string map_id() const override { return _w.map_id; }
    // The returned loot list is dropped on purpose: the items were already granted inside the
    // call.
    void on_monster_killed(const MonsterRecord& mon) override { _w.parts.events().on_monster_killed(mon); }
    void on_quest_event(const Json& ev) override { _w.parts.events().on_quest_event(ev); }
    void bots_witness(const std::string& kind, const Json& extra) override {
        _w.parts.events().bots_witness(kind, extra);
    }
    void play(const std::string& sound) override {
        if (_w.services().sfx) _w.services().sfx->play(sound);
    }
    // Null tells the fight to do without effects. The methods below still check for themselves, as
    // effects may be switched off after this pointer was handed out.
    FightFx* fx() override { return fx_part(_w) ? this : nullptr; }

    // --- FightFx ---
    void lunge_player(eng::Vec2 toward, float px, float slow) override {
        if (Fx* f = fx_part(_w)) f->lunge(body(), toward, px, slow);
    }
    void lunge_monster(Cell c, eng::Vec2 toward, float px) override {
        if (Fx* f = fx_part(_w)) f->lunge(_w.parts.wild().wild_sprite(c), toward, px);
    }
    void hit_number(eng::Vec2 pos, int dmg, bool big) override {
        if (Fx* f = fx_part(_w)) f->hit_number(pos, dmg, big);
    }
    void slash(eng::Vec2 pos, eng::Vec2 from, bool big) override {
        if (Fx* f = fx_part(_w)) f->slash(pos, from, big);
    }
    void hit_monster(Cell c, eng::Vec2 from, int dmg, bool big) override {
        if (Fx* f = fx_part(_w)) f->hit(_w.parts.wild().wild_sprite(c), from, dmg, big);
    }
    void hit_player(eng::Vec2 from, int dmg, bool big) override {
        if (Fx* f = fx_part(_w)) f->hit(body(), from, dmg, big);
    }
    void camera_kick(float px) override {
        if (Fx* f = fx_part(_w)) f->camera_kick(_w.camera(), px);
    }
    void flash(eng::Color c) override {
        if (Fx* f = fx_part(_w)) f->flash(c);
    }

private:
    // Prefers the player's inner body node, so lunges and hits act on that and not on the node
    // whose position is the player's place in the world. Without a body it falls back to the
    // player node, which may be null.
    eng::Node2D* body() const {
        auto* p = dynamic_cast<Player*>(_w.player.get());
        return p && p->body() ? p->body() : _w.player.get();
    }
    World& _w;
};

}  // namespace

std::unique_ptr<FightWorld> world_fight_host(World& w) { return std::make_unique<WorldFightHost>(w); }

// --- the danger warning -------------------------------------------------------------------

int64_t World::_now_ms() const { return ms_clock ? ms_clock() : (_s.clock ? _s.clock->ticks_ms() : 0); }

// True means the attack must be held back. The first dangerous attempt warns, further ones are
// held for a short time, and after that the fight is allowed.
bool World::danger_warn(MonsterRecord& mon) {
    if (mon.id.empty() || !_s.has_display()) return false;
    const Json& combat = _s.data->combat;
    const int64_t now = _now_ms();
    // With the default of 1500 ms and a warning at 10000, a tap at 11000 is still held (1000 <
    // 1500) and one at 11500 goes through. This keeps a quick double tap from skipping the
    // warning.
    if (mon.warned.value_or(false)) return now - mon.warned_ms.value_or(0) < eng::jint64(combat, "danger_hold_ms", 1500);
    GameState& gs = *_s.game_state;
    const std::string why = Combat::danger(mon, gs.hp, gs.skill_level("hitpoints"), combat);
    // Returns without marking the monster, so it can still warn later, for example when the player
    // has lost health.
    if (why.empty()) return false;
    // The mark lives in the monster's record and isn't cleared here, so the same monster warns
    // once and not before each blow.
    mon.warned = true;
    mon.warned_ms = now;
    if (Fx* f = fx_part(*this)) f->flash(Fight::RED);
    if (_s.sfx) _s.sfx->play("error");
    parts.hud().hint(eng::strf("DANGER: %s  Tap again to fight anyway.", why.c_str()));
    gs.say("Careful: " + why);
    return true;
}

// --- how a wild monster is fought --------------------------------------------------------

void World::fight_wild(Cell c) {
    WildPart* wp = wild_part(*this);
    const WildRecord* r = wp ? wp->model().at(c) : nullptr;
    // Also stops while a battle is open, so a second tap can't replace the cell of the running
    // fight.
    if (!r || !r->mon || parts.get(WorldFactories::BATTLE)) return;
    // In "player" mode, the default, the fight part takes over on the map. Any other value leads
    // to the battle screen, which needs a party.
    if (eng::jstr(_s.data->combat, "mode", "player") == "player") {
        parts.fight().fight_wild(c);
        return;
    }
    GameState& gs = *_s.game_state;
    if (gs.party.empty()) {
        gs.say(eng::strf("%s looks at you. You need a monster of your own first. Talk to the elder.", r->mon->name.c_str()));
        return;
    }
    // Stored before the battle starts, because `_battle_closed` needs it to know which monster to
    // remove from the map.
    _fight_cell = c;
    start_battle(r->mon);
}

void World::start_battle(const MonsterPtr& enemy) {
    if (parts.get(WorldFactories::BATTLE)) return;
    // Gathering and walking end before the battle is built, so they don't carry on behind it.
    stop_work();
    const PartFactory* make = _factories ? _factories->find(WorldFactories::BATTLE) : nullptr;
    if (!make) {
        // `exchange` sets the flag while testing it, so the missing battle is logged once and not
        // at every attempt.
        if (!std::exchange(_battle_logged, true)) eng::log_info(NO_BATTLE_LOG);
        _fight_cell = NONE;
        return;
    }
    std::unique_ptr<eng::Node> n = (*make)(*this);
    auto* battle = dynamic_cast<BattlePort*>(n.get());
    // A node of the wrong type or a refused set-up is destroyed with `n` on return. Nothing has
    // been added to the tree yet, so only the cell has to be reset before the respawn.
    if (!battle || !battle->battle_setup(enemy)) {
        _fight_cell = NONE;
        respawn();
        return;
    }
    // Ownership moves to the tree, but the object stays in place, so `battle` is still valid for
    // the callback below.
    eng::Node* added = add_child(std::move(n));
    parts.adopt(WorldFactories::BATTLE, added);
    battle->on_battle_closed([this](const std::string& result) { _battle_closed(result); });
}

void World::_battle_closed(const std::string& result) {
    // Queued and not deleted at once, because this runs inside the battle's own closing callback.
    if (eng::Node* b = parts.get(WorldFactories::BATTLE)) b->queue_free();
    // Only a win or a catch takes the monster off the map; after any other result it stays in its
    // cell.
    if (result == "win" || result == "caught")
        if (WildPart* wp = wild_part(*this)) wp->model().remove(_fight_cell);
    _fight_cell = NONE;
    // Checked after the result is handled. An empty party also gives -1 and leads to the respawn.
    if (pick_alive() < 0) respawn();
}

// Gives the index of the first monster that can fight: with health 0, an empty slot and 12 the
// answer is 2.
int World::pick_alive() const {
    const MonsterList& party = _s.game_state->party;
    for (size_t i = 0; i < party.size(); ++i)
        if (party[i] && party[i]->hp > 0) return int(i);
    return -1;
}

// --- death, camp and respawn --------------------------------------------------------------

void World::show_death(const Json& killer) {
    // Without a death screen the player respawns at once, so the game can't get stuck on a dead
    // player.
    if (auto* d = dynamic_cast<DeathPort*>(screen("death_screen"))) d->show_death(killer);
    else respawn();
}

void World::show_hardcore_over(const Json& entry) {
    if (auto* d = dynamic_cast<DeathPort*>(screen("death_screen"))) d->show_hardcore_over(entry);
    else if (go) go("main_menu");
}

void World::_to_camp() {
    const PixelPos at = MapChange::spawn_world_pos(map);
    if (eng::Node2D* p = player.get()) p->position = {float(at.x), float(at.y)};
    // The saved position must follow the node, or the game state would still hold the old place.
    _s.game_state->player_pos = at;
    // The door is left unarmed when the spawn cell is itself a door cell.
    door_armed = !map.doors.contains(cell_at({float(at.x), float(at.y)}));
}

// A plain walk back: unlike `respawn` it heals nobody and doesn't stop running work.
void World::go_camp() {
    parts.fight().disengage();
    _to_camp();
    _s.game_state->say("You walk back to camp.");
}

void World::respawn() {
    GameState& gs = *_s.game_state;
    gs.progress_rules().play_log("death", Json{{"map", map_id}});
    avatar().clear_death();
    // The fight and the work are ended before the player is healed and moved, so neither goes on
    // from the old place.
    parts.fight().disengage();
    stop_work();
    heal_player(gs);
    _to_camp();
    heal_party(gs);
    gs.say("You wake up at camp.");
}

void World::stop_work() {
    InteractPort& in = parts.interact();
    // The progress display is cleared only if gathering was running; auto work and walking are
    // stopped in either case.
    if (in.gather_busy()) {
        in.gather_cancel();
        parts.hud().cancel_progress();
    }
    in.stop_auto();
    walker_stop();
}

// --- the bed and the other stations -------------------------------------------------------

void World::sleep() {
    GameState& gs = *_s.game_state;
    const Json& day = _s.data->day;
    // A table may say anything: the morning stays inside the day.
    const double wake = std::clamp(eng::jnum(day, "wake_at", 0.27), 0.0, std::nextafter(1.0, 0.0));
    // The day goes up only when the morning has already passed. With waking at 0.27, sleeping at
    // 0.80 starts a new day, while sleeping at 0.10 just moves on to 0.27 of the same day.
    if (gs.day_time >= wake) ++gs.day_count;
    gs.day_time = wake;
    heal_player(gs);
    heal_party(gs);
    // The time has jumped, so the colour is set here directly to match the morning.
    if (tint) tint->set(DayNight::color_at(gs.day_time, day, map_id));
    if (Fx* f = fx_part(*this)) f->flash({0, 0, 0, 1});
    if (_s.sfx) _s.sfx->play("level_up");
    gs.say(eng::strf("You sleep until morning. Day %d. You and your monsters are rested.", gs.day_count));
}

namespace {

void open_screen(eng::Node* n) {
    // A null node fails both casts, so a screen that isn't there simply doesn't open.
    if (auto* nest = dynamic_cast<NestPort*>(n)) nest->open_nest();
    else if (auto* b = dynamic_cast<BookScreen*>(n)) b->open();
}

std::string joined_names(const Json& list, const Json& monsters) {
    std::string out;
    for (const Json& t : list) {
        std::string name = eng::jstr(t, "name");
        // The entry's own name comes first, then the species' name from the table, then the bare
        // id, so an unknown species still shows something.
        if (name.empty()) {
            const std::string species = eng::jstr(t, "id", eng::jstr(t, "species"));
            name = eng::jstr(eng::jobj(monsters, species), "name", species);
        }
        if (!out.empty()) out += ", ";
        out += name;
    }
    return out;
}

}  // namespace

void World::_open_station(const std::string& kind) {
    GameState& gs = *_s.game_state;
    // On a visited map the shelves below read the stored visit and not the player's own progress.
    const bool visiting = HomeIsland::read_only(map_id);
    if (kind == "bed") {
        sleep();
    } else if (kind == "board") {
        open_screen(screen("board_screen"));
    } else if (kind == "nest") {
        open_screen(screen("nest_screen"));
    } else if (kind == "vchest") {
        open_screen(screen("village_screen"));
    } else if (kind == "island") {
        // The village is tested before the general visiting case, because its owner is read from
        // `village_live` and not from `visit`.
        if (map_id == HomeIsland::VILLAGE_ID)
            gs.say(eng::strf("This is %s's village. Walk through the portal door to leave.",
                             eng::jstr(gs.village_live, "owner", "the host").c_str()));
        else if (visiting)
            gs.say(eng::strf("You are visiting %s's island. Look around; to leave, walk through the portal door.",
                             eng::jstr(gs.visit, "owner", "a friend").c_str()));
        else
            open_screen(screen("island_screen"));
    } else if (kind == "trophy") {
        const Json trophies = visiting ? eng::jarr(gs.visit, "trophies") : HomeIsland::home_trophies(gs);
        if (trophies.empty()) gs.say("The trophy shelf is empty. Catch a shiny, a variant or a rare cross.");
        else gs.say("Trophy shelf: " + joined_names(trophies, _s.data->monsters) + ".");
    } else if (kind == "capes") {
        const Json capes = visiting ? eng::jarr(gs.visit, "capes")
                                    : HomeIsland::cape_colors(_s.data->achievements, gs.achievements);
        // The visit's data comes from elsewhere, so anything but a list counts as 0 capes. One
        // gives "1 cape." and three give "3 capes."
        const size_t n = capes.is_array() ? capes.size() : 0;
        if (n == 0) gs.say("The cape rack is empty. Reach level 99 in a skill for its cape.");
        else gs.say(eng::strf("Cape rack: %d cape%s.", int(n), n == 1 ? "" : "s"));
    } else if (WorldCraft::crafts_at(kind)) {
        open_craft(kind);
    }
}

// --- zoom ---------------------------------------------------------------------------------

void World::set_zoom(double total) {
    // Written as a negation so that NaN is refused too: it fails every comparison, and `total <=
    // 0` would let it through. Infinity is caught by the second test.
    if (!(total > 0) || !std::isfinite(total)) {
        eng::log_warn(eng::strf("world: zoom %g ignored", total));
        return;
    }
    // The zoom is stored under a key that depends on the device kind. `apply_zoom` gets no value
    // passed, so the setting is written first.
    if (_s.settings) _s.settings->set_value(View::zoom_key(View::is_pc(_s)), total);
    apply_zoom();
}
