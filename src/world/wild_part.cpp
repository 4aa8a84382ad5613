/*
 * Draws the model's wild monsters and keeps their sprites in step with it. The model decides who
 * stands where and calls back through WildEvents; the handlers keep one Look per monster in
 * _looks, under the same cell as its record. process advances the model first, so a step taken in
 * a tick starts its glide in that same tick, then bobs, glides and picks frames. The sprites go to
 * the host and a Look holds only plain pointers to them, so a Look has to leave the lists when its
 * sprite is dropped. Without a display the glide and animation steps are skipped.
 */
#include "world/wild_part.hpp"

#include <algorithm>
#include <cmath>

#include "core/champions.hpp"
#include "core/game_state.hpp"
#include "core/hero_sheet.hpp"
#include "core/mon_variants.hpp"
#include "core/rule_table.hpp"
#include "core/services.hpp"
#include "ui/ui_theme.hpp"
#include "world/world.hpp"

namespace {

constexpr eng::Color BAR_BACK{0.1f, 0.1f, 0.1f, 0.9f};
constexpr eng::Color BAR_FILL{0.9f, 0.15f, 0.15f, 1};
constexpr float TAG_PX = 9;

// WildTables stores references, so the fallback for an absent table has to be an object that
// outlives it, not a temporary.
const eng::Json& empty() { return eng::empty_object(); }

// The result refers into the services' data and monster rules, so both must stay put while the
// part lives. Without monster rules, champions, traits and variants read as empty tables.
WildTables tables_of(Services& s) {
    const Data& d = *s.data;
    MonsterRules* r = s.monster_rules.get();
    return {d.encounters, r ? r->champions() : empty(), d.combat,
            MonTables{d.monsters, r ? r->traits() : empty(), r ? r->variants() : empty()}};
}

eng::Color lighten(eng::Color c, float by) {
    return {c.r + (1 - c.r) * by, c.g + (1 - c.g) * by, c.b + (1 - c.b) * by, c.a};
}

}  // namespace

// The model receives this part as both its world and its listener, and it is initialised after
// _host, _rng and _tables because the members are declared in that order. Filling the map waits
// for ready.
WildPart::WildPart(Services& s, std::unique_ptr<WildHost> host)
    : eng::Node("Wild"), _s(s), _host(std::move(host)), _tables(tables_of(s)), _model(_tables, *this, _rng, this) {
    _rng.seed_from_clock();
}

WildPart::~WildPart() = default;

int WildPart::you() const { return WildModel::you(*_s.game_state); }
double WildPart::variant_mult() const { return _s.game_state->lead_mult("variant_mult"); }

bool WildPart::_fx_on() const { return _host->has_display() && _host->fx().on(); }

void WildPart::ready() {
    // Tag colours compare each monster with the lead monster's level, so a party change makes them
    // stale.
    listen(_s.game_state->party_changed, [this] { recolour_tags(); });
    _model.start();
}

// --- the port ---------------------------------------------------------------------------------

const WildSpot* WildPart::wild_at(Cell c) const {
    const WildRecord* r = _model.at(c);
    const Look* l = _looks.find(c);
    if (!r || !r->mon || !l) return nullptr;
    // Assigned only on change, so a steady read does not allocate.
    if (l->spot.name != r->mon->name) l->spot.name = r->mon->name;
    if (l->spot.species != r->mon->id) l->spot.species = r->mon->id;
    l->spot.level = r->mon->level;
    // The spot lives inside the Look, so the pointer goes stale once looks are added or removed.
    // Use it at once or copy it.
    return &l->spot;
}

eng::Node2D* WildPart::wild_sprite(Cell c) const {
    const Look* l = _looks.find(c);
    return l ? l->sprite : nullptr;
}

eng::Label* WildPart::tag_at(Cell c) const {
    const Look* l = _looks.find(c);
    return l ? l->tag : nullptr;
}

