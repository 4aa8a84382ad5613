/*
 * Runs the crafting window: a list of recipes, a pane of details and timed batches that turn items
 * into results. open() sets the station, pauses the tree and fills the list, and the make buttons,
 * a key or an activated row lead to start_batch(). From there process() runs the clock, and when a
 * craft is due, _make() takes the inputs, applies the result and has refresh() rebuild _recipes.
 * During a batch the details and the crafting follow the batch's recipe and not the selected row.
 * Stopping, closing and running to the end all pass through _end_batch(), which restores the
 * widgets.
 */
#include "ui/craft_screen.hpp"

#include <algorithm>

#include "core/data.hpp"
#include "core/game_state.hpp"
#include "core/item_info.hpp"
#include "core/rounding.hpp"
#include "core/sound_sink.hpp"
#include "core/unlocks.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/scene/tween.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/widgets.hpp"
#include "engine/util/strings.hpp"
#include "ui/backdrop.hpp"
#include "ui/ui_theme.hpp"

using eng::Json;
using CraftPlan::Tone;

namespace {

eng::Color tone_color(Tone t) {
    switch (t) {
    case Tone::good: return eng::Color(0.45f, 0.9f, 0.45f);
    case Tone::bad: return eng::Color(1.0f, 0.4f, 0.35f);
    case Tone::muted: return eng::Color(0.75f, 0.75f, 0.75f);
    default: return UiTheme::color("text");
    }
}

void paint(eng::Label* l, const std::string& text, Tone t) {
    l->set_text(text);
    l->color = tone_color(t);
}

// Three stations have a fixed colour. For the others the item's "color" text is parsed, and white
// stands in when it is missing or cannot be read.
eng::Color puff_color(const std::string& station, const Json& item) {
    if (station == "fire") return eng::Color(1.0f, 0.6f, 0.2f);
    if (station == "furnace") return eng::Color(1.0f, 0.9f, 0.3f);
    if (station == "anvil") return eng::Color::white();
    eng::Rgba8 c;
    const std::string text = eng::jstr(item, "color");
    return !text.empty() && eng::parse_html_color(text, c) ? eng::to_color(c) : eng::Color::white();
}

}  // namespace

