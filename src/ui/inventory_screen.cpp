/*
 * Shows the bag, the weapon and the worn armor on a card, and lets the player use, drop, wear or
 * retile items while the scene tree is paused. refresh() rebuilds the rows from the game state and
 * fills _ids in step with them; selecting, using and dropping all go from a row number through
 * _ids to an item id. Actions change the GameState directly and report to the world through
 * _env.world. A long press is started and cancelled in _hold_event() and completed in process().
 */
#include "ui/inventory_screen.hpp"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "core/art.hpp"
#include "core/combat.hpp"
#include "core/data.hpp"
#include "core/game_state.hpp"
#include "core/item_info.hpp"
#include "core/shop.hpp"
#include "core/sound_sink.hpp"
#include "core/unlocks.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/widgets.hpp"
#include "engine/util/strings.hpp"
#include "ui/backdrop.hpp"
#include "ui/drag_scroll.hpp"
#include "ui/ui_theme.hpp"
#include "world/held_view.hpp"

using eng::Json;

namespace {

// Null stands for both a missing id and an entry that is no object, so callers need one test for
// an unknown item.
const Json* item_of(const Json& items, std::string_view id) {
    const Json* it = eng::jget(items, id);
    return it && it->is_object() ? it : nullptr;
}

// An id without an entry or a name is shown as itself, so an unknown item in the bag still gets a
// readable row.
std::string name_of(const Json& items, std::string_view id) {
    const Json* it = item_of(items, id);
    return it ? eng::jstr(*it, "name", std::string(id)) : std::string(id);
}

std::string kind_of(const Json& items, std::string_view id) { return eng::jstr(eng::jobj(items, id), "kind"); }

std::string capital(std::string_view s) {
    std::string out(s);
    if (!out.empty() && out[0] >= 'a' && out[0] <= 'z') out[0] = char(out[0] - 'a' + 'A');
    return out;
}

}  // namespace

// --- pure pieces -------------------------------------------------------------------------------

std::vector<std::string> InventoryScreen::sorted_ids(const Json& bag, const Json& items) {
    struct Key {
        size_t kind;
        std::string name, id;
    };
    std::vector<Key> keys;
    if (bag.is_object())
        for (const auto& [id, n] : bag.items()) {
            const std::string kind = kind_of(items, id);
            const auto at = std::find(KIND_ORDER.begin(), KIND_ORDER.end(), kind);
            // A kind that is not in KIND_ORDER gets the index one past the end and so sorts after
            // all known kinds. The id comes last in the key to give items with equal names a fixed
            // order.
            keys.push_back({size_t(at - KIND_ORDER.begin()), name_of(items, id), id});
        }
    std::sort(keys.begin(), keys.end(),
              [](const Key& a, const Key& b) { return std::tie(a.kind, a.name, a.id) < std::tie(b.kind, b.name, b.id); });
    std::vector<std::string> out;
    for (Key& k : keys) out.push_back(std::move(k.id));
    return out;
}

// Stuff is whatever the other two groups leave over, so an item of unknown kind still shows up
// there. A tab name outside these three filters nothing, which is how All works.
bool InventoryScreen::in_tab(std::string_view id, std::string_view tab, const Json& items) {
    const std::string kind = kind_of(items, id);
    const bool gear = kind == "weapon" || kind == "armor" || kind == "tool" || kind == "trap";
    const bool food = kind == "food" || kind == "potion";
    if (tab == "Gear") return gear;
    if (tab == "Food") return food;
    if (tab == "Stuff") return !gear && !food;
    return true;
}

