/*
 * Runs the shared life of a list screen: the derived constructor fills the card and ends with
 * _finish(), then open() and close() show it and pause or resume the tree. Input goes to the view
 * first, and the widgets are then redrawn from the view's state through _show() or
 * _show_selection(). The view exists only when a game state was given, so the code here tests for
 * it before each use.
 */
#include "ui/monster_screen.hpp"

#include "engine/scene/scene_tree.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/widgets.hpp"
#include "ui/backdrop.hpp"
#include "ui/monster_rows.hpp"
#include "ui/nest_view.hpp"
#include "ui/party_view.hpp"
#include "ui/ui_theme.hpp"

template <class View>
MonsterScreen<View>::MonsterScreen(Env env, const char* name, std::string close_action)
    : eng::CanvasLayer(LAYER, name), _env(std::move(env)), _close_action(std::move(close_action)) {
    set_visible(false);
    // The screen pauses the tree itself, so it has to keep processing while paused or it could not
    // be closed.
    set_process_mode(eng::ProcessMode::always);
    if (_env.state) _view = std::make_unique<View>(*_env.state, _env.sound);
    _root = add<eng::Control>("Root");
    _content = MonsterRows::dim_card(_root);
}

// Must run in the derived constructor: _list is null until then, and select() uses it unchecked.
template <class View>
eng::ItemList* MonsterScreen<View>::_add_list(eng::Vec2 min) {
    _list = _content->add<eng::ItemList>("List");
    _list->set_custom_minimum_size(min);
    _list->set_size_flags_v(eng::SIZE_EXPAND_FILL);
    _list->focus_mode = eng::FocusMode::all;
    _list->item_selected.connect([this](int r) { select(r); }).release();
    _list->item_activated.connect([this](int r) {
        // Activation selects first, because pick_selected() works on the view's selection and not
        // on the row passed in.
        select(r);
        pick_selected();
    }).release();
    UiTheme::touch_scroll(_list);
    return _list;
}

template <class View>
eng::Button* MonsterScreen<View>::_add_buttons(const char* pick_label, const char* own_label, const char* own_name,
                                               std::function<void()> own) {
    auto* row = _content->add<eng::HBox>("Buttons");
    row->add<eng::Button>(pick_label, "Pick")->pressed.connect([this] { pick_selected(); }).release();
    auto* b = row->add<eng::Button>(own_label, own_name);
    b->pressed.connect(std::move(own)).release();
    row->add<eng::Button>("Back", "Back")->pressed.connect([this] { close(); }).release();
    return b;
}

// Comes after the buttons are added, so that the root handed to hook_buttons already holds them.
template <class View>
void MonsterScreen<View>::_finish() {
    Backdrop::attach(_root, UiTheme::card_of(_content), [this] { close(); });
    if (_env.hook_buttons) _env.hook_buttons(_root);
}

template <class View>
eng::Control* MonsterScreen<View>::card() const {
    return UiTheme::card_of(_content);
}

template <class View>
void MonsterScreen<View>::open() {
    // The view starts over before _show() reads it, so the list never appears with the state of
    // the last visit.
    if (_view) _view->open();
    _show();
    set_visible(true);
    // The tree is null while the layer is not in one; the screen then opens without pausing.
    if (eng::SceneTree* t = tree()) t->set_paused(true);
    UiTheme::focus_first(_root);
}

template <class View>
void MonsterScreen<View>::close() {
    set_visible(false);
    if (eng::SceneTree* t = tree()) t->set_paused(false);
}

template <class View>
void MonsterScreen<View>::refresh() {
    if (_view) _view->refresh();
    _show();
}

template <class View>
void MonsterScreen<View>::select(int row) {
    if (!_view) return;
    _view->select(row);
    // The list takes the row back from the view, which may have refused the one asked for. The
    // rows stay as they are, so just the selection's details are redrawn.
    _list->select(_view->selected());
    _show_selection();
}

template <class View>
void MonsterScreen<View>::pick_selected() {
    if (_view) _view->pick_selected();
    _show();
}

template <class View>
bool MonsterScreen<View>::input(const eng::InputEvent& e) {
    if (!visible()) return false;
    // Consumed here: Escape is "menu" too, and would open the pause menu behind.
    if (e.is_action_pressed("ui_cancel") || (!_close_action.empty() && e.is_action_pressed(_close_action))) {
        close();
        return true;
    }
    return false;
}

// The member bodies live in this source file, so each view type needs its own line here; a screen
// over another view would fail to link.
template class MonsterScreen<PartyView>;
template class MonsterScreen<NestView>;
