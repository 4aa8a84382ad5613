/*
 * Keeps the wild monsters of a map, one record per cell, and reports changes to an event sink.
 * start lists the cells of the zones and fills them; spawn and spawn_boss build a monster and hand
 * it to place. remove takes one out and queues a successor for its zone, while advance counts that
 * queue down and lets the monsters wander. The zone lists are copied from the map, so
 * rebuild_zones has to run after a map edit before anything is placed.
 */
#include "world/wild.hpp"

#include <algorithm>

#include "core/champions.hpp"
#include "core/game_state.hpp"
#include "core/hero_sheet.hpp"
#include "core/mon_variants.hpp"
#include "core/rounding.hpp"
#include "engine/util/log.hpp"
#include "engine/util/strings.hpp"

namespace {

constexpr eng::Vec2i STEPS[4] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};  // right, left, down, up

const std::vector<Cell>& no_cells() {
    static const std::vector<Cell> none;
    return none;
}

}  // namespace

WildModel::WildModel(WildTables t, WildWorld& world, eng::Rng& rng, WildEvents* events)
    : _t(t), _w(world), _rng(rng), _ev(events ? events : &_none) {}

// --- zones ----------------------------------------------------------------------------------

void WildModel::rebuild_zones() {
    // Only the cell lists are emptied: a zone that lost all its cells stays listed, and free_cell
    // finds nothing in it.
    for (auto& z : _zones) z.second.clear();
    for (const auto& [cell, zone] : _w.map().zones) {
        auto it = std::find_if(_zones.begin(), _zones.end(), [&](const auto& z) { return z.first == zone; });
        if (it == _zones.end()) it = _zones.insert(_zones.end(), {zone, {}});
        it->second.push_back(cell);
    }
}

const std::vector<Cell>& WildModel::zone_cells(const std::string& zone) const {
    for (const auto& z : _zones)
        if (z.first == zone) return z.second;
    return no_cells();
}

// The level pair may come in either order and is clamped: [12, 4] gives lo 4 and hi 12, [0, 150]
// gives 1 and 99. Species are appended, so the caller passes an empty list, and one named twice is
// twice as likely in spawn. lo and hi can be written even when the result is false.
bool WildModel::zone_ok(const std::string& zone, std::vector<std::string>* species, int* lo, int* hi) const {
    const eng::Json& z = eng::jobj(_t.encounters, zone);
    const eng::Json& levels = eng::jarr(z, "levels");
    if (levels.size() != 2 || !eng::is_number(levels[0]) || !eng::is_number(levels[1])) return false;
    const auto level = [](const eng::Json& v) {
        return int(std::clamp<double>(eng::as_num(v), 1, 99));
    };
    const int a = level(levels[0]), b = level(levels[1]);
    if (lo) *lo = std::min(a, b);
    if (hi) *hi = std::max(a, b);
    bool any = false;
    for (const eng::Json& m : eng::jarr(z, "monsters"))
        if (m.is_string() && _t.mon.monsters.is_object() && _t.mon.monsters.contains(m.get<std::string>()) &&
            _t.mon.monsters[m.get<std::string>()].is_object()) {
            any = true;
            if (species) species->push_back(m.get<std::string>());
        }
    return any;
}

void WildModel::start() {
    rebuild_zones();
    for (const auto& z : _zones) {
        const std::string zone = z.first;
        if (!eng::jobj(_t.encounters, zone).empty()) {
            if (!zone_ok(zone)) {
                eng::log_warn(eng::strf("wild: zone %s has no known species or no [min, max] levels; it stays empty",
                                        zone.c_str()));
            } else {
                const int max = eng::jint(eng::jobj(_t.encounters, zone), "max", 0);
                for (int i = 0; i < max; ++i) spawn(zone);
            }
        }
        // Checked apart from the encounter entry, so a zone without one can still have a boss.
        if (!Champions::boss_for(zone, _t.champions).empty()) spawn_boss(zone);
    }
}

