/*
 * Keeps a row of slot buttons in step with the bag and turns selecting and pressing into state
 * changes and host calls. refresh() works out the ids afresh, compares their fingerprint with the
 * last one shown, and only on a difference discards the row and builds another. `_ids` is the list
 * now on screen and `_index` points into it, while hotbar_ids() reads the live state and may
 * already differ. The selecting methods and set_context() end in _force(), which clears the
 * fingerprint so that the next refresh() must rebuild. State, sound and host may each be null.
 */
#include "ui/hud/hotbar.hpp"

#include <algorithm>
#include <cmath>

#include "core/catch.hpp"
#include "core/data.hpp"
#include "core/game_state.hpp"
#include "core/sound_sink.hpp"
#include "core/ui_theme_core.hpp"
#include "engine/render/canvas.hpp"
#include "ui/hud/hud_look.hpp"
#include "ui/ui_theme.hpp"

using eng::Json;

// ---- one slot ------------------------------------------------------------------------------

HotbarSlot::HotbarSlot(std::string item, int px) : eng::Button("", "slot_" + item), id(std::move(item)) {
    focus_mode = eng::FocusMode::none;
    set_custom_minimum_size({float(px), float(px)});
    _icon = add<eng::TextureRect>("icon");
    // Icon and count both lie over the button, so they ignore the mouse and leave the click to it.
    _icon->mouse_filter = eng::MouseFilter::ignore;
    _icon->expand = true;
    _icon->set_full_rect();
    // The inset applies on all four sides: a 36 px slot leaves a 26 px icon.
    _icon->set_offsets(ICON_INSET, ICON_INSET, -ICON_INSET, -ICON_INSET);
    _count = add<eng::Label>("", "count");
    _count->mouse_filter = eng::MouseFilter::ignore;
    _count->set_font_size(HudLook::FONT);
    _count->color = HudLook::TEXT;
    _count->outline_size = 1;
    _count->outline_color = eng::Color::black();
    _count->h_align = eng::HAlign::right;
    _count->v_align = eng::VAlign::bottom;
    _count->set_full_rect();
    _count->set_offsets(0, 0, -2, 0);
}

// Wielded wins over selected, so a slot that is both gets the wielded colour.
std::optional<eng::Color> HotbarSlot::border() const {
    if (wielded) return WIELDED;
    if (selected) return SELECTED;
    return std::nullopt;
}

void HotbarSlot::draw(eng::Canvas& c) {
    eng::Button::draw(c);
    const eng::Vec2 s = size();
    // Drawn before the border, which covers its top 2 of 3 pixel rows; on a slot with a border one
    // row of the strip still shows.
    if (context) c.draw_rect({BORDER, 0, s.x - 2 * BORDER, STRIP}, CONTEXT);
    if (const std::optional<eng::Color> b = border()) {
        c.draw_rect({0, 0, s.x, BORDER}, *b);
        c.draw_rect({0, s.y - BORDER, s.x, BORDER}, *b);
        // The side bars leave out the corners, which the top and bottom bars have filled.
        c.draw_rect({0, BORDER, BORDER, s.y - 2 * BORDER}, *b);
        c.draw_rect({s.x - BORDER, BORDER, BORDER, s.y - 2 * BORDER}, *b);
    }
}

// ---- the bar -------------------------------------------------------------------------------

Hotbar::Hotbar(HotbarEnv env) : eng::Control("hotbar"), _env(std::move(env)) {
    mouse_filter = eng::MouseFilter::ignore;
    _row = add<eng::HBox>("row");
    _row->mouse_filter = eng::MouseFilter::ignore;
    _row->set_position({PAD, PAD});
    _row->add_theme_constant_override("separation", GAP);
    // Builds the row at once, so the Bag button exists from the start, even without a state.
    refresh();
}

bool Hotbar::_touch() const { return _env.is_touch && _env.is_touch(); }

int Hotbar::slot_px() const { return _touch() ? std::max(SLOT, int(UiThemeCore::TOUCH_MIN)) : SLOT; }

std::vector<std::string> Hotbar::context_ids() const {
    if (!_env.state) return {};
    return HotbarRules::context_ids(_context, _env.state->inventory, _env.state->data().items);
}

