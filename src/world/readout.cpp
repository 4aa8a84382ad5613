/*
 * Draws the hit points of the player and the engaged monster in the world during a real-time
 * fight. Each frame process() looks up the fight's target, hides everything when there is none,
 * and otherwise moves the bar and labels to the two fighters. The label texts are cached and
 * rebuilt only when the compared values or the change counter differ. The catch line in that cache
 * also decides whether the hot bar's trap slots pulse.
 */
#include "world/readout.hpp"

#include <algorithm>
#include <cmath>

#include "core/catch.hpp"
#include "core/game_state.hpp"
#include "core/rounding.hpp"
#include "core/services.hpp"
#include "core/art.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/scene/sprite.hpp"
#include "engine/ui/widgets.hpp"
#include "engine/util/strings.hpp"
#include "ui/ui_theme.hpp"
#include "world/wild_part.hpp"
#include "world/world.hpp"

namespace {

constexpr eng::Color WHITE{1, 1, 1, 1};

std::unique_ptr<eng::Label> world_text(const char* name) {
    auto l = std::make_unique<eng::Label>("", name);
    UiTheme::world_label(l.get(), Readout::LABEL_PX);
    l->color = WHITE;
    l->outline_color = eng::Color{0, 0, 0, 1};
    l->h_align = eng::HAlign::center;
    l->mouse_filter = eng::MouseFilter::ignore;
    return l;
}

// Centred on x, its top `y` below the point; a longer text widens it about the same centre.
void place(eng::Label& l, eng::Vec2 at, float y) {
    // Label sizes are in unscaled units, positions in world pixels. At scale 0.5 the minimum width
    // becomes 160 units, which covers 80 pixels, so the centring step multiplies by the scale
    // again.
    const float k = l.scale().x;
    const eng::Vec2 min = l.minimum_size();
    l.set_size({std::max(Readout::LABEL_W / k, min.x), min.y});
    l.set_position({at.x - l.size().x * k / 2, at.y + y});
}

}  // namespace

Readout::Readout(World& world) : eng::Node2D("Readout"), _w(world) {
    // A layer of its own that follows the camera: above every world object, whatever its depth.
    auto* layer = add<eng::CanvasLayer>(LAYER, "ReadoutLayer");
    layer->follow_camera = true;
    _root = layer->add<eng::Node2D>("Shown");
    _back = _root->add<eng::ColorRect>(eng::Vec2{BAR_W, BAR_H}, BACK, "BarBack");
    _fill = _back->add<eng::ColorRect>(eng::Vec2{BAR_W, BAR_H}, bar_color(1), "BarFill");
    _player_label = static_cast<eng::Label*>(_root->add_child(world_text("PlayerHp")));
    _mon_label = static_cast<eng::Label*>(_root->add_child(world_text("MonsterHp")));
    _show(false);
}

// The catch line follows the bag and the player's levels.
void Readout::ready() {
    GameState& gs = *_w.services().game_state;
    // The bag and the skills are not part of Shown. This counter stands in for them, so a trap
    // gained or a level won in mid-fight still renews the catch line.
    listen(gs.inventory_changed, [this] { ++_changes; });
    listen(gs.skill_changed, [this](const std::string&, int, bool) { ++_changes; });
}

void Readout::_show(bool on) {
    // Both nodes switch together: the bar and labels hang under _root inside the canvas layer,
    // while process() reads visible() of this node as the state of the last frame.
    set_visible(on);
    _root->set_visible(on);
}

std::string Readout::catch_line(const MonsterRecord& mon, const eng::Json& bag, const eng::Json& items,
                                const FightPort& fight) {
    if (mon.rank_id() == "boss") return "Boss: can't be caught";
    const std::string trap = Catch::best_trap(bag, items);
    if (trap.empty()) return "No trap";
    // process() recognises a possible catch by the leading "Catch", so the two refusals above must
    // not start with that word. Odds of 0.37 read "Catch up to 37%".
    return eng::strf("Catch up to %d%%", round_int(100.0 * fight.catch_odds(mon, trap, 1.0)));
}

