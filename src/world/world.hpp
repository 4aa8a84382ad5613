#pragma once
// The world root, named "World": the current map's ground layer and object sprites, the cell
// queries, and the per-frame depth, fading, prop animation and people. Set-up, the parts and the
// frame loop join it later; until then tests set the pack state and `map` and call build_map().
#include <functional>
#include <memory>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/map_loader.hpp"
#include "core/monster_record.hpp"
#include "engine/scene/canvas_item.hpp"
#include "engine/scene/tile_layer.hpp"
#include "engine/util/rng.hpp"
#include "world/object_sprite.hpp"
#include "world/prop_depth.hpp"
#include "world/save_gate.hpp"
#include "world/tile_choice.hpp"
#include "world/cell_context.hpp"
#include "world/frame_step.hpp"
#include "world/world_input.hpp"
#include "world/world_art.hpp"
#include "world/world_parts.hpp"
#include "world/ports/avatar_port.hpp"
#include "world/ports/editor_port.hpp"

struct Services;
class WorldFade;
class HoldMark;
class Walker;
class WorldTint;
class WorldViews;
class FxArt;
class Interact;
namespace eng {
class Camera2D;
}

// A node that may be freed while the world still lists it.
template <class T>
struct NodeHandle {
    T* node = nullptr;
    eng::Life life;
    NodeHandle() = default;
    explicit NodeHandle(T* n) : node(n), life(n ? n->life() : eng::Life{}) {}
    T* get() const { return node && !life.expired() ? node : nullptr; }
};

class World : public eng::Node2D {
public:
    static constexpr int TILE = 16;
    // The ground draws in a floor band below every sprite depth; the map border takes -12/-11.
    static constexpr int GROUND_Z = -10;

    World(Services& services, WorldArt& art);
    // The world scene's root: set up when it enters the tree, its parts made by `factories`.
    World(Services& services, const WorldFactories& factories);
    ~World() override;

    // --- pure rules ---
    static int variant_index(Cell c, int64_t count) { return TileChoice::variant_index(c, count); }
    static eng::Vec2i look_facing(eng::Vec2 person, eng::Vec2 player, float turn_px) {
        return PropDepth::look_facing(person, player, turn_px);
    }
    std::string under_of(const eng::Json& legend_entry) const;

    // --- map and pack state ---
    std::string map_id;
    MapRecord map;
    std::string _pack_id, _gpack_id;
    eng::Json _pack = eng::Json::object(), _gpack = eng::Json::object();
    eng::Json _sheets = eng::Json::object(), _gsheets = eng::Json::object();  // sheet key -> file
    // Reads the active and ground packs from the tile-set table.
    void load_pack_state();

    eng::TileLayer* ground = nullptr;
    CellMap<ObjectSprite*> _node_sprites;
    std::map<std::string, int> _source_ids;  // sheet key -> source of the ground layer
    std::vector<ObjectSprite*> _people;
    std::vector<NodeHandle<ObjectSprite>> _tall_props;  // in placement order

    // Builds the ground layer and every object of `map` (replacing an earlier build).
    void build_map();
    // One ground cell, and one cell's object, as the build makes them.
    // live_edit: as the editor places one cell (no neighbour rule, hidden doors as digits).
    void set_ground_cell(Cell c, bool live_edit = false);
    void place_object(Cell c);
    void remove_object(Cell c);

    // --- cell queries ---
    static Cell cell_at(eng::Vec2 pos);
    static eng::Vec2 cell_centre(Cell c) { return {float(c.x * TILE + 8), float(c.y * TILE + 8)}; }
    bool is_solid(Cell c) const;
    const MapNode* node_at(Cell c) const;  // null for none or a hidden node
    std::string zone_at(Cell c) const;

    void edit_reload_look(bool rebuild_ground = false);

    // --- per frame (the frame loop calls people, then props) ---
    void animate_people(double dt);
    void update_props();
    int prop_z(int base, eng::Vec2 feet, float half_w = 0) const;