CraftScreen::CraftScreen(Env env) : eng::CanvasLayer(LAYER, "CraftScreen"), _env(std::move(env)) {
    set_visible(false);
    // open() pauses the tree, and the batch clock in process() has to keep running while it is
    // paused.
    set_process_mode(eng::ProcessMode::always);
    _rng.seed_from_clock();

    _root = add<eng::Control>("Root");
    _root->set_full_rect();
    _root->add<eng::ColorBox>(eng::Color(0, 0, 0, BACKDROP_ALPHA), "Backdrop")->set_full_rect();
    _card = UiTheme::card(_root);

    auto* top = _card->add<eng::HBox>("Top");
    _title = static_cast<eng::Label*>(top->add_child(UiTheme::title("")));
    _title->set_size_flags_h(eng::SIZE_EXPAND_FILL);
    _reforge_btn = top->add<eng::Button>("Reforge");
    _reforge_btn->set_text("Reforge");
    _reforge_btn->pressed.connect([this] { toggle_reforge(); }).release();
    _back = top->add<eng::Button>("Back");
    _back->set_text("Back");
    _back->pressed.connect([this] { close(); }).release();

    auto* body = _card->add<eng::HBox>("Body");
    _list = body->add<eng::ItemList>("List");
    _list->set_custom_minimum_size({190, 200});
    _list->focus_mode = eng::FocusMode::all;
    _list->item_selected.connect([this](int) {
        // start_batch() turns the mouse off for the list, but the list can still have the keyboard
        // focus, so a moved selection is put back here.
        if (_batch.busy()) _list->select(_batch_pos);  // the batch keeps its row
        _show_details();
    }).release();
    // This skips the selection checks of make_selected(); start_batch() tests the range and the
    // ingredients itself.
    _list->item_activated.connect([this](int i) { start_batch(i, 1); }).release();
    UiTheme::touch_scroll(_list);

    auto* side = body->add<eng::VBox>("Details");
    side->set_custom_minimum_size({220, 0});
    auto* head = side->add<eng::HBox>("Head");
    _icon = head->add<eng::TextureRect>("Icon");
    _icon->set_custom_minimum_size({48, 48});
    _icon->expand = true;
    // The middle of the 48 by 48 icon, so that the pop in _effects() grows from the centre and not
    // from a corner.
    _icon->set_pivot({24, 24});
    _name = head->add<eng::Label>("Name");
    _count = side->add<eng::Label>("Count");
    _level = side->add<eng::Label>("Level");
    _needs = side->add<eng::Label>("Needs");
    _inputs = side->add<eng::VBox>("Inputs");
    _gives = side->add<eng::Label>("Gives");
    _gives->set_autowrap(true);
    _gives->set_custom_minimum_size({220, 0});
    auto* buttons = side->add<eng::HBox>("Buttons");
    _make_one = buttons->add<eng::Button>("MakeOne");
    _make_one->pressed.connect([this] { make_selected(); }).release();
    _make_all = buttons->add<eng::Button>("MakeAll");
    _make_all->pressed.connect([this] { make_all_selected(); }).release();
    _bar = side->add<eng::ProgressBar>("Bar");
    _bar->set_visible(false);
    _result = side->add<eng::Label>("Result");
    _result->set_autowrap(true);
    _result->set_custom_minimum_size({220, 0});

    Backdrop::attach(_root, _card, [this] { close(); });
    if (_env.hook_buttons) _env.hook_buttons(_root);
    // Comes after the widgets are made, since it writes to nearly all of them. With nothing
    // selected it puts the pane in its empty state.
    _show_details();
}

bool CraftScreen::_touch() const { return _env.is_touch && _env.is_touch(); }

void CraftScreen::_play(const char* sound) {
    if (_env.sound) _env.sound->play(sound);
}

// Worked out from the current effects on each call, so an unlock gained since the last opening
// counts. toggle_reforge() asks again, and not just the button's visibility.
bool CraftScreen::_reforge_open() const {
    return _station == "anvil" && _env.state && Unlocks::open(_env.state->effects(), "reforge");
}

bool CraftScreen::reforge_shown() const { return _reforge_btn->visible(); }

std::string CraftScreen::title_text() const { return _title->text(); }
std::string CraftScreen::result_text() const { return _result->text(); }

int CraftScreen::selected() const { return _list->selected(); }

void CraftScreen::select(int position) {
    if (_batch.busy()) return;
    // A position outside the list clears the selection instead of moving to the nearest row.
    _list->select(position >= 0 && size_t(position) < _recipes.size() ? position : -1);
    _show_details();
}

void CraftScreen::open(const std::string& station) {
    _station = station;
    // Each opening starts with the plain recipes. This and _station must be set before refresh(),
    // which picks the recipe source by them.
    _reforge = false;
    _reforge_btn->set_visible(_reforge_open());
    _reforge_btn->set_text("Reforge");
    _title->set_text(CraftPlan::station_title(station));
    _set_result("", Tone::plain);
    refresh();
    set_visible(true);
    // The screen may be outside a tree, and then there is nothing to pause.
    if (eng::SceneTree* t = tree()) t->set_paused(true);
    if (_list->selected() < 0 && !_recipes.empty()) _list->select(0);
    _show_details();
    _list->grab_focus();
}

void CraftScreen::close() {
    // Ends the batch first, so the bar is hidden and the list takes the mouse again at the next
    // opening. It skips stop() and with it that method's sound.
    if (_batch.busy()) _end_batch();
    set_visible(false);
    if (eng::SceneTree* t = tree()) t->set_paused(false);
}

