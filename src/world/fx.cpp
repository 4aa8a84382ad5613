/*
 * Plays short-lived visual effects: particles, sprites, floating text, screen flashes and small
 * movements of existing objects. An effect first tests on(), then adds a node or a tween and hands
 * its clean-up to a timer or to the tween's last step. hit, nudge and lunge on world objects share
 * the records in _marks_of, which hold where an object stood, so a repeated effect starts from
 * that place and not from the middle of the last one. Tunable numbers come from the feel table in
 * _env, with a fallback at each use.
 */
#include "world/fx.hpp"

#include <algorithm>
#include <cmath>

#include "core/art.hpp"
#include "core/settings.hpp"
#include "core/settings_keys.hpp"
#include "engine/scene/effects.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/control.hpp"
#include "engine/ui/widgets.hpp"
#include "ui/ui_theme.hpp"

using eng::Color;
using eng::Node2D;
using eng::Trans;
using eng::Ease;
using eng::Tween;
using eng::Vec2;

namespace {

constexpr Color SPARK_HIT{1.f, 0.9f, 0.5f};
// The bluish pair, here and for the numbers, marks a hit that did no damage.
constexpr Color SPARK_NONE{0.6f, 0.7f, 1.0f};
constexpr Color NUMBER_HIT{1.f, 0.3f, 0.3f};
constexpr Color NUMBER_NONE{0.5f, 0.6f, 1.0f};
constexpr Color LEAF{0.55f, 0.8f, 0.35f};

// Effects that go on while the game is paused run with the tree paused or not.
void keep_running(eng::Node* n) { n->set_process_mode(eng::ProcessMode::always); }

// With go_on_paused the tween also runs while the tree is paused; without it, it halts with the
// game.
eng::TweenRef tween_on(eng::Node* owner, bool go_on_paused) {
    eng::TweenRef tw = owner->create_tween();
    tw->set_pause_mode(go_on_paused ? Tween::PauseMode::process : Tween::PauseMode::stop);
    return tw;
}

// Draw back, thrust, spring back: the lunge of a world object and of a screen control.
template <class Set>
eng::TweenRef lunge_tween(eng::Node* owner, Set set, Vec2 start, Vec2 l, float slow) {
    // With l = (4, 0) the object goes to -1.6, then to +4, then back to 0. The three steps take
    // 0.26 s together at slow 1, and 0.442 s at slow 1.7.
    eng::TweenRef tw = tween_on(owner, true);
    tw->tween(set, start, start - l * 0.4f, 0.07 * slow).trans(Trans::quad).ease(Ease::out);
    tw->tween(set, start - l * 0.4f, start + l, 0.05 * slow).trans(Trans::cubic).ease(Ease::in);
    tw->tween(set, start + l, start, 0.14 * slow).trans(Trans::back).ease(Ease::out);
    return tw;
}

// Accepts null and a node that is already queued, so a timer or tween may end after something else
// has removed the node.
void free_later(eng::Node* n) {
    if (n && !n->is_queued_for_deletion()) n->queue_free();
}

}  // namespace

eng::TextureRef ArtFx::picture(const std::string& path) { return _art.picture(path); }

eng::Image ArtFx::item_icon(const std::string& item_id) { return Art::pixels(_art.texture("items", item_id)); }

Fx::Fx(Env env) : eng::Node2D(NAME), _env(env) {
    rng.seed_from_clock();
    // Both hooks capture this, so a copy of them must not be called once this Fx is gone.
    _hooks.float_text = [this](Vec2 pos, const std::string& text, Color color, int size) {
        float_text(pos, text, color, size);
    };
    _hooks.burst = [this](Vec2 pos, Color color, int amount) { burst(pos, color, amount); };
}

// While effects are off the caller gets a set of empty hooks, so it has to test a hook before
// calling it.
const FxHooks& Fx::fx() const {
    static const FxHooks none;
    return on() ? _hooks : none;
}

void Fx::enter_tree() {
    // Entering the tree a second time must not add a second flash layer.
    if (_flash) return;
    auto* layer = add<eng::CanvasLayer>(FLASH_LAYER, "FlashLayer");
    // Large enough for any canvas; hidden at rest, so it costs nothing.
    _flash = layer->add<eng::ColorRect>(Vec2{8192, 8192}, Color{1, 1, 1, 0}, "Flash");
    _flash->set_visible(false);
}

bool Fx::enabled() const { return _env.settings ? _env.settings->get(SettingKeys::EFFECTS) : SettingKeys::EFFECTS.def; }

