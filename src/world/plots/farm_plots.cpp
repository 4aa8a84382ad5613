/*
 * Keeps one crop sprite per plot cell and carries out planting, weeding, watering and harvesting
 * on the stored plot records. Input arrives at interact(), which ticks first so the record is
 * grown up to the present, then picks one action from what the record says. The action edits the
 * record, writes it back to the game state and ticks again, so the picture changes at once instead
 * of at the next second. The strings returned are the lines for the player; an empty one means
 * there is nothing to say.
 */
#include "world/plots/farm_plots.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/item_info.hpp"
#include "core/rounding.hpp"
#include "core/services.hpp"
#include "engine/scene/tween.hpp"
#include "engine/util/clamp_to.hpp"
#include "engine/util/log.hpp"
#include "engine/util/strings.hpp"

using eng::Json;

namespace {

constexpr int PLOT_Z = -9;  // just above the ground band
constexpr double POP = 1.15;

// The fallback is lowered too, and an item without a name goes by its id.
std::string lower_name(const Json& items, std::string_view id, std::string_view def) {
    const Json* it = eng::jget(items, id);
    return eng::lower(it ? eng::jstr(*it, "name", id) : std::string(def));
}

// The first non-player character that keeps a shop.
std::string seller_name(const Json& npcs) {
    if (npcs.is_object())
        for (const Json& n : npcs)
            if (eng::jbool(n, "shop", false)) return eng::jstr(n, "name");
    return {};
}

// Subtraction that stops at the int64 limits instead of overflowing. Overflow needs operands of
// opposite sign, so the sign of b tells which end was passed: 5 minus the lowest int64 gives the
// highest.
int64_t sat_sub(int64_t a, int64_t b) {
    int64_t r;
    if (__builtin_sub_overflow(a, b, &r))
        return b < 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return r;
}

}  // namespace

// rng is declared before _s and so is initialised first; it has to read the parameter, not the
// member. Without a clock the seed is the bare constant and the sequence repeats from run to run.
FarmPlots::FarmPlots(Services& services, std::unique_ptr<PlotsWorld> world)
    : eng::Node2D("Plots"), rng(uint64_t(services.clock ? services.clock->ticks_us() : 0) ^ 0x9e3779b97f4a7c15ull),
      _s(services), _w(std::move(world)) {
    set_process_mode(eng::ProcessMode::pausable);
}

// Whole unix seconds, the unit of the times in the plot records; 0 without a clock.
int64_t FarmPlots::now() const {
    const double t = _s.clock ? _s.clock->unix_time() : 0.0;
    return eng::clamp_to<int64_t>(std::floor(t));
}

std::string FarmPlots::_key(Cell c) const { return GameState::timer_key(_w->map_id(), c); }

// Hands out a copy: changes to it count once they are stored under _key(c) again. An entry that is
// no object reads as empty soil.
Json FarmPlots::state(Cell c) const {
    if (!_s.game_state) return Json::object();
    const Json* p = eng::jget(_s.game_state->plots, _key(c));
    return p && p->is_object() ? *p : Json::object();
}

// A plot may name a crop the data lacks, which is why callers test the result with empty().
const Json& FarmPlots::_crop_of(const Json& plot) const {
    return eng::jobj(_s.data->crops, eng::jstr(plot, "crop"));
}

Farming::Effects FarmPlots::_effects() const {
    return _s.game_state ? Farming::Effects::of(_s.game_state->effects()) : Farming::Effects{};
}

eng::Sprite* FarmPlots::picture(Cell c) const {
    for (const auto& [cell, s] : _pics)
        if (cell == c) return s;
    return nullptr;
}

