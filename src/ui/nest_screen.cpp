/*
 * Lays out the nest widgets and copies the view's texts and states into them; the rules and the
 * picks stay in the view. A change goes through the view and then _show().
 */
#include "ui/nest_screen.hpp"

#include "engine/ui/containers.hpp"
#include "engine/ui/widgets.hpp"
#include "ui/ui_theme.hpp"

NestScreen::NestScreen(Env env) : MonsterScreen(std::move(env), "NestScreen", "") {
    _content->add_child(UiTheme::title(NestView::TITLE));
    _info = _content->add<eng::Label>("", "Info");
    _info->set_autowrap(true);
    _info->set_custom_minimum_size({320, 0});
    _add_list({320, 170});
    _eggs = _content->add<eng::Label>("", "Eggs");
    _result = _content->add<eng::Label>("", "Result");
    _result->set_autowrap(true);
    _result->set_custom_minimum_size({320, 22});
    _breed = _add_buttons("Pick parent", "Breed", "Breed", [this] { breed(); });
    _finish();
}

// Redraws after success and failure alike, since both leave a message in the view. Without a view
// the result is a failure with no reason.
BreedCheck NestScreen::breed() {
    const BreedCheck done = _view ? _view->breed() : BreedCheck{false, ""};
    _show();
    return done;
}

void NestScreen::_show() {
    if (!_view) return;
    MonsterRows::fill(_list, _view->rows(), _view->selected());
    _eggs->set_text(_view->eggs_line());
    _result->set_text(_view->result());
    // The button follows the check made in the view's last refresh, so the view must be refreshed
    // before this runs.
    _breed->set_disabled(!_view->breed_enabled());
    _show_selection();
}

void NestScreen::_show_selection() {
    if (_view) _info->set_text(_view->info());
}