double Fx::_feel(const char* key, double def) const {
    return _env.feel ? eng::jnum(*_env.feel, key, def) : def;
}

// obj->position counts from the object's own parent, so it is taken through global space into this
// node's space, where the sparks are added. Outside the tree there is no global position to use,
// and the plain one has to do.
Vec2 Fx::_here(const Node2D* obj) const { return inside_tree() && obj->inside_tree() ? to_local(obj->global_position()) : obj->position; }

// Finds or creates the record of an object. The life handle stored with a new record is what later
// tells that the object is gone, since the key is just its address.
Fx::Marks& Fx::_marks(Node2D* obj) {
    // Forget the marks of objects that are gone, so a new object at a reused address starts clean.
    for (auto it = _marks_of.begin(); it != _marks_of.end();)
        it = it->second.life.expired() ? _marks_of.erase(it) : std::next(it);
    auto [it, fresh] = _marks_of.try_emplace(obj);
    if (fresh) it->second.life = obj->life();
    return it->second;
}

// Null when nothing of this kind is recorded. A HIT home is cleared when the knock-back ends,
// while NUDGE and LUNGE homes stay until the next effect of that kind overwrites them. The pointer
// leads into the record, so don't keep it.
const Vec2* Fx::home_of(const eng::Node* obj, Kind k) const {
    auto it = _marks_of.find(obj);
    if (it == _marks_of.end() || it->second.life.expired() || !it->second.has_home[k]) return nullptr;
    return &it->second.home[k];
}

// A second effect of a kind that starts before the first ended puts the object back first.
Vec2 Fx::_start_home(Node2D* obj, Kind k) {
    Marks& m = _marks(obj);
    if (m.tween[k] && m.tween[k]->is_valid()) {
        // Without this, an object that stands at x = 100 and is caught at 103 would take 103 as
        // its home and creep further with each repeat.
        m.tween[k]->kill();
        if (m.has_home[k]) obj->position = m.home[k];
    }
    // The caller stores its new tween afterwards; if it returns early, as nudge does when blocked,
    // no stale tween is left here.
    m.tween[k].reset();
    m.home[k] = obj->position;
    m.has_home[k] = true;
    return obj->position;
}

// Sets what all particle effects share. The caller adds the motion and the timer that frees the
// node.
eng::Particles* Fx::_emitter(Vec2 pos, Color color, int amount) {
    auto* p = add<eng::Particles>("Burst");
    p->position = pos;
    p->set_rng(&rng);
    p->amount = std::max(0, amount);
    p->one_shot = true;
    p->z_index = EFFECT_Z;
    p->color_ramp = {color};
    return p;
}

void Fx::burst(Vec2 pos, Color color, int amount) {
    if (!on()) return;
    eng::Particles* p = _emitter(pos, color, amount);
    p->lifetime = 0.4;
    p->direction = {1, 0};
    p->spread = 180;
    p->speed_min = 30, p->speed_max = 60;
    p->gravity = {0, 120};
    p->size = 1.5f, p->size_max = 2.5f;
    // Leaves 0.2 s beyond the particles' lifetime before the node goes.
    p->after(0.6, [p] { free_later(p); });
}

void Fx::hit(Node2D* obj, Vec2 from, int damage, bool big) {
    if (!on() || !obj) return;
    Marks& m = _marks(obj);
    if (m.tween[HIT] && m.tween[HIT]->is_valid()) m.tween[HIT]->kill();
    if (m.flash_tw && m.flash_tw->is_valid()) m.flash_tw->kill();
    // A hit that lands during the last one keeps the first home and tint. Reading them again would
    // record the pushed-back place and the white flash as the object's own.
    if (!m.has_home[HIT]) {
        m.home[HIT] = obj->position;
        m.has_home[HIT] = true;
        m.modulate = obj->modulate;
    }
    const Vec2 home = m.home[HIT];
    const Color own = m.modulate;

    // The flash ends in the object's own tint, so a champion keeps its colour.
    obj->modulate = {3, 3, 3, 1};
    m.flash_tw = tween_on(obj, true);
    m.flash_tw->tween([obj](Color c) { obj->modulate = c; }, Color{3, 3, 3, 1}, own, _feel("hit_flash_s", 0.12));

    obj->position = home;
    Vec2 dir = (home - from).normalized();
    // An attacker on the very same spot gives no direction, so the push goes straight up.
    if (dir.x == 0 && dir.y == 0) dir = {0, -1};
    // With the fallback of 5 a big hit pushes 8 px.
    const float px = float(_feel("knockback_px", 5.0)) * (big ? 1.6f : 1.f);
    auto set = [obj](Vec2 p) { obj->position = p; };
    m.tween[HIT] = tween_on(obj, true);
    m.tween[HIT]->tween(set, home, home + dir * px, 0.04).trans(Trans::cubic).ease(Ease::out);
    m.tween[HIT]->tween(set, home + dir * px, home, 0.16).trans(Trans::back).ease(Ease::out);
    // The callback holds its own copy of the life handle and tests it before touching obj. The
    // record is looked up again because it may have been dropped in the meantime.
    const eng::Life life = obj->life();
    m.tween[HIT]->callback([this, obj, life] {
        if (life.expired()) return;
        auto it = _marks_of.find(obj);
        if (it == _marks_of.end()) return;
        Marks& mk = it->second;
        obj->position = mk.home[HIT];
        obj->modulate = mk.modulate;
        // From here on the next hit reads place and tint anew, so an object that has walked on is
        // not pulled back to an old home.
        mk.has_home[HIT] = false;
    });

    const int sparks = int(_feel("spark_count", 8)) * (big ? 2 : 1);
    burst(_here(obj), damage > 0 ? SPARK_HIT : SPARK_NONE, sparks);
}