// Matches the sprites to the map's current plot cells and leaves those of unchanged cells alone.
// New sprites start hidden; the closing tick shows the ones that have a record.
void FarmPlots::refresh_cells() {
    const std::vector<Cell> cells = _w->plot_cells();
    auto kept = [&](Cell c) { return std::find(cells.begin(), cells.end(), c) != cells.end(); };
    for (auto it = _pics.begin(); it != _pics.end();) {
        if (kept(it->first)) {
            ++it;
            continue;
        }
        remove_child(it->second);
        it = _pics.erase(it);
    }
    for (const Cell& c : cells) {
        // Also covers a cell listed twice: the second time round its sprite is already there.
        if (picture(c)) continue;
        auto* s = add<eng::Sprite>("Crop");
        s->position = _w->cell_centre(c);
        s->z_index = PLOT_Z;
        s->set_visible(false);
        _pics.emplace_back(c, s);
    }
    tick();
}

void FarmPlots::rebuild() {
    for (auto& [c, s] : _pics) remove_child(s);
    _pics.clear();
    refresh_cells();
}

// Brings the records of the pictured cells up to now. Weeds are settled before growth, so
// advance() already sees a flag set in this pass.
void FarmPlots::tick() {
    if (!_s.game_state) return;
    const int64_t t = now();
    const Farming::Effects fx = _effects();
    Json& plots = _s.game_state->plots;
    for (auto& [c, s] : _pics) {
        const std::string key = _key(c);
        // contains() comes first so that plots[key] is used just for a key that exists.
        Json* p = plots.is_object() && plots.contains(key) ? &plots[key] : nullptr;
        if (!p || !p->is_object()) {
            s->set_visible(false);
            continue;
        }
        const Json& crop = _crop_of(*p);
        // Read before advance() so growth can be noticed below. Going from stage 1 to 3 in one
        // tick still pops once.
        const int before = Farming::stage(*p, crop);
        if (!eng::jbool(*p, "weeds", false) && !fx.no_weeds && Farming::weeds_due(*p, t)) {
            (*p)["weeds"] = true;
            (*p)["weeds_since"] = t;
        }
        *p = Farming::advance(*p, crop, t, fx);
        _show(*s, *p);
        if (Farming::stage(*p, crop) > before && _w->fx().on()) _pop(*s);
    }
}

// Without art the texture stays as it was, but tint and visibility still follow the record.
void FarmPlots::_show(eng::Sprite& s, const Json& plot) {
    const Json& crop = _crop_of(plot);
    const int stage = Farming::stage(plot, crop);
    if (_s.art) {
        const eng::TextureRegion pic = _s.art->texture("crops", eng::jstr(plot, "crop"), stage);
        s.texture = pic.texture;
        s.region = pic.resolved();
        s.region_enabled = true;
    }
    s.self_modulate = eng::jbool(plot, "weeds", false) ? WEEDS_TINT : eng::Color();
    s.set_visible(true);
}

// Swells the sprite to 1.15 and back to 1. The lambdas hold a plain pointer, so they may run only
// while the sprite exists.
void FarmPlots::_pop(eng::Sprite& s) {
    eng::Sprite* sp = &s;
    auto t = s.create_tween();
    t->tween([sp](float v) { sp->scale = {v, v}; }, 1.0f, float(POP), 0.08);
    t->tween([sp](float v) { sp->scale = {v, v}; }, float(POP), 1.0f, 0.12);
    _sound("plant");
}

void FarmPlots::_sound(const char* id) {
    if (_s.sfx) _s.sfx->play(id);
}

void FarmPlots::_burst(Cell c, eng::Color col) { _w->fx().particles(_w->cell_centre(c), col, 10); }

void FarmPlots::process(double dt) {
    _counter += dt;
    if (_counter < 1.0) return;
    // The remainder is dropped, and a five-second frame gives one tick. Growth loses nothing by
    // it, since tick() works from clock time, not from the number of calls.
    _counter = 0;
    tick();
}

std::string FarmPlots::plot_state(Cell c) {
    const Json p = state(c);
    return Farming::plot_state(p, _crop_of(p), now(), _effects());
}

