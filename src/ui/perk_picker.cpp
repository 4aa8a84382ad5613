/*
 * Offers the perk choices still pending for one skill, a milestone at a time, with the tree
 * paused. open loads the first pending milestone and its options into the members, and pick reads
 * the choice from there and calls open again until nothing is pending. The pause state found
 * before the first opening survives that chain and is put back by close.
 */
#include "ui/perk_picker.hpp"

#include "core/effect_sources.hpp"
#include "core/data.hpp"
#include "core/game_state.hpp"
#include "core/perks.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/widgets.hpp"
#include "engine/util/strings.hpp"
#include "ui/backdrop.hpp"
#include "ui/ui_theme.hpp"

PerkPicker::PerkPicker(Env env) : eng::CanvasLayer(LAYER, "PerkPicker"), _env(std::move(env)) {
    set_visible(false);
    // The picker pauses the tree, so it must keep processing while paused to take a choice.
    set_process_mode(eng::ProcessMode::always);
    _build();
}

eng::Control* PerkPicker::card() const { return UiTheme::card_of(_content); }

void PerkPicker::_build() {
    _root = Backdrop::shaded_root(this, SHADE);
    _content = UiTheme::card(_root);
    _title = static_cast<eng::Label*>(_content->add_child(UiTheme::title("PICK A PERK")));
    for (int i = 0; i < 2; ++i) {
        eng::Button* b = _content->add<eng::Button>("", eng::strf("Option%d", i + 1));
        b->set_custom_minimum_size({300, 0});
        b->hold(b->pressed.connect([this, i] { pick(i); }));
        _buttons[size_t(i)] = b;
    }
    _later = _content->add<eng::Button>(LATER);
    _later->hold(_later->pressed.connect([this] { close(); }));
    Backdrop::attach(_root, card(), [this] { close(); });
    if (_env.hook_buttons) _env.hook_buttons(*_root);
}

bool PerkPicker::open(const std::string& skill) {
    if (!_env.state) return false;
    const GameState& gs = *_env.state;
    const std::vector<int> pending = gs.pending_perks(skill);
    // Returns with the layer untouched; pick relies on this false to know that it should close.
    if (pending.empty()) return false;
    _skill = skill;
    _milestone = pending.front();
    const std::vector<eng::Json> opts = Perks::options(gs.data().perks, skill, _milestone);
    _title->set_text(eng::strf("%s %d: PICK A PERK", skill_title(skill).c_str(), _milestone));
    for (size_t i = 0; i < 2; ++i) {
        // A slot without an option is overwritten with an empty value, so pick cannot take one
        // left from an earlier milestone.
        _options[i] = i < opts.size() ? opts[i] : eng::Json();
        const bool has = i < opts.size();
        _buttons[i]->set_visible(has);
        if (has)
            _buttons[i]->set_text(
                eng::strf("%s\n%s", eng::jstr(opts[i], "name").c_str(), eng::jstr(opts[i], "text").c_str()));
    }
    eng::SceneTree* t = tree();
    // Recorded only when coming from hidden. On a reopening from pick the tree is paused by the
    // picker itself, and storing that would leave the game paused after closing.
    if (!visible()) _was_paused = t && t->paused();
    set_visible(true);
    UiTheme::focus_first(_root);
    if (t) t->set_paused(true);
    return true;
}

bool PerkPicker::pick(int index) {
    if (!_env.state || index < 0 || index > 1 || !_options[size_t(index)].is_object()) return false;
    const std::string why = _env.state->choose_perk(_skill, eng::jstr(_options[size_t(index)], "id"));
    // A refusal is said and leaves the same options open for another try.
    if (!why.empty()) {
        _env.state->say(why);
        return false;
    }
    // With milestones 10 and 20 pending, choosing for 10 brings up 20 once 10 is no longer
    // pending; after the last one the picker closes.
    if (!open(_skill)) close();
    return true;
}

void PerkPicker::close() {
    // A second close must not write the old pause state again, as something else may have paused
    // the tree since.
    if (!visible()) return;
    set_visible(false);
    if (eng::SceneTree* t = tree()) t->set_paused(_was_paused);
}

bool PerkPicker::input(const eng::InputEvent& e) {
    if (!visible()) return false;
    if (e.is_action_pressed("ui_cancel")) {
        close();
        return true;
    }
    return false;
}