void Fx::slash(Vec2 pos, Vec2 from, bool big) {
    if (!on() || !_env.art) return;
    eng::TextureRef pic = _env.art->picture(SLASH_PNG);
    if (!pic) return;
    auto* s = add<eng::Sprite>("Slash");
    keep_running(s);
    s->texture = pic;
    s->hframes = 4;
    s->position = pos;
    s->z_index = EFFECT_Z;
    const Vec2 d = pos - from;
    // Points from the attacker to the target, with up to 0.35 radians (about 20 degrees) of chance
    // either way so that repeated slashes differ.
    s->rotation = std::atan2(d.y, d.x) + float(rng.randf_range(-0.35, 0.35));
    const float full = big ? 1.2f : 0.85f;
    s->scale = {full * 0.6f, full * 0.6f};
    s->modulate = big ? Color{1, 0.92f, 0.7f, 1} : Color{1, 1, 1, 0.95f};
    eng::TweenRef tw = tween_on(s, true);
    tw->set_parallel(true);
    // At t = 1 the product is 4, one past the last frame, hence the min. Frames and growth run
    // side by side; the fade waits for both, and the whole slash lasts 0.22 s.
    tw->tween([s](double t) { s->frame = std::min(3, int(t * 4)); }, 0.0, 1.0, 0.16);
    tw->tween([s](Vec2 k) { s->scale = k; }, s->scale, Vec2{full, full}, 0.1).trans(Trans::back).ease(Ease::out);
    tw->set_parallel(false);
    tw->chain();
    const Color c = s->modulate;
    tw->tween([s](float a) { s->modulate.a = a; }, c.a, 0.f, 0.06);
    tw->callback([s] { free_later(s); });
}

// Returns null when effects are off or the picture is missing. A sprite that does not loop frees
// itself 0.08 s after its last frame, so the caller must not hold on to that pointer.
eng::Sprite* Fx::sheet(const std::string& path, int frames, Vec2 pos, double seconds, bool loop) {
    if (!on() || !_env.art) return nullptr;
    eng::TextureRef pic = _env.art->picture(path);
    if (!pic) return nullptr;
    const int n = std::max(1, frames);
    auto* s = add<eng::Sprite>("Sheet");
    keep_running(s);
    s->texture = pic;
    s->hframes = n;
    s->position = pos;
    s->z_index = EFFECT_Z;
    eng::TweenRef tw = tween_on(s, true);
    auto step = [s, n](double t) { s->frame = std::min(n - 1, int(t * n)); };
    const double secs = std::max(0.0, seconds);
    // A looping sprite has no closing step: it stays until the caller frees it.
    if (loop) {
        tw->tween(step, 0.0, 1.0, secs);
        tw->set_loops(0);
    } else {
        tw->tween(step, 0.0, 1.0, secs);
        tw->tween([s](float a) { s->modulate.a = a; }, 1.f, 0.f, 0.08);
        tw->callback([s] { free_later(s); });
    }
    return s;
}

void Fx::camera_kick(eng::Camera2D* cam, float px) {
    if (!on() || !cam) return;
    eng::TweenRef tw = tween_on(cam, true);
    const float r = std::abs(px);
    for (int i = 0; i < 4; ++i) {
        // The offset is drawn when the step runs, not when the tween is built. That is why the
        // last step reads its start through a getter before it eases to zero. Four jolts of 0.03 s
        // and the return make 0.16 s.
        tw->callback([this, cam, r] {
            cam->offset = {float(rng.randf_range(-r, r)), float(rng.randf_range(-r, r))};
        });
        tw->interval(0.03);
    }
    tw->tween_from_current<Vec2>([cam] { return cam->offset; }, [cam](Vec2 o) { cam->offset = o; }, Vec2{}, 0.04);
}