std::string InventoryScreen::row_text(std::string_view id, const GameState& gs) {
    const Json& items = gs.data().items;
    const Json& it = eng::jobj(items, id);
    const std::string kind = eng::jstr(it, "kind");
    std::string tag;
    if (kind == "weapon") {
        tag = eng::strf("  [weapon T%d]", eng::jint(it, "tier", 0));
        if (gs.weapon == id) tag += "  (equipped)";
    } else if (kind == "armor") {
        const std::string slot = eng::jstr(it, "slot");
        tag = eng::strf("  [%s T%d]", slot.c_str(), eng::jint(it, "tier", 0));
        // The slot is tested first, so that an item without one is not looked up in the worn armor
        // under an empty key.
        if (!slot.empty() && eng::jstr(gs.armor, slot) == id) tag += "  (worn)";
    } else if (kind == "food") {
        tag = eng::strf("  heals %d", std::max(0, eng::jint(it, "heal", 0)));
    } else if (kind == "trap") {
        tag = eng::strf("  [trap T%d]", eng::jint(it, "tier", 0));
    } else if (kind == "tool" && id == "bucket") {
        // The bucket must come before the general tool branch, which would show a tier instead.
        // Its fill comes from gs.tools and its capacity from the item table.
        tag = eng::strf("  water %d/%d", eng::jint(gs.tools, "bucket", 0), eng::jint(it, "uses", 0));
    } else if (kind == "tool" && !eng::jstr(it, "tool").empty()) {
        tag = eng::strf("  [%s T%d]", eng::jstr(it, "tool").c_str(), eng::jint(it, "tier", 1));
    }
    return eng::strf("%s x%lld%s", name_of(items, id).c_str(), (long long)eng::jint64(gs.inventory, id, 0), tag.c_str());
}

std::string InventoryScreen::weapon_text(const GameState& gs) {
    // An empty weapon id and one the item table does not know read the same: nothing wielded.
    const Json* it = gs.weapon.empty() ? nullptr : item_of(gs.data().items, gs.weapon);
    if (!it) return "nothing  (pick a sword below, then Use / Equip)";
    const int tier = eng::jint(*it, "tier", 0);
    return eng::strf("%s   tier %d   max hit %d", eng::jstr(*it, "name", gs.weapon).c_str(), tier,
                     Combat::max_hit(gs.skill_level("attack"), tier, gs.data().combat));
}

std::string InventoryScreen::armor_text(const GameState& gs, std::string_view slot) {
    const std::string id = eng::jstr(gs.armor, slot);
    const Json* it = id.empty() ? nullptr : item_of(gs.data().items, id);
    if (!it) return "nothing";
    std::string out = eng::strf("%s   tier %d", eng::jstr(*it, "name", id).c_str(), eng::jint(*it, "tier", 0));
    if (const int stars = eng::jint(gs.stars, id, 0); stars > 0)
        out += "  " + Unlocks::star_text(gs.data().unlocks, stars);
    return out;
}

// Lists only the effects above zero, plus the boost if there is one. A heal of 20 with a boost of
// hit 3 and acc 0.15 reads "+20 HP, +3 max hit, +15% hit chance for 60 s", 60 being the default
// duration.
std::string InventoryScreen::potion_message(const Json& item) {
    std::vector<std::string> parts;
    if (const int h = eng::jint(item, "heal", 0); h > 0) parts.push_back(eng::strf("+%d HP", h));
    if (const int m = eng::jint(item, "mp", 0); m > 0) parts.push_back(eng::strf("+%d mana", m));
    const Json* b = eng::jget(item, "boost");
    if (b && b->is_object() && !b->empty())
        parts.push_back(eng::strf("+%d max hit, +%d%% hit chance for %d s", eng::jint(*b, "hit", 0),
                                  int(std::round(eng::jnum(*b, "acc", 0.0) * 100)), eng::jint(*b, "s", 60)));
    const std::string name = eng::jstr(item, "name");
    if (parts.empty()) return eng::strf("You drink the %s.", name.c_str());
    std::string joined;
    for (const std::string& p : parts) joined += (joined.empty() ? "" : ", ") + p;
    return eng::strf("You drink the %s. %s.", name.c_str(), joined.c_str());
}

std::string InventoryScreen::egg_text(const Json& egg) {
    return eng::strf("Egg %d/%d steps", eng::jint(egg, "progress", 0), eng::jint(egg, "need", 1));
}

// --- the screen ------------------------------------------------------------------------------

InventoryScreen::InventoryScreen(Env env) : eng::CanvasLayer(LAYER, "InventoryScreen"), _env(env) {
    // A given seed makes nest contents repeatable, as _rng is what use_item() hands to
    // open_nest().
    if (_env.seed) _rng.set_seed(*_env.seed);
    else _rng.seed_from_clock();
    set_visible(false);
    // open() pauses the tree, and the screen must still get its input and count the long press.
    set_process_mode(eng::ProcessMode::always);
    // The default world object lets the rest of the class call _env.world without a null test.
    // state, art and sound stay optional and are tested where they are used.
    if (!_env.world) _env.world = std::make_shared<InventoryWorld>();
    _build();
}

eng::Control* InventoryScreen::card() const { return UiTheme::card_of(_content); }

