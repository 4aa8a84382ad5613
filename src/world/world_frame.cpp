// The world's per-frame steps over its objects: depth against walkers, see-through fading,
// prop animation and people.
#include <cmath>

#include "core/services.hpp"
#include "engine/scene/tween.hpp"
#include "engine/util/log.hpp"
#include "engine/util/strings.hpp"
#include "world/world.hpp"

namespace {

// Stands in for a missing player: as a y it compares greater than any prop's foot, and as a
// position it lies farther off than any turn distance.
constexpr float NO_FEET = std::numeric_limits<float>::infinity();

// The size is the drawn region when one is enabled, else the whole texture, and 0 by 0 without a
// texture. A prop with no prop_foot stands 8 below its position, so y 40 gives a foot at 48.
TallPropView view_of(const ObjectSprite& s) {
    const eng::Recti r = s.region_enabled ? s.region : eng::Recti{0, 0, s.texture ? s.texture->width() : 0,
                                                                  s.texture ? s.texture->height() : 0};
    return {s.position.x + s.offset.x, s.prop_foot.value_or(s.position.y + 8), float(r.w), float(r.h), s.z_index};
}

eng::Vec2 feet_of(const eng::Node2D& n) { return n.position + eng::Vec2{0, 8}; }

}  // namespace

float World::_feel(const char* key, float def) const {
    // NaN or infinity in the feel data falls back to the default, so it can't spread into depths
    // and alphas.
    const double v = eng::jnum(_s.data->feel, key, def);
    return std::isfinite(v) ? float(v) : def;
}

int World::prop_z(int base, eng::Vec2 feet, float half_w) const {
    // _views holds this frame's props; outside a frame it is built from the list.
    if (_views.size() == _tall_props.size()) return PropDepth::prop_z(base, feet, half_w, _views);
    // The counts differ when a prop joined the list after update_props last filled _views. This
    // copy skips handles whose sprite is gone.
    std::vector<TallPropView> v;
    for (const auto& h : _tall_props)
        if (ObjectSprite* s = h.get()) v.push_back(view_of(*s));
    return PropDepth::prop_z(base, feet, half_w, v);
}

void World::_set_alpha(ObjectSprite& s, float a) {
    // The alpha goes on the sprite and its direct children, replacing any alpha a child had of its
    // own. Deeper descendants are not reached.
    s.self_modulate.a = a;
    for (const auto& c : s.children())
        if (auto* item = dynamic_cast<eng::CanvasItem*>(c.get())) item->self_modulate.a = a;
}

void World::update_props() {
    if (!_built) return;
    eng::Node2D* pl = player.get();
    const float player_feet = pl ? pl->position.y + 8 : NO_FEET;

    for (const auto& [cell, s] : _node_sprites) {
        if (s->prop_tall && s->prop_foot) s->z_index = PropDepth::tall_z(player_feet, *s->prop_foot);
        // Props and overlays read the same anim_time, so equal animations stay in step.
        if (s->prop_anim.on) s->region = s->prop_anim.rect_at(anim_time);
        for (const ObjectSprite::Overlay& o : s->prop_overlays)
            if (o.anim.on) o.sprite->region = o.anim.rect_at(anim_time);
    }

    // Props that are gone leave the list; the rest give this frame's views.
    std::erase_if(_tall_props, [](const NodeHandle<ObjectSprite>& h) { return h.get() == nullptr; });
    _views.clear();
    // Filled right after the dead handles are erased, so _views[i] belongs to _tall_props[i]. The
    // fading loop below relies on that pairing and on live handles.
    for (const auto& h : _tall_props) _views.push_back(view_of(*h.get()));
    if (_views.empty()) return;

    const float half_w = _feel("walker_half_w", 10);
    for (Wild& w : wild) {
        eng::Node2D* n = w.sprite.get();
        if (!n) continue;
        auto* item = static_cast<eng::CanvasItem*>(n);
        // The base is taken once, before the first overwrite. Reading z_index each frame would
        // feed the last result back in as the new base.
        if (!w.base) w.base = item->z_index;
        // fabs keeps the width positive for a sprite mirrored by a negative scale. With the
        // default 10, a scale of -1.5 gives 15.
        item->z_index = PropDepth::prop_z(*w.base, feet_of(*n), half_w * std::fabs(n->scale.x), _views);
    }
    for (const auto& b : bots)
        if (eng::Node2D* n = b.get()) n->z_index = PropDepth::prop_z(1, feet_of(*n), half_w, _views);

    // See-through fading.
    _feet.clear();
    if (pl) _feet.push_back(feet_of(*pl));
    for (const Wild& w : wild)
        if (eng::Node2D* n = w.sprite.get()) _feet.push_back(feet_of(*n));
    for (const auto& b : bots)
        if (eng::Node2D* n = b.get()) _feet.push_back(feet_of(*n));
    // A hidden pet adds no feet, so it can't make a prop fade.
    if (eng::Node2D* p = pet.get(); p && p->visible()) _feet.push_back(feet_of(*p));
    for (const ObjectSprite* p : _people) _feet.push_back({p->position.x, p->prop_foot.value_or(p->position.y + 8)});

    const float see = _feel("prop_see_through_alpha", 0.45f);
    for (size_t i = 0; i < _tall_props.size(); ++i) {
        ObjectSprite& s = *_tall_props[i].get();
        const float want = PropDepth::wanted_alpha(_views[i], _feet, half_w, see);
        s.see_alpha = PropDepth::step_alpha(s.see_alpha, want);
        // The prop's own alpha and the fade multiply: 0.5 and 0.45 give 0.225. see_alpha is kept
        // apart so the next frame steps on from the fade alone.
        const float now = s.look_alpha * s.see_alpha;
        if (now != s.self_modulate.a) _set_alpha(s, now);
    }
}

