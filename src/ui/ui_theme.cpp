/*
 * Turns the theme settings into toolkit objects, which apply merges over the default theme, and
 * offers helpers for cards, focus, removal and touch. A card goes through fit_screen, which
 * listens for the panel's own resizes and adds a FitWatch child for screen changes and entry into
 * a tree. Those paths and refit end in fit_now, where the panel is scaled and placed. The state
 * kept between calls is two font slots, each refilled when the theme binding changes.
 */
#include "ui/ui_theme.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/scene/node.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/util/files.hpp"

namespace {

constexpr eng::Color CLEAR{0, 0, 0, 0};

struct FontSlot {
    uint64_t binding = 0;  // the theme binding it was loaded for (an address could come back)
    bool tried = false;
    eng::FontRef font;
};

FontSlot& font_slot() {
    static FontSlot s;
    return s;
}

FontSlot& mono_slot() {
    static FontSlot s;
    return s;
}

// Loaded once per theme binding; a relative path is under the game root.
eng::FontRef load_once(FontSlot& s, uint64_t binding, const std::string& rel, const std::string& root) {
    // A new binding also drops the old font, so a theme that names no font gets none rather than
    // the last one's.
    if (s.binding != binding) s = FontSlot{binding, false, nullptr};
    if (!s.tried) {
        // Marked before the lookup, so a missing file is searched for once per binding, not at
        // every call.
        s.tried = true;
        if (!rel.empty()) {
            const std::string path = root.empty() ? rel : eng::join_path(root, rel);
            if (eng::file_exists(path)) s.font = eng::Font::load(path);
        }
    }
    return s.font;
}

// Watches its panel's comings into the tree: one screen-size connection per tree, and a fit
// at the end of the frame it came in.
class FitWatch : public eng::Node {
public:
    explicit FitWatch(eng::Control* panel) : eng::Node("FitWatch"), _panel(panel) {}
    void enter_tree() override {
        eng::SceneTree* t = tree();
        if (t != _watched) {
            _watched = t;
            _conn = t->canvas_resized.connect([this](int, int) { UiTheme::fit_now(_panel); });
        }
        eng::Control* panel = _panel;
        // The lambda holds the panel, not this, so it does not depend on the watcher still being
        // there at the end of the frame.
        panel->call_deferred([panel] { UiTheme::fit_now(panel); });
    }

private:
    eng::Control* _panel;  // the parent: it outlives this child
    eng::SceneTree* _watched = nullptr;
    eng::Connection _conn;
};

float layer_shift(const eng::Node* n) {
    for (const eng::Node* p = n->parent(); p; p = p->parent())
        if (auto* layer = dynamic_cast<const eng::CanvasLayer*>(p)) return layer->offset.y;
    return 0;
}

// The panel's parent's origin in the layer (controls above it, positions added up).
eng::Vec2 parent_origin(const eng::Control* c) {
    eng::Vec2 o;
    for (const eng::Control* p = c->parent_control(); p; p = p->parent_control()) o += p->position();
    return o;
}

bool list_like(const eng::Control* c) {
    // Lists and text fields take the focus first wherever they stand.
    return dynamic_cast<const eng::ItemList*>(c) || dynamic_cast<const eng::LineEdit*>(c);
}

// Searches depth first and returns the first list or text field. On the way it notes the first
// enabled button in *first_button, which the caller must set to null beforehand: with a button
// followed by a box holding a list, the list is returned and the button is merely noted. A hidden
// child, or one waiting for deletion, is skipped with everything below it.
eng::Control* first_list(eng::Node* n, eng::Button** first_button) {
    for (size_t i = 0; i < n->child_count(); ++i) {
        eng::Node* child = n->child(i);
        if (!child->visible() || child->is_queued_for_deletion()) continue;
        if (auto* c = dynamic_cast<eng::Control*>(child); c && c->focus_mode == eng::FocusMode::all) {
            if (list_like(c)) return c;
            if (auto* b = dynamic_cast<eng::Button*>(c); b && !b->disabled() && !*first_button) *first_button = b;
        }
        if (eng::Control* found = first_list(child, first_button)) return found;
    }
    return nullptr;
}

}  // namespace

eng::FontRef UiTheme::font() { return load_once(font_slot(), binding(), eng::jstr(cfg(), "font", ""), env().root_dir); }

