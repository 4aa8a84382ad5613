/*
 * Lays a button grid, or one panel in its place, over a dimmed game and pauses the scene tree
 * while it shows. Opening records the tree's pause state and closing writes it back, so both run
 * through toggle. _panel names the panel on show and is empty while the grid is up, which is how
 * input knows whether a cancel belongs to it. Presses that act on the running scene fetch it anew,
 * ask for a refusal first, and close the menu before opening anything in the world.
 */
#include "ui/pause_menu.hpp"

#include "core/cloud_save.hpp"
#include "core/game_state.hpp"
#include "core/services.hpp"
#include "core/sound_sink.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/widgets.hpp"
#include "ui/pause_panel.hpp"
#include "ui/pause_rules.hpp"
#include "ui/ui_theme.hpp"

// With an empty Env there is no service, sound or scene, so the code tests each of them before
// use.
PauseMenu::PauseMenu() : PauseMenu(Env{}) {}

PauseMenu::PauseMenu(Env env) : eng::CanvasLayer(LAYER, "PauseMenu"), _env(std::move(env)) {
    set_visible(false);
    // The menu pauses the tree itself, so it has to keep processing while paused or its buttons
    // could not close it again.
    set_process_mode(eng::ProcessMode::always);
    _root = add<eng::Control>("Root");
    _root->set_full_rect();
    // The dim takes the pointer, so nothing under the menu is clicked through it.
    auto* dim = _root->add<eng::ColorBox>(eng::Color(0, 0, 0, DIM_ALPHA), "Dim");
    dim->set_full_rect();
    // A card under the grid: the main menu's buttons show through the dim.
    _column = UiTheme::card(_root);
    _title = static_cast<eng::Label*>(_column->add_child(UiTheme::title("PAUSED")));
    _title->h_align = eng::HAlign::center;
    _grid = _column->add<eng::Grid>(PauseRules::columns(false), "Grid");
    _grid->add_theme_constant_override("h_separation", 4);
    _grid->add_theme_constant_override("v_separation", 4);
    for (std::string_view name : PauseRules::BUTTONS) {
        auto* b = _grid->add<eng::Button>(std::string(name), std::string(name));
        // The captured name is a view of a string literal in BUTTONS, so it stays valid as long as
        // the button does.
        b->hold(b->pressed.connect([this, name] { press(name); }));
        _buttons.emplace_back(name, b);
    }
    if (_env.services)
        for (std::string_view name : PauseRules::PANELS) {
            auto it = _env.services->pause_panels.find(name);
            // A missing factory, an empty one, or one that makes nothing leaves no entry in
            // _panels. _refresh then hides the button for that panel.
            if (it == _env.services->pause_panels.end() || !it->second) continue;
            std::unique_ptr<PausePanel> made = it->second(*_env.services);
            if (!made) continue;
            // The root owns the panel from here on; _panels keeps only a plain pointer for lookup
            // by name.
            PausePanel* p = static_cast<PausePanel*>(_root->add_child(std::move(made)));
            p->set_visible(false);
            p->hold(p->closed.connect([this] { _show_grid(); }));
            _panels.emplace(std::string(name), p);
        }
    // Comes last, when the grid and the panels are already part of this node.
    if (_env.services && _env.services->sfx) _env.services->sfx->hook_buttons(*this);
}

PauseMenu::~PauseMenu() = default;

void PauseMenu::toggle() {
    if (!is_open()) _open();
    else _close();
}

void PauseMenu::_open() {
    eng::SceneTree* t = tree();
    // Read before pausing, or the menu would remember its own pause. Opened over a game that was
    // already paused, it stores true and closing leaves the game paused.
    _was_paused = t && t->paused();
    if (t) t->set_paused(true);
    set_visible(true);
    // Columns and visible buttons are settled before _show_grid gives the focus to Resume.
    _refresh();
    _show_grid();
    // After the focus moved, so the opening is the sound heard last.
    if (_env.sound) _env.sound->play("menu_open");
}

