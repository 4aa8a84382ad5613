/*
 * Drives the map's ambient motion and light: swaying and glowing props, lamps, fires, falling
 * leaves, and the lights on the avatar and nearby monsters. Each call of step first asks works(),
 * and on a no nothing moves, the clock included. It then sets the avatar's and monsters' lights
 * and walks the props, whose kind is worked out from their letter and kept on the sprite. Lights
 * are made on first need as children of their sprites, found again by name, and given an energy
 * that follows the darkness.
 */
#include "world/ambient.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/settings.hpp"
#include "core/settings_keys.hpp"
#include "engine/render/image.hpp"
#include "world/fx.hpp"
#include "world/object_sprite.hpp"

using eng::Color;
using eng::PointLight;
using eng::Vec2;

namespace {

constexpr double TWO_PI = 6.283185307179586;
constexpr Color WARM_COLOR{1.f, 0.62f, 0.32f};
constexpr Color LAMP_COLOR{1.f, 0.85f, 0.55f};
constexpr Color PLAYER_COLOR{1.f, 0.93f, 0.8f};

// The plain warm light's picture: made once for the run.
const eng::TextureRef& warm_gradient() {
    static const eng::TextureRef tex = [] {
        constexpr int N = 128;
        auto img = std::make_shared<eng::Image>(N, N);
        for (int y = 0; y < N; ++y)
            for (int x = 0; x < N; ++x) {
                // Sampled at pixel centres, so both axes run from about -0.992 to 0.992. The
                // distance is held at 1, which leaves the corners clear; halfway out alpha is
                // about 0.5.
                const float dx = (x + 0.5f) / (N / 2.f) - 1.f, dy = (y + 0.5f) / (N / 2.f) - 1.f;
                const float k = std::min(1.f, std::sqrt(dx * dx + dy * dy));
                const Color c = eng::lerp(Color{1.f, 0.75f, 0.4f, 1.f}, Color{1.f, 0.6f, 0.3f, 0.f}, k);
                img->set(x, y, {eng::to_byte(c.r), eng::to_byte(c.g), eng::to_byte(c.b), eng::to_byte(c.a)});
            }
        eng::TextureRef t = eng::Texture::from_pixels(img);
        t->keep_premultiplied(*img);
        return t;
    }();
    return tex;
}

// The glow cut from the light sheet, shared by every glowing prop; cut again only for another
// sheet (the run keeps one).
struct GlowCut {
    // Weak, so the cut does not keep the sheet alive; once that sheet is gone, lock() gives null,
    // which cannot match a new sheet at the same address.
    std::weak_ptr<eng::Texture> from;
    eng::TextureRef cut;
};
GlowCut& glow_cut() {
    static GlowCut g;
    return g;
}

float feel_num(const eng::Json& feel, const char* key, double def) { return float(eng::jnum(feel, key, def)); }

}  // namespace

Ambient::Ambient(Env env) : eng::Node(NAME), _env(env) { rng.seed_from_clock(); }

// A gust crossing the map from left to right. With gust_s 7 at x 0, phase 0.25 at 1.75 s gives the
// full 1, and from 3.5 to 7 s the sine is not positive, leaving the calm 0.25. The right edge gets
// the same gust 0.6 of a cycle, 4.2 s, later.
float Ambient::wind_at(float x, double time, float map_w, double gust_s) {
    const double g = std::max(2.0, std::isfinite(gust_s) ? gust_s : 7.0);
    const double across = map_w > 0 ? 0.6 * double(x) / double(map_w) : 0.0;
    double phase = std::fmod(time / g - across, 1.0);
    if (phase < 0) phase += 1.0;
    const double band = std::max(0.0, std::sin(TWO_PI * phase));
    return float(0.25 + 0.75 * band * band);
}

bool Ambient::glow_color(std::string_view letter, Color& out) {
    if (letter == "&") out = {0.55f, 0.75f, 1.0f};
    else if (letter == "J") out = {0.6f, 0.95f, 1.0f};
    else if (letter == "W") out = {0.55f, 1.0f, 0.8f};
    else return false;
    return true;
}