void InventoryScreen::_build() {
    _root = add<eng::Control>("Root");
    _root->set_full_rect();
    _content = UiTheme::card(_root);
    _trim = _content;
    _content->add_child(UiTheme::title(TITLE));

    // Weapon and armor rows share this layout. The row box is returned too, so the caller can
    // append its own button after the text.
    auto row = [this](const std::string& label) {
        auto* h = _content->add<eng::HBox>();
        h->add<eng::Label>(label);
        auto* pic = h->add<eng::TextureRect>();
        pic->stretch = eng::StretchMode::keep_centered;
        pic->set_custom_minimum_size({16, 16});
        auto* text = h->add<eng::Label>();
        text->set_size_flags_h(eng::SIZE_EXPAND_FILL);
        return std::tuple{h, pic, text};
    };
    {
        auto [h, pic, text] = row("Weapon:");
        _weapon_pic = pic;
        _weapon_text = text;
        _unequip = h->add<eng::Button>("Unequip");
        _unequip->hold(_unequip->pressed.connect([this] { unequip(); }));
    }
    for (size_t i = 0; i < ARMOR_SLOTS.size(); ++i) {
        auto [h, pic, text] = row(capital(ARMOR_SLOTS[i]) + ":");
        _slots[i] = {pic, text, h->add<eng::Button>("x")};
        const std::string slot(ARMOR_SLOTS[i]);
        _slots[i].x->hold(_slots[i].x->pressed.connect([this, slot] { take_off(slot); }));
    }
    _group = std::make_shared<eng::ButtonGroup>();
    auto* tabs = _content->add<eng::HBox>("Tabs");
    for (std::string_view t : TABS) {
        auto* b = tabs->add<eng::Button>(std::string(t));
        b->toggle_mode = true;
        b->set_group(_group);
        // Set without a signal, so set_tab() does not run here, before _list and _desc exist.
        b->set_pressed_no_signal(t == _tab);
        const std::string name(t);
        b->hold(b->pressed.connect([this, name] { set_tab(name); }));
        // Kept in the order of TABS: set_tab() matches buttons to tab names by index.
        _tab_buttons.push_back(b);
    }
    _list = _content->add<eng::ItemList>("List");
    _list->set_custom_minimum_size({320, 110});
    _list->set_size_flags_v(eng::SIZE_EXPAND_FILL);
    _list->hold(_list->item_selected.connect([this](int r) { _select(r); }));
    _list->hold(_list->item_activated.connect([this](int r) {
        _select(r);
        // Rows that only inform, such as eggs or the empty-bag hint, have an empty id and cannot
        // be used.
        if (r >= 0 && size_t(r) < _ids.size() && !_ids[size_t(r)].empty()) use_item(_ids[size_t(r)]);
    }));
    DragScroll::attach(_list);
    UiTheme::touch_scroll(_list);
    // The helper watches the list's events for the long press and mostly returns false, leaving
    // the event to the list.
    _list->add_input_helper(_list->life(), [this](eng::Control&, const eng::InputEvent& e, eng::Vec2 local) {
        return _hold_event(e, local);
    });
    _desc = _content->add<eng::Label>("", "Description");
    _desc->color = UiTheme::color("muted");
    _desc->set_autowrap(true);
    _desc->set_custom_minimum_size({320, 0});
    auto* buttons = _content->add<eng::HBox>("Buttons");
    auto button = [buttons](const char* text, std::function<void()> fn) {
        auto* b = buttons->add<eng::Button>(text);
        b->hold(b->pressed.connect(std::move(fn)));
    };
    button("Use / Equip", [this] { use_selected(); });
    button("Drop 1", [this] { drop_selected(1); });
    // Any negative count means everything that may be dropped.
    button("Drop all", [this] { drop_selected(-1); });
    button("Back", [this] { close(); });
    Backdrop::attach(_root, UiTheme::card_of(_content), [this] { close(); });
}

void InventoryScreen::enter_tree() {
    // Entering the tree a second time must not connect again, or each change would refresh twice.
    if (!_env.state || !_links.empty()) return;
    _links.push_back(_env.state->inventory_changed.connect([this] {
        // A hidden screen skips the work, since open() refreshes before it shows anything.
        if (visible()) refresh();
    }));
}

// refresh() has to come first, because it fills the _ids that the selection of row 0 relies on. In
// an empty bag row 0 is the hint and the description stays blank.
void InventoryScreen::open() {
    refresh();
    set_visible(true);
    if (eng::SceneTree* t = tree()) t->set_paused(true);
    if (!_ids.empty()) _select(0);
    if (_list) _list->grab_focus();
}

