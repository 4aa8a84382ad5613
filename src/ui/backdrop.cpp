#include "ui/backdrop.hpp"

bool Backdrop::is_press(const eng::InputEvent& e) {
    if (e.kind == eng::InputKind::touch) return e.pressed;
    return e.kind == eng::InputKind::mouse_button && e.pressed && e.button == 1 && !e.from_touch;
}

bool Backdrop::closes(const eng::InputEvent& e, const eng::Rect2& card) {
    if (!is_press(e)) return false;
    const bool inside = e.x >= card.x - GROW && e.x <= card.right() + GROW && e.y >= card.y - GROW &&
                        e.y <= card.bottom() + GROW;
    return !inside;
}