std::string FarmPlots::plot_text(Cell c) {
    const Json p = state(c);
    const Json& crop = _crop_of(p);
    if (p.empty() || crop.empty()) return "Soil";
    // Stages count from 0 inside and from 1 for the player: stage 0 of a four-stage crop reads
    // "stage 1/4". stage_of() takes the time, so the text is current without a tick.
    return eng::strf("%s  (stage %d/%d)", eng::jstr(crop, "name", eng::jstr(p, "crop")).c_str(),
                     Farming::stage_of(p, crop, now(), _effects()) + 1, Farming::stages(crop));
}

// --- acting ------------------------------------------------------------------------------------

std::string FarmPlots::plant(Cell c, const std::string& seed) {
    if (!_s.game_state) return {};
    GameState& gs = *_s.game_state;
    const Data& d = *_s.data;
    // Checked here as well as in interact(), because the port lets others call this directly with
    // a cell and seed of their choice.
    if (!state(c).empty() || eng::jint64(gs.inventory, seed, 0) <= 0) return {};
    const std::string crop = Farming::crop_for_seed(seed, d.crops);
    const Json& entry = eng::jobj(d.crops, crop);
    // A seed that belongs to no crop has no level to read, so the line names level 1.
    if (crop.empty() || !Farming::can_plant(gs.skill_level("farming"), entry))
        return eng::strf("You need Farming %d for that.", crop.empty() ? 1 : eng::jint(entry, "level", 1));
    // The seed is spent after the last check, so a refusal costs nothing.
    gs.add_item(seed, -1);
    const int64_t t = now();
    gs.plots[_key(c)] = Json{{"crop", crop}, {"stage", 0},     {"stage_started_at", t},
                             {"watered", false}, {"weeds", false}, {"last_touch", t}};
    gs.add_xp("farming", 5);
    _w->quest_event(Json{{"kind", "plant"}, {"crop", crop}});
    _sound("plant");
    _burst(c, SOIL);
    tick();
    _w->show_tool(Farming::tool_for("empty"));
    return "You plant " + ItemInfo::a(lower_name(d.items, seed, seed)) + ".";
}

std::string FarmPlots::interact(Cell c) {
    if (!_s.game_state) return {};
    tick();
    GameState& gs = *_s.game_state;
    const Data& d = *_s.data;
    // Copied after the tick, so it holds the weeds and stage just settled.
    Json plot = state(c);
    const Json& crop = _crop_of(plot);
    if (plot.empty() || crop.empty()) {
        const int level = gs.skill_level("farming");
        const std::string seed = Farming::first_plantable_seed(gs.inventory, level, d.crops, d.items);
        if (seed.empty())
            return Farming::no_seed_line(gs.inventory, level, d.crops, d.items, d.shop, seller_name(d.npcs));
        // With one kind there is nothing to choose. If no picker opens, the first plantable seed
        // goes in.
        if (Farming::plantable_kinds(gs.inventory, level, d.crops, d.items) > 1 && _w->open_seed_picker(c)) return {};
        return plant(c, seed);
    }
    // Weeds come before the harvest: a ripe but weedy crop has to be cleared first.
    if (eng::jbool(plot, "weeds", false)) return _pull_weeds(c, plot);
    const int64_t t = now();
    if (Farming::is_ready(plot, crop, t, _effects())) return _harvest(c, plot);
    const std::string name = eng::lower(eng::jstr(crop, "name", eng::jstr(plot, "crop")));
    if (eng::jbool(plot, "watered", false))
        return eng::strf("The %s is already watered. Stage %d of %d.", name.c_str(), Farming::stage(plot, crop) + 1,
                         Farming::stages(crop));
    // The inventory says whether a bucket is owned, gs.tools how much water is left in it. Free
    // water waives the second check, not the first.
    if (eng::jint64(gs.inventory, "bucket", 0) <= 0)
        return eng::strf("The %s needs water. Make a bucket at the anvil.", name.c_str());
    if (!_effects().free_water && eng::jint64(gs.tools, "bucket", 0) <= 0) return "The bucket is empty. Fill it at the water.";
    return _water(c, plot);
}