eng::Color Readout::bar_color(double share) {
    // The limits belong to the lower colour: exactly half is yellow and exactly a quarter is red.
    if (share > 0.5) return {0.3f, 0.85f, 0.3f, 1};
    if (share > 0.25) return {0.95f, 0.8f, 0.2f, 1};
    return {0.95f, 0.2f, 0.2f, 1};
}

eng::Color Readout::pulse(double k) {
    const float t = float(std::clamp(k, 0.0, 1.0));
    // k = 0 gives plain white and k = 1 gives (1.6, 1.4, 0.5), brighter than the picture itself.
    // At k = 0.5 the blue start is 0.7 and the result is (1.3, 1.2, 0.6).
    const eng::Color from{1, 1, 0.4f + 0.6f * (1 - t), 1}, to{1.6f, 1.4f, 0.5f, 1};
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t, 1};
}

void Readout::_tint_traps(bool on, eng::Color c) {
    // Without a tree _tinted stays as it was, so a pending reset is tried again later.
    if (!tree()) return;
    for (eng::Node* n : tree()->nodes_in_group(TRAP_GROUP))
        if (auto* item = dynamic_cast<eng::CanvasItem*>(n)) item->modulate = on ? c : WHITE;
    _tinted = on;
}

void Readout::process(double dt) {
    _ms += dt * 1000;
    const FightPort& fight = _w.parts.fight();
    const WildPart* wp = dynamic_cast<const WildPart*>(_w.parts.find<WildPort>());
    const WildRecord* r = fight.fight_active() && wp ? wp->model().at(fight.fight_target()) : nullptr;
    eng::Node2D* player = _w.player.get();
    // No running fight, no WildPart behind the port, no monster on the target cell or no player:
    // each ends the read-out. The slots are set back to white first, or they would keep the last
    // pulse colour.
    if (!r || !r->mon || !player) {
        if (visible() && _tinted) _tint_traps(false, WHITE);
        _show(false);
        return;
    }
    _show(true);
    const GameState& gs = *_w.services().game_state;
    const MonsterRecord& m = *r->mon;

    // At least 1, so the division holds. With 12 of 20 hit points the share is 0.6, and the fill
    // is 15.6 pixels wide and green.
    const int max_hp = std::max(1, gs.max_hp());
    const double share = std::clamp(double(gs.hp) / max_hp, 0.0, 1.0);
    const eng::Vec2 me = player->position;
    // The bar is centred 9 pixels below the player's position and ends at 10.5, just above the
    // label that starts at 11.
    _back->position = {me.x - BAR_W / 2, me.y + 9 - BAR_H / 2};
    _fill->size = {BAR_W * float(share), BAR_H};
    _fill->color = bar_color(share);
    const Data& d = *_w.services().data;
    // The texts are made again only when what they show changed.
    const Shown now{gs.hp, max_hp, r->mon.get(), m.hp, m.max_hp, m.level, m.catch_fails.value_or(0), _changes};
    if (!(now == _shown)) {
        _shown = now;
        _player_label->set_text(eng::strf("%d/%d", gs.hp, max_hp));
        _line = catch_line(m, gs.inventory, d.items, fight);
        _mon_label->set_text(eng::strf("%s Lv%d  %d/%d\n%s", m.name.c_str(), m.level, m.hp, m.max_hp, _line.c_str()));
    }
    place(*_player_label, me, 11);
    const std::string& line = _line;

    float lift = 0;
    const Cell at = fight.fight_target();
    if (auto* s = dynamic_cast<SheetSprite*>(_w.parts.wild().wild_sprite(at)))
        lift = WildModel::tall_lift(s->tall, m.id, d.monsters_tall, s->offset.y);
    const eng::Vec2 c = World::cell_centre(at);
    const float up = line.empty() ? 26.f : 36.f;  // one row or two
    place(*_mon_label, c, -up + lift);

    const bool can_catch = line.rfind("Catch", 0) == 0;
    // The sine is mapped to 0..1, and one full pulse takes about 942 ms (2π × 150).
    if (can_catch) _tint_traps(true, pulse(0.5 + 0.5 * std::sin(_ms / 150)));
    else if (_tinted) _tint_traps(false, WHITE);
}
