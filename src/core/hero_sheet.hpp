#pragma once
// The layout of the two kinds of character sheet (small 16-pixel frames, tall 64-pixel frames)
// and the armour painters for tall sheets. Pure: only the painters change the image they get.
#include <optional>
#include <string>
#include <string_view>

#include "engine/render/image.hpp"
#include "engine/util/color.hpp"
#include "engine/util/json.hpp"
#include "engine/util/math2d.hpp"

struct HeroSheet {
    static constexpr int TALL_COLS = 8;
    static constexpr int TALL_ROWS = 16;
    static constexpr int TALL_FRAME = 64;
    static constexpr int TALL_WALK = 6;
    static constexpr int TALL_ATTACK = 6;
    static constexpr int TALL_IDLE = 8;
    static constexpr int TALL_INTERACT = 6;
    static constexpr int IDLE_ROW = 8;
    static constexpr int INTERACT_ROW = 12;
    static constexpr int SMALL_COLS = 4;
    static constexpr int SMALL_ROWS = 7;
    static constexpr eng::Rgba OUTLINE{0.08f, 0.08f, 0.1f, 1.f};

    // "tall", "small" or "" for a hero name, over heroes.json and heroes_tall.json.
    static std::string kind(std::string_view name, const eng::Json& heroes, const eng::Json& tall);
    static eng::Vec2i grid(std::string_view kind);
    // Rows of frames of a tall sheet `height_px` high: never fewer than 16 (0: no sheet).
    static int sheet_rows(int height_px);
    static eng::Vec2 offset(std::string_view kind, const eng::Json& tall);
    static int mon_feet(std::string_view id, const eng::Json& monsters_tall);
    // Tall rows go down, up, right, left; facing_name names them in that order.
    static int tall_row(eng::Vec2i facing);
    static std::string facing_name(eng::Vec2i facing);
    static int frame(std::string_view kind, eng::Vec2i facing, std::string_view state, int step, int loop = 0);
    static eng::Json anim_of(const eng::Json& entry, std::string_view name);
    static int extra_frame(int row0, eng::Vec2i facing, int step, int n);
    static eng::Recti preview_rect(std::string_view kind);
    static std::optional<eng::Vec2> hand(const eng::Json& entry, eng::Vec2i facing, const eng::Json& tall,
                                         int frame = -1);
    static float head_top(std::string_view kind, const eng::Json& entry, const eng::Json& tall);
    static float name_y(std::string_view kind, const eng::Json& entry, const eng::Json& tall);
    static eng::Json frame_bands(const eng::Json& bands, const eng::Json& standing, const eng::Json& frame);
    // slot -> {"rows": [first, last], "tint": [r, g, b, a]} for the worn armour with a band.
    static eng::Json tall_parts(const eng::Json& armor, const eng::Json& items, const eng::Json& bands,
                                const eng::Json& shade);

    static void helm_dome(eng::Image& img, int fx, int fy, int y0, int y1, eng::Rgba tint);
    static void plate_rows(eng::Image& img, int fx, int fy, int y0, int y1, int chin, eng::Rgba tint);
    static bool is_skin(eng::Rgba c);
    static eng::Rgba metal_pixel(eng::Rgba c, eng::Rgba tint);

    // Armour tints travel in part records as [r, g, b, a] (0..1), so the parts are plain JSON.
    static eng::Json tint_json(eng::Rgba c);
    static eng::Rgba tint_of(const eng::Json& j);
    // An item's armor_tint (white when absent or no colour), times the slot's shade, capped.
    static eng::Rgba armor_tint(const eng::Json& item, double shade = 1.0);
    // The worn armour item of a slot entry, or null when the id names no armour.
    static const eng::Json* armor_item(const eng::Json& items, const eng::Json& id);
};

// x mod n from 0 up, also for negative x (n above 0).
inline int64_t pos_mod(int64_t x, int64_t n) { return n <= 0 ? 0 : ((x % n) + n) % n; }
