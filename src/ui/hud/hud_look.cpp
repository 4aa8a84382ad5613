#include "ui/hud/hud_look.hpp"

#include "engine/util/color.hpp"

namespace HudLook {

eng::Color backing(const eng::Json& theme) {
    eng::Rgba8 c;
    if (const eng::Json* v = eng::jget(theme, "hud_backing"); v && v->is_string() && eng::parse_html_color(v->get<std::string>(), c))
        return eng::to_color(c);
    return {0, 0, 0, 0.45f};
}

}  // namespace HudLook