    // --- walkers ---
    // The avatar; its facing and look through `avatar()` (a node that is no AvatarPort, or none,
    // faces down and draws nothing).
    NodeHandle<eng::Node2D> player;
    AvatarPort& avatar() const;
    struct Wild {
        NodeHandle<eng::Node2D> sprite;
        std::optional<int> base;
    };
    std::vector<Wild> wild;
    std::vector<NodeHandle<eng::Node2D>> bots;
    NodeHandle<eng::Node2D> pet;
    // The dimmed border around the map, which build_map calls with a display or "--beyond";
    // empty until the map border is in.
    void build_beyond();

    // --- the scene: set-up, parts, map change and the frame loop ---
    static constexpr const char* CAMERA = "Camera";
    static constexpr const char* READY_LINE = "READY world";
    static constexpr const char* FX = "fx";  // the effects part's member name

    bool editing = false;
    bool door_armed = false;
    bool _changing = false;
    std::string last_zone;
    eng::Rng drops_rng;
    FrameTimers timers;
    // The parts, and the ports the root reaches them through (`parts.fight()` and so on).
    WorldParts parts;
    // What the parts read of the root: the HUD's, the avatar's and the driver's views.
    WorldViews& views() { return *_reads; }
    // The map editor: the lazy screen "edit_mode" (made when `make`), else the null editor.
    EditorPort& editor(bool make);
    WorldFade* fade = nullptr;
    WorldTint* tint = nullptr;
    bool set_up() const { return _set_up; }
    // Switches the scene at the end of the frame ("world" reloads, "main_menu" leaves).
    std::function<void(std::string_view)> go;
    // What the save gate calls to write the character; src/app (or a test) sets it where it makes
    // the World. Not a part: the save file's writer is a service.
    SaveGate::Writer save_writer = SaveGate::save_game_seam;
    // The map's music, set the same way; none plays nothing. The music service outlives worlds,
    // so a world rebuilt on its map keeps the track going.
    std::function<void(const std::string&)> play_music;
    // The screenshot tool of "--shot=" (a ShotTool node); unset without the development tools.
    std::function<std::unique_ptr<eng::Node>()> make_shot;

    eng::Camera2D* camera() const;
    // A lazy screen, made on first read; none for a key without a factory.
    eng::Node* screen(std::string_view key);
    // The lazy screen when it is made and alive; never makes one.
    eng::Node* peek(std::string_view key) const;
    const LazyScreens* screens() const { return _screens.get(); }
    const WarmUp* warm_up() const { return _warm.get(); }

    // The camera's zoom from the saved zoom, then its limits.
    void apply_zoom();
    void center_small_map();
    // Joined another player's village as a guest.
    bool is_guest() const { return false; }

    // The player entered a cell (movement calls it): the earlier steps, then the door step.
    void player_moved(Cell cell);
    void change_map(std::string_view target, std::string_view digit);
    // Moves the player off a solid cell to the nearest free one.
    void unstick();
    // Live edits of the loaded map.
    bool edit_set_cell(Cell cell, std::string_view letter, bool batch = false);
    void edit_finish_batch();
    // A resource node's look while it regrows, and an open gem vein's glow.
    void set_node_depleted(Cell cell, bool depleted);
    void set_vein(Cell cell, bool on);
    bool edit_apply_text(std::string_view text);

    // --- play: the cell context, taps and the map's input ---
    static constexpr const char* NOTHING_TO_ATTACK = "Nothing to attack here.";
    // The context over the current map, bag and player, refreshed on each call.
    const CellContext& context();
    TapCase tap_case() const;
    Cell player_cell() const;
    Walker* walker() const;  // the walker part's, none without one
    void walker_stop();
    bool walker_go(Cell c);
    bool walker_active() const;
    Services& services() const { return _s; }
    eng::Vec2i facing() const { return avatar().player_facing(); }
    // The avatar's position into the state; once a map change has begun the state holds the
    // arrival, and the avatar's last steps keep off it.
    void store_player_position(eng::Vec2 p);
    // The HUD's hint back to the avatar's own.
    void restore_hint();
    void face_cell(Cell c);
    bool tap_cell(Cell c);
    bool enter_act();
    // The sprite of the nearest station of that kind within 2 cells of the player; none else.
    ObjectSprite* station_sprite_near(std::string_view kind) const;
    // Opens the craft screen for a station; false without one.
    bool open_craft(std::string_view station);
    // A context item chosen on the hot bar acts on the context cell.
    bool use_context_item(const std::string& id);
    bool attack_available();
    void attack_pressed();
    bool long_press(Cell c, bool force = false);
    bool touch_blocked(eng::Vec2 screen) const;
    WorldInput& world_input() { return *_input; }
    void _hold_actions(double delta);
    void _update_context(double delta);
    Cell context_cell{-1, -1};
    std::string context_kind;
    ContextThrottle _ctx;
    // Milliseconds for the hold step's gap rule; empty: the services' clock.
    std::function<int64_t()> ms_clock;
    bool unhandled_input(const eng::InputEvent& e) override;