Ambient::Kind Ambient::kind_of(std::string_view letter, const eng::Json& legend) {
    Color c;
    const bool glow = glow_color(letter, c);
    // Tested first so that W, which also glows, sways too; a lamp in the legend then wins over a
    // glow, so J marked as a lamp becomes LAMP.
    if (letter == "T" || letter == "O" || letter == "W" || letter == "b") return glow ? SWAY_GLOW : SWAY;
    if (eng::jstr(eng::jobj(legend, letter), "light") == "lamp") return LAMP;
    if (glow) return GLOW_PROP;
    if (letter == "f" || letter == "u") return FIRE;
    return NONE;
}

bool Ambient::works() const {
    if (!_env.display || !_env.world || !_env.world->has_map()) return false;
    return _env.settings ? _env.settings->get(SettingKeys::EFFECTS) : SettingKeys::EFFECTS.def;
}

// Runs once per sprite, with s.sway as the mark. The skew works about the sprite's position, so
// that moves down to the foot while the picture's offset goes up by the same amount; children hang
// from the position and are raised too.
void Ambient::_adopt(ObjectSprite& s) {
    if (s.sway) return;
    s.sway = true;
    // Pivot at the foot: the picture stays where it was.
    s.offset.y -= SWAY_LIFT;
    s.position.y += SWAY_LIFT;
    for (const auto& ch : s.children())
        if (auto* n = dynamic_cast<eng::Node2D*>(ch.get())) n->position.y -= SWAY_LIFT;
}

PointLight* Ambient::_light(eng::Node2D& s) {
    if (auto* l = s.find<PointLight>(GLOW, false)) return l;
    auto* l = s.add<PointLight>(GLOW);
    l->texture = warm_gradient();
    l->texture_scale = 1;
    l->color = WARM_COLOR;
    l->energy = 0;
    return l;
}

eng::TextureRef Ambient::_glow_texture() {
    const eng::TextureRef sheet = _env.world ? _env.world->picture(LIGHT_SHEET) : nullptr;
    if (!sheet || !sheet->pixels()) return nullptr;
    GlowCut& g = glow_cut();
    if (g.cut && g.from.lock() == sheet) return g.cut;
    auto img = std::make_shared<eng::Image>(sheet->pixels()->sub_image(0, 0, LIGHT_CUT, LIGHT_CUT));
    if (img->empty()) return nullptr;
    g.cut = eng::Texture::from_pixels(img);
    g.cut->keep_premultiplied(*img);
    g.from = sheet;
    return g.cut;
}

PointLight* Ambient::_shine(eng::Node2D& s, Color color) {
    if (auto* l = s.find<PointLight>(SHINE, false)) return l;
    eng::TextureRef tex = _glow_texture();
    // Without the light picture the plain warm light serves, in its own colour.
    if (!tex) return _light(s);
    auto* l = s.add<PointLight>(SHINE);
    l->texture = tex;
    l->color = color;
    l->texture_scale = 0.4f;
    l->position = {0, -16};
    l->energy = 0;
    return l;
}

PointLight* Ambient::player_light() const {
    // The light belongs to the avatar and goes with it; the life token tells when the kept pointer
    // is dead.
    return _player_light && !_player_light_life.expired() ? _player_light : nullptr;
}

void Ambient::_night_lights(float dark) {
    AmbientWorld& w = *_env.world;
    eng::Node2D* me = w.avatar();
    if (me) {
        PointLight* l = player_light();
        if (!l || l->parent() != me) {
            l = _light(*me);
            _player_light = l;
            _player_light_life = l->life();
        }
        l->color = PLAYER_COLOR;
        l->texture_scale = 0.7f;
        l->energy = dark * 0.35f;
    }
    if (!w.has_wild()) return;
    const Vec2 at = me ? me->global_position() : Vec2{};
    const float reach = float(MONSTER_LIGHT_TILES * 16);
    for (size_t i = 0, n = w.wild_count(); i < n; ++i) {
        eng::Node2D* m = w.wild_sprite(i);
        if (!m) continue;
        const bool near = me && (m->global_position() - at).length() < reach;
        PointLight* l = m->find<PointLight>(GLOW, false);
        // A far monster without a light gets none made; one that has a light goes on, to have its
        // energy set to 0.
        if (!near && !l) continue;
        if (!l) l = _light(*m);
        l->texture_scale = 0.3f;
        l->color = w.wild_tag_color(i);
        l->energy = near ? dark * 0.45f : 0.f;
    }
}

