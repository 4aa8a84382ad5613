/*
 * Builds the widgets once in the constructor and from then on copies a PartyView's state into
 * them. _show redraws the title, rows and selection details, while _show_selection alone refreshes
 * what depends on the selected monster. Using the lens goes to the view first and redraws
 * afterwards, whether it was refused or not.
 */
#include "ui/party_screen.hpp"

#include <algorithm>

#include "engine/ui/containers.hpp"
#include "engine/ui/widgets.hpp"
#include "ui/ui_theme.hpp"

namespace {

// The label breaks lines at line feeds and would draw a carriage return as a letter.
std::string without_cr(std::string s) {
    std::erase(s, '\r');
    return s;
}

}  // namespace

PartyScreen::PartyScreen(Env env) : MonsterScreen(std::move(env), "PartyScreen", "party") {
    _title = static_cast<eng::Label*>(_content->add_child(UiTheme::title(PartyView::TITLE)));
    _add_list({320, 200});
    // Columns line up only in the monospace cut.
    if (eng::FontRef mono = UiTheme::mono_font()) _list->add_theme_font_override("font", mono);
    _note = _content->add<eng::Label>("", "Note");
    _note->set_autowrap(true);
    _note->set_custom_minimum_size({320, 40});
    _lens = _add_buttons("Pick", "Use lens (0)", "Lens", [this] { use_lens_selected(); });
    _finish();
}

eng::Control* PartyScreen::book_trim() { return _content; }

std::string PartyScreen::use_lens_selected() {
    // An empty string comes back both for a lens that was used and for a screen that has no view
    // yet.
    const std::string why = _view ? _view->use_lens_selected() : "";
    _show();
    return why;
}

void PartyScreen::_show() {
    if (!_view) return;
    _title->set_text(_view->title());
    MonsterRows::fill(_list, _view->rows(), _view->selected());
    _show_selection();
}

void PartyScreen::_show_selection() {
    if (!_view) return;
    // The view joins the note's lines with "\r\n", so dropping the '\r' leaves the line feed that
    // breaks the line.
    _note->set_text(without_cr(_view->note()));
    _lens->set_text(_view->lens_label());
    _lens->set_disabled(!_view->lens_enabled());
}
