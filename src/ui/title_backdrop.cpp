/*
 * Builds a night scene once in the constructor and moves it in process. One generator with a fixed
 * seed is drawn from in a fixed order, first the stars, then the trees' nudges, then the monsters'
 * speeds and places, so adding or reordering a draw changes what comes after it. A second
 * generator, seeded by the caller, picks which monsters walk. Stars, trees and walkers are child
 * nodes placed by process and lay_out, while draw paints the sky and the ground tiles directly.
 */
#include "ui/title_backdrop.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/data.hpp"
#include "core/hero_sheet.hpp"
#include "engine/render/canvas.hpp"
#include "engine/render/image.hpp"

using eng::Json;

namespace {

constexpr eng::Color SKY_TOP{0.07f, 0.08f, 0.18f};
constexpr eng::Color SKY_BOTTOM{0.24f, 0.36f, 0.42f};
constexpr eng::Color STAR{1, 1, 0.9f};
constexpr float STAR_BAND = 0.55f;
// A fraction of the width, either way. Trees stand 1/9, about 0.111, apart, so two nudges towards
// each other still leave about 0.051 and keep the row in order.
constexpr double TREE_JITTER = 0.03;
constexpr double HERO_SPEED = 22;
constexpr double HERO_PLACE = 0.5;
// More than 1, so that a walker turns back beyond the edge: walker_x takes off 0.05, so on a
// canvas 640 wide the places 0 and 1.1 land at x -32 and 672.
constexpr double WRAP = 1.1;

bool is_tree_oak(int i) { return i == 1 || i == 4 || i == 7; }

}  // namespace

TitleBackdrop::TitleBackdrop(const Data& data, Art& art, uint64_t shuffle_seed)
    : eng::Control("TitleBackdrop"), _data(data), _art(art) {
    set_full_rect();
    mouse_filter = eng::MouseFilter::ignore;
    eng::Rng rng(SEED);
    // 2. Stars.
    _stars = draw_stars(rng);
    for (const Star& s : _stars) {
        auto* r = add<eng::ColorRect>(eng::Vec2{s.size, s.size}, STAR.with_alpha(s.alpha), "Star");
        _star_rects.push_back(r);
    }
    // 3-4. The ground's tile, repeated when drawn.
    _ground = _tile(".");
    // 5. Trees, their nudges from the same draws.
    _trees = draw_trees(rng);
    const eng::TextureRef oak = _tile("O"), tree = _tile("T");
    for (int i = 0; i < TREES; ++i) {
        auto* s = add<eng::Sprite>("Tree");
        // The sprite is added even when its texture is null, since lay_out pairs the sprites with
        // _trees by index.
        s->texture = is_tree_oak(i) ? oak : tree;
        s->centered = false;
        s->scale = {SCALE, SCALE};
        _tree_sprites.push_back(s);
    }
    // 6-8. Walkers.
    _add_walkers(rng, shuffle_seed);
}

std::vector<TitleBackdrop::Star> TitleBackdrop::draw_stars(eng::Rng& rng) {
    std::vector<Star> out;
    out.reserve(STARS);
    for (int i = 0; i < STARS; ++i) {
        Star s;
        s.size = rng.chance(0.2) ? 2.f : 1.f;
        s.alpha = float(rng.randf_range(0.3, 0.9));
        s.x = float(rng.randf_range(0, 1));
        s.y = float(rng.randf_range(0, STAR_BAND));
        s.phase = float(rng.randf_range(0, 2 * std::numbers::pi));
        out.push_back(s);
    }
    return out;
}

std::vector<float> TitleBackdrop::draw_trees(eng::Rng& rng) {
    std::vector<float> out;
    for (int i = 0; i < TREES; ++i) out.push_back(float(i / double(TREES) + rng.randf_range(-TREE_JITTER, TREE_JITTER)));
    return out;
}

double TitleBackdrop::twinkle(float alpha, double t, float phase) {
    // From the drawn opacity every frame: multiplying the last frame's value would fade to 0.
    return alpha * (0.5 + 0.5 * std::sin(1.7 * t + phase));
}

double TitleBackdrop::walk(double place, double speed, double seconds, float width) {
    // The speed is in pixels a second, hence the division by width, which is held at 1 or more for
    // a canvas without a size. Place 1.09 at speed 22 for 0.5 s on width 320 gives 1.124, which
    // wraps to 0.024.
    const double p = std::fmod(place + speed * seconds / std::max(1.0f, width), WRAP);
    return p < 0 ? p + WRAP : p;
}

float TitleBackdrop::walker_x(double place, float width) { return float((place - 0.05) * width); }

int TitleBackdrop::walk_frame(const std::string& kind, double t, double speed) {
    // The speed serves as an offset so that walkers do not step in time: at t 0.5, speed 22 gives
    // step 25 and speed 14.6 gives step 18.
    const int step = int(std::floor(t / STEP_S + speed));
    if (kind == "tall" || kind == "small") return HeroSheet::frame(kind, {1, 0}, "walk", step);
    return Art::anim_frame({1, 0}, step);
}

