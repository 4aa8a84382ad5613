#pragma once
// The HUD's short-lived effects: the rising experience drops, the tracker of the skill that last
// gained, and the red edge pulse of a hardcore character low on hit points. The numbers are pure
// functions; the pulse is a full-screen control that never takes input.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/ui/control.hpp"
#include "engine/util/math2d.hpp"

namespace XpDrops {

inline constexpr double DROP_LIFE = 1.6;
inline constexpr float DROP_RISE = 44;
inline constexpr double TRACKER_LIFE = 5.0;
inline constexpr double SOLID_SHARE = 0.6;  // drops stay opaque for this part of their life
inline constexpr float RIGHT_OF_CENTRE = 90, TOP = 30, ROW = 14;
inline constexpr int ROWS = 4;  // later drops all start on the fifth row

// "woodcutting" -> "Woodcutting", "sea_fishing" -> "Sea Fishing".
std::string skill_name(std::string_view id);
std::string drop_text(std::string_view skill, int64_t amount);
// Where a new drop starts, with `live` drops already up.
eng::Vec2 drop_start(float screen_w, size_t live);
// Opaque for the first 60 % of the life, then linear to 0.
float drop_alpha(double age);

struct Tracker {
    std::string text;
    double percent = 0;  // of the bar
};
Tracker tracker(std::string_view skill, int64_t xp);

}  // namespace XpDrops

class LowHpPulse : public eng::Control {
public:
    static constexpr int RINGS = 8;
    static constexpr float PEAK = 0.55f;
    static constexpr eng::Color RED{0.85f, 0.02f, 0.02f, 1};

    LowHpPulse();
    void pulse(double seconds);
    bool active() const { return _left > 0; }
    void advance(double dt);
    // Ring opacities for k = time left / total (1 at the start, 0 at the end).
    static std::array<float, RINGS> ring_alphas(double k);
    std::array<float, RINGS> ring_alphas() const { return ring_alphas(_total > 0 ? _left / _total : 0); }
    void draw(eng::Canvas& c) override;

private:
    double _left = 0, _total = 0.1;
};
