/*
 * Sets an object sprite's colour for a depleted, restored or gem vein node. The look's own alpha
 * is kept in `look_alpha`, apart from the see-through fade in `see_alpha`, and the drawn alpha is
 * their product.
 */
#include "world/node_look.hpp"

#include "engine/util/color.hpp"
#include "world/object_sprite.hpp"

namespace NodeLook {

eng::Color base_color(const ObjectSprite& s, const eng::Json& legend_entry) {
    if (s.prop_tint) return *s.prop_tint;
    if (!s.variant) {
        // A tint that is not a string or does not parse falls through to white.
        const eng::Json* t = eng::jget(legend_entry, "tint");
        if (t && t->is_string())
            if (auto c = eng::parse_html_color(t->get_ref<const std::string&>())) return eng::to_color(*c);
    }
    return eng::Color::white();
}

void set_depleted(ObjectSprite* s, const eng::Json& legend_entry, bool depleted) {
    if (!s) return;
    const eng::Color base = base_color(*s, legend_entry);
    // Always starts from the base colour, so repeated calls do not darken the sprite further.
    s->self_modulate = depleted ? base * DEPLETED : base;
    s->look_alpha = s->self_modulate.a;
    // A look of 0.7 behind a fade of 0.5 is drawn at 0.35.
    s->self_modulate.a = s->look_alpha * s->see_alpha;
}

void set_vein(ObjectSprite* s, const eng::Json& legend_entry, bool on, const FxHooks& fx) {
    if (!s) return;
    if (!on) {
        set_depleted(s, legend_entry, false);
        return;
    }
    // The glow replaces the base colour, tint included; switching the vein off works it out again.
    s->self_modulate = VEIN;
    s->look_alpha = VEIN.a;
    s->self_modulate.a = s->look_alpha * s->see_alpha;
    const eng::Vec2 centre{float(s->cell.x * 16 + 8), float(s->cell.y * 16 + 8)};
    fx.particles(centre, VEIN_FX, 10);
    fx.text(centre + eng::Vec2{0, -14}, "Gem vein!", VEIN_FX, 11);
}

}  // namespace NodeLook
