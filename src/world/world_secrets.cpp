/*
 * Replays the opened walls and chests of the game state onto the loaded map, and carries new
 * openings from the state to the map cells and then to effects and banners. Replay and new opening
 * share the same cell-editing helpers, so a map looks the same whether a secret was opened just
 * now or earlier. Quest markers and door signs are children of the world; the tables here hold
 * plain pointers to them by cell, which lets later calls find and reuse them. Hints are remembered
 * per wall and signs are made in one pass, so neither repeats.
 */
#include "world/world_secrets.hpp"

#include <charconv>

#include "core/art.hpp"
#include "core/doors.hpp"
#include "core/game_state.hpp"
#include "core/quests.hpp"
#include "core/secrets.hpp"
#include "core/services.hpp"
#include "core/unlocks.hpp"
#include "engine/scene/sprite.hpp"
#include "engine/scene/tween.hpp"
#include "engine/ui/widgets.hpp"
#include "engine/util/files.hpp"
#include "engine/util/strings.hpp"
#include "core/areas.hpp"
#include "ui/ui_theme.hpp"
#include "world/fx.hpp"
#include "world/ports/level_tags_port.hpp"
#include "world/world.hpp"

using eng::Json;

namespace {

constexpr eng::Color WALL_DUST{0.85f, 0.75f, 0.6f}, WALL_FLASH{1, 0.95f, 0.8f};
constexpr eng::Color CHEST_GOLD{1, 0.85f, 0.3f}, CHEST_TEXT{1, 0.9f, 0.4f}, CHEST_FLASH{1, 0.9f, 0.5f};
constexpr eng::Color GLIMMER{1, 0.9f, 0.45f}, HOLLOW{0.9f, 0.85f, 0.7f};
constexpr eng::Color NEWS{0.5f, 1, 0.9f}, NEWS_FLASH{0.6f, 1, 0.95f}, SIGN{1, 0.95f, 0.75f};

// Null when the part is absent, is no Fx or is switched off, so one test at the caller covers all
// three cases.
Fx* fx_of(World& w) {
    auto* fx = dynamic_cast<Fx*>(w.parts.get(World::FX));
    return fx && fx->on() ? fx : nullptr;
}

// Screen y grows downwards, so -14 lifts the text 14 pixels over the centre of the cell.
eng::Vec2 above(Cell c) { return World::cell_centre(c) + eng::Vec2{0, -14}; }

}  // namespace

// Both arguments are kept as references and must outlive this node.
WorldSecrets::WorldSecrets(World& w, QuestRules& quests) : eng::Node(NAME), _w(w), _quests(quests) {}

// Reads "x,y": "12,7" gives {12, 7}, and "12" without a comma gives {12, 0}. A part that does not
// start with a number leaves v at 0, so bad text yields a cell and no error.
Cell WorldSecrets::key_cell(std::string_view text) {
    auto num = [](std::string_view s) {
        int v = 0;
        std::from_chars(s.data(), s.data() + s.size(), v);
        return v;
    };
    const size_t comma = text.find(',');
    if (comma == std::string_view::npos) return {num(text), 0};
    return {num(text.substr(0, comma)), num(text.substr(comma + 1))};
}

// A file that cannot be read, or whose top level is no object, gives {}, and door_signs then falls
// back to a title made from the map id.
Json WorldSecrets::map_names(const std::string& data_dir) {
    const eng::JsonParse p = eng::read_json_file(eng::join_path(data_dir, "map_names.json"), "map_names.json");
    return p.ok && p.value.is_object() ? p.value : Json::object();
}

// The upper bounds are exclusive: on a map 20 wide, x may be 0 to 19. The editing helpers ask this
// first because saved keys may name cells the current map does not have.
bool WorldSecrets::_on_map(Cell c) const { return c.x >= 0 && c.y >= 0 && c.x < _w.map.w && c.y < _w.map.h; }

// --- walls and chests -------------------------------------------------------------------------

void WorldSecrets::apply_secrets() {
    const GameState& gs = *_w.services().game_state;
    // Calls fn for the records of this map alone: a key that does not split into map and cell,
    // belongs to another map or holds a false value is passed over.
    auto each_here = [&](const Json& opened, auto&& fn) {
        for (auto it = opened.begin(); it != opened.end(); ++it) {
            auto k = GameState::split_cell_key(it.key());
            if (k && k->map == _w.map_id && eng::as_bool(*it)) fn(k->cell);
        }
    };
    // Copies: opening edits the map, never the records, but keep the walk off live tables.
    const Json walls = gs.walls_open, chests = gs.chests_open;
    // Passing false changes the cells without dust, shake or banner, since these walls were
    // announced when they opened.
    each_here(walls, [&](Cell c) { _open_wall_on_map(c, false); });
    // Only the look is applied here; open_chest would ask the game state to open the chest a
    // second time.
    each_here(chests, [&](Cell c) { _opened_look(c); });
}