void Ambient::_sway(ObjectSprite& s, Cell c, double dt, float w, float sway, float speed, float leaf_chance) {
    _adopt(s);
    // Below 0 means not yet set, and starting at the wind's own value avoids a lurch from rest.
    // The wind is at least 0.25, so an eased lean stays above 0.
    if (s.lean < 0) s.lean = w;
    s.lean += (w - s.lean) * std::min(1.f, float(dt) * 1.5f);
    s.skew = std::sin(float(t) * speed + 7.f * c.x + 13.f * c.y) * sway * s.lean;
    Fx* fx = _env.world->fx_part();
    // Multiplying by dt makes it a chance per second: at 0.04 and full wind, about one leaf in 25
    // s from a prop, whatever the frame rate.
    if (w > 0.7f && fx && rng.randf() < double(leaf_chance) * dt * w) {
        const float dx = float(rng.randf_range(-4, 4));
        const float dy = -6.f + float(rng.randf_range(-4, 2));
        fx->leaf(s.position + Vec2{dx, dy});
    }
}

void Ambient::step(double dt) {
    if (!works()) return;
    AmbientWorld& w = *_env.world;
    const float dark = float(std::clamp(w.darkness(), 0.0, 1.0));
    _night_lights(dark);
    t += dt;

    const eng::Json& feel = w.feel();
    const double gust = std::max(2.0, eng::jnum(feel, "wind_gust_s", 7.0));
    const float sway = feel_num(feel, "wind_sway", 0.045);
    const float speed = feel_num(feel, "wind_speed", 1.1);
    const float leaves = feel_num(feel, "leaf_chance", 0.04);
    const float map_w = float(w.map_width_px());
    const float ft = float(t);
    const CellMap<ObjectSprite*>* props = w.props();
    if (!props) return;
    for (const auto& [c, sp] : *props) {
        if (!sp || sp->is_queued_for_deletion()) continue;
        ObjectSprite& s = *sp;
        // Worked out once per sprite, so a later change of letter counts only if ambient_kind is
        // put back below 0.
        if (s.ambient_kind < 0) s.ambient_kind = int8_t(kind_of(s.letter, w.legend()));
        const Kind k = Kind(s.ambient_kind);
        switch (k) {
            case NONE: break;
            case SWAY:
            case SWAY_GLOW:
                _sway(s, c, dt, wind_at(s.position.x, t, map_w, gust), sway, speed, leaves);
                if (k == SWAY) break;
                [[fallthrough]];
            case GLOW_PROP: {
                Color col;
                glow_color(s.letter, col);
                const float shimmer = 0.9f + 0.1f * std::sin(1.7f * ft + float(c.x));
                // In full dark a still prop shines at 0.44 to 0.55 and a swaying one at 0.3 of
                // that, 0.132 to 0.165.
                _shine(s, col)->energy = dark * 0.55f * (k == SWAY_GLOW ? 0.3f : 1.f) * shimmer;
                break;
            }
            case LAMP: {
                PointLight* l = _light(s);
                l->color = LAMP_COLOR;
                l->texture_scale = 0.75f;
                l->position = {0, float(s.light_y.value_or(-12.0))};
                l->energy = dark * 0.45f;
                break;
            }
            case FIRE: {
                const float flicker = 1.f + 0.04f * std::sin(9.f * ft + float(c.x)) + 0.03f * std::sin(23.f * ft + float(c.y));
                s.scale = {1.f, flicker};
                s.modulate.r = 1.f;
                s.modulate.g = 0.97f + 0.03f * std::sin(13.f * ft);
                s.modulate.b = 0.9f + 0.1f * std::sin(7.f * ft);
                // From 0.68 to 0.92 in full dark and 0 when darkness is 0, while the flame itself
                // goes on flickering.
                _light(s)->energy = dark * (0.8f + 0.12f * std::sin(11.f * ft + float(c.x)));
                break;
            }
        }
    }
}