std::vector<std::string> Hotbar::hotbar_ids() const {
    if (!_env.state) return {};
    const GameState& gs = *_env.state;
    const Json& items = gs.data().items;
    const std::string best_weapon = gs.best_weapon();
    const std::string best_trap = Catch::best_trap(gs.inventory, items);
    // Held only views its strings; the two locals live until the call returns, and the result
    // holds its own copies.
    return HotbarRules::hotbar_ids({gs.inventory, items, gs.weapon, best_weapon, best_trap}, _context);
}

int Hotbar::_index_of(const std::vector<std::string>& ids, const std::string& id) const {
    auto it = std::find(ids.begin(), ids.end(), id);
    return it == ids.end() ? -1 : int(it - ids.begin());
}

// Reads the list on screen, not the live one. The clamp keeps the access in range, and an empty
// bar gives "".
std::string Hotbar::selected_id() const {
    if (_ids.empty()) return {};
    return _ids[size_t(std::clamp(_index, 0, int(_ids.size()) - 1))];
}

std::string Hotbar::_tooltip(const std::string& id) const {
    if (!_env.state) return id;
    return HotbarRules::tooltip(id, _env.state->data().items, _env.state->weapon);
}

void Hotbar::refresh() {
    std::vector<std::string> ids = hotbar_ids();
    // A shorter list pulls the selection back to its last slot: index 6 with five ids left becomes
    // 4.
    _index = ids.empty() ? 0 : std::clamp(_index, 0, int(ids.size()) - 1);
    const Json& bag = _env.state ? _env.state->inventory : eng::empty_object();
    const std::string weapon = _env.state ? _env.state->weapon : std::string();
    std::string fp = HotbarRules::fingerprint(ids, weapon, _index, context_ids(), bag);
    // Even an empty bar has a fingerprint, "||0||", so it can't equal the empty `_shown` that
    // _force() leaves behind.
    if (fp == _shown && _bag) return;
    _shown = std::move(fp);
    _ids = std::move(ids);
    _rebuild(_ids);
}

void Hotbar::_rebuild(const std::vector<std::string>& ids) {
    ++_rebuilds;
    for (HotbarSlot* s : _slots) {
        s->remove_from_group(TRAP_GROUP);  // the fight's pulse never finds a slot on its way out
        UiTheme::discard(s);
    }
    _slots.clear();
    // The Bag button is replaced along with the slots, because it has to be added after them to
    // stay last in the row.
    if (_bag) UiTheme::discard(_bag);

    const int px = slot_px();
    const Json& items = _env.state ? _env.state->data().items : eng::empty_object();
    const Json& bag = _env.state ? _env.state->inventory : eng::empty_object();
    const std::string weapon = _env.state ? _env.state->weapon : std::string();
    const std::vector<std::string> ctx = context_ids();
    for (size_t i = 0; i < ids.size(); ++i) {
        const std::string& id = ids[i];
        auto* s = _row->add<HotbarSlot>(id, px);
        if (_env.host) s->icon_rect()->set_texture(_env.host->icon(id));
        s->count_label()->set_text(HotbarRules::count_text(id, items, bag));
        s->selected = int(i) == _index;
        s->wielded = !weapon.empty() && id == weapon;
        s->context = std::find(ctx.begin(), ctx.end(), id) != ctx.end();
        s->tooltip_text = _tooltip(id);
        if (eng::jstr(eng::jobj(items, id), "kind") == "trap") s->add_to_group(TRAP_GROUP);
        // The lambda takes its own copy of the id, since `ids` refers to `_ids`, which a later
        // refresh replaces.
        s->hold(s->pressed.connect([this, id] { press(id); }));
        _slots.push_back(s);
    }

    _bag = _row->add<eng::Button>(UiThemeCore::with_key("Bag", _touch()), "bag");
    _bag->focus_mode = eng::FocusMode::none;
    _bag->tooltip_text = BAG_TIP;
    _bag->add_theme_font_size_override("font_size", BAG_FONT);
    _bag->set_custom_minimum_size({float(px + BAG_EXTRA), float(px)});
    _bag->hold(_bag->pressed.connect([this] {
        if (_env.host) _env.host->open_bag();
    }));

    // One row centred at the bottom, its height the slot and the padding.
    const float w = _row->minimum_size().x + 2 * PAD, h = float(px + 2 * PAD);
    // Flooring gives a whole left offset, and the right one takes the rest: a width of 101 goes
    // from -50 to 51. With 36 px slots the height is 40, so the bar spans 70 to 30 px above the
    // bottom edge.
    const float left = std::floor(w / 2);
    set_anchors(0.5f, 1, 0.5f, 1);
    set_offsets(-left, -(BOTTOM + h), w - left, -BOTTOM);
}