// --- placing --------------------------------------------------------------------------------

bool WildModel::_usable(Cell c) const {
    const MapRecord& m = _w.map();
    if (c.x < 0 || c.y < 0 || c.x >= m.w || c.y >= m.h) return false;
    // wander uses this test too, so a monster neither starts on nor walks onto a door or the
    // player's cell.
    return !_recs.contains(c) && !m.solid.contains(c) && !(c == _w.player_cell()) && !m.doors.contains(c);
}

Cell WildModel::free_cell(const std::string& zone) {
    const std::vector<Cell>& cells = zone_cells(zone);
    if (cells.empty()) return NONE;
    // The limit bounds the cost in a crowded zone, so NONE can come back while a free cell
    // remains; tick_queue tries again later.
    for (int i = 0; i < FREE_TRIES; ++i) {
        const Cell c = cells[size_t(_rng.index(int64_t(cells.size())))];
        if (_usable(c)) return c;
    }
    return NONE;
}

Cell WildModel::spawn(const std::string& zone, const std::string& rank) {
    std::vector<std::string> species;
    int lo = 1, hi = 1;
    if (!zone_ok(zone, &species, &lo, &hi)) return NONE;
    const Cell c = free_cell(zone);
    if (!c.valid()) return NONE;
    const eng::Json& z = eng::jobj(_t.encounters, zone);
    const std::string& id = species[size_t(_rng.index(int64_t(species.size())))];
    const int level = _rng.randi_range(lo, hi);
    MonsterPtr mon = Monster::make(id, level, {}, _t.mon, _rng);
    if (!mon) return NONE;
    // Scaled before promote or a variant changes the monster: a maximum of 20 at a multiplier of
    // 0.5 gives 10 of 10. The floor of 1 keeps a tiny multiplier from leaving it without hit
    // points.
    mon->max_hp = std::max(1, round_int(mon->max_hp * eng::jnum(_t.combat, "wild_hp_mult", 1.0)));
    mon->hp = mon->max_hp;

    std::string r = rank;
    // The chance goes by the zone's top level, not the level just rolled. With a rank given or
    // no_champions set, no random number is drawn here.
    if (r.empty() && !eng::jbool(z, "no_champions") &&
        _rng.randf() < Champions::champion_chance(_t.champions, hi, _w.you()))
        r = "champion";
    if (r == "champion") {
        Champions::promote(*mon, "champion", _w.you(), _t.champions, _t.mon);
    } else if (!_t.mon.variants.empty()) {
        const std::string v = MonVariants::roll(*mon, _t.mon.variants, _rng, _w.variant_mult());
        if (!v.empty()) MonVariants::apply(*mon, v, _t.mon.variants);
    }
    place(c, zone, mon);
    const std::string said = MonVariants::appear_message(*mon, _t.mon.variants, _t.mon.monsters);
    if (!said.empty()) _ev->announce(c, said, mon->variant_id());
    return c;
}

Cell WildModel::boss_cell(const std::string& zone) const {
    for (const auto& [cell, r] : _recs)
        if (r.zone == zone && r.mon && r.mon->rank_id() == "boss") return cell;
    return NONE;
}

Cell WildModel::spawn_boss(const std::string& zone, bool force) {
    const eng::Json& boss = Champions::boss_for(zone, _t.champions);
    if (boss.empty() || boss_cell(zone).valid()) return NONE;
    const std::string species = eng::jstr(boss, "monster");
    if (eng::jobj(_t.mon.monsters, species).empty()) return NONE;
    const int level = std::clamp(eng::jint(boss, "level", 1), 1, 99);
    // With level 30 and appear_within 5 the boss waits until you() reaches 25. This path queues
    // its own next try, so its result is kept apart from NONE, on which tick_queue queues one.
    if (!force && _w.you() < level - int(Champions::knob(_t.champions, "boss", "appear_within"))) {
        _queue.push_back({zone, EARLY_BOSS_S, true});
        return TOO_WEAK;
    }
    const Cell c = free_cell(zone);
    if (!c.valid()) return NONE;
    MonsterPtr mon = Monster::make(species, 1, {}, _t.mon, _rng);
    if (!mon) return NONE;
    const std::string name = eng::jstr(boss, "name", mon->name);
    Champions::promote(*mon, "boss", _w.you(), _t.champions, _t.mon, name, level);
    place(c, zone, mon);
    // The level it stands at (raised above a strong player), as its tag reads.
    _ev->banner(eng::strf("Boss nearby: %s  Lv%d", name.c_str(), mon->level));
    return c;
}