eng::FontRef UiTheme::mono_font() { return load_once(mono_slot(), binding(), MONO_FONT, env().root_dir); }

eng::StyleBox UiTheme::box(eng::Color fill, eng::Color border, int pad, int border_w) {
    // The clear test comes first, so border_w 3 with a clear border still gives 0; a negative
    // border_w reads the setting, and 0 or more is taken as it is.
    const int w = border.a <= 0 ? 0 : border_w < 0 ? std::max(0, px("border")) : border_w;
    return eng::StyleBox::flat(fill, border, pad, w, std::max(0, px("corner")));
}

eng::ThemeRef UiTheme::build() {
    eng::ThemePalette p;
    p.text = color("text");
    p.muted = color("muted");
    p.accent = color("accent");
    p.panel = color("panel");
    p.panel_border = color("panel_border");
    p.button = color("button");
    p.button_hover = color("button_hover");
    p.button_pressed = color("button_pressed");
    p.button_border = color("button_border");
    p.list = color("list");
    p.list_selected = color("list_selected");
    p.list_hover = color("list_hover");
    p.field = color("field");
    p.slider = color("slider");
    p.slider_fill = color("slider_fill");
    p.corner = std::max(0, px("corner"));
    p.panel_border_w = std::max(0, px("border"));
    p.font_size = std::max(1, px("font_size"));
    eng::ThemeRef t = eng::Theme::from_palette(p);
    t->default_font = font();
    t->set_type_base("CardPanel", "Panel");
    t->set_style("CardPanel", "panel", box(p.panel, p.panel_border, 8));
    return t;
}

void UiTheme::apply() {
    eng::ThemeRef base = eng::Theme::default_theme();
    // Works on a copy, so the old default theme is not edited under those who hold it. Calling
    // apply again merges over the previous result: entries that build() does not write stay.
    eng::ThemeRef merged = std::make_shared<eng::Theme>(*base);
    merged->merge(*build());
    merged->default_font_size = std::max(1, px("font_size"));
    if (eng::FontRef f = font()) merged->default_font = f;
    eng::Theme::set_default_theme(merged);
}

eng::VBox* UiTheme::card(eng::Control* root, int pad) {
    auto panel = std::make_unique<eng::Panel>("Card");
    panel->theme_type = "CardPanel";
    panel->add_theme_style_override("panel", box(color("panel"), color("panel_border"), pad));
    // Four equal anchors with zero offsets make a point in the middle of root, from which the
    // panel grows evenly both ways as its content grows.
    panel->set_anchors(0.5f, 0.5f, 0.5f, 0.5f);
    panel->set_offsets(0, 0, 0, 0);
    panel->grow_h = panel->grow_v = eng::Grow::both;
    auto* content = panel->add<eng::VBox>("Content");
    content->add_theme_constant_override("separation", CARD_SEPARATION);
    eng::Control* p = static_cast<eng::Control*>(root->add_child(std::move(panel)));
    fit_screen(p);
    return content;
}

eng::Panel* UiTheme::card_of(eng::Control* content) {
    return content ? dynamic_cast<eng::Panel*>(content->parent()) : nullptr;
}

std::unique_ptr<eng::Label> UiTheme::title(std::string text) {
    auto l = std::make_unique<eng::Label>(std::move(text), "Title");
    l->set_font_size(std::max(1, px("title_size")));
    l->color = color("accent");
    return l;
}

void UiTheme::world_label(eng::Label* label, float px_size) {
    if (!label || !(px_size > 0)) return;
    label->set_font_size(16);
    // Letters are set at 16 pixels and scaled: px_size 8 gives k 0.5, a minimum width of 40
    // becomes 80 and shows as 40 again, and the outline of 6 shows as 3.
    const float k = px_size / 16.0f;
    label->set_scale({k, k});
    const eng::Vec2 min = label->custom_minimum_size();
    if (min.x > 0) label->set_custom_minimum_size({min.x / k, min.y});
    label->outline_size = 6;
}

eng::Control* UiTheme::focus_first(eng::Control* root) {
    if (!root || !root->visible()) return nullptr;
    eng::Button* button = nullptr;
    eng::Control* winner = nullptr;
    if (root->focus_mode == eng::FocusMode::all && list_like(root)) winner = root;
    if (!winner) winner = first_list(root, &button);
    if (!winner) winner = button;
    if (winner) winner->grab_focus();
    return winner;
}

