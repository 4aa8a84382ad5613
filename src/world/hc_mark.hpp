#pragma once
// One piece of the hardcore mark over a character: the skull (its colour tells how long the run
// has lived; flames once every skill is at the top) or the breathing aura behind a flaming one.
// A local mark follows the current character; another player's follows the id its peer reports.
#include <array>
#include <string>
#include <string_view>

#include "core/hardcore.hpp"
#include "engine/scene/canvas_item.hpp"
#include "engine/util/color.hpp"
#include "engine/util/json.hpp"

class GameState;

class HcMark : public eng::Node2D {
public:
    static constexpr const char* SKULL = "skull";
    static constexpr const char* AURA = "aura";
    static constexpr double POLL_S = 2.0;
    static constexpr float SKULL_Y = -13.f;
    static constexpr const char* DEFAULT_AURA = "#ffb347";

    // Where a local mark reads the current character; either may be null (no mark).
    struct Source {
        const GameState* state = nullptr;
        const eng::Json* table = nullptr;  // hardcore.json
    };

    HcMark(std::string part, bool local, Source source);

    // The aura behind the parent and the skull above it, added as its children: [aura, skull].
    static std::array<HcMark*, 2> attach(eng::Node2D& parent, bool local, Source source, float skull_y = SKULL_Y);

    const std::string part;
    const bool local;
    const HardcoreMark& mark() const { return _mark; }
    double anim_time() const { return _t; }

    // The current character's mark by the table (hardcore.json).
    static HardcoreMark mark_of(const GameState& gs, const eng::Json& table);
    void refresh_local();
    // A peer's mark id; "none" for no mark.
    void set_tier_id(std::string_view id);
    void _set_mark(const HardcoreMark& m);

    void enter_tree() override;
    void process(double dt) override;
    void draw(eng::Canvas& canvas) override;
    bool local_bounds(eng::Rect2& out) const override;

private:
    void _show();
    void _draw_aura(eng::Canvas& c) const;
    void _draw_skull(eng::Canvas& c) const;

    Source _src;
    HardcoreMark _mark;
    eng::Color _color, _aura;  // the mark's colours, read once per change
    double _t = 0;
    double _poll = 0;
};