void WildPart::redress_wild() {
    for (const auto& [cell, r] : _model.records())
        if (Look* l = _looks.find(cell); l && r.mon) {
            // Dressing comes first: the bar takes its height from the sprite's offset.
            _dress(*l, *r.mon);
            _update_bar(*l, r);
        }
}

void WildPart::recolour_tags() {
    const int lead = WildModel::lead_level(*_s.game_state);
    for (const auto& [cell, r] : _model.records())
        if (Look* l = _looks.find(cell); l && l->tag && r.mon) l->tag->color = WildModel::tag_color(r.mon->level, lead);
}

// --- drawing a monster --------------------------------------------------------------------------

void WildPart::_dress(Look& l, const MonsterRecord& m) {
    SheetSprite& s = *l.sprite;
    // Tint and scale start from neutral, so a redress does not stack on the last one.
    s.modulate = eng::Color::white();
    s.scale = {1, 1};
    if (_s.art) _s.art->dress_monster(s, m.id);
    // The resting height. Bob and hop write offset.y as base_y minus a lift and so return to it
    // without drift.
    l.base_y = s.offset.y;
    s.z_index = 1;
    const std::string rank = m.rank_id(), variant = m.variant_id();
    const eng::Json& champs = _tables.champions;
    // Rank wins over variant: a monster with both shows only the rank's scale and tint.
    if (!rank.empty()) {
        const float k = float(Champions::knob(champs, rank, "scale"));
        s.scale = {k, k};
        // A tint that does not parse falls back to this fixed colour. Unlike a variant's colour,
        // the tint is mixed in by TINT_MIX rather than used whole.
        const eng::Rgba tint = eng::parse_html_color(Champions::tint(champs, rank)).value_or(eng::Rgba{1, 0.765f, 0.36f, 1});
        s.modulate = eng::to_color(eng::mix(eng::Rgba{}, tint, Champions::TINT_MIX));
        s.z_index = 2;
    } else if (!variant.empty()) {
        const float k = float(MonVariants::scale_of(variant, _tables.mon.variants));
        s.scale = {k, k};
        s.modulate = eng::to_color(MonVariants::color(variant, _tables.mon.variants));
        s.z_index = 2;
    }
    _place_tag(l, m);
}

void WildPart::_place_tag(Look& l, const MonsterRecord& m) {
    eng::Label& t = *l.tag;
    const std::string text = WildModel::tag_text(m);
    if (t.text() != text) t.set_text(text);
    const float w = m.rank_id().empty() ? 24 : 60;
    // The label is scaled by k = 9 / 16 = 0.5625, so its size is divided by k: 24 / 0.5625 is
    // about 42.7, which shows 24 wide again.
    const float k = TAG_PX / 16;
    // Undoes most of an enlarged sprite's scale: at 1.5 grow is about 0.77, and 0.77 * 1.5 leaves
    // the tag only 1.15 times its usual size.
    const float grow = l.sprite->scale.x > 1 ? 1.15f / l.sprite->scale.x : 1;
    t.set_scale({k * grow, k * grow});
    t.set_size({w / k, t.minimum_size().y});
    const float drop = WildModel::tall_drop(l.sprite->tall, m.id, _s.data->monsters_tall, l.base_y);
    t.set_position({-w * grow / 2, 7 + drop});
    t.color = WildModel::tag_color(m.level, WildModel::lead_level(*_s.game_state));
}

void WildPart::_update_bar(Look& l, const WildRecord& r) {
    if (!r.mon) return;
    const MonsterRecord& m = *r.mon;
    // The floor of 1 avoids a division by zero and the clamp holds hit points outside 0 to max_hp.
    // With 15 of 40 the share is 0.375, and a 14 wide bar fills 5.25.
    const float share = std::clamp(float(m.hp) / float(std::max(1, m.max_hp)), 0.f, 1.f);
    const float w = r.frozen ? LOCK_BAR_W : BAR_W, h = r.frozen ? LOCK_BAR_H : BAR_H;
    const float lift = WildModel::tall_lift(l.sprite->tall, m.id, _s.data->monsters_tall, l.sprite->offset.y);
    l.back->size = {w, h};
    l.back->position = {-w / 2, -(r.frozen ? 13.f : 11.f) + lift - h / 2};
    l.front->size = {w * share, h};
    // Hidden at full health unless frozen. The front bar is a child of the back one and needs no
    // switch of its own.
    l.back->set_visible(m.hp < m.max_hp || r.frozen);
}