void InventoryScreen::close() {
    // Ends a press in progress, so it cannot fire once the screen is gone. The closed signal comes
    // last: listeners find the screen hidden and the tree running again.
    _hold_left = 0;
    set_visible(false);
    if (eng::SceneTree* t = tree()) t->set_paused(false);
    closed.emit();
}

void InventoryScreen::refresh() {
    if (!_env.state) return;
    const GameState& gs = *_env.state;
    const Json& items = gs.data().items;
    auto pic = [this](const std::string& id) { return _env.art ? _env.art->texture("items", id) : eng::TextureRegion{}; };

    const bool armed = !gs.weapon.empty() && item_of(items, gs.weapon);
    _weapon_text->set_text(weapon_text(gs));
    _weapon_pic->set_texture(armed ? pic(gs.weapon) : eng::TextureRegion{});
    _unequip->set_visible(armed);
    for (size_t i = 0; i < ARMOR_SLOTS.size(); ++i) {
        const std::string id = eng::jstr(gs.armor, ARMOR_SLOTS[i]);
        const bool worn = !id.empty() && item_of(items, id);
        _slots[i].text->set_text(armor_text(gs, ARMOR_SLOTS[i]));
        _slots[i].pic->set_texture(worn ? pic(id) : eng::TextureRegion{});
        _slots[i].x->set_visible(worn);
    }

    // The selection is kept by row number, not by id. When the last of an item goes, the row that
    // moves up is selected instead; if it was the bottom row, nothing is.
    const int keep = _list->selected();
    _list->clear();
    _ids.clear();
    for (const std::string& id : sorted_ids(gs.inventory, items)) {
        if (!in_tab(id, _tab, items)) continue;
        _list->add_item(row_text(id, gs), pic(id));
        _ids.push_back(id);
    }
    // _ids needs one entry per list row, so the hint gets an empty id. After a refresh with a game
    // state _ids therefore has at least one entry.
    if (_ids.empty()) {
        _list->add_item(_tab == "All" ? "(empty)  chop a tree, mine a rock, fish the lake"
                                      : "(nothing here)  try the All tab");
        _list->set_item_disabled(0, true);
        _ids.push_back("");
    }
    // Eggs are not bag items: they follow the items as disabled rows, again with empty ids, and
    // appear only in these two tabs.
    if (_tab == "All" || _tab == "Stuff")
        for (const Json& egg : gs.eggs.is_array() ? gs.eggs : eng::empty_array()) {
            const int r = _list->add_item(egg_text(egg), pic("golden_egg"));
            _list->set_item_disabled(size_t(r), true);
            _ids.push_back("");
        }
    if (keep >= 0 && size_t(keep) < _ids.size()) _list->select(keep);
}

void InventoryScreen::set_tab(std::string_view tab) {
    if (std::find(TABS.begin(), TABS.end(), tab) == TABS.end()) return;
    _tab = std::string(tab);
    for (size_t i = 0; i < _tab_buttons.size(); ++i) _tab_buttons[i]->set_pressed_no_signal(TABS[i] == tab);
    // Deselecting before the refresh keeps it from carrying the old tab's row number over to an
    // unrelated item.
    _list->select(-1);
    refresh();
    if (!_ids.empty() && !_ids[0].empty()) _select(0);
    else _desc->set_text("");
}

void InventoryScreen::_select(int row) {
    _list->select(row);
    _desc->set_text(show_info(row));
}

// Empty both when no row is selected and when the row holds no item; callers treat the two alike.
std::string InventoryScreen::_selected_id() const {
    const int r = _list->selected();
    return r >= 0 && size_t(r) < _ids.size() ? _ids[size_t(r)] : std::string();
}

std::string InventoryScreen::show_info(int row) const {
    if (!_env.state || row < 0 || size_t(row) >= _ids.size() || _ids[size_t(row)].empty()) return "";
    const GameState& gs = *_env.state;
    // Built anew for each call, so the lines reflect what the character holds at that moment.
    const ItemInfo info(ItemTables::of(gs.data()), held_view(gs));
    std::string out;
    for (const std::string& line : info.lines(_ids[size_t(row)])) out += (out.empty() ? "" : "\n") + line;
    return out;
}

void InventoryScreen::_say(const std::string& text) {
    if (_env.state) _env.state->say(text);
}