void CraftScreen::toggle_reforge() {
    // Not during a batch, because swapping the list would leave _batch_pos pointing at a row of
    // the other one.
    if (!_reforge_open() || _batch.busy()) return;
    _reforge = !_reforge;
    _reforge_btn->set_text(_reforge ? "Recipes" : "Reforge");
    _set_result("", Tone::plain);
    // The two lists have nothing in common, so the old row is dropped; refresh() then starts at
    // the first row instead of keeping the old index.
    _list->select(-1);
    refresh();
    if (!_recipes.empty()) _list->select(0);
    _show_details();
}

void CraftScreen::refresh() {
    // Read before the list is cleared, since the selection is set again from it at the end.
    const int keep = _list->selected();
    _recipes.clear();
    if (_env.state) {
        GameState& gs = *_env.state;
        const EffectSources src = gs.effects();
        if (_reforge)
            _recipes = Unlocks::reforge_recipes(src, gs.inventory, gs.data().items, gs.stars);
        else
            _recipes = Crafting::recipes_for(gs.data().recipes, _station);
    }
    _list->clear();
    const EffectSources src = _env.state ? _env.state->effects() : EffectSources{};
    const Json& items = _env.state ? _env.state->data().items : eng::empty_object();
    for (const Json& r : _recipes) {
        const std::string out = eng::jstr(r, "output");
        const int row = _list->add_item(CraftPlan::row_label(src, items, r), _env.icon ? _env.icon(out) : eng::TextureRegion{});
        const int level = src.level(eng::jstr(r, "skill"));
        // The state is used without a null test because without one _recipes stays empty and this
        // loop does not run.
        _list->set_item_disabled(size_t(row), !Crafting::can_craft(r, level, _env.state->inventory).ok);
    }
    // Keeps the place in the list when its length changes: index 4 with 3 recipes left becomes 2,
    // and no selection (-1) becomes 0.
    if (!_recipes.empty()) _list->select(std::clamp(keep < 0 ? 0 : keep, 0, int(_recipes.size()) - 1));
    _show_details();
}

int CraftScreen::can_make_count(const Json& recipe) const {
    if (!_env.state) return 0;
    // Capped at MAX_BATCH, so a large stock does not give an endless batch.
    return Crafting::can_make_count(recipe, _env.state->skill_level(eng::jstr(recipe, "skill")), _env.state->inventory,
                                    CraftPlan::MAX_BATCH);
}

void CraftScreen::_show_details() {
    const int sel = _list->selected();
    // Stays null when nothing is selected, and details() then fills the pane without a recipe.
    const Json* recipe = sel >= 0 && size_t(sel) < _recipes.size() ? &_recipes[size_t(sel)] : nullptr;
    // The batch's recipe goes over the selected row, because refresh() rebuilds _recipes after
    // each craft and the row may by then hold something else.
    if (_batch.busy()) recipe = &_batch.recipe();
    if (_env.state) {
        GameState& gs = *_env.state;
        const Data& d = gs.data();
        const CraftPlan::Tables t{&d.items, &d.combat, &d.start};
        _details = CraftPlan::details(gs.effects(), t, recipe, gs.inventory, _batch.busy(), _touch());
    } else {
        _details = CraftPlan::details(EffectSources{}, {}, nullptr, eng::empty_object(), false, _touch());
    }
    _icon->set_texture(!_details.icon.empty() && _env.icon ? _env.icon(_details.icon) : eng::TextureRegion{});
    _name->set_text(_details.name);
    _count->set_text(recipe ? _details.count.text : "");
    paint(_level, _details.level.text, _details.level.tone);
    _needs->set_text(_details.needs);
    // Goes from the last child to the first, so discarding one does not shift those still to come.
    // With no children the test fails before the index is used.
    for (size_t i = _inputs->child_count(); i-- > 0;) UiTheme::discard(_inputs->child(i));
    for (const CraftPlan::Line& line : _details.inputs) {
        auto* row = _inputs->add<eng::HBox>();
        auto* pic = row->add<eng::TextureRect>();
        pic->set_custom_minimum_size({16, 16});
        pic->expand = true;
        if (_env.icon) pic->set_texture(_env.icon(line.icon));
        paint(row->add<eng::Label>(), line.text, line.tone);
    }
    _gives->set_text(_details.gives);
    _make_one->set_text(_details.make_one.label);
    _make_one->set_disabled(!_details.make_one.enabled);
    _make_all->set_text(_details.make_all.label);
    _make_all->set_disabled(!_details.make_all.enabled);
    // Matches the refusal in toggle_reforge(), so the button does not invite a press that would do
    // nothing.
    _reforge_btn->set_disabled(_batch.busy());
}