// A second call for the same node in one frame does nothing. The node must not be used after this:
// outside a tree it may already be gone.
void UiTheme::discard(eng::Node* node) {
    if (!node || node->is_queued_for_deletion()) return;
    node->set_visible(false);
    eng::SceneTree* tree = node->tree();
    if (tree && node != tree->root()) {
        node->reparent(tree->root());
        node->queue_free();
        return;
    }
    // Outside a tree there is no frame end to wait for: it leaves its parent and goes now.
    if (eng::Node* parent = node->parent()) {
        parent->remove_child(node);
        return;
    }
    node->queue_free();
}

eng::Control* UiTheme::touch_min(eng::Control* control, bool wide) {
    if (!control || !is_touch()) return control;
    eng::Vec2 m = control->custom_minimum_size();
    m.y = std::max(m.y, TOUCH_MIN);
    if (wide) m.x = std::max(m.x, TOUCH_MIN);
    control->set_custom_minimum_size(m);
    return control;
}

void UiTheme::touch_scroll(eng::ItemList* list, float slop) {
    if (!list) return;
    struct Drag {
        bool down = false;
        float total = 0, last_y = 0;
    };
    auto state = std::make_shared<Drag>();
    list->add_input_helper(list->life(), [state, slop](eng::Control& owner, const eng::InputEvent& e, eng::Vec2) {
        if (e.kind == eng::InputKind::touch && e.pressed) {
            *state = Drag{true, 0, e.y};
            return false;
        }
        if (e.kind == eng::InputKind::touch_drag && state->down) {
            const float dy = e.y - state->last_y;
            state->last_y = e.y;
            // Travel adds up in both directions: 5 down and 5 back up make 10, over a slop of 8,
            // so the lift picks nothing though the finger ended where it began.
            state->total += std::abs(dy);
            eng::ScrollBar* bar = static_cast<eng::ItemList&>(owner).v_bar();
            if (bar && bar->visible()) {
                bar->set_value(bar->value() - dy);
                return true;
            }
            return false;
        }
        if (e.kind == eng::InputKind::touch && !e.pressed && state->down) {
            state->down = false;
            return state->total > slop;  // a scroll is no pick
        }
        return false;
    });
}

void UiTheme::fit_screen(eng::Control* panel) {
    // The group doubles as a mark that the panel is set up, so a second call adds no second
    // listener or watcher.
    if (!panel || panel->is_in_group(FIT_GROUP)) return;
    panel->add_to_group(FIT_GROUP);
    panel->listen(panel->resized, [panel] { fit_now(panel); });
    panel->add_child(std::make_unique<FitWatch>(panel));
}

void UiTheme::fit_now(eng::Control* panel) {
    if (!panel || panel->is_queued_for_deletion() || !panel->inside_tree()) return;
    const eng::Vec2 size = panel->size();
    const eng::Vec2 screen = panel->tree()->canvas_size();
    const auto fit = UiThemeCore::fit(size, screen, layer_shift(panel), is_touch());
    if (!fit) return;
    // Scaling about the centre lets the position be worked out from the unscaled size: a 400 by
    // 300 panel centred on 320, 180 under a parent at 0, 0 sits at 120, 30, and at scale 0.5 it
    // shows from 220 to 420 across.
    panel->set_pivot(size / 2);
    panel->set_scale({fit->scale, fit->scale});
    const eng::Vec2 at = fit->centre - size / 2 - parent_origin(panel);
    const eng::Vec2 whole{std::round(at.x), std::round(at.y)};
    // Placed from the top left from now on, so a parent laid out after this step cannot move it.
    const bool anchored = panel->anchor(eng::SIDE_LEFT) != 0 || panel->anchor(eng::SIDE_TOP) != 0 ||
                          panel->anchor(eng::SIDE_RIGHT) != 0 || panel->anchor(eng::SIDE_BOTTOM) != 0;
    if (anchored) panel->set_anchors(0, 0, 0, 0);
    // Changing the anchors may move the panel, so the position is then set in any case; otherwise
    // an unchanged one is left alone, as this runs at every resize.
    if (anchored || whole != panel->position()) panel->set_position(whole);
}

void UiTheme::refit(eng::Node* under) {
    if (!under) return;
    for (eng::Node* n : under->find_in_group(FIT_GROUP))
        if (auto* c = dynamic_cast<eng::Control*>(n)) fit_now(c);
}