// Looks in the ground pack first, then in the active one. Null comes back when neither has the
// letter or when there is no real picture; for the ground tile, draw then stops after the sky.
eng::TextureRef TitleBackdrop::_tile(const std::string& letter) const {
    const Json& tiles = eng::jobj(eng::jobj(_data.legend, letter), "tile");
    const std::string ground = Data::ground_pack(_data.tilesets);
    const std::string active = eng::jstr(_data.tilesets, "active");
    std::string pack = ground;
    const Json* ref = eng::jget(tiles, ground);
    if (!ref) {
        pack = active;
        ref = eng::jget(tiles, active);
    }
    if (!ref) return nullptr;
    const Art::Picture pic = _art.ref_texture(pack, *ref);
    if (!pic.texture || _art.is_placeholder(pic)) return nullptr;
    // A picture of its own, so it can be repeated across the strip.
    eng::Image img = Art::pixels(pic);
    if (img.empty()) return nullptr;
    return eng::Texture::from_pixels(std::make_shared<const eng::Image>(std::move(img)));
}

void TitleBackdrop::_add_walkers(eng::Rng& rng, uint64_t shuffle_seed) {
    std::vector<std::string> ids;
    if (_data.monsters.is_object())
        for (auto it = _data.monsters.begin(); it != _data.monsters.end(); ++it)
            if (!eng::jstr(it.value(), "tall").empty() && _art.tall_monster_sheet(it.key())) ids.push_back(it.key());
    eng::Rng order(shuffle_seed);
    for (size_t i = ids.size(); i > 1; --i) std::swap(ids[i - 1], ids[size_t(order.index(int64_t(i)))]);
    if (ids.size() > size_t(MAX_MONSTERS)) ids.resize(MAX_MONSTERS);
    auto finish = [this](SheetSprite* s, double speed, double place, std::string kind) {
        s->scale = {SCALE, SCALE};
        _walkers.push_back({s, speed, place, std::move(kind)});
    };
    for (const std::string& id : ids) {
        auto* s = add<SheetSprite>("Walker");
        _art.dress_monster(*s, id);
        // Drawn in two statements, because the order in which function arguments are evaluated is
        // not fixed.
        const double speed = rng.randf_range(14, 26);
        const double place = rng.randf_range(0, 1);
        finish(s, speed, place, "tall");
    }
    const std::string hero = eng::jstr(_data.heroes, "default");
    if (!hero.empty() && _art.hero_sheet(hero, Json::object())) {
        // Built outside the tree first: if hero_setup fails, the sprite is dropped and no walker
        // is added.
        auto s = std::make_unique<SheetSprite>("Hero");
        if (_art.hero_setup(*s, hero, Json::object())) finish(static_cast<SheetSprite*>(add_child(std::move(s))), HERO_SPEED, HERO_PLACE, _art.hero_kind(hero));
    }
}

void TitleBackdrop::enter_tree() {
    eng::Control::enter_tree();
    lay_out(size());
    process(0);
}

void TitleBackdrop::lay_out(eng::Vec2 sz) {
    for (size_t i = 0; i < _tree_sprites.size(); ++i)
        _tree_sprites[i]->position = tree_at(_trees[i], sz.x, sz.y);
}

void TitleBackdrop::process(double dt) {
    _t += dt;
    const eng::Vec2 sz = size();
    for (size_t i = 0; i < _stars.size(); ++i) {
        const Star& s = _stars[i];
        eng::ColorRect* r = _star_rects[i];
        r->position = {std::floor(s.x * sz.x), std::floor(s.y * sz.y)};
        r->color.a = float(twinkle(s.alpha, _t, s.phase));
    }
    for (Walker& w : _walkers) {
        // Moves on from the stored place rather than from _t, so a resize does not make walkers
        // jump to another fraction of the width.
        w.place = walk(w.place, w.speed, dt, sz.x);
        w.sprite->position = {walker_x(w.place, sz.x), walk_line(sz.y)};
        w.sprite->frame = walk_frame(w.kind, _t, w.speed);
    }
}

void TitleBackdrop::draw(eng::Canvas& c) {
    const eng::Vec2 sz = size();
    // The sky in bands two pixels high.
    for (float y = 0; y < sz.y; y += 2) {
        const float k = sz.y > 1 ? y / (sz.y - 1) : 0;
        c.draw_rect({0, y, sz.x, 2}, SKY_TOP + (SKY_BOTTOM - SKY_TOP) * k);
    }
    if (!_ground) return;
    // The strip is in unscaled pixels: for width 640 it is 336, doubled by SCALE to 672, enough to
    // pass the right edge.
    const eng::Vec2 at = ground_at(sz.y), strip = ground_size(sz.x);
    const float cell = Art::TILE * SCALE;
    const eng::Recti src{0, 0, _ground->width(), _ground->height()};
    for (float x = 0; x < strip.x * SCALE; x += cell)
        for (int row = 0; row < GROUND_TILES; ++row)
            c.draw_texture(*_ground, src, {at.x + x, at.y + row * cell, cell, cell});
}
