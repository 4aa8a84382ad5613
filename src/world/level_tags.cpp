/*
 * Keeps a label over map nodes whose required skill level the player has not reached. A refresh
 * first collects the levels still needed across the map, then brings the labels in _tags into line
 * with that set by making, moving or dropping them. Inventory, skill and secret signals each
 * trigger a whole refresh, and ready defers a first one.
 */
#include "world/level_tags.hpp"

#include "core/game_state.hpp"
#include "core/secrets.hpp"
#include "core/services.hpp"
#include "core/settings_keys.hpp"
#include "engine/util/strings.hpp"
#include "ui/ui_theme.hpp"
#include "world/world.hpp"

// The result is the required level itself, not the gap: with 5 required, skill 3 gives 5 and skill
// 5 gives 0.
int LevelTags::needed(const eng::Json& def, const GameState& gs, int level) {
    const std::string skill = eng::jstr(def, "skill");
    if (def.empty() || skill.empty()) return 0;
    const int need = level >= 0 ? level : eng::jint(def, "level", 1);
    return gs.skill_level(skill) < need ? need : 0;
}

void LevelTags::ready() {
    GameState& gs = *_w.services().game_state;
    listen(gs.inventory_changed, [this] { refresh(); });
    listen(gs.skill_changed, [this](const std::string&, int, bool) { refresh(); });
    listen(gs.secret_found, [this](const std::string&, const std::string&) { refresh(); });
    call_deferred([this] { refresh(); });
}

eng::Label* LevelTags::tag_at(Cell c) const { return _tags.get(c, nullptr); }

void LevelTags::refresh() {
    if (_w.map.w <= 0) return;
    Services& s = _w.services();
    // Without a settings store the tags are on. When they are off, needs stays empty and the last
    // loop removes the existing tags.
    const bool on = !s.settings || s.settings->get(SettingKeys::FOCUS_MARKER);
    CellMap<int> needs;
    for (const MapNode& n : _w.map.nodes) {
        if (!on || !_w.node_at(n.pos)) continue;
        const eng::Json& def = eng::jobj(s.data->nodes, n.id);
        const int need = needed(def, *s.game_state, Secrets::node_level(s.data->secrets, _w.map_id, n.pos, def));
        if (need > 0) needs.set(n.pos, need);
    }
    CellSet kept;
    for (const auto& [pos, need] : needs) {
        eng::Label* l = _tags.get(pos, nullptr);
        if (!l) {
            auto made = std::make_unique<eng::Label>("", "LevelTag");
            made->z_index = Z;
            made->z_as_relative = false;
            made->color = eng::Color{1, 0.45f, 0.4f, 1};
            made->outline_color = eng::Color{0, 0, 0, 0.9f};
            made->h_align = eng::HAlign::center;
            made->mouse_filter = eng::MouseFilter::ignore;
            UiTheme::world_label(made.get(), PX);
            // The scene tree owns the label and _tags holds a bare pointer, so freeing one must go
            // with erasing its entry.
            l = static_cast<eng::Label*>(_w.add_child(std::move(made)));
            _tags.set(pos, l);
        }
        const std::string text = eng::strf("Lv %d", need);
        if (l->text() != text) l->set_text(text);
        // Sized after the text is set, because the placement below uses this size.
        l->set_size(l->minimum_size());
        // A tag is wider than its cell: in a row of tagged nodes every other one sits a line
        // higher, so neighbours' tags do not print over each other.
        int run = 0;
        while (needs.contains({pos.x - run - 1, pos.y})) ++run;
        const eng::Vec2 c = World::cell_centre(pos);
        const float k = l->scale().x;
        // For nodes at x 4, 5 and 6 the runs are 0, 1 and 2, so just the middle tag is lifted.
        const float lift = run % 2 ? l->size().y * k : 0.0f;
        l->set_position({c.x - l->size().x * k / 2, c.y - 8 - l->size().y * k - lift});
        kept.set(pos, true);
    }
    // Gathered first, since erasing from _tags while looping over it could upset the iteration.
    std::vector<Cell> gone;
    for (const auto& [c, l] : _tags)
        if (!kept.contains(c)) gone.push_back(c);
    for (Cell c : gone) {
        if (eng::Label* l = _tags.get(c, nullptr)) l->queue_free();
        _tags.erase(c);
    }
}
