#pragma once
// A screen's tree over a new character with an empty bag and no weapon, the game's font, and the
// state's log of signals, messages and sounds.
#include <string>
#include <vector>

#include "core/state/state_fixture.hpp"
#include "engine/input/event.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/font.hpp"
#include "engine/ui/theme.hpp"
#include "engine/ui/ui_root.hpp"
#include "engine/ui/widgets.hpp"

namespace test {

// A pressed input action, as the input map sends it.
inline eng::InputEvent pressed_action(const char* name) {
    eng::InputEvent i;
    i.kind = eng::InputKind::action;
    i.action = name;
    i.pressed = true;
    return i;
}

// The first button under n with that text, or null.
inline eng::Button* find_button(eng::Node* n, const std::string& text) {
    if (auto* b = dynamic_cast<eng::Button*>(n); b && b->text() == text) return b;
    for (size_t i = 0; i < n->child_count(); ++i)
        if (eng::Button* found = find_button(n->child(i), text)) return found;
    return nullptr;
}

struct ScreenFixture {
    StateFixture state;
    eng::SceneTree tree;
    eng::UiRoot ui{tree};

    ScreenFixture() {
        eng::Theme::set_default_theme(nullptr);
        eng::Theme::default_theme()->default_font = eng::Font::load(QUARROW_SOURCE_DIR "/assets/fonts/quarrow.ttf");
        tree.set_canvas_size(640, 360);
        gs().new_game();
        gs().inventory = eng::Json::object();
        gs().weapon.clear();
    }
    ~ScreenFixture() { eng::Theme::set_default_theme(nullptr); }
    GameState& gs() { return state.gs(); }
    // After the screen is made: the log starts empty.
    void listen() {
        state.record();
        state.log.clear();
    }
    // The log's lines that begin with prefix, without it.
    std::vector<std::string> heard(const char* prefix) const {
        std::vector<std::string> out;
        for (const std::string& l : state.log.lines)
            if (l.rfind(prefix, 0) == 0) out.push_back(l.substr(std::string(prefix).size()));
        return out;
    }
};

}  // namespace test