void CraftScreen::_set_result(const std::string& text, Tone tone) {
    _result_tone = tone;
    paint(_result, text, tone);
}

// A refusal is told in three ways: a game message, a sound and the result line, which stays
// readable in the open window.
void CraftScreen::_refuse(const std::string& reason) {
    if (_env.state) _env.state->say(reason);
    _play("error");
    _set_result(reason, Tone::bad);
}

void CraftScreen::make_selected() {
    if (_batch.busy()) return;
    const int sel = _list->selected();
    if (sel < 0) {
        if (_env.state) _env.state->say("Pick a recipe first.");
        return;
    }
    start_batch(sel, 1);
}

void CraftScreen::make_all_selected() {
    // The same button and key serve as the stop while a batch runs.
    if (_batch.busy()) {
        stop();
        return;
    }
    const int sel = _list->selected();
    if (sel < 0 || size_t(sel) >= _recipes.size()) return;
    // The count is 0 when the recipe cannot be made. start_batch() then refuses with the reason
    // before it uses the count.
    start_batch(sel, can_make_count(_recipes[size_t(sel)]));
}

void CraftScreen::start_batch(int position, int count) {
    if (_batch.busy() || position < 0 || size_t(position) >= _recipes.size() || !_env.state) return;
    const Json& recipe = _recipes[size_t(position)];
    // Checked before the clock starts, so the player does not wait for a craft that must fail.
    // _make() checks again when the craft is due, as the inventory may have changed by then.
    const auto check = Crafting::can_craft(recipe, _env.state->skill_level(eng::jstr(recipe, "skill")),
                                           _env.state->inventory);
    if (!check.ok) {
        _refuse(check.reason);
        return;
    }
    // The position may come from the caller and not from the selection, so the row is selected
    // here and remembered for the handler that puts it back.
    _list->select(position);
    _batch_pos = position;
    _batch.start(recipe, count, CraftPlan::craft_seconds(_station));
    _bar->set_value(0);
    _bar->set_visible(true);
    // Turned back on in _end_batch(); a way out that skipped it would leave the list deaf to
    // clicks.
    _list->mouse_filter = eng::MouseFilter::ignore;
    _set_result(CraftPlan::working_word(_station), Tone::muted);
    _show_details();
    if (_env.stage) _env.stage->swing();
}

void CraftScreen::stop() {
    // Without a batch this returns before the sound, so pressing S when idle is silent.
    if (!_batch.busy()) return;
    _end_batch();
    _play("menu_close");
}

void CraftScreen::_end_batch() {
    // Must come before _show_details(), which reads busy() to choose the recipe and the button
    // states. The recipe and the counts are still read from the batch below, so its stop() has to
    // leave them in place.
    _batch.stop();
    _bar->set_visible(false);
    _list->mouse_filter = eng::MouseFilter::stop;
    const Json& items = _env.state ? _env.state->data().items : eng::empty_object();
    const std::string line = _batch.summary(CraftPlan::item_name(items, eng::jstr(_batch.recipe(), "output")));
    // An empty summary leaves the last result line standing. Otherwise the tone is good when more
    // were made than burnt: counts of 3 and 1 are good, 2 and 2 are bad.
    if (!line.empty())
        _set_result(line, _batch.made_count() > _batch.burnt_count() ? Tone::good : Tone::bad);
    _show_details();
}

