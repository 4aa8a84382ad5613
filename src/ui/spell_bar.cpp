/*
 * Creates the spell slots once, in the constructor, and re-evaluates them on every process() call,
 * so the looks follow level, mana and cooldown without any change signal. look_of() decides a
 * slot's look from plain values, and _refresh() copies its tint and label onto the widgets. A
 * press hands the spell's id to the cast callback whatever the slot looks like.
 */
#include "ui/spell_bar.hpp"

#include <cmath>

#include "core/game_state.hpp"
#include "core/spells.hpp"
#include "engine/util/strings.hpp"

namespace {

// Drops the fraction and bounds the value so it fits an int: 2.9 becomes 2 and 5e12 becomes
// 1000000000.
int whole(double v) { return int(std::clamp(std::trunc(v), -1e9, 1e9)); }

}  // namespace

SpellBar::Look SpellBar::look_of(const eng::Json& spell, int magic_level, double mp, double cooldown_left) {
    Look l;
    const int need = eng::jint(spell, "level", 0);
    if (magic_level < need) {
        l.state = State::locked;
        l.tint.a = LOCKED_ALPHA;
        // A locked slot shows the magic level it needs: at level 3, a level 10 spell is labelled
        // "10", even if it is also cooling down.
        l.label = std::to_string(need);
    } else if (cooldown_left > 0) {
        l.state = State::cooling;
        l.tint = COOLING;
        // Rounded up so that a running cooldown does not read 0: 2.1 seconds left shows "3", and
        // 0.2 shows "1".
        l.label = std::to_string(whole(std::ceil(std::min(cooldown_left, 1e9))));
    } else if (mp < eng::jnum(spell, "mp", 0.0)) {
        l.state = State::short_mp;
        l.tint = SHORT;
    }
    return l;
}

std::string SpellBar::tooltip_of(const eng::Json& spell, const std::string& key) {
    // The joined key text is a temporary, but it lives until the end of the full expression, so
    // its pointer holds while strf formats.
    return eng::strf("%s  (Magic %d, %d mana)%s", eng::jstr(spell, "name").c_str(), eng::jint(spell, "level", 0),
                     whole(eng::jnum(spell, "mp", 0.0)), key.empty() ? "" : ("  [" + key + "]").c_str());
}

SpellBar::SpellBar(Env env) : eng::CanvasLayer(LAYER, "SpellBar"), _env(std::move(env)) {
    // Static because `_env.spells` keeps pointing at it after the constructor returns; the later
    // code can then dereference the table without a null check.
    static const eng::Json none = eng::Json::object();
    if (!_env.spells) _env.spells = &none;
    _build();
    _refresh();
}

void SpellBar::_build() {
    const eng::Json& list = Spells::list(*_env.spells);
    const size_t n = list.size();
    // Three spells give 3 * 30 + 2 * 4 = 98, placed 49 above and 49 below the middle of the edge.
    // The test for zero also keeps the unsigned n - 1 from wrapping.
    const float h = n ? n * SIZE + (n - 1) * GAP : 0;
    _box = add<eng::Control>("spell_box");
    _box->mouse_filter = eng::MouseFilter::ignore;
    _box->set_anchors(1, 0.5f, 1, 0.5f);
    _box->set_offsets(-EDGE - SIZE, -h / 2, -EDGE, h / 2);
    for (size_t i = 0; i < n; ++i) {
        const eng::Json& spell = list[i];
        Slot s;
        s.id = eng::jstr(spell, "id");
        const std::string key = Spells::key_name(*_env.spells, int(i));
        s.button = _box->add<eng::Button>("", "spell_" + s.id);
        s.button->focus_mode = eng::FocusMode::none;
        s.button->set_position({0, float(i) * (SIZE + GAP)});
        s.button->set_size({SIZE, SIZE});
        s.button->set_custom_minimum_size({SIZE, SIZE});
        s.button->tooltip_text = tooltip_of(spell, key);
        const std::string icon = eng::jstr(spell, "icon");
        if (!icon.empty() && _env.icon)
            if (eng::TextureRef t = _env.icon(Spells::SPRITE_DIR + icon)) s.button->set_icon({t, {}});
        const std::string id = s.id;
        s.button->hold(s.button->pressed.connect([this, id] {
            if (_env.cast) _env.cast(id);
        }));
        s.label = s.button->add<eng::Label>("", "state");
        // Labels cover the whole button, so they ignore the mouse to let presses reach it.
        s.label->mouse_filter = eng::MouseFilter::ignore;
        s.label->set_full_rect();
        s.label->h_align = eng::HAlign::center;
        s.label->v_align = eng::VAlign::center;
        s.label->outline_size = 4;
        s.label->outline_color = eng::Color(0, 0, 0);
        // On a phone, or without a configured key, `s.key` stays null and key_label() returns
        // null.
        if (!key.empty() && !_env.phone) {
            s.key = s.button->add<eng::Label>(key, "key");
            s.key->mouse_filter = eng::MouseFilter::ignore;
            s.key->set_full_rect();
            s.key->set_offsets(2, 0, 0, 0);
            s.key->h_align = eng::HAlign::left;
            s.key->v_align = eng::VAlign::bottom;
            s.key->set_font_size(12);
            s.key->color = KEY_COLOR;
            s.key->outline_size = 3;
            s.key->outline_color = eng::Color(0, 0, 0);
        }
        _buttons.push_back(s);
    }
}

void SpellBar::_refresh() {
    const bool shown = !(_env.hidden && _env.hidden()) && !_buttons.empty();
    set_visible(shown);
    // Without a game state the slots keep their untinted look.
    if (!shown || !_env.state) return;
    const int level = _env.state->skill_level("magic");
    for (Slot& s : _buttons) {
        const eng::Json& spell = Spells::find(*_env.spells, s.id);
        const Look l = look_of(spell, level, _env.state->mp, _env.cooldown ? _env.cooldown(s.id) : 0.0);
        s.button->modulate = l.tint;
        // This runs on every process() call, so the label is written only when its text differs.
        if (s.label->text() != l.label) s.label->set_text(l.label);
    }
}

void SpellBar::process(double) { _refresh(); }

std::optional<eng::Rect2> SpellBar::spell_bar_rect() const {
    if (!visible() || !_box) return std::nullopt;
    return _box->global_rect();
}