void WildPart::placed(Cell c, const WildRecord& r) {
    Look l;
    auto sp = std::make_unique<SheetSprite>("WildMon");
    sp->position = World::cell_centre(c);
    l.sprite = _host->add_sprite(std::move(sp));
    l.species = r.mon->id;
    auto back = std::make_unique<eng::ColorRect>(eng::Vec2{BAR_W, BAR_H}, BAR_BACK, "BarBack");
    back->z_index = LABEL_Z;
    // An absolute z keeps the bar on the label layer even when a ranked or variant sprite is
    // raised to z 2. The tag does the same.
    back->z_as_relative = false;
    l.back = static_cast<eng::ColorRect*>(l.sprite->add_child(std::move(back)));
    l.front = static_cast<eng::ColorRect*>(
        l.back->add_child(std::make_unique<eng::ColorRect>(eng::Vec2{BAR_W, BAR_H}, BAR_FILL, "BarFront")));
    auto tag = std::make_unique<eng::Label>("", "LvTag");
    UiTheme::world_label(tag.get(), TAG_PX);
    tag->outline_color = eng::Color{0, 0, 0, 1};
    tag->h_align = eng::HAlign::center;
    tag->mouse_filter = eng::MouseFilter::ignore;
    tag->z_index = LABEL_Z;
    tag->z_as_relative = false;
    l.tag = static_cast<eng::Label*>(l.sprite->add_child(std::move(tag)));
    _looks.set(c, std::move(l));
    // Dressing writes base_y, so it must work on the stored Look and not on the local one that was
    // moved from.
    Look& in = *_looks.find(c);
    _dress(in, *r.mon);
    _update_bar(in, r);
}

void WildPart::moved(Cell from, Cell to, eng::Vec2i step) {
    Look* found = _looks.find(from);
    if (!found) return;
    // Only the key changes, in place, so `found` still points at the same Look afterwards.
    _looks.rekey(from, to);
    Look& l = *found;
    l.dir = step;
    // The walk frames last exactly as long as the glide.
    l.walk_t = GLIDE_S;
    SheetSprite& s = *l.sprite;
    // Only still, flat sprites are mirrored; the others choose frames by direction. A vertical
    // step keeps the last facing.
    if (!s.anim && !s.tall) {
        if (step.x < 0) s.flip_h = true;
        if (step.x > 0) s.flip_h = false;
    }
    if (!_host->has_display()) {
        s.position = World::cell_centre(to);
    } else {
        // Starts from where the sprite is now, not from the old cell's centre, so a step taken
        // during a glide does not jump.
        l.from = s.position;
        l.to = World::cell_centre(to);
        l.glide_t = 0;
        if (_fx_on()) {
            l.hopping = true;
            l.hop_t = 0;
        }
    }
}

void WildPart::removed(Cell c, const WildRecord&, bool dead) {
    Look* found = _looks.find(c);
    if (!found) return;
    // The Look leaves the cell's entry at once, so another monster can take the cell while this
    // one still plays its death.
    Look l = std::move(*found);
    _looks.erase(c);
    // Without a playable death animation this is false and the sprite goes straight away;
    // otherwise _animate drops it when the animation ends.
    if (dead && _start_anim(l, "death", true)) {
        l.back->set_visible(false);
        l.tag->set_visible(false);
        _dying.push_back(std::move(l));
        return;
    }
    _host->drop_sprite(l.sprite);
}