void InventoryScreen::_play(const char* sound) {
    if (_env.sound) _env.sound->play(sound);
}

bool InventoryScreen::_player_mode() const {
    return _env.state && eng::jstr(_env.state->data().combat, "mode") == "player";
}

// Does nothing unless the item is known and at least one is in the bag. Nests are settled before
// the kind is looked at, and a nest that yields nothing leaves the bag view as it is.
void InventoryScreen::use_item(const std::string& id) {
    if (!_env.state) return;
    GameState& gs = *_env.state;
    const Json* it = item_of(gs.data().items, id);
    if (!it || eng::jint64(gs.inventory, id, 0) < 1) return;
    const std::string name = eng::jstr(*it, "name", id);
    if (eng::jbool(*it, "nest")) {
        if (!gs.open_nest(_rng).empty()) {
            _play("quest_done");
            refresh();
        }
        return;
    }
    const std::string kind = eng::jstr(*it, "kind");
    if (kind == "weapon") {
        // Wielding only records the id; the count in the bag stays the same. That is why drop()
        // has to ask how many must be kept.
        gs.weapon = id;
        _say(eng::strf("You wield the %s.", name.c_str()));
        _env.world->weapon_changed();
        refresh();
    } else if (kind == "armor") {
        gs.wear(id);
        refresh();
    } else if (kind == "potion") {
        gs.drink(*it);
        gs.add_item(id, -1);
        _play("eat");
        _say(potion_message(*it));
        refresh();
    } else if (kind == "food") {
        _eat(id, *it);
    } else if (kind == "trap" && _player_mode()) {
        if (shown()) close();
        _env.world->use_trap(id);
    } else {
        _say(eng::strf("%s: a material. Use it at a fire, furnace or anvil.", name.c_str()));
    }
}

// Feeds the character in player mode, otherwise the first monster of the party. Each refusal
// returns before add_item(), so food is not spent on someone at full health or on an empty party.
void InventoryScreen::_eat(const std::string& id, const Json& it) {
    GameState& gs = *_env.state;
    const std::string name = eng::jstr(it, "name", id);
    // Unchecked content may carry a negative heal: eating never hurts.
    if (_player_mode()) {
        if (gs.hp >= gs.max_hp()) {
            _say("You are already at full health.");
            return;
        }
        const int healed = gs.heal(std::max(0, gs.food_heal(it)));
        gs.add_item(id, -1);
        _play("eat");
        _env.world->ate();
        // The message gives the amount heal() returned, not the food's listed value.
        _say(eng::strf("You eat the %s. +%d HP", name.c_str(), healed));
        return;
    }
    if (gs.party.empty() || !gs.party.front()) {
        _say("No monster to feed yet.");
        return;
    }
    MonsterRecord& lead = *gs.party.front();
    if (lead.hp >= lead.max_hp) {
        _say(eng::strf("%s is already full.", lead.name.c_str()));
        return;
    }
    // The sum is made in 64 bits so a huge heal cannot overflow int, then capped: 45 + 20 with a
    // maximum of 50 gives 50. A negative heal counts as 0.
    lead.hp = int(std::min<int64_t>(int64_t(lead.hp) + std::max(0, eng::jint(it, "heal", 0)), lead.max_hp));
    gs.add_item(id, -1);
    _say(eng::strf("%s eats the %s.", lead.name.c_str(), name.c_str()));
    // The hit points were written straight into the record, so the change has to be announced
    // here.
    gs.party_changed.emit();
}

void InventoryScreen::use_selected() {
    const int r = _list->selected();
    if (r < 0 || size_t(r) >= _ids.size()) {
        _say(PICK_FIRST);
        return;
    }
    // A hint or egg row is a valid selection without an item: it is ignored without a message.
    if (!_ids[size_t(r)].empty()) use_item(_ids[size_t(r)]);
}

int64_t InventoryScreen::drop_selected(int64_t n) {
    const std::string id = _selected_id();
    if (id.empty()) {
        _say(PICK_FIRST);
        return 0;
    }
    return drop(id, n);
}