// Shared end of select_slot() and select_step(), which set `_index` first. Only a weapon changes
// the state here; the other kinds just become the selected slot.
void Hotbar::_common_select() {
    const std::string id = selected_id();
    if (GameState* gs = _env.state) {
        const bool weapon = eng::jstr(eng::jobj(gs->data().items, id), "kind") == "weapon";
        if (weapon && gs->weapon != id) {
            gs->weapon = id;
            // The weaker sword put down may leave the bar: the selection stays on this one.
            if (const int i = _index_of(hotbar_ids(), id); i >= 0) _index = i;
        }
    }
    if (_env.sound) _env.sound->play("ui_move");
    if (_env.host) _env.host->hint(id.empty() ? std::string() : _tooltip(id));
    // The rebuild comes before update_weapon(), so the bar already shows the new weapon when the
    // host is told.
    _force();
    if (_env.host) _env.host->update_weapon();
}

void Hotbar::select_slot(int index) {
    if (_ids.empty()) return;
    // Out of range goes to the nearest end: 12 on a bar of five selects index 4.
    _index = std::clamp(index, 0, int(_ids.size()) - 1);
    _common_select();
}

void Hotbar::select_step(int by) {
    if (_ids.empty()) return;
    const int n = int(_ids.size());
    // The second modulo turns a negative remainder positive: from index 0 with -1 and five slots,
    // (-1 + 5) % 5 gives 4.
    _index = ((_index + by) % n + n) % n;
    _common_select();
}

void Hotbar::select_id(const std::string& id) {
    const int i = _index_of(_ids, id);
    // An id that isn't on the bar leaves the selection alone.
    if (i < 0 || i == _index) return;
    _index = i;
    _force();
}

void Hotbar::use_selected() {
    const std::string id = selected_id();
    if (!id.empty()) press(id);
}

// Selects the slot, then acts by what the item is. A context item is first offered to the world,
// and if that is refused the press goes on as an ordinary use.
void Hotbar::press(const std::string& id) {
    if (const int i = _index_of(_ids, id); i >= 0 && i != _index) _index = i;  // the next refresh shows it
    HotbarHost* host = _env.host;
    GameState* gs = _env.state;
    if (!host || !gs || !host->has_inventory_screen()) return;
    const std::vector<std::string> ctx = context_ids();
    if (std::find(ctx.begin(), ctx.end(), id) != ctx.end() && host->use_context_item(id)) {
        _force();
        return;
    }
    const std::string kind = eng::jstr(eng::jobj(gs->data().items, id), "kind");
    if (kind == "weapon" || kind == "food" || kind == "potion") {
        host->use_item(id);
        // Plain refresh() is enough, because the index, the weapon and the counts are all part of
        // the fingerprint.
        refresh();
    } else if (kind == "tool") {
        gs->say(_tooltip(id));
    } else if (kind == "trap") {
        host->use_trap(id);
    }
}

// Swaps the context items and keeps the same item selected rather than the same slot. If one new
// context item goes in front, bread at index 2 is followed to index 3; an item that drops off the
// bar leaves the index to be clamped by refresh().
void Hotbar::set_context(const std::vector<std::string>& ids) {
    if (ids == _context) return;
    const std::string kept = selected_id();
    _context = ids;
    if (!kept.empty())
        if (const int i = _index_of(hotbar_ids(), kept); i >= 0) _index = i;
    _force();
    if (_env.host) _env.host->update_weapon();
}

std::optional<eng::Rect2> Hotbar::screen_rect() const {
    if (_slots.empty() || !is_visible_in_tree()) return std::nullopt;
    return global_rect();
}