void WildPart::hurt(Cell c, const WildRecord& r, int dmg) {
    Look* l = _looks.find(c);
    if (!l) return;
    // The bar follows any change, while the hit animation needs damage above zero.
    _update_bar(*l, r);
    if (dmg > 0) _start_anim(*l, "hit", false);
}

void WildPart::frozen(Cell c, const WildRecord& r) {
    if (Look* l = _looks.find(c)) _update_bar(*l, r);
}

void WildPart::announce(Cell c, const std::string& text, const std::string& variant) {
    _s.game_state->message.emit(text);
    _host->banner(text);
    if (_fx_on())
        _host->fx().particles(World::cell_centre(c), lighten(eng::to_color(MonVariants::color(variant, _tables.mon.variants)), 0.4f),
                              24);
}

// --- animations -----------------------------------------------------------------------------

bool WildPart::play_anim(Cell c, const std::string& name, bool hold) {
    Look* l = _looks.find(c);
    return l && _start_anim(*l, name, hold);
}

bool WildPart::_start_anim(Look& l, const std::string& name, bool hold) {
    // One-shots exist only for tall sprites on a display. A false return leaves the current
    // animation untouched.
    if (!l.sprite->tall || !_host->has_display()) return false;
    const eng::Json& entry = eng::jobj(eng::jobj(_s.data->monsters_tall, "monsters"), l.species);
    const eng::Json& a = eng::jobj(eng::jobj(entry, "anims"), name);
    const int n = eng::jint(a, "n", 0);
    if (a.empty() || !eng::jhas(a, "row") || n <= 0) return false;
    // Replaces a one-shot already running. A hit of 6 frames takes 0.36 s, other animations of
    // that length 0.6 s.
    l.anim = {true, eng::jint(a, "row", 0), n, 0, name == "hit" ? 0.06 : 0.1, hold};
    return true;
}

// Goes through the live records only, so monsters in _dying keep playing.
int WildPart::pose(const std::string& name, int step) {
    int posed = 0;
    for (const auto& [cell, r] : _model.records()) {
        Look* l = _looks.find(cell);
        if (!l || !l->sprite->tall) continue;
        const eng::Json& entry = eng::jobj(eng::jobj(_s.data->monsters_tall, "monsters"), l->species);
        const eng::Json& a = eng::jobj(eng::jobj(entry, "anims"), name);
        const int n = eng::jint(a, "n", 0);
        if (a.empty() || !eng::jhas(a, "row") || n <= 0) continue;
        l->anim.on = false;
        l->sprite->anim = false;  // the frame step leaves it alone from now on
        l->sprite->stop();
        l->sprite->frame = HeroSheet::extra_frame(eng::jint(a, "row", 0), {1, 0}, step, n);
        ++posed;
    }
    return posed;
}

// The one-shot's frame; ends at n, or n + 4 when held.
void WildPart::_step_one_shot(Look& l, double dt) {
    OneShot& a = l.anim;
    const int step = int(std::floor(a.t / a.per));
    // With n = 6 and 0.1 s a frame, a plain one-shot ends at step 6 after 0.6 s and a held one at
    // step 10 after 1 s.
    if (step >= a.n + (a.hold ? 4 : 0)) {
        a.on = false;
        return;
    }
    l.sprite->frame = HeroSheet::extra_frame(a.row, l.dir, step, a.n);
    a.t += dt;
}

