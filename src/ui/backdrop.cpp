/*
 * Decides whether a press falls outside a screen's card and, if so, closes the screen.
 * shaded_root() makes the root and its shade; attach() then hangs a handler on that root which
 * filters by is_press(), by the control hit and by closes().
 */
#include "ui/backdrop.hpp"

#include "engine/ui/ui_root.hpp"
#include "engine/ui/widgets.hpp"

bool Backdrop::is_press(const eng::InputEvent& e) {
    if (e.kind == eng::InputKind::touch) return e.pressed;
    return e.kind == eng::InputKind::mouse_button && e.pressed && e.button == 1 && !e.from_touch;
}

bool Backdrop::closes(const eng::InputEvent& e, const eng::Rect2& card) {
    if (!is_press(e)) return false;
    // The edges are inclusive: with GROW at 8, a card starting at x = 100 still claims a press at
    // 92, but not one at 91.
    const bool inside = e.x >= card.x - GROW && e.x <= card.right() + GROW && e.y >= card.y - GROW &&
                        e.y <= card.bottom() + GROW;
    return !inside;
}

void Backdrop::attach(eng::Control* root, eng::Control* content, std::function<void()> on_close) {
    if (!root || !content) return;
    for (size_t i = 0; i < root->child_count(); ++i)
        if (auto* box = dynamic_cast<eng::ColorBox*>(root->child(i))) box->mouse_filter = eng::MouseFilter::ignore;
    // The card may be freed before the root, so its life is checked ahead of global_rect().
    const eng::Life card = content->life();
    root->add_input_helper(root->life(), [content, card, on_close = std::move(on_close)](
                                             eng::Control& owner, const eng::InputEvent& e, eng::Vec2) {
        if (card.expired() || !is_press(e)) return false;
        // Only presses on the root itself: a control of the screen keeps its own.
        eng::UiRoot* ui = owner.ui_root();
        // This is why the shade ignores the mouse: otherwise it would be the control found here,
        // not the root.
        if (ui && ui->control_at({e.x, e.y}) != &owner) return false;
        if (!closes(e, content->global_rect())) return false;
        if (on_close) on_close();
        return true;
    });
}

eng::Control* Backdrop::shaded_root(eng::Node* layer, float alpha) {
    auto* root = layer->add<eng::Control>("Root");
    root->set_full_rect();
    root->add<eng::ColorBox>(eng::Color(0, 0, 0, alpha), "Shade")->set_full_rect();
    return root;
}
