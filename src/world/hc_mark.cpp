/*
 * Shows the hardcore mark through two nodes of one class, where `part` decides what a node draws
 * and when it is visible. A mark comes from the polled game state or from a reported id; both ways
 * end in _set_mark, which caches the colours and updates the visibility. Drawing then uses that
 * cache and the running clock.
 */
#include "world/hc_mark.hpp"

#include <cmath>

#include "core/game_state.hpp"

namespace {

eng::Color color_of(const std::string& text, const char* fallback) {
    auto c = eng::parse_html_color(text.empty() ? fallback : text);
    if (!c) c = eng::parse_html_color(fallback);
    return c ? eng::Color(c->r, c->g, c->b, 1.f) : eng::Color::white();
}

constexpr eng::Color DARK{0.05f, 0.03f, 0.03f, 1.f};
constexpr eng::Color FLAME_CORE{1.f, 0.9f, 0.4f, 1.f};
constexpr eng::Color HOT_SKULL{1.f, 0.93f, 0.8f, 1.f};

}  // namespace

// The base class is built first, so `p` is compared before it is moved into `part`.
HcMark::HcMark(std::string p, bool l, Source source)
    : eng::Node2D(p == AURA ? "HcAura" : "HcSkull"), part(std::move(p)), local(l), _src(source) {}

std::array<HcMark*, 2> HcMark::attach(eng::Node2D& parent, bool local, Source source, float skull_y) {
    auto* aura = parent.add<HcMark>(AURA, local, source);
    aura->position = {0, -2};
    aura->z_index = -1;
    auto* skull = parent.add<HcMark>(SKULL, local, source);
    skull->position = {0, skull_y};
    skull->z_index = 3;
    return {aura, skull};
}

HardcoreMark HcMark::mark_of(const GameState& gs, const eng::Json& table) {
    return Hardcore::mark_for(gs.mode, gs.play_seconds, gs.total_level(), int(GameState::SKILLS.size()), table);
}

void HcMark::refresh_local() {
    if (!_src.state) return _set_mark({});
    _set_mark(mark_of(*_src.state, _src.table ? *_src.table : eng::empty_object()));
}

void HcMark::set_tier_id(std::string_view id) {
    if (id == "none") return _set_mark({});
    _set_mark(Hardcore::mark_by_id(id, _src.table ? *_src.table : eng::empty_object()));
}

void HcMark::_set_mark(const HardcoreMark& m) {
    // An unchanged mark stops here, so a poll that finds nothing new parses no colours.
    if (m == _mark) return;
    _mark = m;
    _color = color_of(m.color, Hardcore::PLAIN_COLOR);
    // A flaming mark whose table names no aura colour still glows.
    _aura = color_of(m.aura, DEFAULT_AURA);
    _show();
}

void HcMark::_show() { set_visible(!_mark.empty() && (part == SKULL || _mark.flaming)); }

void HcMark::enter_tree() {
    // Hidden first, since a refresh that finds the mark still empty returns before _show.
    set_visible(false);
    if (local) refresh_local();
    else _show();
}

void HcMark::process(double dt) {
    // The clock runs for peers' marks too, as it moves their aura and flames.
    _t += dt;
    if (!local) return;
    _poll -= dt;
    if (_poll <= 0) {
        _poll = POLL_S;
        refresh_local();
    }
}

void HcMark::draw(eng::Canvas& c) {
    if (_mark.empty()) return;
    if (part == AURA) {
        if (_mark.flaming) _draw_aura(c);
    } else {
        _draw_skull(c);
    }
}

void HcMark::_draw_aura(eng::Canvas& c) const {
    const float breath = 0.5f + 0.5f * float(std::sin(2.4 * _t));
    // Four stacked discs make a glow that is densest in the middle. The outermost reaches 7 + 7.8
    // + 1.2 = 16 at full breath, inside the 17 of local_bounds.
    for (int i = 0; i < 4; ++i) {
        const float r = 7.f + 2.6f * i + 1.2f * breath;
        const float a = (0.2f - 0.04f * i) * (0.7f + 0.3f * breath);
        c.draw_circle({0, 0}, r, {_aura.r, _aura.g, _aura.b, a});
    }
}

void HcMark::_draw_skull(eng::Canvas& c) const {
    eng::Color skull = _color;
    if (_mark.flaming) {
        // The phase step of 2.1 keeps the flames out of step. The middle one grows to at most 3.2
        // + 1.6 + 1 = 5.8, so its tip at -8.4 stays within local_bounds.
        for (int i = 0; i < 3; ++i) {
            const float x = (i - 1) * 2.2f;
            const float h = 3.2f + 1.6f * float(std::sin(9.0 * _t + 2.1 * i)) + (i == 1 ? 1.f : 0.f);
            c.draw_triangle({x - 1.4f, -2.6f}, {x, -2.6f - h}, {x + 1.4f, -2.6f}, _color);
            c.draw_triangle({x - 0.7f, -2.6f}, {x, -2.6f - 0.55f * h}, {x + 0.7f, -2.6f}, FLAME_CORE);
        }
        skull = HOT_SKULL;
    }
    c.draw_circle({0, 0}, 3.2f, skull);
    c.draw_rect({-1.8f, 1.8f, 3.6f, 2.4f}, skull);
    c.draw_circle({-1.3f, -0.1f}, 0.9f, DARK);
    c.draw_circle({1.3f, -0.1f}, 0.9f, DARK);
    c.draw_rect({-0.4f, 1.4f, 0.8f, 0.8f}, DARK);
}

bool HcMark::local_bounds(eng::Rect2& out) const {
    // The largest aura ring, or the skull with its tallest flame.
    out = part == AURA ? eng::Rect2{-17, -17, 34, 34} : eng::Rect2{-4, -10, 8, 15};
    return true;
}