void CraftScreen::process(double dt) {
    if (!visible() || !_batch.busy()) return;
    const bool due = _batch.advance(dt);
    _bar->set_value(_batch.percent());
    // The bar moves on each frame, but the rest runs just on the frame where a craft is finished.
    if (!due) return;
    const Made m = _make(_batch.recipe());
    // The number still possible is taken after _make(), so it already reflects the spent inputs
    // and any refund. A refused craft reports 0.
    _batch.made(m.ok, m.result.burnt, m.ok ? can_make_count(_batch.recipe()) : 0);
    // The batch decides by itself in made() whether it goes on; here its end is turned into the
    // summary and the reset of the widgets.
    if (!_batch.busy()) {
        _end_batch();
        return;
    }
    _bar->set_value(0);
    if (_env.stage) _env.stage->swing();
}

CraftScreen::Made CraftScreen::make(int position) {
    if (position < 0 || size_t(position) >= _recipes.size()) return {};
    const Json recipe = _recipes[size_t(position)];  // the list is rebuilt by the make
    return _make(recipe);
}

// Used for refunds, so the items must not count as newly gathered. The flag goes back to its
// former value and not simply to false, in case a caller had already set it.
void CraftScreen::_give_back(const Json& inputs) {
    GameState& gs = *_env.state;
    const bool was = std::exchange(gs.buying, true);  // no gathering for a board task
    for (auto it = inputs.begin(); it != inputs.end(); ++it) gs.add_item(it.key(), Crafting::input_count(*it));
    gs.buying = was;
}

// Does one craft at once, without the clock. It ends in refresh(), which replaces _recipes, so a
// caller must not pass a reference into that list; make() passes a copy for this reason.
CraftScreen::Made CraftScreen::_make(const Json& recipe) {
    if (!_env.state) return {};
    GameState& gs = *_env.state;
    const std::string skill = eng::jstr(recipe, "skill");
    const int level = gs.skill_level(skill);
    // Tested before anything is taken, so a refusal leaves the inventory as it was.
    const auto check = Crafting::can_craft(recipe, level, gs.inventory);
    if (!check.ok) {
        _refuse(check.reason);
        return {};
    }
    const Json& inputs = eng::jobj(recipe, "inputs");
    // The inputs are taken before the outcome is known. A refund or a failed reforge therefore has
    // to hand them back through _give_back().
    for (auto it = inputs.begin(); it != inputs.end(); ++it) gs.add_item(it.key(), -Crafting::input_count(*it));
    if (eng::jbool(recipe, "reforge")) return _reforge_one(recipe);

    Made m;
    m.ok = true;
    // craft() works out the outcome, and the lines below apply it. The level is the one read
    // before this craft's own xp is added.
    m.result = Crafting::craft(gs.effects(), gs.data().start, recipe, level, _rng);
    const Crafting::CraftResult& r = m.result;
    gs.stat_add("crafted");
    // A bonus of 0 adds one item and a bonus of 1 adds two. An empty output adds nothing.
    if (!r.output.empty()) gs.add_item(r.output, 1 + r.bonus);
    if (r.bonus == 1) gs.say("Double! You made two.");
    if (r.refund) {
        _give_back(inputs);
        gs.say("You keep your ingredients.");
    }
    // Taken from the recipe and not from the result, so that a burnt craft still names what was
    // being made.
    const std::string name = CraftPlan::item_name(gs.data().items, eng::jstr(recipe, "output"));
    if (r.burnt) {
        _play("craft_burn");
        gs.say(eng::strf("You burn the %s.", name.c_str()));
        _set_result(eng::strf("Burnt!  (%s)", name.c_str()), Tone::bad);
    } else {
        _play("craft_done");
        // Xp belongs to this branch, so a burnt craft gives none.
        gs.add_xp(skill, r.xp);
        gs.say("You make " + ItemInfo::a(name) + ".");
        _set_result(eng::strf("+1 %s   (+%d xp)", name.c_str(), r.xp), Tone::good);
        if (Unlocks::is_stew(recipe)) gs.stat_add("stews");
        if (!r.buff.empty()) {
            gs.drink(Json{{"boost", r.buff}});
            gs.stat_add("feasts");
            // The accuracy is a fraction shown as a percentage. It is rounded because 0.29 * 100
            // comes out slightly under 29 in floating point, and cutting it off would show 28.
            gs.say(eng::strf("A feast! +%d max hit, +%d%% hit chance for a while.", eng::jint(r.buff, "hit", 0),
                             round_int(eng::jnum(r.buff, "acc", 0.0) * 100.0)));
        }
    }
    _effects(recipe, r.burnt);
    // The inventory and perhaps the level have changed, so the rows that can be made, the counts
    // and the buttons are worked out again.
    refresh();
    return m;
}