void PauseMenu::_close() {
    set_visible(false);
    for (auto& [name, p] : _panels) p->set_visible(false);
    _panel.clear();
    if (_env.sound) _env.sound->play("menu_close");
    if (eng::SceneTree* t = tree()) t->set_paused(_was_paused);
}

// The touch layout is read at every opening: a phone can plug in a keyboard.
void PauseMenu::_refresh() {
    const bool touch = UiTheme::is_touch();
    _grid->set_columns(PauseRules::columns(touch));
    // Five rows of touch-high buttons: a tighter gap keeps the card unscaled at 640x360.
    _grid->add_theme_constant_override("v_separation", touch ? 2 : 4);
    // Without services, phone and has_update keep their false defaults, so "Get update" stays
    // hidden.
    PauseRules::Shown at;
    at.in_world = in_world();
    if (Services* s = _env.services) {
        at.phone = s->is_mobile && s->is_mobile();
        at.has_update = s->cloud_save && !s->cloud_save->update_version().empty();
    }
    at.has_panel = [this](std::string_view p) { return _panels.find(p) != _panels.end(); };
    for (auto& [name, b] : _buttons) {
        // The label can differ from the bare name, which is why button() searches the stored names
        // and not the texts.
        b->set_text(UiTheme::with_key(name, touch));
        b->set_custom_minimum_size({0, touch ? UiTheme::TOUCH_MIN : 0.0f});
        b->set_visible(PauseRules::shows(name, at));
    }
}

void PauseMenu::_show_grid() {
    for (auto& [name, p] : _panels) p->set_visible(false);
    _panel.clear();
    _title->set_visible(true);
    _grid->set_visible(true);
    if (eng::Button* resume = button("Resume")) resume->grab_focus();
}

void PauseMenu::_show_panel(std::string_view name) {
    auto it = _panels.find(name);
    // An unknown name returns before anything is hidden, so whatever was on show stays.
    if (it == _panels.end()) return;
    _title->set_visible(false);
    _grid->set_visible(false);
    for (auto& [n, p] : _panels) p->set_visible(p == it->second);
    _panel = it->first;
    // Called once the panel is visible, at each showing, because this is also where a panel
    // re-reads what it displays.
    it->second->focus_first();
}

bool PauseMenu::in_world() const { return tree() && tree()->root()->find_child("World") != nullptr; }

void PauseMenu::open_panel(const std::string& which) {
    // Opening comes first because it ends by showing the grid, which would hide a panel shown
    // earlier.
    if (!is_open()) toggle();
    // panel_for turns an unknown name into "settings", so even an empty string asks for the
    // settings panel.
    _show_panel(PauseRules::panel_for(which));
}

eng::Control* PauseMenu::card() const { return UiTheme::card_of(_column); }

eng::Button* PauseMenu::button(std::string_view name) const {
    for (const auto& [n, b] : _buttons)
        if (n == name) return b;
    return nullptr;
}

std::vector<std::string_view> PauseMenu::shown_buttons() const {
    std::vector<std::string_view> out;
    for (const auto& [n, b] : _buttons)
        if (b->visible()) out.push_back(n);
    return out;
}

PausePanel* PauseMenu::panel_node(std::string_view name) const {
    auto it = _panels.find(name);
    return it == _panels.end() ? nullptr : it->second;
}

// Esc and the pad's B in a panel go back to the grid and reach nothing else; the pad's Start is
// only "menu", so it passes on and closes the whole menu.
bool PauseMenu::input(const eng::InputEvent& e) {
    if (!is_open() || _panel.empty() || !e.is_action_pressed("ui_cancel")) return false;
    // The handler connected in the constructor shows the grid and empties _panel, so the next
    // cancel returns false here and passes on.
    if (PausePanel* p = panel_node(_panel)) p->closed.emit();
    return true;
}

void PauseMenu::_say(std::string_view text) {
    if (_env.services && _env.services->game_state) _env.services->game_state->say(text);
}

