#pragma once
// Every content table of the game, loaded once at start-up from the data folder.
#include <array>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/doors.hpp"
#include "engine/util/json.hpp"
#include "engine/util/math2d.hpp"

class ContentCheckRun;
// One step of the content checks (core/data_checks.hpp).
using ContentCheck = std::function<std::vector<std::string>(const ContentCheckRun&)>;


struct LoadResult {
    bool ok = false;
    std::vector<std::string> errors;
    eng::Json data = eng::Json::object();         // member name -> table
    eng::Json map_sources = eng::Json::object();  // map id -> "res" or "user"
    std::vector<std::string> warnings;
};

struct DataFolders {
    std::string data;  // content tables and maps
    std::string user;  // what the game writes (device copies of maps live in its "maps")
    std::string root;  // game root, for resource paths such as "assets/audio/x.wav"
};

class Data {
public:
    // The skill ids the content checks accept in recipes, nodes and quest rewards (no "magic").
    static constexpr std::array<std::string_view, 8> SKILLS = {
        "woodcutting", "mining", "fishing", "cooking", "smithing", "farming", "attack", "hitpoints"};
    static constexpr std::array<std::string_view, 3> STATIONS = {"fire", "furnace", "anvil"};
    static constexpr std::array<std::string_view, 7> ITEM_KINDS = {"material", "food",   "weapon", "trap",
                                                                   "tool",     "potion", "armor"};
    static constexpr std::array<std::string_view, 3> ARMOR_SLOTS = {"head", "body", "legs"};
    // Every tile table covers these; "crawler" may exist besides and serve as the ground pack.
    static constexpr std::array<std::string_view, 3> PACKS = {"vantle", "ruvo", "tiny"};
    static constexpr std::string_view SPRITES_DIR = "assets/sprites/";  // below the game root
    static constexpr std::string_view USER_MAPS = "maps";                // below the user folder
    static constexpr std::string_view OVERRIDES_PATH = "overrides.json"; // below the user folder

    Data(DataFolders folders, bool should_validate);

    // Start-up: load the data folder, publish it (or log "DATA ERRORS:" and keep everything empty).
    void startup();

    // Tables, one per data file; empty before loading and when loading failed.
    eng::Json types, moves, monsters, items, nodes, encounters, start, recipes, doors, npcs, quests,
        sounds, combat, crops, character, maps, legend, tilesets, tune_knobs, music, drops, shop, spells,
        heroes, heroes_tall, monsters_tall, props, day, tasks, feel, achievements, hardcore, unlocks, perks,
        upgrades, prestige, secrets, sprite_groups;

    std::vector<std::string> errors;    // load errors, in load order; set only at start-up
    std::vector<std::string> warnings;  // device-copy warnings; never block play
    eng::Json map_sources = eng::Json::object();
    eng::Json overrides = eng::Json::object();

    // A table by its member name ("monsters", "start", "tune_knobs", ...); an empty map when unknown.
    const eng::Json& table(std::string_view name) const;
    eng::Json* table_ptr(std::string_view name);
    static std::vector<std::string> table_names();

    // Reads every table below dir; only the data folder itself also reads device copies of maps.
    LoadResult load_dir(const std::string& dir) const;
    // Takes a load result's data into the members and renews the shipped tuning copies.
    void apply(eng::Json d);
    bool should_validate() const { return _should_validate; }
    static std::string ground_pack(const eng::Json& tilesets);

    // The full content checks, run by load_dir when should_validate() holds.
    std::vector<std::string> validate(const eng::Json& d) const;
    // Puts a rule library's own checks into one step of the run; the step keeps its place in the
    // run's order and its condition, whenever this is called.
    void set_check(int step, ContentCheck check);
    static std::vector<std::string> gift_errors(const std::string& npc_id, const eng::Json& npc,
                                                const eng::Json& items);
    std::vector<std::string> character_errors(const eng::Json& c) const;
    // A sheet's size in pixels from its PNG header, else by decoding it; (0, 0) when neither
    // works. Measured once per path for the life of this Data.
    eng::Vec2i _sheet_px(const std::string& path) const;
    // Cells of a pack's main sheet ("") or extra sheet; (0, 0) when it cannot be measured.
    eng::Vec2i _pack_dims(const eng::Json& tilesets, std::string_view pack, std::string_view sheet) const;
    // "" for a ref inside its sheet, else why not.
    std::string _tile_problem(const eng::Json& v, const eng::Json& tilesets, std::string_view pack) const;
    static bool _tile_ok(const eng::Json& v, eng::Vec2i dims);

    // Overrides: merges ov over the tables in force (merging only adds) and keeps it as
    // `overrides`; reload_with_overrides starts again from the shipped tables and returns that
    // load's errors (empty on success; a failed load leaves the tables in force).
    void apply_overrides(const eng::Json& ov);
    std::vector<std::string> reload_with_overrides(const eng::Json& ov);
    std::string overrides_path() const;
    // Runs after every apply_overrides, so the art service draws changed looks anew.
    std::function<void()> on_overrides_applied;

    // Tuning tables: combat, encounters, nodes, crops and feel, as shipped and as in force.
    const eng::Json& shipped_tune_tables() const { return _shipped_tune; }
    eng::Json tune_tables() const;

    // Map side.
    std::vector<std::string> reload_maps();
    void set_home_text(std::string_view text);
    void set_village_text(std::string_view text);
    void set_visit_text(std::string_view text);
    const std::string& home_text() const { return _home_text; }
    const std::string& village_text() const { return _village_text; }
    const std::string& visit_text() const { return _visit_text; }
    std::string user_maps_dir() const;
    bool write_user_map(std::string_view id, std::string_view text) const;
    bool delete_user_map(std::string_view id) const;
    static MapDigits _digits_by_map(const eng::Json& maps);

    const DataFolders& folders() const { return _folders; }

    // Cleaning of a table's top level: "_" keys of a map, {"_comment": ...} entries of a list.
    static eng::Json _strip(eng::Json table);
    // The characters' letters join the legend as solid npc cells.
    static void add_npc_letters(eng::Json& legend, const eng::Json& npcs);

private:
    static eng::Json _read_json(const std::string& path, std::string_view name, bool want_list,
                                std::vector<std::string>& errors);
    static eng::Json _read_map_texts(const std::string& dir);
    void _read_user_maps(eng::Json& maps, eng::Json& sources, std::vector<std::string>& warns,
                         const eng::Json& legend, const eng::Json& door_table) const;
    void _apply_island_maps();
    void _start_overrides();
    bool _is_data_folder(const std::string& dir) const;

    DataFolders _folders;
    bool _should_validate = false;
    eng::Json _shipped_tune = eng::Json::object();
    std::string _home_text, _village_text, _visit_text;
    std::map<int, ContentCheck> _checks;
    mutable std::unordered_map<std::string, eng::Vec2i> _sheet_sizes;
};