// The record is written first, then the map follows it with full effects.
void WorldSecrets::open_wall(Cell c) {
    _w.services().game_state->open_wall(_w.map_id, c);
    _open_wall_on_map(c, true);
}

// Turns the wall cell into the "floor" letter of its entry, or "." when none is given. If the
// entry names a door digit, each door cell with that digit gets its ground redrawn as well. Cells
// off the map are ignored before anything is looked up.
void WorldSecrets::_open_wall_on_map(Cell c, bool fresh) {
    if (!_on_map(c)) return;
    Services& s = _w.services();
    const Json& entry = Secrets::wall(s.data->secrets, _w.map_id, c);
    _w.edit_set_cell(c, eng::jstr(entry, "floor", "."));
    // The hidden door drew as the wall until now.
    if (const std::string digit = eng::jstr(entry, "door"); !digit.empty())
        for (const auto& [cell, d] : _w.map.doors)
            if (d == digit) _w.set_ground_cell(cell);
    // Stands before the fresh test so that a replayed wall refreshes the tags too.
    _w.parts.port<LevelTagsPort>().refresh_level_tags();
    if (!fresh) return;
    if (Fx* fx = fx_of(_w)) {
        fx->burst(World::cell_centre(c), WALL_DUST, 30);
        fx->flash(WALL_FLASH);
        fx->shake(_w.player.get(), 3.0f, 0.3);
        s.game_state->say("The wall crumbles. A hidden way opens!");
        _w.parts.hud().banner("The wall crumbles... a hidden way opens!");
    }
}

bool WorldSecrets::chest_at(Cell c) const {
    for (Cell k : _w.map.chests)
        if (k == c) return true;
    return false;
}

void WorldSecrets::open_chest(Cell c) {
    // The game state decides whether the chest opens and what it holds; a refusal leaves the map
    // and the screen as they were.
    const Json r = _w.services().game_state->open_chest(_w.map_id, c);
    if (!eng::jbool(r, "ok")) return;
    _opened_look(c);
    if (Fx* fx = fx_of(_w)) {
        const std::string name = eng::jstr(r, "name");
        fx->burst(World::cell_centre(c), CHEST_GOLD, 30);
        fx->float_text(above(c), name, CHEST_TEXT, 12);
        fx->flash(CHEST_FLASH);
        _w.parts.hud().banner("Chest: " + name + "!");
    }
}

// The legend entry of the letter now on the cell names the letter to change to. A letter without
// "opens_to" stays, so a second call does no harm once the opened letter has no such entry.
void WorldSecrets::_opened_look(Cell c) {
    if (!_on_map(c)) return;
    const std::string to = eng::jstr(eng::jobj(_w.services().data->legend, _w.map.letter_at(c)), "opens_to");
    if (!to.empty()) _w.edit_set_cell(c, to);
}

// --- hints, news and hidden nodes -------------------------------------------------------------

void WorldSecrets::secret_hint(Cell c) {
    Services& s = _w.services();
    GameState& gs = *s.game_state;
    // The "prospect" effect is passed on to the wall search, which also gets the opened walls.
    const bool prospect = Unlocks::open(gs.effects(), "prospect");
    for (Cell wall : Secrets::walls_near(s.data->secrets, _w.map_id, c, gs.walls_open, prospect)) {
        // A wall hints once in the life of this node, however often the player steps near it.
        // Several walls near one cell each give their own hint.
        if (_hinted.contains(wall)) continue;
        _hinted.set(wall, true);
        gs.say(Secrets::hint_text(s.data->secrets));
        if (Fx* fx = fx_of(_w)) fx->float_text(above(wall), "hollow...", HOLLOW, 9);
    }
}

bool WorldSecrets::secret_news_pending() const {
    const GameState* gs = _w.services().game_state.get();
    return gs && !gs->secret_news.empty();
}

void WorldSecrets::show_secret_news() {
    GameState& gs = *_w.services().game_state;
    // Takes the whole list and leaves an empty array behind, so secret_news_pending turns false at
    // once and no entry is shown twice.
    const Json news = std::exchange(gs.secret_news, Json::array());
    for (const Json& name : news) {
        _w.parts.hud().banner("Secret found: " + eng::as_str(name));
        // The banner needs no effects; the burst needs both a running Fx and a player to place it
        // on.
        if (Fx* fx = fx_of(_w); fx && _w.player.get()) {
            fx->burst(_w.player.get()->position, NEWS, 26);
            fx->flash(NEWS_FLASH);
        }
    }
}

// Shows nodes with a "reveal" entry once the world reports them present. A node that already has a
// sprite is skipped, which keeps repeated calls from announcing it again.
void WorldSecrets::refresh_hidden_nodes() {
    const Services& s = _w.services();
    for (const MapNode& n : _w.map.nodes) {
        if (!eng::jhas(eng::jobj(s.data->nodes, n.id), "reveal")) continue;
        if (!_w.node_at(n.pos) || _w._node_sprites.contains(n.pos)) continue;
        _w.place_object(n.pos);
        if (Fx* fx = fx_of(_w)) {
            fx->burst(World::cell_centre(n.pos), GLIMMER, 18);
            fx->float_text(above(n.pos), "Glimmer!", GLIMMER, 11);
            s.game_state->say("Something glimmers in the water.");
            _w.parts.hud().banner("Something glimmers in the water...");
        }
    }
}