void WildPart::_animate(double dt) {
    _clock += dt;
    // Runs backwards, so erasing a finished entry shifts only those already visited.
    for (size_t i = _dying.size(); i-- > 0;) {
        _step_one_shot(_dying[i], dt);
        if (!_dying[i].anim.on) {
            _host->drop_sprite(_dying[i].sprite);
            _dying.erase(_dying.begin() + long(i));
        }
    }
    const eng::Vec2 player = _host->player_pos();
    for (const auto& [cell, r] : _model.records()) {
        Look* l = _looks.find(cell);
        if (!l || !l->sprite->anim) continue;
        // A running one-shot overrides walking and idling. In the tick it ends, control falls
        // through and a normal frame is set at once.
        if (l->anim.on) {
            _step_one_shot(*l, dt);
            if (l->anim.on) continue;
        }
        // A frozen monster faces the player along the longer axis: an offset of (8, -3) turns it
        // right, a tie such as (4, 4) down. At zero offset it keeps its direction.
        if (r.frozen) {
            const eng::Vec2 d = player - l->sprite->position;
            if (std::fabs(d.x) > std::fabs(d.y)) l->dir = {d.x > 0 ? 1 : -1, 0};
            else if (d.y != 0) l->dir = {0, d.y > 0 ? 1 : -1};
        }
        SheetSprite& s = *l->sprite;
        const eng::Json& entry = eng::jobj(eng::jobj(_s.data->monsters_tall, "monsters"), l->species);
        if (l->walk_t > 0) {
            l->walk_t -= dt;
            // The frame number comes from the shared _clock, not a timer per monster, so monsters
            // of one kind step together.
            s.frame = s.tall ? HeroSheet::frame("tall", l->dir, "walk", int(std::floor(_clock / 0.1)))
                             : Art::anim_frame(l->dir, int(std::floor(_clock / 0.08)));
        } else {
            s.frame = s.tall ? HeroSheet::frame("tall", l->dir, "idle", int(std::floor(_clock / 0.25)),
                                                std::max(0, eng::jint(entry, "idle", 0)))
                             : Art::anim_frame(l->dir, int(std::floor(_clock / 0.45)) % 2);
        }
    }
}

void WildPart::_glide(double dt) {
    for (auto& [cell, l] : _looks) {
        // Below zero means no glide is under way.
        if (l.glide_t < 0) continue;
        // Capped at GLIDE_S so that k ends at exactly 1 and the sprite lands on the cell's centre.
        l.glide_t = std::min(GLIDE_S, l.glide_t + dt);
        const float k = float(l.glide_t / GLIDE_S);
        l.sprite->position = l.from + (l.to - l.from) * k;
        if (l.glide_t >= GLIDE_S) l.glide_t = -1;
        // A hop lasts 2 * HOP_S = 0.3 s, the same as GLIDE_S, so both finish in one call. A longer
        // hop would stick in the air, since looks without a glide are skipped above. The height is
        // 4.5 at a quarter, 6 at half and 4.5 at three quarters of the way.
        if (l.hopping) {
            l.hop_t += dt;
            float up;
            if (l.hop_t < HOP_S) {
                const float u = float(l.hop_t / HOP_S);
                up = 6 * (1 - (1 - u) * (1 - u));  // easing out
            } else {
                const float u = float(std::min(1.0, (l.hop_t - HOP_S) / HOP_S));
                up = 6 * (1 - u * u);  // easing in
            }
            l.sprite->offset.y = l.base_y - up;
            if (l.hop_t >= 2 * HOP_S) {
                l.hopping = false;
                l.sprite->offset.y = l.base_y;
            }
        }
    }
}

void WildPart::_bob(double dt) {
    _bob_left -= dt;
    if (_bob_left > 0) return;
    // Set anew rather than added to, so one long tick flips the bob once and does not catch up.
    _bob_left = BOB_EVERY;
    _bob_up = !_bob_up;
    const bool fx = _fx_on();
    for (auto& [cell, l] : _looks) {
        // A hopping sprite is left out because _glide writes its offset. With effects off the
        // offset settles on base_y.
        if (!l.hopping) l.sprite->offset.y = l.base_y - (_bob_up && fx ? 1.f : 0.f);
    }
}

void WildPart::process(double dt) {
    _model.advance(dt);
    _bob(dt);
    if (!_host->has_display()) return;
    _glide(dt);
    _animate(dt);
}