void WildModel::place(Cell c, const std::string& zone, MonsterPtr mon) {
    if (!mon) return;
    _recs.set(c, WildRecord{std::move(mon), zone, false});
    _ev->placed(c, *_recs.find(c));
}

std::vector<Cell> WildModel::cells() const {
    std::vector<Cell> out;
    out.reserve(_recs.size());
    for (const auto& e : _recs) out.push_back(e.first);
    return out;
}

// --- the fight's calls ----------------------------------------------------------------------

void WildModel::freeze(Cell c, bool on) {
    WildRecord* r = _recs.find(c);
    if (!r) return;
    r->frozen = on;
    _ev->frozen(c, *r);
}

// True only on the killing hit: hp 5 less 7 is -2, so the listener gets removed instead of hurt.
bool WildModel::hurt(Cell c, int dmg) {
    const WildRecord* r = _recs.find(c);
    if (!r || !r->mon) return false;
    r->mon->hp -= dmg;
    if (r->mon->hp <= 0) {
        remove(c, true);
        return true;
    }
    _ev->hurt(c, *r, dmg);
    return false;
}

// A fallen champion's place goes to an ordinary spawn that rolls its rank anew.
void WildModel::_queue_after_remove(const WildRecord& r) {
    if (r.mon && r.mon->rank_id() == "boss")
        _queue.push_back({r.zone, Champions::knob(_t.champions, "boss", "respawn_s"), true});
    else
        _queue.push_back({r.zone, eng::jnum(eng::jobj(_t.encounters, r.zone), "respawn_s", 20), false});
}

void WildModel::remove(Cell c, bool dead) {
    const WildRecord* found = _recs.find(c);
    if (!found) return;
    // Copied because found points into _recs and the erase ends that record. The cell is already
    // free when the listener hears of it.
    const WildRecord r = *found;
    _recs.erase(c);
    _ev->removed(c, r, dead);
    _queue_after_remove(r);
}

// --- map edits ------------------------------------------------------------------------------

bool WildModel::_stranded(Cell c, const WildRecord& r) const {
    const MapRecord& m = _w.map();
    if (c.x < 0 || c.y < 0 || c.x >= m.w || c.y >= m.h) return true;
    return m.solid.contains(c) || m.zones.get(c, "") != r.zone;
}

// c must hold a record. The successor is tried at once and is queued only when that fails; both
// callers rebuild the zone lists first, so it lands by the edited map.
void WildModel::_replace_stranded(Cell c) {
    const WildRecord r = *_recs.find(c);
    _recs.erase(c);
    _ev->removed(c, r, false);
    if (!spawn(r.zone).valid()) _queue.push_back({r.zone, RETRY_S, false});
}

void WildModel::evict(Cell c) {
    rebuild_zones();
    if (const WildRecord* r = _recs.find(c); r && _stranded(c, *r)) _replace_stranded(c);
}

void WildModel::refresh() {
    rebuild_zones();
    _walk.clear();
    // Collected first, because _replace_stranded erases from and adds to _recs, which must not
    // change during this loop.
    for (const auto& [cell, r] : _recs)
        if (_stranded(cell, r)) _walk.push_back(cell);
    for (Cell c : std::vector<Cell>(_walk)) _replace_stranded(c);
}

