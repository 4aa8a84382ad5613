/*
 * Lists the held seeds for one plot cell and hands the chosen one to the planting callback. open()
 * rebuilds _rows and the visible list in the same order, so a list index is also an index into
 * _rows, which plant() relies on. A refused row leaves the picker up with a message; an attempt at
 * planting closes it.
 */
#include "ui/seed_picker/seed_picker.hpp"

#include "core/services.hpp"
#include "engine/input/event.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/containers.hpp"
#include "engine/util/strings.hpp"
#include "ui/backdrop.hpp"
#include "ui/ui_theme.hpp"

SeedPicker::SeedPicker(Services& services, Plant plant_fn)
    : eng::CanvasLayer(LAYER, "SeedPicker"), _s(services), _plant(std::move(plant_fn)) {
    set_visible(false);
    set_process_mode(eng::ProcessMode::always);
    eng::Control* root = Backdrop::shaded_root(this, 0.55f);
    eng::VBox* card = UiTheme::card(root);
    card->add_child(UiTheme::title("PLANT WHAT?"));
    _list = card->add<eng::ItemList>("Seeds");
    _list->set_auto_height(true);
    _list->set_custom_minimum_size({150, 0});
    UiTheme::touch_scroll(_list);
    _list->hold(_list->item_activated.connect([this](int i) { plant(i); }));
    _msg = card->add<eng::Label>("", "Message");
    _msg->color = UiTheme::color_or("muted", eng::Color(0.6f, 0.6f, 0.65f, 1));
    auto* buttons = card->add<eng::HBox>("Buttons");
    auto* ok = buttons->add<eng::Button>("Plant", "Plant");
    ok->hold(ok->pressed.connect([this] { plant(_list->selected()); }));
    auto* cancel = buttons->add<eng::Button>("Cancel", "Cancel");
    cancel->hold(cancel->pressed.connect([this] { close(); }));
    Backdrop::attach(root, card, [this] { close(); });
    if (_s.sfx) _s.sfx->hook_buttons(*root);
}

const std::string& SeedPicker::message() const { return _msg->text(); }

void SeedPicker::open(Cell c) {
    _cell = c;
    _rows.clear();
    if (GameState* gs = _s.game_state.get())
        _rows = Farming::seed_rows(gs->inventory, gs->skill_level("farming"), _s.data->crops, _s.data->items);
    _list->clear();
    int first = -1;
    for (size_t i = 0; i < _rows.size(); ++i) {
        const Farming::SeedRow& r = _rows[i];
        std::string text = eng::strf("%s x%lld", r.name.c_str(), static_cast<long long>(r.have));
        // A seed above the player's level stays listed with the level it needs: three held of a
        // level 10 seed end in "x3   Farming 10".
        if (!r.ok) text += eng::strf("   Farming %d", r.level);
        const eng::TextureRegion icon = _s.art ? _s.art->texture("items", r.seed) : eng::TextureRegion{};
        _list->add_item(std::move(text), icon);
        if (!r.ok) _list->set_item_disabled(i, true);
        // Stays -1 when no row can be planted, so nothing plantable is preselected.
        if (r.ok && first < 0) first = int(i);
    }
    _msg->set_text("");
    set_visible(true);
    if (eng::SceneTree* t = tree()) t->set_paused(true);
    _list->select(first);
    _list->grab_focus();
}

void SeedPicker::close() {
    set_visible(false);
    if (eng::SceneTree* t = tree()) t->set_paused(false);
}

bool SeedPicker::plant(int row) {
    // Catches a negative row, meaning no selection, as well as one past the end.
    if (row < 0 || size_t(row) >= _rows.size()) {
        _msg->set_text("Pick a seed.");
        return false;
    }
    // A copy, so the row stays valid whatever the callback does to _rows.
    const Farming::SeedRow r = _rows[size_t(row)];
    // Checked here too, since the Plant button and direct callers pass a row without looking at
    // its disabled mark.
    if (!r.ok) {
        _msg->set_text(eng::strf("You need Farming %d for that.", r.level));
        if (_s.sfx) _s.sfx->play("error");
        return false;
    }
    const std::string line = _plant ? _plant(_cell, r.seed) : std::string();
    // Closing comes first, so the tree runs again before the line is said.
    close();
    if (!line.empty() && _s.game_state) _s.game_state->say(line);
    // Success is read from the wording: a line starting "You plant" gives true, any other or an
    // empty one false. The callback's text is therefore part of the contract.
    return line.starts_with("You plant");
}

bool SeedPicker::input(const eng::InputEvent& e) {
    if (!visible() || !e.is_action_pressed("ui_cancel")) return false;
    close();
    return true;
}