void Fx::leaf(Vec2 pos) {
    if (!on()) return;
    eng::Particles* p = _emitter(pos, LEAF, 2);
    p->lifetime = 1.4;
    p->direction = Vec2{1, 0.35f}.normalized();
    p->spread = 25;
    p->speed_min = 14, p->speed_max = 26;
    p->gravity = {6, 10};
    p->size = 1.f, p->size_max = 1.6f;
    p->after(1.8, [p] { free_later(p); });
}

void Fx::shake(Node2D* obj, float px, double seconds) {
    if (!on() || !obj) return;
    // A hair over the quotient, so 0.12 s is three jitters and not two.
    const int n = std::max(2, int(std::floor(seconds / 0.04 + 1e-9)));
    const Vec2 start = obj->position;
    const float r = std::abs(px);
    eng::TweenRef tw = tween_on(obj, true);
    auto set = [obj](Vec2 p) { obj->position = p; };
    Vec2 at = start;
    for (int i = 0; i < n; ++i) {
        // Each jitter is measured from start and not from the last one, so the object never strays
        // further than r on either axis. The return adds one more step: three jitters last 0.16 s
        // in all.
        const Vec2 to = start + Vec2{float(rng.randf_range(-r, r)), float(rng.randf_range(-r, r))};
        tw->tween(set, at, to, 0.04);
        at = to;
    }
    tw->tween(set, at, start, 0.04);
}

void Fx::nudge(Node2D* obj, Vec2 toward) {
    if (!on() || !obj) return;
    const Vec2 start = _start_home(obj, NUDGE);
    const Vec2 lean = (toward - start).normalized() * 3.f;
    // Tested only after _start_home, so a blocked object is still put back from an unfinished
    // nudge; it just doesn't lean.
    if (const auto* b = dynamic_cast<const Blocking*>(obj); b && b->_blocked(start + lean)) return;
    auto set = [obj](Vec2 p) { obj->position = p; };
    eng::TweenRef tw = tween_on(obj, false);
    tw->tween(set, start, start + lean, 0.06).trans(Trans::cubic).ease(Ease::out);
    tw->tween(set, start + lean, start, 0.1).trans(Trans::back).ease(Ease::out);
    // Stored so that the next nudge can stop this one.
    _marks(obj).tween[NUDGE] = tw;
}

void Fx::float_text(Vec2 pos, const std::string& text, Color color, int size) {
    if (!on()) return;
    auto* box = add<Node2D>("FloatText");
    box->position = pos + Vec2{-20, -16};
    box->z_index = EFFECT_Z;
    auto* label = box->add<eng::Label>(text, "Text");
    UiTheme::world_label(label, float(size));
    label->color = color;
    label->outline_color = Color{0, 0, 0, 1};
    eng::TweenRef tw = tween_on(box, false);
    tw->set_parallel(true);
    // Only text above size 10 pops in from 1.6 times its size. With the fallback sizes that means
    // big hits (14) and not normal ones (10).
    if (size > 10) {
        box->scale = {1.6f, 1.6f};
        tw->tween([box](Vec2 k) { box->scale = k; }, box->scale, Vec2{1, 1}, 0.15).ease(Ease::out);
    }
    tw->tween([box](Vec2 p) { box->position = p; }, box->position, box->position + Vec2{0, -20}, 0.8);
    // The fade starts 0.3 s late and ends at 1.1 s, after the rise is over; the box is freed only
    // then.
    tw->tween([box](float a) { box->modulate.a = a; }, 1.f, 0.f, 0.8).delay(0.3);
    tw->set_parallel(false);
    tw->chain();
    tw->callback([box] { free_later(box); });
}

void Fx::hit_number(Vec2 pos, int damage, bool big) {
    if (damage > 0) {
        const int size = big ? int(_feel("big_number_size", 14)) : int(_feel("number_size", 10));
        float_text(pos, std::to_string(damage), NUMBER_HIT, size);
    } else {
        float_text(pos, std::to_string(damage), NUMBER_NONE, 10);
    }
}