// --- per frame ------------------------------------------------------------------------------

void WildModel::advance(double dt) {
    tick_queue(dt);
    _wander_left -= dt;
    if (_wander_left <= 0) {
        // Adding keeps the overshoot: 0.1 left and a dt of 0.3 give -0.2, which shortens the next
        // wait by 0.2. After a frame longer than the whole interval the timer restarts, with one
        // round of wandering and no catch-up.
        _wander_left += WANDER_EVERY;
        if (_wander_left <= 0) _wander_left = WANDER_EVERY;
        wander();
    }
}

void WildModel::tick_queue(double dt) {
    // Backwards, so an erase shifts only entries already counted down, and entries pushed by the
    // spawns land at the end and lose no time in this pass.
    for (size_t i = _queue.size(); i-- > 0;) {
        _queue[i].left -= dt;
        if (_queue[i].left > 0) continue;
        const WildQueueEntry e = _queue[i];
        _queue.erase(_queue.begin() + long(i));
        const Cell got = e.boss ? spawn_boss(e.zone) : spawn(e.zone);
        // A boss entry is dropped when the zone's boss already stands.
        if (got.x == -1 && !(e.boss && boss_cell(e.zone).valid())) _queue.push_back({e.zone, RETRY_S, e.boss});
    }
}

void WildModel::wander() {
    // A snapshot: a monster re-keyed onto a later cell is not visited twice.
    _walk.clear();
    for (const auto& e : _recs) _walk.push_back(e.first);
    for (const Cell c : _walk) {
        const WildRecord* r = _recs.find(c);
        if (!r) continue;
        // Drawn before the frozen test, so a frozen monster uses up this roll too; swapping the
        // two would change the random sequence.
        const bool skip = _rng.randf() > WANDER_CHANCE;
        if (skip || r->frozen) continue;
        const eng::Vec2i step = STEPS[_rng.index(4)];
        const Cell to{c.x + step.x, c.y + step.y};
        if (!_usable(to) || _w.map().zones.get(to, "") != r->zone) continue;
        _recs.rekey(c, to);
        _ev->moved(c, to, step);
    }
}

// --- rules without an instance --------------------------------------------------------------

int WildModel::lead_level(const GameState& gs) {
    const MonsterPtr lead = gs.lead_monster();
    return lead ? lead->level : 1;
}

eng::Color WildModel::tag_color(int level, int lead) {
    // For a lead of 10: up to 7 is green, 8 to 11 yellow, 12 to 14 orange, 15 and up red.
    const int d = level - lead;
    if (d <= -3) return {0.55f, 0.95f, 0.5f, 1};
    if (d <= 1) return {1.0f, 0.9f, 0.4f, 1};
    if (d <= 4) return {1.0f, 0.6f, 0.25f, 1};
    return {1.0f, 0.35f, 0.35f, 1};
}

int WildModel::you(const GameState& gs) {
    return Champions::your_level(gs.skill_level("attack"), gs.skill_level("hitpoints"));
}

std::string WildModel::tag_text(const MonsterRecord& m) {
    const std::string rank = m.rank_id();
    if (rank == "boss") return eng::strf("BOSS Lv%d", m.level);
    if (rank == "champion") return eng::strf("Champ Lv%d", m.level);
    return eng::strf("Lv%d", m.level);
}

float WildModel::tall_lift(bool tall, const std::string& species, const eng::Json& monsters_tall, float offset_y) {
    if (!tall) return 0;
    const int top = eng::jint(eng::jobj(eng::jobj(monsters_tall, "monsters"), species), "top", 16);
    // A top of 16 with no offset gives 16 - 32 + 3 = -13.
    return float(top) - 32 + offset_y + 3;
}

float WildModel::tall_drop(bool tall, const std::string& species, const eng::Json& monsters_tall, float offset_y) {
    if (!tall) return 0;
    return float(HeroSheet::mon_feet(species, monsters_tall)) - 32 + offset_y - 6;
}