// Called from _make() after the ingredient check and with the inputs already taken, so it should
// not be called on its own.
CraftScreen::Made CraftScreen::_reforge_one(const Json& recipe) {
    GameState& gs = *_env.state;
    const std::string id = eng::jstr(recipe, "output");
    const int stars = gs.reforge(id);
    // A negative star count means the reforge did not happen, so the inputs go back. The empty
    // Made has ok false, which process() passes on to the batch as a failed craft.
    if (stars < 0) {
        _give_back(eng::jobj(recipe, "inputs"));
        refresh();
        return {};
    }
    _play("craft_done");
    const int xp = eng::jint(recipe, "xp", 0);
    gs.add_xp("smithing", xp);
    const std::string name = CraftPlan::item_name(gs.data().items, id);
    const std::string shown = Unlocks::star_text(gs.data().unlocks, stars);
    gs.say(eng::strf("%s reforged: %s.", name.c_str(), shown.c_str()));
    _set_result(eng::strf("%s  %s   (+%d xp)", name.c_str(), shown.c_str(), xp), Tone::good);
    _effects(recipe, false);
    refresh();  // the next reforge at its new stars and cost
    Made m;
    m.ok = true;
    m.result.output = id;
    m.result.xp = xp;
    return m;
}

// Needs a state whenever there is a stage; both callers have used theirs by this point.
void CraftScreen::_effects(const Json& recipe, bool burnt) {
    if (_env.stage) {
        const Json& items = _env.state->data().items;
        const std::string out = eng::jstr(recipe, "output");
        _env.stage->station_burst(_station, puff_color(_station, items.contains(out) ? items[out] : eng::empty_object()),
                                  burnt);
    }
    if (!_env.stage || !tree()) return;
    // The icon jumps to 1.3 times its size and shrinks back to 1.0 in 0.15 seconds. The tween ends
    // at exactly 1.0, so repeated crafts do not leave it larger.
    _icon->set_scale({1.3f, 1.3f});
    eng::TextureRect* icon = _icon;
    create_tween()->tween([icon](float s) { icon->set_scale({s, s}); }, 1.3f, 1.0f, 0.15);
}

bool CraftScreen::input(const eng::InputEvent& e) {
    if (!visible()) return false;
    if (e.is_action_pressed("ui_cancel")) {
        // During a batch cancel takes two presses: the first stops the work and keeps the window
        // open, the second closes it.
        if (_batch.busy()) stop();
        else close();
        return true;
    }
    // Repeats from a held key are dropped, so holding A does not start and stop a batch in turn.
    // Combinations with Ctrl or Alt are left for others to handle.
    if (e.kind != eng::InputKind::key || !e.pressed || e.echo || e.ctrl() || e.alt()) return false;
    switch (e.key) {
    case 'm': make_selected(); return true;
    case 'a': make_all_selected(); return true;
    // Counts as handled even when no batch runs, so the letter does not reach anything behind the
    // window.
    case 's': stop(); return true;
    // Unlike cancel, this closes at once even in the middle of a batch, since close() ends it
    // first.
    case '\b': close(); return true;  // Backspace
    default: return false;
    }
}