    void ready() override;
    void exit_tree() override;
    void process(double dt) override;
    // The window is closing: the save gate's close moment.
    void close_requested();
    // The application goes to the background (heard while paused too).
    void background_requested();

    // --- fights, the battle, death, camp, stations and zoom (world_fights.cpp) ---
    static constexpr const char* NO_BATTLE_LOG = "world: no battle scene; the turn-based fight is off";
    Cell _fight_cell{-1, -1};  // the wild monster the open battle is against
    // True while the player is held back from a dangerous fight (just warned, or within the hold).
    bool danger_warn(MonsterRecord& mon);
    void fight_wild(Cell c);
    void start_battle(const MonsterPtr& enemy);
    void _battle_closed(const std::string& result);
    int pick_alive() const;
    void go_camp();
    void respawn();
    void stop_work();
    void sleep();
    void _open_station(const std::string& kind);
    void set_zoom(double total);
    // The death screen, else what the world does without one.
    void show_death(const eng::Json& killer);
    void show_hardcore_over(const eng::Json& entry);

    eng::Rng rng;
    // Seconds since the world started, for prop animation; advanced by animate_people.
    double anim_time = 0;

private:
    TileChoice _choice() const;
    eng::Json _tilesets() const;
    DressInput _dress_input(const ObjectSprite& s, const TileChoice& tc) const;
    void _dress(ObjectSprite& s, const TileChoice& tc);
    void _apply(ObjectSprite& s, const Dressing& d);
    void _strip_prop(ObjectSprite& s);
    void _drop_tall(const ObjectSprite* s);
    bool _node_hidden(const std::string& node_id) const;
    void _set_up_person(ObjectSprite& s, const std::string& look);
    void _breathe(ObjectSprite& s);
    void _set_alpha(ObjectSprite& s, float a);
    float _feel(const char* key, float def) const;

    void _set_up_scene();
    void _make_player();
    void _make_fx();
    void _connect_interact(Interact& in);
    void _save_if_allowed(SaveMoment moment);
    void _rebuild_after_text();
    void _after_cell_edit(Cell cell);

    std::unique_ptr<WorldViews> _reads;
    std::unique_ptr<WorldArt> _own_art;  // the scene's art service behind the picture interface
    std::unique_ptr<FxArt> _fx_art;      // the effects' pictures
    Services& _s;
    WorldArt& _art;
    const WorldFactories* _factories = nullptr;  // null: a bare root, no scene set-up
    std::unique_ptr<LazyScreens> _screens;
    std::unique_ptr<WarmUp> _warm;
    bool _set_up = false;
    std::vector<eng::Connection> _links;
    void _make_input();
    void _bind_frame_hooks();
    FrameHooks _frame_hooks;
    CellWorld _cw;
    CellContext _cell_ctx{_cw};
    std::unique_ptr<WorldInput> _input;
    HoldMark* _hold_mark = nullptr;
    eng::Json _tilesets_cache;  // what _choice() reads: kept alive across a build
    bool _built = false;
    // Reused every frame, so the per-frame steps do not allocate.
    std::vector<TallPropView> _views;
    std::vector<eng::Vec2> _feet;
    std::vector<std::string> _warned_looks;
    bool _battle_logged = false;
    int64_t _now_ms() const;
    void _to_camp();
};