// Never returns null: without a scene the caller gets the base PauseScene, whose answers lead to a
// refusal, so callers need no test of their own.
std::unique_ptr<PauseScene> PauseMenu::_scene() const {
    std::unique_ptr<PauseScene> s = _env.scene ? _env.scene() : nullptr;
    return s ? std::move(s) : std::make_unique<PauseScene>();
}

void PauseMenu::press(std::string_view name) {
    // A press while the menu is hidden is ignored; otherwise the toggle calls below would open it.
    if (!is_open()) return;
    if (name == "Resume") {
        toggle();
    } else if (name == "Save") {
        _save();
    } else if (name == "Go to camp") {
        _go_camp();
    } else if (const PauseRules::WorldScreen* w = PauseRules::world_screen(name)) {
        _open_world_screen(w->member, w->tab);
    } else if (name == "Edit") {
        _edit();
    } else if (const std::string_view p = PauseRules::panel_of(name); !p.empty()) {
        _show_panel(p);
    } else if (name == "Main Menu") {
        // Must precede toggle, because closing writes _was_paused into the tree. A game found
        // paused would otherwise carry its pause into the main menu.
        _was_paused = PauseRules::paused_after(_was_paused, true);
        toggle();
        if (_env.main_menu) _env.main_menu();
    } else if (name == "Get update") {
        const std::string url = _env.services && _env.services->cloud_save ? _env.services->cloud_save->apk_url() : "";
        // Without an address or an opener the press does nothing, and the menu stays open in
        // either case.
        if (!url.empty() && _env.open_url) _env.open_url(url);
    } else if (name == "Quit") {
        if (_env.quit) _env.quit();
    }
}

void PauseMenu::_save() {
    std::unique_ptr<PauseScene> scene = _scene();
    const GameState* gs = _env.services ? _env.services->game_state.get() : nullptr;
    // A scratch game never writes: refuse before trying, and stay open.
    const std::string_view no = PauseRules::save_refusal(scene->is_world() && gs, gs && gs->autosave);
    if (!no.empty()) {
        _say(no);
        return;
    }
    const bool ok = scene->save();
    _say(ok ? PauseRules::SAVED : PauseRules::SAVE_FAILED);
    // services needs no test: save_refusal passes only with a GameState, and that came from
    // services. The upload follows a successful write only.
    if (ok && _env.services->cloud_save) _env.services->cloud_save->push();
    // A failed write closes the menu too, after its message; only a refusal keeps it open.
    toggle();
}

void PauseMenu::_open_world_screen(std::string_view member, std::string_view tab) {
    std::unique_ptr<PauseScene> scene = _scene();
    const bool world = scene->is_world();
    // has_screen makes the screen if needed, so it is asked only when the scene is a world.
    const std::string_view no = PauseRules::screen_refusal(world, world && scene->has_screen(member), scene->in_battle());
    if (!no.empty()) {
        _say(no);
        return;
    }
    // Closing first restores the old pause state before the screen opens; done afterwards, it
    // would undo a pause the screen had set.
    toggle();
    const std::string t(tab);
    // The book is preferred when it has the tab; otherwise the screen opens on its own.
    if (scene->has_book_tab(t)) scene->open_book(t);
    else scene->open_screen(member);
}

void PauseMenu::_edit() {
    std::unique_ptr<PauseScene> scene = _scene();
    const bool world = scene->is_world();
    // The editor is refused on the same terms as a world screen: no world or no such member first,
    // then a running fight.
    const std::string_view no =
        PauseRules::screen_refusal(world, world && scene->has_screen(PauseRules::EDIT_MEMBER), scene->in_battle());
    if (!no.empty()) {
        _say(no);
        return;
    }
    toggle();
    scene->open_editor(std::string(PauseRules::EDIT_TAB));
}

void PauseMenu::_go_camp() {
    std::unique_ptr<PauseScene> scene = _scene();
    // The base PauseScene answers false, so this one question also covers having no world.
    if (!scene->can_go_camp()) {
        _say(PauseRules::NOT_HERE);
        return;
    }
    // As with the screens, the pause state is put back before the scene acts.
    toggle();
    scene->go_camp();
}