// --- people ----------------------------------------------------------------------------------

void World::_set_up_person(ObjectSprite& s, const std::string& look) {
    const eng::Json& entry = eng::jobj(eng::jobj(_s.data->heroes_tall, "heroes"), look);
    // The empty check comes first, so hero_setup runs just for a look that has an entry. A failing
    // look is logged once, however many characters use it.
    if (entry.empty() || !_art.hero_setup(s, look)) {
        // The character keeps its plain tile.
        if (std::find(_warned_looks.begin(), _warned_looks.end(), look) == _warned_looks.end()) {
            _warned_looks.push_back(look);
            eng::log_warn(eng::strf("world: look %s is no tall hero; its character keeps its tile", look.c_str()));
        }
        return;
    }
    s.region_enabled = false;
    s.scale = {1, 1};
    s.look = look;
    // A random start keeps characters from idling in unison: at 0.25 s a frame, 2 seconds is a
    // shift of up to eight frames.
    s.look_t = rng.randf_range(0, 2);
    s.idle_loop = std::max(0, eng::jint(entry, "idle", 0));
    // The list holds plain pointers that are used without a check, so a sprite has to leave it
    // before it is destroyed.
    _people.push_back(&s);
}

void World::_breathe(ObjectSprite& s) {
    s.breathing = true;
    ObjectSprite* sp = &s;
    auto t = s.create_tween();
    t->set_loops(0);
    // Only the height changes, by 3 percent. The second tween starts at the value where the first
    // ends, so the scale doesn't jump.
    t->tween([sp](float v) { sp->scale.y = v; }, 1.0f, 1.03f, 0.8);
    t->tween([sp](float v) { sp->scale.y = v; }, 1.03f, 1.0f, 0.8);
}

void World::animate_people(double dt) {
    // The frame hook calls this before update_props, which picks prop regions from the new time.
    anim_time += dt;
    eng::Node2D* pl = player.get();
    const eng::Vec2 at = pl ? pl->position : eng::Vec2{NO_FEET, NO_FEET};
    const float turn = float(eng::jnum(_s.data->character, "npc_turn_tiles", 3)) * float(TILE);
    for (ObjectSprite* p : _people) {
        p->look_t += dt;
        const eng::Vec2i facing = PropDepth::look_facing(p->position, at, turn);
        // The step grows without wrapping here: a look_t of 1.1 gives step 4. The art gets
        // idle_loop along with it.
        p->frame = _art.hero_frame(p->look, facing, "idle", int(std::floor(p->look_t / 0.25)), p->idle_loop);
    }
}