int64_t InventoryScreen::drop(const std::string& id, int64_t n) {
    if (!_env.state) return 0;
    GameState& gs = *_env.state;
    const Json& items = gs.data().items;
    const std::string name = name_of(items, id);
    // Only what exceeds the kept number may go. With 5 held and 1 kept, 4 are free: asking for 10
    // or for -1 drops 4, and the return value says so.
    const int64_t free = eng::jint64(gs.inventory, id, 0) - Shop::kept(id, gs.inventory, items, gs.weapon, gs.armor);
    if (free <= 0) {
        _say(eng::strf("You keep your %s. %s", name.c_str(), Shop::keep_reason(id, items, gs.weapon, gs.armor).c_str()));
        _play("error");
        return 0;
    }
    const int64_t count = n < 0 ? free : std::min(n, free);
    // Reached with n = 0: nothing is dropped and nothing is said.
    if (count <= 0) return 0;
    gs.add_item(id, -count);
    _say(eng::strf("You drop %lld %s.", (long long)count, name.c_str()));
    _play("ui_back");
    refresh();
    return count;
}

void InventoryScreen::take_off(std::string_view slot) {
    if (!_env.state) return;
    const std::string was = _env.state->take_off(slot);
    // The state returns the id it removed; an empty one means the slot was bare, so no message is
    // due.
    if (!was.empty()) _say(eng::strf("You take off the %s.", name_of(_env.state->data().items, was).c_str()));
    refresh();
}

// Clears only the wielded id, as the weapon was in the bag all along. The world is told so that it
// can follow the change.
void InventoryScreen::unequip() {
    if (!_env.state) return;
    _env.state->weapon.clear();
    _say("You put the weapon away.");
    _env.world->weapon_changed();
    refresh();
}

void InventoryScreen::retile_selected() {
    const std::string id = _selected_id();
    if (id.empty()) {
        _say(PICK_FIRST);
        return;
    }
    // The picker may call back after this screen has been destroyed. The captured life token is
    // checked before `this` is touched.
    eng::Life life = this->life();
    if (_env.world->open_retile(id, [this, life] {
            if (!life.expired()) refresh();
        }))
        _play("ui_select");
}

// --- input: closing and the long press ---------------------------------------------------------

bool InventoryScreen::input(const eng::InputEvent& e) {
    // The picker over the bag takes the input.
    if (!visible() || _env.world->picker_open()) return false;
    if (e.is_action_pressed("ui_cancel") || e.is_action_pressed("inventory")) {
        close();
        return true;
    }
    return false;
}

// Follows one press from start to end. A press on an item row starts the countdown, while release
// or too much movement stops it. Mouse button 3 retiles at once, and only that case consumes the
// event.
bool InventoryScreen::_hold_event(const eng::InputEvent& e, eng::Vec2 local) {
    if (_env.world->picker_open()) return false;
    const bool touch = e.kind == eng::InputKind::touch;
    const bool mouse = e.kind == eng::InputKind::mouse_button;
    if (mouse && e.pressed && e.button == 3) {
        const int r = _list->row_at(local);
        if (r < 0) return false;
        _select(r);
        retile_selected();
        return true;
    }
    if ((touch || (mouse && e.button == 1)) && e.pressed) {
        const int r = _list->row_at(local);
        // A touch and the mouse press made from it start one hold.
        if (_hold_left <= 0 && r >= 0 && size_t(r) < _ids.size() && !_ids[size_t(r)].empty()) {
            _hold_left = LONG_PRESS_S;
            _hold_row = r;
            _hold_at = local;
        }
        return false;
    }
    if ((touch || (mouse && e.button == 1)) && !e.pressed) {
        _hold_left = 0;
        return false;
    }
    if (_hold_left > 0 && (e.kind == eng::InputKind::touch_drag || e.kind == eng::InputKind::mouse_motion)) {
        const float dx = local.x - _hold_at.x, dy = local.y - _hold_at.y;
        // Comparing squares avoids a root. Movement beyond HOLD_SLOP in any direction counts as a
        // drag, so scrolling the list does not open the picker.
        if (dx * dx + dy * dy > HOLD_SLOP * HOLD_SLOP) _hold_left = 0;
    }
    return false;
}

void InventoryScreen::process(double dt) {
    if (_hold_left <= 0) return;
    if (!visible()) {
        _hold_left = 0;
        return;
    }
    _hold_left -= dt;
    if (_hold_left > 0) return;
    // Cleared before acting, so one hold fires once.
    _hold_left = 0;
    // The list may have been rebuilt and shortened since the press, so the row is checked again.
    // It is selected first because retile_selected() works on the selection.
    if (_hold_row >= 0 && size_t(_hold_row) < _ids.size()) {
        _select(_hold_row);
        retile_selected();
    }
}