void Fx::flash(Color color) {
    if (!on() || !_flash) return;
    eng::ColorRect* r = _flash;
    // The alpha of the given colour is ignored: a flash starts at 0.35.
    r->color = {color.r, color.g, color.b, 0.35f};
    r->set_visible(true);
    eng::TweenRef tw = tween_on(r, false);
    tw->tween([r](float a) { r->color.a = a; }, 0.35f, 0.f, 0.3);
    tw->callback([r] { r->set_visible(false); });
}

// toward must be in the same space as obj->position, as the direction is their difference.
void Fx::lunge(Node2D* obj, Vec2 toward, float px, float slow) {
    if (!on() || !obj) return;
    const Vec2 start = _start_home(obj, LUNGE);
    const Vec2 l = (toward - start).normalized() * px;
    _marks(obj).tween[LUNGE] = lunge_tween(obj, [obj](Vec2 p) { obj->position = p; }, start, l, slow);
}

void Fx::lunge(eng::Control* c, Vec2 toward, float px, float slow) {
    if (!on() || !c) return;
    const Vec2 start = c->position();
    lunge_tween(c, [c](Vec2 p) { c->set_position(p); }, start, (toward - start).normalized() * px, slow);
}

void Fx::pop(Node2D* obj, float factor) {
    if (!on() || !obj) return;
    const Vec2 s0 = obj->scale;
    auto set = [obj](Vec2 s) { obj->scale = s; };
    eng::TweenRef tw = tween_on(obj, true);
    tw->tween(set, s0, s0 * factor, 0.08);
    tw->tween(set, s0 * factor, s0, 0.12);
}

// Leaves the object in the tree, moved down and fully transparent; removing it or restoring it is
// up to the caller.
void Fx::sink_fade(Node2D* obj, float px) {
    if (!on() || !obj) return;
    const Vec2 p0 = obj->position;
    const float a0 = obj->modulate.a;
    eng::TweenRef tw = tween_on(obj, true);
    tw->set_parallel(true);
    tw->tween([obj](Vec2 p) { obj->position = p; }, p0, p0 + Vec2{0, px}, 0.4);
    tw->tween([obj](float a) { obj->modulate.a = a; }, a0, 0.f, 0.4);
}

void Fx::arc(const eng::TextureRef& picture, Vec2 from, Vec2 to, double seconds, eng::Node* parent) {
    if (!on() || !picture) return;
    // from and to count in the space of this host, so a caller that passes a parent must give both
    // in the parent's coordinates.
    eng::Node* host = parent ? parent : this;
    auto* s = host->add<eng::Sprite>("Arc");
    keep_running(s);
    s->texture = picture;
    s->z_index = 10;
    s->position = from;
    // Halfway and 24 px higher: from (0, 0) to (100, 0) the picture passes (50, -24). Easing out
    // on the way up and in on the way down makes it slow at the top like a thrown thing.
    const Vec2 mid = (from + to) * 0.5f + Vec2{0, -24};
    const double half = std::max(0.0, seconds) / 2;
    auto set = [s](Vec2 p) { s->position = p; };
    eng::TweenRef tw = tween_on(s, true);
    tw->tween(set, from, mid, half).trans(Trans::quad).ease(Ease::out);
    tw->tween(set, mid, to, half).trans(Trans::quad).ease(Ease::in);
    tw->callback([s] { free_later(s); });
}

void Fx::scuff(Vec2 pos, Color color) { burst(pos + Vec2{0, 6}, color, 4); }

// The colour is worked out once per id and then kept, including the white used when the item or
// its icon gives none.
Color Fx::item_color(const std::string& id) {
    if (auto it = _colors.find(id); it != _colors.end()) return it->second;
    Color out = Color::white();
    const bool known = _env.items && _env.items->is_object() && _env.items->contains(id);
    if (known && _env.art) {
        const eng::Image img = _env.art->item_icon(id);
        auto solid = [](eng::Rgba8 p) { return p.a >= 128; };
        const eng::Rgba8 mid = img.get(img.width() / 2, img.height() / 2);
        // The middle pixel counts if it is at least half opaque. An icon with a hole there, such
        // as a ring, falls back to the average below.
        if (!img.empty() && solid(mid)) {
            out = {mid.r / 255.f, mid.g / 255.f, mid.b / 255.f, 1};
        } else {
            double r = 0, g = 0, b = 0;
            int n = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    if (const eng::Rgba8 p = img.get(x, y); solid(p)) r += p.r, g += p.g, b += p.b, ++n;
            // Averages the solid pixels alone, so the clear border does not darken the result:
            // reds of 255 and 55 give 155, which is about 0.61.
            if (n > 0) out = {float(r / n / 255), float(g / n / 255), float(b / n / 255), 1};
        }
    }
    _colors.emplace(id, out);
    return out;
}
