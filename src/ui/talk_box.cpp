/*
 * Shows a list of lines one by one and pauses the scene tree until the box closes. open() stores
 * the lines and a close action, advance() steps `_index` through them, and stepping past the last
 * one ends in close(). The widgets ignore the mouse, so key, click and tap presses are all handled
 * in unhandled_input().
 */
#include "ui/talk_box.hpp"

#include <utility>

#include "engine/input/event.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/widgets.hpp"
#include "ui/hud/hud_look.hpp"

namespace {

// text() returns a reference, so it needs an empty string that outlives the call when `_index` is
// past the last line.
const std::string NONE;
constexpr eng::Color BACK = eng::Color::rgba8(22, 18, 28, 230);

bool is_move(const eng::InputEvent& e) {
    for (const char* a : {"move_up", "move_down", "move_left", "move_right"})
        if (e.is_action_pressed(a)) return true;
    return false;
}

}  // namespace

TalkBox::TalkBox(std::function<void(const std::string&)> play)
    : eng::CanvasLayer(LAYER, "TalkBox"), _play(std::move(play)) {
    set_visible(false);
    // The box pauses the tree itself, and must still receive the presses that end the pause.
    set_process_mode(eng::ProcessMode::always);
    auto* root = add<eng::Control>("Root");
    root->set_full_rect();
    root->mouse_filter = eng::MouseFilter::ignore;
    _panel = root->add<eng::Panel>("Panel");
    // Presses on the panel fall through to the one handler, so a tap advances once.
    _panel->mouse_filter = eng::MouseFilter::ignore;
    _panel->set_anchors(0, 1, 1, 1);
    // Measured from the bottom edge: the top lies at -8 - 76 = -84 and the bottom at -8, which
    // leaves a panel 76 high.
    _panel->set_offsets(SIDE, -BOTTOM - HEIGHT, -SIDE, -BOTTOM);
    _panel->add_theme_style_override("panel", eng::StyleBox::flat(BACK, {0, 0, 0, 0}, 0, 0, HudLook::CORNER));
    auto* col = _panel->add<eng::VBox>("Column");
    col->mouse_filter = eng::MouseFilter::ignore;
    col->set_full_rect();
    col->set_offsets(8, 6, -8, -6);
    _name = col->add<eng::Label>("", "Name");
    _name->color = HudLook::GOLD;
    _line = col->add<eng::Label>("", "Line");
    _line->set_autowrap(true);
    _line->color = HudLook::TEXT;
    _line->set_size_flags_v(eng::SIZE_EXPAND_FILL);
    auto* hint = col->add<eng::Label>(HINT, "Hint");
    hint->h_align = eng::HAlign::right;
    hint->modulate = eng::Color{1, 1, 1, 0.6f};
    for (eng::Control* c : {static_cast<eng::Control*>(_name), static_cast<eng::Control*>(_line), static_cast<eng::Control*>(hint)})
        c->mouse_filter = eng::MouseFilter::ignore;
}

const std::string& TalkBox::text() const { return _index < _lines.size() ? _lines[_index] : NONE; }
const std::string& TalkBox::speaker() const { return _name->text(); }
eng::Control* TalkBox::panel() const { return _panel; }

void TalkBox::_show() { _line->set_text(text()); }

// Both the lines and the action are stored, because they are used long after this call returns. An
// empty list shows the name over a blank line, and the first advance closes the box.
void TalkBox::open(const std::string& npc_name, const std::vector<std::string>& lines, std::function<void()> on_close) {
    _name->set_text(npc_name);
    _lines = lines;
    _index = 0;
    _on_close = std::move(on_close);
    _show();
    set_visible(true);
    if (_play) _play("talk");
    if (eng::SceneTree* t = tree()) t->set_paused(true);
}

void TalkBox::advance() {
    if (!is_open()) return;
    // With two lines, the first advance moves to index 1 and shows the second line; the next
    // reaches 2 and closes.
    if (++_index < _lines.size()) return _show();
    close();
}

void TalkBox::close() {
    // Hiding and resuming come before the close action. If the action opens the box again, the new
    // pause and visibility then stand instead of being undone here.
    set_visible(false);
    if (eng::SceneTree* t = tree()) t->set_paused(false);
    // Taken out first: the action may open the box again with a close action of its own.
    if (std::function<void()> action = std::exchange(_on_close, nullptr)) action();
    // Emitted after the action, so listeners may find the box already open again.
    closed.emit();
}

bool TalkBox::unhandled_input(const eng::InputEvent& e) {
    if (!is_open()) return false;
    if (e.is_action_pressed("interact") || e.is_action_pressed("ui_accept")) {
        advance();
        return true;
    }
    if (e.is_action_pressed("ui_cancel")) {
        close();
        return true;
    }
    if (is_move(e)) {
        // Walking away ends the whole talk, including lines not yet shown.
        close();
        return false;  // the step goes on to the game
    }
    // A mouse event that stems from a touch is left out, since the touch branch handles the tap
    // and counting both would skip a line.
    const bool click = e.kind == eng::InputKind::mouse_button && e.pressed && e.button == 1 && !e.from_touch;
    const bool tap = e.kind == eng::InputKind::touch && e.pressed;
    if (click || tap) {
        advance();
        return true;
    }
    return false;
}