std::string FarmPlots::_pull_weeds(Cell c, Json& plot) {
    GameState& gs = *_s.game_state;
    const int64_t t = now();
    const Json* since = eng::jget(plot, "weeds_since");
    // A missing or non-numeric weeds_since counts as no time stood, and so does one later than now
    // after the clock went back.
    const int64_t stood = since && eng::is_number(*since) ? std::max<int64_t>(0, sat_sub(t, eng::as_int64(*since))) : 0;
    plot["weeds"] = false;
    plot["last_touch"] = t;
    // Moves the stage start by the time the weeds stood, so that time does not count as growth.
    // Started at 100, weedy at 160, pulled at 200: the start becomes 140 and 60 seconds have
    // passed, as when the weeds came.
    plot["stage_started_at"] = sat_add(eng::jint64(plot, "stage_started_at", 0), stood);
    plot.erase("weeds_since");
    gs.plots[_key(c)] = plot;
    gs.add_xp("farming", 4);
    _sound("weeds");
    tick();
    _w->show_tool(Farming::tool_for("weeds"));
    return "You pull the weeds.";
}

std::string FarmPlots::_harvest(Cell c, const Json& plot) {
    GameState& gs = *_s.game_state;
    const Data& d = *_s.data;
    const std::string crop_id = eng::jstr(plot, "crop");
    const Json& crop = _crop_of(plot);
    const Farming::Harvest h = Farming::harvest_result(crop, rng, Farming::tended(plot, crop), _effects());
    const std::string seed = eng::jstr(crop, "seed");
    // An unknown item is logged and skipped; the experience is still given and the plot still
    // cleared.
    if (eng::jhas(d.items, crop_id)) gs.add_item(crop_id, h.crop_n);
    else eng::log_error("plots: crop " + crop_id + " is no item; nothing added");
    if (eng::jhas(d.items, seed)) gs.add_item(seed, h.seed_n);
    else eng::log_error("plots: seed " + seed + " of " + crop_id + " is no item; nothing added");
    gs.add_xp("farming", h.xp);
    // Erased before the tick, which then hides the picture. `plot` is the caller's copy and stays
    // readable for the message below.
    gs.plots.erase(_key(c));
    _w->quest_event(Json{{"kind", "harvest"}, {"crop", crop_id}});
    _sound("harvest");
    _burst(c, CROP);
    tick();
    _w->show_tool(Farming::tool_for("ready"));
    const std::string crop_name = lower_name(d.items, crop_id, crop_id);
    std::string seed_name = lower_name(d.items, seed, "seed");
    // Zero takes the plural as well: "0 carrot seeds".
    if (h.seed_n != 1) seed_name += "s";
    std::string line = eng::strf("You harvest %lld %s and get %lld %s back.", static_cast<long long>(h.crop_n),
                                 crop_name.c_str(), static_cast<long long>(h.seed_n), seed_name.c_str());
    if (Farming::tended(plot, crop)) line += " Well tended: one extra crop.";
    return line;
}

std::string FarmPlots::_water(Cell c, Json& plot) {
    GameState& gs = *_s.game_state;
    if (!_effects().free_water) {
        const int64_t left = eng::jint64(gs.tools, "bucket", 0) - 1;
        gs.tools["bucket"] = left;
        // Emitted when the last water goes (1 to 0), not for 3 to 2.
        if (left <= 0) gs.inventory_changed.emit();
    }
    const Json* w = eng::jget(plot, "waters");
    plot["watered"] = true;
    // A negative stored count restarts from 0, so this watering makes it 1.
    plot["waters"] = sat_add(w ? std::max<int64_t>(0, eng::as_int64(*w, 0)) : 0, 1);
    plot["last_touch"] = now();
    gs.plots[_key(c)] = plot;
    gs.add_xp("farming", 2);
    _sound("water");
    _burst(c, WATER);
    tick();
    _w->show_tool(Farming::tool_for("watered"));
    return eng::strf("You water the %s.", eng::lower(eng::jstr(_crop_of(plot), "name")).c_str());
}
