#pragma once
// The world root, named "World": the current map's ground layer and object sprites, the cell
// queries, and the per-frame depth, fading, prop animation and people. Set-up, the parts and the
// frame loop join it later; until then tests set the pack state and `map` and call build_map().
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "core/map_loader.hpp"
#include "engine/scene/canvas_item.hpp"
#include "engine/scene/tile_layer.hpp"
#include "engine/util/rng.hpp"
#include "world/object_sprite.hpp"
#include "world/prop_depth.hpp"
#include "world/tile_choice.hpp"
#include "world/world_art.hpp"

struct Services;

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
    void set_ground_cell(Cell c);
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

    // --- walkers and seams of later parts (all may be empty) ---
    NodeHandle<eng::Node2D> player;
    struct Wild {
        NodeHandle<eng::Node2D> sprite;
        std::optional<int> base;
    };
    std::vector<Wild> wild;
    std::vector<NodeHandle<eng::Node2D>> bots;
    NodeHandle<eng::Node2D> pet;
    std::function<void()> redraw_player;     // the player's facing redrawn
    std::function<void()> redress_wild;      // each wild monster dressed again
    std::function<void()> edit_apply_text;   // the map text applied again
    std::function<void()> build_beyond;      // the dimmed border around the map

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

    Services& _s;
    WorldArt& _art;
    eng::Json _tilesets_cache;  // what _choice() reads: kept alive across a build
    bool _built = false;
    // Reused every frame, so the per-frame steps do not allocate.
    std::vector<TallPropView> _views;
    std::vector<eng::Vec2> _feet;
    std::vector<std::string> _warned_looks;
};
