/*
 * Builds a panel with a label inside it and passes every setter on to one of the two. A change in
 * a child makes the control work out its minimum size again from the panel, so the backing follows
 * the text.
 */
#include "ui/hud/hud_line.hpp"

#include <algorithm>

#include "ui/hud/hud_look.hpp"

HudLine::HudLine(std::string name, eng::Color backing, int wrap_px) : eng::Control(std::move(name)), _wrap(wrap_px) {
    mouse_filter = eng::MouseFilter::ignore;
    set_size_flags_h(eng::SIZE_SHRINK_BEGIN);  // the backing hugs the text, not the column
    _panel = add<eng::Panel>("backing");
    _panel->mouse_filter = eng::MouseFilter::ignore;
    _panel->set_full_rect();
    _panel->add_theme_style_override("panel", eng::StyleBox::flat(backing, {0, 0, 0, 0}, 0, 0, HudLook::CORNER)
                                                  .set_margins(4, 2, 4, 2));
    _label = _panel->add<eng::Label>("", "text");
    _label->set_font_size(HudLook::FONT);
    _label->color = HudLook::TEXT;
    if (_wrap > 0) _label->set_autowrap(true);
}

void HudLine::set_text(std::string t) {
    if (t == _label->text()) return;
    // The label's minimum width is the text's own width, capped at _wrap: with 230, a 100 px text
    // asks for 100 and a 400 px text for 230.
    if (_wrap > 0) {
        const int w = eng::text_width(_label->get_theme_font(), t, _label->effective_font_size());
        _label->set_custom_minimum_size({float(std::min(_wrap, w)), 0});
    }
    _label->set_text(std::move(t));
}

void HudLine::set_color(eng::Color c) { _label->color = c; }
eng::Color HudLine::color() const { return _label->color.value_or(HudLook::TEXT); }
void HudLine::set_shown(bool on) { _panel->set_visible(on); }
