// The button sounds of every screen: the one place where the sound service meets the UI toolkit.
#include "core/sfx.hpp"
#include "engine/ui/widgets.hpp"

namespace {

template <class F>
void each_below(eng::Node& root, F&& f) {
    for (const auto& c : root.children()) {
        f(*c);
        each_below(*c, f);
    }
}

}  // namespace

void Sfx::hook_buttons(eng::Node& root) {
    std::weak_ptr<char> life = _life;
    each_below(root, [&](eng::Node& n) {
        auto* b = dynamic_cast<eng::Button*>(&n);
        if (!b || b->is_in_group(HOOKED)) return;
        b->add_to_group(HOOKED);
        b->hold(b->focus_entered.connect([this, life] {
            if (!life.expired()) play("ui_move");
        }));
        // The text is read at the press: a button relabelled "Back" later plays "ui_back".
        b->hold(b->pressed.connect([this, life, b] {
            if (!life.expired()) play(press_event(b->text()));
        }));
    });
}
