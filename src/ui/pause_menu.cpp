#include "ui/pause_menu.hpp"

#include "core/sound_sink.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/scene/sprite.hpp"

PauseMenu::PauseMenu(SoundSink* sound) : eng::CanvasLayer(LAYER, "PauseMenu"), _sound(sound) {
    set_visible(false);
    set_process_mode(eng::ProcessMode::always);
    _dim = add<eng::ColorRect>(eng::Vec2{640, 360}, eng::Color(0, 0, 0, DIM_ALPHA), "Dim");
}

void PauseMenu::enter_tree() {
    _fit_dim();
    if (_listening) return;
    _listening = true;
    listen(tree()->canvas_resized, [this](int, int) { _fit_dim(); });
}

void PauseMenu::_fit_dim() {
    if (tree() && _dim) _dim->size = tree()->canvas_size();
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
