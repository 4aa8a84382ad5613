#include "ui/pause_menu.hpp"

#include "core/sound_sink.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/widgets.hpp"
#include "ui/ui_theme.hpp"

PauseMenu::PauseMenu(SoundSink* sound) : eng::CanvasLayer(LAYER, "PauseMenu"), _sound(sound) {
    set_visible(false);
    set_process_mode(eng::ProcessMode::always);
    auto* root = add<eng::Control>("Root");
    root->set_full_rect();
    // The dim takes the pointer, so nothing under the menu is clicked through it.
    auto* dim = root->add<eng::ColorBox>(eng::Color(0, 0, 0, DIM_ALPHA), "Dim");
    dim->set_full_rect();
    auto* middle = root->add<eng::Center>("Middle");
    middle->set_full_rect();
    middle->mouse_filter = eng::MouseFilter::ignore;
    _column = middle->add<eng::VBox>("Menu");
    _title = static_cast<eng::Label*>(_column->add_child(UiTheme::title("PAUSED")));
    _title->h_align = eng::HAlign::center;
}

void PauseMenu::toggle() {
    eng::SceneTree* t = tree();
    if (!is_open()) {
        if (_sound) _sound->play("menu_open");
        _was_paused = t && t->paused();
        if (t) t->set_paused(true);
        _panel.clear();
        set_visible(true);
    } else {
        set_visible(false);
        _panel.clear();
        if (_sound) _sound->play("menu_close");
        if (t) t->set_paused(_was_paused);
    }
}

bool PauseMenu::in_world() const { return tree() && tree()->root()->find_child("World") != nullptr; }

void PauseMenu::open_panel(const std::string& which) {
    if (!is_open()) toggle();
    _panel = which;
}
