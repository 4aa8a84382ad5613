#pragma once
// One line of the status column: text on a rounded, see-through backing. A hidden line keeps
// its place in the column, so the lines under it never jump.
#include <string>

#include "engine/ui/widgets.hpp"

class HudLine : public eng::Control {
public:
    // wrap_px > 0: the text wraps at that width.
    HudLine(std::string name, eng::Color backing, int wrap_px = 0);
    void set_text(std::string t);
    const std::string& text() const { return _label->text(); }
    void set_color(eng::Color c);
    eng::Color color() const;
    void set_shown(bool on);
    bool shown() const { return _panel->visible(); }
    eng::Label* label() const { return _label; }

protected:
    eng::Vec2 compute_minimum_size() override { return _panel->minimum_size(); }
    void child_changed(eng::Control*) override { update_minimum_size(); }

private:
    eng::Panel* _panel;
    eng::Label* _label;
    int _wrap;
};