// --- quest markers and door signs -------------------------------------------------------------

std::string WorldSecrets::marker_for(const Json& npc) const {
    const Services& s = _w.services();
    const GameState& gs = *s.game_state;
    // With no quest for this character the id is empty and the result is "". A quest without a
    // recorded state is "new"; an active one is "ready" when its record and the inventory satisfy
    // the rules; other states show nothing.
    const std::string id = _quests.next_for_npc(npc, gs.quests, s.data->quests);
    const Json* quest = eng::jget(s.data->quests, id);
    if (id.empty() || !quest) return "";
    const std::string state = _quests.state(gs.quests, id);
    if (state.empty()) return "new";
    if (state == "active" && _quests.ready(*quest, eng::jobj(gs.quests, id), gs.inventory)) return "ready";
    return "";
}

eng::Sprite* WorldSecrets::marker(Cell c) const { return _markers.get(c, nullptr); }

// Markers are made on first need, then hidden or given another picture instead of being removed. A
// width of 0 means no map is loaded yet, and nothing is touched.
void WorldSecrets::refresh_markers() {
    if (_w.map.w <= 0) return;
    _w.parts.port<LevelTagsPort>().refresh_level_tags();
    Services& s = _w.services();
    const Json& character = s.data->character;
    for (const MapNpc& n : _w.map.npcs) {
        const std::string kind = marker_for(eng::jobj(s.data->npcs, n.id));
        eng::Sprite* m = _markers.get(n.pos, nullptr);
        if (kind.empty()) {
            if (m) m->set_visible(false);
            continue;
        }
        if (!m) {
            auto made = std::make_unique<eng::Sprite>("QuestMarker");
            made->z_index = MARKER_Z;
            // The z value counts on its own and is not added to that of the parent.
            made->z_as_relative = false;
            const ObjectSprite* person = _w._node_sprites.get(n.pos, nullptr);
            const bool tall = person && person->is_person();
            // The height is fixed when the marker is made: tall persons have their own setting,
            // and -15 applies when the setting is missing.
            const float dy = float(eng::jnum(character, tall ? "npc_marker_y_tall" : "npc_marker_y", -15));
            made->position = World::cell_centre(n.pos) + eng::Vec2{0, dy};
            m = static_cast<eng::Sprite*>(_w.add_child(std::move(made)));
            _markers.set(n.pos, m);
            // Bobs 2 pixels up and back, half a second each way, without end. No such tween is
            // started when there is no display to show it.
            if (s.has_display && s.has_display()) {
                auto set = [m](float v) { m->offset.y = v; };
                eng::TweenRef tw = m->create_tween();
                tw->set_loops();
                tw->tween(set, 0.f, -2.f, 0.5).trans(eng::Trans::sine);
                tw->tween(set, -2.f, 0.f, 0.5).trans(eng::Trans::sine);
            }
        }
        // Set on every refresh, because the same marker may go from "new" to "ready".
        m->texture = s.art ? s.art->picture("assets/sprites/emotes/quest_" + kind + ".png") : eng::TextureRef{};
        m->set_visible(true);
    }
}

void WorldSecrets::door_signs() {
    if (_signs_made) return;
    // Set before the work, so a later call returns early even if no door earned a sign.
    _signs_made = true;
    Services& s = _w.services();
    const Json names = map_names(s.paths.data);
    const Json& visited = s.game_state->visited;
    for (const auto& [cell, digit] : _w.map.doors) {
        const DoorSide to = Doors::other_side(s.data->doors, _w.map_id, digit);
        // Skips doors that lead nowhere and maps that the secrets rules keep hidden, given the
        // maps visited so far.
        if (to.empty() || !Secrets::map_shown(s.data->secrets, to.map, visited)) continue;
        auto label = std::make_unique<eng::Label>(eng::jstr(names, to.map, Areas::title_case(to.map)), "DoorSign");
        label->color = SIGN;
        label->outline_color = eng::Color::black();
        label->h_align = eng::HAlign::center;
        label->mouse_filter = eng::MouseFilter::ignore;
        label->z_index = SIGN_Z;
        label->z_as_relative = false;
        label->set_custom_minimum_size({60, 0});
        UiTheme::world_label(label.get(), 10);
        // Half of the minimum width of 60 to the left centres the sign on the door: a centre at x
        // 100 puts its left edge at 70.
        label->set_position(World::cell_centre(cell) + eng::Vec2{-30, -18});
        _signs.set(cell, static_cast<eng::Label*>(_w.add_child(std::move(label))));
    }
}
