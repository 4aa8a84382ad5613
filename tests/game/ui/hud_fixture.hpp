#pragma once
// A HUD on a scene tree of its own over a game state, with a world made of plain fields the
// tests set: where the player faces, the camera's shift, whether a fight is on.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/state/state_fixture.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/ui_root.hpp"
#include "game/ui/theme_file.hpp"
#include "ui/hud/hud.hpp"

namespace test {

struct HudFixture;

// The world the HUD reads: the fixture's fields.
struct FieldsView final : HudView {
    HudFixture& f;
    explicit FieldsView(HudFixture& fixture) : f(fixture) {}
    std::optional<eng::Vec2> faced_centre() const override;
    eng::Vec2 cell_centre(Cell c) const override { return eng::Vec2{c.x * 16.0f + 8, c.y * 16.0f + 8}; }
    eng::Vec2 to_screen(eng::Vec2 p) const override;
    bool fight_active() const override;
    bool battle_open() const override;
    bool editing() const override;
    std::optional<int> magic_max_mp() const override;
    Cell tutorial_target_cell(const eng::Json& target) const override;
    bool use_context_item(const std::string& id) override;
    void use_trap(const std::string& id) override;
    bool has_inventory_screen() const override;
    void use_item(const std::string& id) override;
    void open_bag() override;
    void update_weapon() override;
};

struct HudFixture {
    StateFixture state;
    eng::SceneTree tree;
    eng::UiRoot ui{tree};
    Hud* hud = nullptr;

    // The world.
    std::optional<eng::Vec2> faced;  // world pixels; none: no player
    eng::Vec2 camera_shift;          // screen = world + shift
    bool fight = false, battle = false, editing = false, touch = false;
    std::optional<int> magic_mp;  // the magic part's maximum; none: no magic part
    Cell target_cell{-1, -1};
    eng::Json last_target;
    // What the hot bar handed the world, in order; whether it has an inventory screen and
    // accepts context items.
    std::vector<std::string> world_calls;
    bool inventory = false, accept_context = false;
    HudTutorial tutorial;
    HudRules rules;
    FieldsView view{*this};

    explicit HudFixture(int w = 640, int h = 360) {
        eng::Theme::set_default_theme(nullptr);
        eng::Theme::default_theme()->default_font = eng::Font::load(QUARROW_SOURCE_DIR "/assets/fonts/quarrow.ttf");
        tree.set_canvas_size(w, h);
        state.gs().new_game();
        state.log.clear();
    }
    ~HudFixture() { eng::Theme::set_default_theme(nullptr); }

    GameState& gs() { return state.gs(); }
    Settings& settings() { return state.settings(); }

    HudEnv env() {
        HudEnv e;
        e.state = &state.gs();
        e.settings = &state.settings();
        e.sound = &state.log;
        e.is_touch = [this] { return touch; };
        e.world = &view;
        e.tutorial = tutorial;
        e.rules = rules;
        return e;
    }

    Hud* make() {
        hud = static_cast<Hud*>(tree.root()->add_child(std::make_unique<Hud>(env())));
        layout();
        return hud;
    }
    void layout() { tree.before_draw.emit(); }
    // One fixed step and one frame of dt each, then layout.
    void step(double dt) {
        tree.step(dt);
        layout();
    }
    void run(double seconds, double dt = 0.05) {
        for (double t = 0; t < seconds - 1e-9; t += dt) step(dt);
    }
};

inline std::optional<eng::Vec2> FieldsView::faced_centre() const { return f.faced; }
inline eng::Vec2 FieldsView::to_screen(eng::Vec2 p) const { return {p.x + f.camera_shift.x, p.y + f.camera_shift.y}; }
inline bool FieldsView::fight_active() const { return f.fight; }
inline bool FieldsView::battle_open() const { return f.battle; }
inline bool FieldsView::editing() const { return f.editing; }
inline std::optional<int> FieldsView::magic_max_mp() const { return f.magic_mp; }
inline Cell FieldsView::tutorial_target_cell(const eng::Json& t) const {
    f.last_target = t;
    return f.target_cell;
}
inline bool FieldsView::use_context_item(const std::string& id) {
    f.world_calls.push_back("use_context_item " + id);
    return f.accept_context;
}
inline void FieldsView::use_trap(const std::string& id) { f.world_calls.push_back("use_trap " + id); }
inline bool FieldsView::has_inventory_screen() const { return f.inventory; }
inline void FieldsView::use_item(const std::string& id) { f.world_calls.push_back("use_item " + id); }
inline void FieldsView::open_bag() { f.world_calls.push_back("open_bag"); }
inline void FieldsView::update_weapon() { f.world_calls.push_back("update_weapon"); }

}  // namespace test
