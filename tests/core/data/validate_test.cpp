// The content checks: a small sound data folder, and one table of breakages of it with the exact
// messages they give, in the run's order.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/data.hpp"
#include "core/data_checks.hpp"
#include "core/data/data_fixture.hpp"
#include "engine/render/image.hpp"
#include "engine/util/files.hpp"
#include "support/run_process.hpp"

namespace {

using eng::Json;
using Msgs = std::vector<std::string>;

// A copy of the sound fixture that is its own game root, so its pictures and sounds count.
class Valid {
public:
    // The copy goes into a game folder below the temporary one, and that folder serves both as
    // data folder and as root. Paths such as assets/... in the JSON files therefore resolve inside
    // the copy, so a test can add or remove pictures and sounds without touching the fixture.
    Valid() { std::filesystem::copy(test::fixture_data("valid"), dir(), std::filesystem::copy_options::recursive); }
    std::string dir() const { return _tmp.file("game"); }
    std::string path(const std::string& rel) const { return dir() + "/" + rel; }
    // The user folder is only named, not created by this class, so no saved map copies take part.
    // Data and root are the same path here, unlike in DataFolder.
    Data make(bool validate = true) const { return Data({dir(), _tmp.file("user"), dir()}, validate); }
    // A new Data is built for each call. That matters because a Data remembers the picture sizes
    // it has measured, so one kept from an earlier load could judge a changed picture by its old
    // size.
    Msgs messages() const { return make().load_dir(dir()).errors; }

    // A JSON merge patch on one file: null removes a key, a list replaces the whole value.
    void patch(const std::string& rel, const std::string& text) const {
        // Without a file, j starts as null, and merging an object patch into null yields that
        // object without its null members, so patch can also create a file. Objects merge key by
        // key: {"sprout": {"type": "fire"}} changes one field and keeps the rest of sprout. A
        // patch that is no object, such as [] for doors.json, replaces the whole content.
        Json j;
        if (eng::file_exists(path(rel))) j = Json::parse(std::ifstream(path(rel)));
        j.merge_patch(Json::parse(text));
        put(rel, j.dump(2));
    }
    void put(const std::string& rel, const std::string& text) const {
        std::filesystem::create_directories(eng::dir_name(path(rel)));
        std::ofstream(path(rel), std::ios::binary | std::ios::trunc) << text;
    }
    // Takes files and folders alike, and is no error when the path is already gone, because
    // remove_all then removes nothing.
    void remove(const std::string& rel) const { std::filesystem::remove_all(path(rel)); }

private:
    test::TempDir _tmp;
};

// The baseline for the whole table below: its rows start from a copy of this same fixture, so a
// message from the untouched fixture would show up in the rows as well. A new rule therefore needs
// its data in the fixture first.
TEST(ContentChecks, TheValidFixtureHasNoMessageAndLoadsAsWithout) {
    Valid v;
    const LoadResult checked = v.make(true).load_dir(v.dir());
    EXPECT_EQ(checked.errors, Msgs{});
    EXPECT_TRUE(checked.ok);
    const LoadResult plain = v.make(false).load_dir(v.dir());
    // The checks may only add messages. Equal data with and without them shows that they do not
    // change the tables they read.
    EXPECT_EQ(checked.data, plain.data);
}

// One breakage of the fixture. Patches run in the order given on one fresh copy, and a single load
// follows them, so a row may break several files together and see how the messages interleave.
struct Case {
    const char* what;
    // File and merge patch; a text starting with "=" is written as it is, none removes the file.
    std::vector<std::pair<const char*, const char*>> patches;
    // The complete list, compared as a whole: a missing, extra or reordered message fails the row.
    // Consequences belong in it too. When sprout loses its type leaf, mossy in variants.json is
    // reported as well; when tree's tile becomes "TT", both the node rule and the legend rule
    // speak.
    Msgs want;
};

// SLOTS and TOOLS spell the allowed values the way the messages print them, with a space after
// each comma. They must stand above CASES: namespace-scope objects in one file are initialised in
// order of definition, and CASES joins both strings into its messages while it is being built.
const std::string SLOTS = R"(["head", "body", "legs"])";
const std::string TOOLS = R"(["axe", "pickaxe", "rod", "net", "harpoon", "hoe"])";

const Case CASES[] = {
    // character.json
    {"sheet missing", {{"character.json", R"({"sheet": "assets/none.png"})"}},
     {"character.json: sheet assets/none.png cannot be loaded"}},
    {"sheet absent", {{"character.json", R"({"sheet": null, "layers": []})"}},
     {"character.json: sheet null cannot be loaded"}},
    {"no layers", {{"character.json", R"({"layers": [], "default": 1})"}},
     {"character.json: layers must be a non-empty list"}},
    {"layer rules",
     {{"character.json", R"({"layers": [{"name": "x"}, "junk",
        {"id": "skin", "options": [[0, 0], [3, 0], [0, 2], [1], true, [2.9, 1.9]], "colors": ["#fff", "pink", 3]},
        {"id": "hair", "none": true, "options": []}]})"}},
     {"character.json: every layer needs an id", "character.json: every layer needs an id",
      "character.json: layer skin option [3,0] is outside the sheet",
      "character.json: layer skin option [0,2] is outside the sheet",
      "character.json: layer skin option must be [col,row]", "character.json: layer skin option must be [col,row]",
      "character.json: layer skin colour pink is not #hex", "character.json: layer skin colour 3 is not #hex",
      "character.json: layer hair needs options"}},
    {"the later of two layers stands for the id",
     {{"character.json", R"({"layers": [{"id": "skin", "options": [[0, 0]]}, {"id": "skin", "options": [[0, 0], [1, 0]]}],
        "default": {"hair": null, "colors": null}})"}},
     {"character.json: layer id skin is used twice"}},
    {"default not a map", {{"character.json", R"({"default": [0], "name_default": ""})"}},
     {"character.json: default must be an object"}},
    {"default rules",
     {{"character.json", R"({"default": {"skin": 2, "hair": -2, "colors": {"eyes": "#ffffff", "hair": "brown"}},
        "name_default": ""})"}},
     {"character.json: default skin index 2 is not valid", "character.json: default hair index -2 is not valid",
      "character.json: default colour hair is not #hex", "character.json: default colour for unknown layer eyes",
      "character.json: name_default is missing"}},

    // Tiles of species and items, pack by pack, species first.
    {"entry tiles",
     {{"monsters.json", R"({"sprout": {"tile": {"vantle": [3, 0], "ruvo": [0, 2], "tiny": ["gone", 0, 0]}}})"},
      {"items.json", R"({"wood": {"sprite": null, "tile": {"vantle": [1], "ruvo": null}}})"}},
     {"monsters.json: sprout tile for vantle is outside the sheet",
      "monsters.json: sprout tile for ruvo is outside the sheet",
      "monsters.json: sprout tile for tiny names sheet 'gone' which tiny does not have (tilesets.json extra)",
      "items.json: wood tile for vantle must be [col,row] or [sheet,col,row]", "items.json: wood has no tile for ruvo",
      "items.json: wood has no sprite"}},
    {"a species without sprite and tile", {{"monsters.json", R"({"sprout": {"sprite": null, "tile": null}})"}},
     {"monsters.json: sprout has no tile for vantle", "monsters.json: sprout has no tile for ruvo",
      "monsters.json: sprout has no tile for tiny", "monsters.json: sprout has no sprite"}},

    {"types", {{"types.json", R"({"leaf": "fire", "stone": 3})"}},
     {"types.json: leaf beats unknown type fire", "types.json: stone beats unknown type 3"}},

    {"moves", {{"moves.json", R"({"tackle": {"name": null, "type": "fire", "power": -1, "accuracy": 101}})"}},
     {"moves.json: tackle has no name", "moves.json: tackle has unknown type fire",
      "moves.json: tackle power must be a number >= 0", "moves.json: tackle accuracy must be 1-100"}},
    {"move numbers: a bool is none, whole parts count",
     {{"moves.json", R"({"tackle": {"type": null, "power": true, "accuracy": 0.5}, "vine": {"power": -0.5, "accuracy": 100.9}})"}},
     {"moves.json: tackle has unknown type null", "moves.json: tackle power must be a number >= 0",
      "moves.json: tackle accuracy must be 1-100"}},

    {"species", {{"monsters.json", R"({"sprout": {"name": 5, "type": "fire", "evolve": {"level": 1.5}, "moves": ["tackle", "zap", 3]}})"}},
     {"monsters.json: sprout has no name", "monsters.json: sprout has unknown type fire",
      "monsters.json: sprout evolve needs {level >= 2, into: a monster id}", "monsters.json: sprout has unknown move zap",
      "monsters.json: sprout has unknown move 3", "variants.json: mossy unknown type leaf"}},
    {"evolve into an unknown species and no moves",
     {{"monsters.json", R"({"sprout": {"evolve": {"into": "ghost"}, "moves": "tackle"}, "pebble": {"evolve": "sprout", "moves": []}})"}},
     {"monsters.json: sprout evolve needs {level >= 2, into: a monster id}", "monsters.json: sprout has no moves",
      "monsters.json: pebble evolve needs {level >= 2, into: a monster id}", "monsters.json: pebble has no moves"}},
    {"stats", {{"monsters.json", R"({"sprout": {"hp": 0, "atk": true, "def": 0.9, "spd": "5", "base_xp": 1e300, "catch_rate": 0}})"}},
     {"monsters.json: sprout bad hp", "monsters.json: sprout bad atk", "monsters.json: sprout bad def",
      "monsters.json: sprout bad spd", "monsters.json: sprout catch_rate out of 0-1"}},
    {"catch rate absent or above 1", {{"monsters.json", R"({"sprout": {"catch_rate": null}, "pebble": {"catch_rate": 1.5}})"}},
     {"monsters.json: sprout catch_rate out of 0-1", "monsters.json: pebble catch_rate out of 0-1"}},
    {"sprite files", {{"monsters.json", R"({"sprout": {"sprite": "ghost.png"}, "pebble": {"tall": "ghost.png"}})"}},
     {"monsters.json: sprout sprite file ghost.png not found in assets/sprites/monsters/",
      "monsters.json: pebble tall sheet ghost.png not found in assets/sprites/monsters/tall/"}},
    {"a species written as a list", {{"monsters.json", R"({"sprout": ["sprout"]})"}},
     {"monsters.json: sprout must be an object", "variants.json: mossy unknown type leaf"}},

    {"items", {{"items.json", R"({"wood": {"name": null, "kind": "stick"}, "ash": {"kind": null}})"}},
     {"items.json: wood has no name", "items.json: wood bad kind stick", "items.json: ash bad kind null"}},
    {"potions and food",
     {{"items.json", R"({"wood": {"kind": "potion"}, "ash": {"kind": "potion", "mp": 2}, "lens": {"kind": "potion", "boost": {}},
        "bread": {"heal": 0}})"}},
     {"items.json: potion wood needs a boost {hit, acc, s}, heal or mp", "items.json: bread food without heal"}},
    {"traps and weapons", {{"items.json", R"({"wood": {"kind": "trap", "tier": 4}, "ash": {"kind": "trap", "tier": 2.5},
        "lens": {"kind": "weapon"}})"}},
     {"items.json: wood tier must be 1-3", "items.json: lens tier must be 1-5"}},
    {"armor", {{"items.json", R"({"helm": {"slot": "feet", "tier": 6, "set": "", "armor_tint": "gold"}})"}},
     {"items.json: helm armor slot must be one of " + SLOTS, "items.json: helm armor tier must be 1-5",
      "items.json: helm armor needs a set (the metal, for set achievements)",
      "items.json: helm armor_tint must be a #hex colour"}},
    {"armor without set and tint", {{"items.json", R"({"helm": {"set": null, "armor_tint": null, "slot": null}})"}},
     {"items.json: helm armor slot must be one of " + SLOTS,
      "items.json: helm armor needs a set (the metal, for set achievements)",
      "items.json: helm armor_tint must be a #hex colour"}},
    {"tools with a kind", {{"items.json", R"({"axe": {"tool": "saw", "tier": 0}})"}},
     {"items.json: axe tool must be one of " + TOOLS, "items.json: axe tool tier must be 1-5"}},
    {"tools without a kind need uses, not a tier",
     {{"items.json", R"({"axe": {"tool": null, "tier": null, "uses": 0.5}, "lens": {"kind": "tool", "uses": 1}})"}},
     {"items.json: axe tool needs uses >= 1 (or a tool kind)"}},
    {"item sprites", {{"items.json", R"({"ash": {"sprite": null}, "bread": {"sprite": "nope.png"}, "lens": {"sprite": 7}})"}},
     {"items.json: ash has no tile for vantle", "items.json: ash has no tile for ruvo", "items.json: ash has no tile for tiny",
      "items.json: ash has no sprite", "items.json: bread sprite file nope.png not found in assets/sprites/items/",
      "items.json: lens sprite file 7 not found in assets/sprites/items/"}},
    {"the value rule comes late, after the npcs' tables' neighbours",
     {{"items.json", R"({"ash": {"value": 0, "name": null}, "bread": {"value": null}})"},
      {"start.json", R"({"level": 0})"},
      {"theme.json", "=[1]"}},
     {"items.json: ash has no name", "theme.json: not a JSON object", "items.json: ash needs a value (what the shop pays)",
      "items.json: bread needs a value (what the shop pays)", "start.json: level must be >= 1"}},
    {"an item that is no map", {{"items.json", R"({"ash": 5})"}}, {"items.json: ash must be an object"}},

    {"crops",
     {{"crops.json", R"({"wheat": {"name": null, "seed": "rock", "level": 100, "minutes_per_stage": 0, "yield": [0, 2],
        "seed_back": [2, 1], "xp": -1}})"}},
     {"crops.json: wheat has no name", "crops.json: wheat seed rock is not in items.json",
      "crops.json: wheat level must be 1-99", "crops.json: wheat minutes_per_stage must be > 0",
      "crops.json: wheat yield must be [min,max] with min >= 1",
      "crops.json: wheat seed_back must be [min,max] with min >= 1", "crops.json: wheat xp must be a number >= 0"}},
    {"crop pairs that are not pairs", {{"crops.json", R"({"wheat": {"yield": [1], "seed_back": [1, "2"], "minutes_per_stage": true}})"}},
     {"crops.json: wheat minutes_per_stage must be > 0", "crops.json: wheat yield must be [min,max] with min >= 1",
      "crops.json: wheat seed_back must be [min,max] with min >= 1"}},
    {"crop stages",
     {{"crops.json", R"({"wheat": {"tile": {"vantle": [[0, 0]], "ruvo": [[0, 0], [1, 0], [2, 0]], "tiny": [[0, 0], [9, 9]]}}})"}},
     {"crops.json: wheat needs 2 or more stage tiles for vantle", "crops.json: wheat has a different stage count in tiny",
      "crops.json: wheat stage tile for tiny is outside the sheet"}},
    {"a crop with 3 stages in one pack and 4 in the next",
     {{"crops.json", R"({"wheat": {"tile": {"vantle": [[0, 0], [0, 0], [0, 0]], "ruvo": [[0, 0], [0, 0], [0, 0], [0, 0]],
        "tiny": [[0, 0], [0, 0], [0, 0]]}}})"}},
     {"crops.json: wheat has a different stage count in ruvo"}},

    {"recipes",
     {{"recipes.json", R"([{"id": "bread", "skill": "magic", "station": "oven", "output": "cake",
        "inputs": {"wheat_seed": 0.5, "flour": 2}, "level": 0, "xp": -0.5}])"}},
     {"recipes.json: bread unknown skill", "recipes.json: bread unknown station", "recipes.json: bread unknown output cake",
      "recipes.json: bread unknown input flour", "recipes.json: bread input wheat_seed count must be >= 1",
      "recipes.json: bread level must be 1-99"}},
    {"recipe ids", {{"recipes.json", R"([5, {"id": 7, "skill": "cooking", "station": "fire", "output": "bread", "inputs": {},
        "level": 1, "xp": 0}, {"id": 7, "skill": "cooking", "station": "fire", "output": "bread", "inputs": {"ash": 1},
        "level": 99, "xp": 1e300}])"}},
     {"recipes.json: ? must be an object", "recipes.json: 7 needs inputs", "recipes.json: duplicate id 7"}},

    {"nodes",
     {{"nodes.json", R"({"tree": {"name": null, "skill": "magic", "tool": "saw", "item": "gold", "hits": 2.5, "xp": -1,
        "respawn_s": -0.5, "level": 0}})"}},
     {"nodes.json: tree has no name", "nodes.json: tree unknown skill", "nodes.json: tree tool must be one of " + TOOLS,
      "nodes.json: tree unknown item gold", "nodes.json: tree hits must be a whole number >= 1",
      "nodes.json: tree xp must be a number >= 0",
      "nodes.json: tree respawn_s must be a number >= 0 (0 = never runs out)", "nodes.json: tree level must be 1-99"}},
    {"hits: 3.0 and 1e300 are whole, true and 0 are not",
     {{"nodes.json", R"({"tree": {"hits": 3.0}, "rock": {"name": "Rock", "skill": "mining", "item": "ash", "hits": 1e300, "xp": 0,
        "respawn_s": 0, "level": 99, "tile": "T"}, "bush": {"hits": true}, "reed": {"hits": 0}})"}},
     {"nodes.json: rock tile T already used by tree", "nodes.json: bush has no name", "nodes.json: bush unknown skill",
      "nodes.json: bush unknown item null", "nodes.json: bush hits must be a whole number >= 1",
      "nodes.json: bush xp must be a number >= 0", "nodes.json: bush respawn_s must be a number >= 0 (0 = never runs out)",
      "nodes.json: bush level must be 1-99", "nodes.json: bush tile must be one letter", "nodes.json: reed has no name",
      "nodes.json: reed unknown skill", "nodes.json: reed unknown item null",
      "nodes.json: reed hits must be a whole number >= 1", "nodes.json: reed xp must be a number >= 0",
      "nodes.json: reed respawn_s must be a number >= 0 (0 = never runs out)", "nodes.json: reed level must be 1-99",
      "nodes.json: reed tile must be one letter",
      "legend.json: letter 'T' is rock in nodes/encounters but tree in the legend",
      "legend.json: letter '' used by reed is not in the legend"}},
    {"a node whose tile is \"\" still enters it", {{"nodes.json", R"({"tree": {"tile": ""}})"}},
     {"nodes.json: tree tile must be one letter", "legend.json: letter '' used by tree is not in the legend"}},
    {"a two-letter tile", {{"nodes.json", R"({"tree": {"tile": "TT"}})"}},
     {"nodes.json: tree tile must be one letter", "legend.json: letter 'TT' used by tree is not in the legend"}},
    {"bonus that is no map", {{"nodes.json", R"({"tree": {"bonus": [1]}})"}},
     {"nodes.json: tree bonus item [1] is not in items.json"}},
    {"an unknown bonus item hides the chance rule", {{"nodes.json", R"({"tree": {"bonus": {"item": "gold", "chance": 0}}})"}},
     {"nodes.json: tree bonus item gold is not in items.json"}},
    {"bonus chance", {{"nodes.json", R"({"tree": {"bonus": {"chance": 1.5}}})"}},
     {"nodes.json: tree bonus chance must be above 0 and at most 1"}},
    {"a node that is no map enters no letter", {{"nodes.json", R"({"tree": 3})"}}, {"nodes.json: tree must be an object"}},

    {"zones",
     {{"encounters.json", R"({"meadow": {"monsters": ["sprout", "ghost"], "max": 0.5, "respawn_s": -1, "levels": [3, 1]}})"}},
     {"encounters.json: meadow unknown monster ghost",
      "encounters.json: meadow max must be a whole number >= 1 (monsters walking the zone)",
      "encounters.json: meadow respawn_s must be a number >= 0", "encounters.json: meadow levels must be [min,max]"}},
    {"zones without monsters, bad levels", {{"encounters.json", R"({"meadow": {"monsters": [], "levels": [0, 2]}, "bog": 4})"}},
     {"encounters.json: meadow has no monsters", "encounters.json: meadow levels must be [min,max]",
      "encounters.json: bog must be an object"}},
    {"a zone that takes a node's letter",
     {{"encounters.json", R"({"meadow": {"tile": "T"}})"}},
     {"encounters.json: meadow tile T already used by tree",
      "legend.json: letter 'T' is meadow in nodes/encounters but tree in the legend"}},
    {"a zone letter written as a number", {{"encounters.json", R"({"meadow": {"tile": 5}})"}},
     {"legend.json: letter '5' used by meadow is not in the legend"}},

    {"a letter the legend lacks", {{"maps/legend.json", R"({"g": null})"}},
     {"legend.json: letter 'g' used by meadow is not in the legend", "maps/starter.txt: row 3 col 2: unknown letter 'g'"}},
    {"a letter that means nothing in the legend", {{"maps/legend.json", R"({"g": {"zone": null}})"}},
     {"legend.json: letter 'g' is meadow in nodes/encounters but ? in the legend"}},
    {"a letter of another zone",
     {{"maps/legend.json", R"({"g": {"zone": "bog"}})"}},
     {"legend.json: letter 'g' is meadow in nodes/encounters but bog in the legend", "legend.json: 'g' unknown zone bog"}},

    {"legend records",
     {{"maps/legend.json", R"({"f": {"node": "rock", "zone": "meadow", "solid": true, "npc": "ghost", "station": "oven", "under": "z"}})"}},
     {"legend.json: 'f' unknown node rock", "legend.json: 'f' is a monster zone but solid, so nobody can walk on it",
      "legend.json: 'f' unknown npc ghost", "legend.json: 'f' unknown station",
      "legend.json: 'f' under points at unknown letter 'z'"}},
    {"legend tiles", {{"maps/legend.json", R"({"f": {"station": "vchest", "tile": {"vantle": null, "ruvo": "x", "tiny": [9, 0]}}})"}},
     {"legend.json: 'f' missing tile for vantle", "legend.json: 'f' tile for ruvo must be [col,row] or [sheet,col,row]",
      "legend.json: 'f' tile for tiny is outside the sheet"}},
    {"a ground pack of its own",
     {{"tilesets.json", R"({"ground": "crawler", "crawler": {"sheet": "assets/tiles/a.png"}})"},
      {"maps/legend.json", R"({".": {"tile": {"crawler": [5, 5]}}, "#": {"tile": {"crawler": [2, 1]}}})"}},
     {"legend.json: '.' tile for crawler is outside the sheet"}},
    {"a legend entry written as a number", {{"maps/legend.json", R"({"f": 5})"}}, {"legend.json: f must be an object"}},

    {"no starter map", {{"doors.json", "[]"}, {"maps/starter.txt", nullptr}}, {"maps/starter.txt: missing"}},
    {"map parse errors", {{"maps/town.txt", "=####\n#1#\n"}}, {"maps/town.txt: row 2 has 3 chars, expected 4"}},
    {"the starter map needs a spawn", {{"maps/starter.txt", "=#####\n#.T.#\n#gf1#\n#####\n"}},
     {"maps/starter.txt: no spawn '@' in map"}},

    {"tile-set table: the active pack", {{"tilesets.json", R"({"active": "crawler"})"}},
     {"tilesets.json: active pack not defined"}},
    {"tile-set table: extra sheets", {{"tilesets.json", R"({"ruvo": {"extra": {"big": "assets/tiles/none.png", "n": 3}}})"}},
     {"tilesets.json: ruvo extra sheet 'big' file not found: assets/tiles/none.png",
      "tilesets.json: ruvo extra sheet 'n' file not found: 3"}},
    {"a missing pack leaves every ref of it outside",
     {{"tilesets.json", R"({"tiny": null})"}},
     {"monsters.json: sprout tile for tiny names sheet 'more' which tiny does not have (tilesets.json extra)",
      "items.json: wood tile for tiny is outside the sheet", "crops.json: wheat stage tile for tiny is outside the sheet",
      "crops.json: wheat stage tile for tiny names sheet 'more' which tiny does not have (tilesets.json extra)",
      "tilesets.json: missing pack tiny"}},

    {"traits and the lens", {{"traits.json", R"({"reveal_level": 0, "lens_item": "glass"})"}},
     {"traits.json: reveal_level must be >= 1", "traits.json: lens_item is not an item"}},
    {"no lens item", {{"traits.json", R"({"lens_item": null})"}}, {"traits.json: lens_item is not an item"}},

    {"a theme that is a map", {{"theme.json", R"({"a": 1})"}}, {}},
    {"a theme that does not parse", {{"theme.json", "={"}}, {"theme.json: not a JSON object"}},

    {"start", {{"start.json", R"({"monster": "ghost", "level": 0, "max_chars": 0.5, "items": {"wood": 1, "gold": 2}, "burnt_output": "soot"})"}},
     {"start.json: monster ghost is not in monsters.json", "start.json: level must be >= 1",
      "start.json: max_chars must be >= 1", "start.json: item gold is not in items.json",
      "start.json: burnt_output soot is not in items.json"}},
    {"start items and burnt output", {{"start.json", R"({"monster": "", "items": [1], "burnt_output": null})"}},
     {"start.json: items must be {id: count}", "start.json: burnt_output null is not in items.json"}},

    {"npcs",
     {{"npcs.json", R"({"farmer": {"letter": "rr", "name": null, "lines": [], "tile": {"ruvo": null, "tiny": [1]}}})"}},
     {"maps/town.txt: row 2 col 3: unknown letter 'r'", "npcs.json: farmer letter must be one character",
      "npcs.json: farmer has no name",
      "npcs.json: farmer needs at least one line", "npcs.json: farmer missing tile for ruvo",
      "npcs.json: farmer missing tile for tiny"}},
    {"an npc letter the legend already has", {{"npcs.json", R"({"farmer": {"letter": "#"}})"}},
     {"maps/town.txt: row 2 col 3: unknown letter 'r'", "npcs.json: farmer letter '#' is already in legend.json"}},
    {"two npcs, one letter",
     {{"npcs.json", R"({"miller": {"letter": "r", "name": "Miller", "lines": ["Hm."], "tile": {"vantle": [0, 0], "ruvo": [0, 0], "tiny": [0, 0]}}})"}},
     {"npcs.json: miller letter 'r' is already in legend.json"}},
    {"gifts", {{"npcs.json", R"({"farmer": {"gift": {"bread": 0, "cake": 2, "wood": "1"}}})"}},
     {"npcs.json: farmer gift item cake is not in items.json", "npcs.json: farmer gift count for bread must be >= 1",
      "npcs.json: farmer gift count for wood must be >= 1"}},
    {"a gift that is no map", {{"npcs.json", R"({"farmer": {"gift": [], "quest": ["wood_run", "lost", 4]}})"}},
     {"npcs.json: farmer gift must be {item: count}", "npcs.json: farmer quest lost is not in quests.json",
      "npcs.json: farmer quest 4 is not in quests.json"}},
    {"an npc that is no map", {{"npcs.json", R"({"farmer": 1})"}},
     {"maps/town.txt: row 2 col 3: unknown letter 'r'", "npcs.json: farmer must be an object"}},

    {"quests",
     {{"quests.json", R"({"wood_run": {"name": null, "giver": "ghost", "need": {"kind": "fetch", "count": 0}, "requires": "prologue",
        "reward": 5, "text": {"done": null, "after": 1}}})"}},
     {"quests.json: wood_run has no name", "quests.json: wood_run giver ghost is not in npcs.json",
      "quests.json: wood_run need.kind must be bring, beat, catch, plant, harvest or upgrade",
      "quests.json: wood_run requires prologue which is not in quests.json", "quests.json: wood_run reward must be an object",
      "quests.json: wood_run text is missing done", "quests.json: wood_run text is missing after"}},
    {"quest needs",
     {{"quests.json", R"({"wood_run": {"need": {"item": "gold", "count": 0.5}},
        "sow": {"name": "Sow", "giver": "farmer", "need": {"kind": "plant", "crop": "rye", "count": 1}, "text": null},
        "sow_any": {"name": "Sow", "giver": "farmer", "need": {"kind": "harvest", "crop": "rye", "any": true, "count": 1},
                    "text": null, "requires": "sow"},
        "hunt": {"name": "Hunt", "giver": "farmer", "need": {"kind": "catch", "monster": "ghost", "count": 2}, "text": null},
        "tidy": {"name": "Tidy", "giver": "farmer", "need": {"kind": "upgrade", "count": 1}, "text": null}})"}},
     {"quests.json: wood_run need item gold is not in items.json", "quests.json: wood_run need count must be >= 1",
      "quests.json: sow need crop rye is not in crops.json", "quests.json: sow text is missing offer",
      "quests.json: sow text is missing progress", "quests.json: sow text is missing done",
      "quests.json: sow text is missing after", "quests.json: sow_any text is missing offer",
      "quests.json: sow_any text is missing progress", "quests.json: sow_any text is missing done",
      "quests.json: sow_any text is missing after", "quests.json: hunt need monster ghost is not in monsters.json",
      "quests.json: hunt text is missing offer", "quests.json: hunt text is missing progress",
      "quests.json: hunt text is missing done", "quests.json: hunt text is missing after",
      "quests.json: tidy text is missing offer", "quests.json: tidy text is missing progress",
      "quests.json: tidy text is missing done", "quests.json: tidy text is missing after"}},
    {"quest rewards, magic experience included",
     {{"quests.json", R"({"wood_run": {"reward": {"items": {"gold": 1}, "xp": {"magic": 5, "mining": 1}, "monster": {"id": "ghost"}}}})"}},
     {"quests.json: wood_run reward item gold is not in items.json", "quests.json: wood_run reward xp skill magic is unknown",
      "quests.json: wood_run reward monster ghost is not in monsters.json"}},
    {"a reward monster that is no map", {{"quests.json", R"({"wood_run": {"reward": {"monster": "sprout"}}})"}},
     {"quests.json: wood_run reward monster sprout is not in monsters.json"}},
    {"a quest that is no map", {{"quests.json", R"({"wood_run": []})"}}, {"quests.json: wood_run must be an object"}},

    {"combat",
     {{"combat.json", R"({"mode": "both", "flee_chance": "half", "regen_every_s": 0, "combat_level": "x",
        "catch_ring": {"low": "x", "sweet": null}, "pet_help": {"skills": []}})"}},
     {"combat.json: mode must be player or pet", "combat.json: flee_chance must be a number",
      "combat.json: regen_every_s must be a number above 0", "combat.json: catch_ring.low must be a number",
      "combat.json: catch_ring.sweet must be a number", "combat.json: pet_help.skills must be {type: skill}"}},
    {"combat: pet help numbers and a missing regeneration",
     {{"combat.json", R"({"regen_every_s": null, "pet_help": {"base": null, "max": true}})"}},
     {"combat.json: regen_every_s must be a number above 0", "combat.json: pet_help.base must be a number",
      "combat.json: pet_help.max must be a number"}},
    {"combat: regeneration that is no number", {{"combat.json", R"({"regen_every_s": "5"})"}},
     {"combat.json: regen_every_s must be a number"}},

    {"hardcore", {{"hardcore.json", R"(={"low_hp_share": 0.3, "max_level": 0, "tiers": [{"id": "a", "hours": 1}]})"}},
     {"hardcore.json: each tier needs id, hours > 0 and a #hex color", "hardcore.json: max_level must be >= 1"}},

    {"doors", {{"doors.json", R"([{"a": "starter:1", "b": "town:2"}])"}}, {"doors.json: town has no door 2 on the map"}},

    {"sounds", {{"sounds.json", R"({"click": {"files": ["click.wav", "gone.wav", 3], "volume": 1.5}, "tap": {"files": [], "volume": -0.1}})"}},
     {"sounds.json: click file gone.wav not found in assets/audio/", "sounds.json: click file 3 not found in assets/audio/",
      "sounds.json: click volume must be 0-1", "sounds.json: tap needs files", "sounds.json: tap volume must be 0-1"}},

    {"props",
     {{"props.json", R"({"glyphs": {"T": {"rect": [0, 0, 16], "variants": [{"file": "assets/none.png"}, {"rect": [0, 0, 1, 1]}],
        "overlay": {"file": null}}, "Z": {"file": "assets/tiles/a.png", "rect": [0, 0, 16, 16]}, "Q": 1}})"}},
     {"props.json: T needs a file that exists and a rect [x, y, w, h]",
      "props.json: T needs a file that exists and a rect [x, y, w, h]",
      "props.json: T needs a file that exists and a rect [x, y, w, h]", "props.json: Z is not a map letter in legend.json",
      "props.json: Q is not a map letter in legend.json", "props.json: Q must be an object"}},
};

TEST(ContentChecks, EachBrokenRuleGivesItsMessagesInOrder) {
    for (const Case& c : CASES) {
        // SCOPED_TRACE puts the row's name into a failure reported below it, until the end of this
        // pass of the loop.
        SCOPED_TRACE(c.what);
        // A new copy for each row keeps the rows independent, so they can be added, moved or
        // removed freely.
        Valid v;
        for (const auto& [file, patch] : c.patches) {
            // Null must be tested before patch[0] is read. After that the first character decides:
            // "={" is written as "{", a file that does not parse, which a merge patch could not
            // produce; other text goes through patch as JSON.
            if (!patch)
                v.remove(file);
            else if (patch[0] == '=')
                v.put(file, patch + 1);
            else
                v.patch(file, patch);
        }
        // Two nodes on one letter show why the order of entries matters. With rock also on T, the
        // letter table keeps rock, the later one, and the legend rule then reports T as rock
        // against tree. bush and reed have no tile and share the empty letter, so only reed is
        // named for it there, while both get the tile message.
        EXPECT_EQ(v.messages(), c.want);
    }
}

// Each step of a rule library runs in its fixed place, whatever the order the checks were put in.
TEST(ContentChecks, APacksOwnPicturesKeepTheSharedOnesSizes) {
    Valid v;
    // The sizes are read from the shared pictures and not written here, so the test still holds
    // when the fixture's pictures change size.
    eng::Image lens, wood;
    ASSERT_TRUE(lens.load(v.path("assets/sprites/items/lens.png")));
    ASSERT_TRUE(wood.load(v.path("assets/sprites/items/wood.png")));
    eng::make_dirs(v.path("assets/sprites/items/ruvo"));
    // lens keeps the shared size and must give no message, which shows that a pack's own pictures
    // are allowed at all.
    ASSERT_TRUE(eng::Image(lens.width(), lens.height()).save_png(v.path("assets/sprites/items/ruvo/lens.png")));
    ASSERT_TRUE(eng::Image(wood.width() + 1, wood.height()).save_png(v.path("assets/sprites/items/ruvo/wood.png")));
    ASSERT_TRUE(eng::Image(16, 16).save_png(v.path("assets/sprites/items/ruvo/stray.png")));
    // pictures pairs a shared folder with the pack's own folder that stands in for it. The pair
    // for none gives no message, and the number 4 is refused since it names no folder.
    v.patch("tilesets.json", R"({"ruvo": {"pictures": {"assets/sprites/items/": "assets/sprites/items/ruvo/",
                                                      "assets/sprites/none/": "assets/sprites/none/ruvo/",
                                                      "assets/x/": 4}}})");
    // stray comes before wood although it was saved after it, and the pairs are reported in the
    // order of the table.
    EXPECT_EQ(v.messages(),
              (Msgs{"tilesets.json: ruvo picture assets/sprites/items/ruvo/stray.png has no shared picture "
                    "assets/sprites/items/stray.png",
                    eng::strf("tilesets.json: ruvo picture assets/sprites/items/ruvo/wood.png is %dx%d, its shared "
                              "picture %dx%d",
                              wood.width() + 1, wood.height(), wood.width(), wood.height()),
                    "tilesets.json: ruvo pictures assets/x/ must name a folder"}));
}

// set_check files a check under a step number, and load_dir runs the steps by that number with the
// built-in rules between them. Here the traits rule falls between 16 and 26, and the unlocks rule
// after 26.
TEST(ContentChecks, StepsRunInTheirOrderNotInTheOrderOfSetting) {
    Valid v;
    v.patch("traits.json", R"({"reveal_level": 0})");
    v.patch("unlocks.json", R"({"x": 1})");
    Data data = v.make();
    data.set_check(26, [](const ContentCheckRun&) { return Msgs{"village.json: from slot 26"}; });
    data.set_check(16, [](const ContentCheckRun&) { return Msgs{"shop.json: from slot 16"}; });
    // 99 is no step of the run, so this check is not called and its message must not appear.
    data.set_check(99, [](const ContentCheckRun&) { return Msgs{"never"}; });
    const Msgs got = data.load_dir(v.dir()).errors;
    // Guards the three indexes below and makes the loop at the end run at least once; without a
    // fourth message the loop would check nothing.
    ASSERT_GE(got.size(), 4u);
    EXPECT_EQ(got[0], "shop.json: from slot 16");
    EXPECT_EQ(got[1], "traits.json: reveal_level must be >= 1");
    EXPECT_EQ(got[2], "village.json: from slot 26");
    // rfind with position 0 can match only at the start, so this is a starts-with test that leaves
    // the rest of the unlocks messages open.
    for (size_t i = 3; i < got.size(); ++i) EXPECT_EQ(got[i].rfind("unlocks.json: ", 0), 0u) << got[i];
}

TEST(ContentChecks, StepsWithAConditionRunOnlyWhenItHolds) {
    Valid v;
    // Builds a new Data and loads the folder as it is now, so the same three checks can be tried
    // before and after the edits.
    auto slots = [&] {
        Data data = v.make();
        // step is captured by value, since the stored check runs in load_dir, after this loop
        // variable is gone.
        for (int step : {15, 24, 25})
            data.set_check(step, [step](const ContentCheckRun&) { return Msgs{"step " + std::to_string(step)}; });
        return data.load_dir(v.dir()).errors;
    };
    // Empty drops and achievements and no home map: those steps are skipped; so are empty unlocks.
    v.put("drops.json", "{}");
    v.put("achievements.json", "{}");
    v.put("unlocks.json", "{}");
    // The three checks would each return a message if called, so an empty list proves they were
    // skipped, not merely that they found nothing.
    EXPECT_EQ(slots(), Msgs{});

    // One entry in each table and a home map are enough to meet the conditions. What the entries
    // say is not at issue, since the set checks return fixed texts.
    v.patch("drops.json", R"({"sprout": {}})");
    v.patch("achievements.json", R"({"first": {}})");
    v.put("maps/home.txt", "###\n#.#\n###\n");
    EXPECT_EQ(slots(), (Msgs{"step 15", "step 24", "step 25"}));
}

TEST(ContentChecks, AchievementsKnowTheValuesOfTheContent) {
    Valid v;
    // iron is written before bronze, yet the result below lists bronze first: the sets are
    // collected sorted. The monsters keep their own order, as sprout before pebble shows.
    v.patch("items.json", R"({"cap": {"kind": "armor", "set": "iron"}, "boots": {"kind": "armor", "set": "bronze"}})");
    // null removes the name, so the boss of meadow has none; known_values still lists it, as an
    // empty string.
    v.patch("champions.json", R"({"bosses": {"meadow": {"name": null}}})");
    Data data = v.make();
    Json known;
    // The check only carries the values out: known is captured by reference and filled while
    // load_dir runs.
    data.set_check(24, [&](const ContentCheckRun& r) {
        known = r.known_values();
        return Msgs{};
    });
    // Step 24 is skipped while achievements.json is empty, and known would then stay null; one
    // empty entry is enough.
    v.put("achievements.json", R"({"a": {}})");
    data.load_dir(v.dir());
    // helm in the fixture is armor with a set too, but a set is listed once however many items
    // share it.
    EXPECT_EQ(known["armor_sets"], Json::parse(R"(["bronze", "iron"])"));
    EXPECT_EQ(known["skills"].size(), 9u);
    // This list holds magic, which recipes, nodes and quest rewards refuse as an unknown skill.
    EXPECT_EQ(known["skills"][7], "magic");
    EXPECT_EQ(known["maps"], Json::parse(R"(["starter", "town"])"));
    EXPECT_EQ(known["types"], Json::parse(R"(["leaf", "stone"])"));
    EXPECT_EQ(known["bosses"], Json::parse(R"([""])"));
    EXPECT_EQ(known["monsters"], Json::parse(R"(["sprout", "pebble"])"));
    EXPECT_EQ(known["variants"], Json::parse(R"(["mossy"])"));
    EXPECT_EQ(known["traits"], Json::parse(R"(["hardy", "forager", "helpful", "radiant"])"));
}

TEST(ContentChecks, WithoutAMapsFolderOnlyTheLettersAreMissing) {
    Valid v;
    // legend.json and the starter map go with the folder, yet neither is reported as missing. With
    // the folder in place and only starter.txt removed, "maps/starter.txt: missing" is a message.
    v.remove("maps");
    // The doors and props of the fixture point at maps and letters that are now gone; they are
    // taken out so that just the letters of tree and meadow remain to be reported.
    v.put("doors.json", "[]");
    v.remove("props.json");
    EXPECT_EQ(v.messages(), (Msgs{"legend.json: letter 'T' used by tree is not in the legend",
                                  "legend.json: letter 'g' used by meadow is not in the legend"}));
}

TEST(ContentChecks, WithoutATileSetTableNoRefMeetsASheet) {
    Valid v;
    // No table at all differs from a table that lacks one pack. Here [99, 99] passes, because
    // there is no sheet to hold it against; with tiny alone taken out, the refs to tiny are
    // reported as outside or as naming a sheet it does not have.
    v.remove("tilesets.json");
    v.patch("monsters.json", R"({"sprout": {"tile": {"vantle": [99, 99]}}})");
    // The missing ref for ruvo is still found, as that needs no sheet size: the packs to cover are
    // known without tilesets.json.
    v.patch("maps/legend.json", R"({"f": {"tile": {"vantle": [99, 99], "ruvo": null}}})");
    EXPECT_EQ(v.messages(), (Msgs{"legend.json: 'f' missing tile for ruvo"}));
}

// Compares the log of the real program with a load made in this process, so the rule texts are not
// repeated here except for the three used to check their order.
TEST(ContentChecksProcess, ValidateListsTheMessagesInStepOrderAndOnlyThen) {
    Valid v;
    // Three rules from different steps of the run are broken: moves comes before start, and start
    // before combat.
    v.patch("moves.json", R"({"tackle": {"accuracy": 0}})");
    v.patch("start.json", R"({"level": 0})");
    v.patch("combat.json", R"({"mode": "both"})");
    test::TempDir user;
    const std::string root = QUARROW_SOURCE_DIR;
    // The game's own root holds the pictures here, so the in-process run uses it too.
    const Msgs want = Data({v.dir(), user.path(), root}, true).load_dir(v.dir()).errors;
    // Without this, a fixture that gave no messages would leave only the bare heading to search
    // for.
    ASSERT_GE(want.size(), 3u);
    // Builds the log entry as startup writes it: a heading, then each message after a line break.
    // It is searched for as one piece, so a line between two messages would fail the test.
    std::string listed = "DATA ERRORS:";
    for (const std::string& m : want) listed += "\n" + m;

    auto checked = test::run_game({"--headless", "--validate", "--quit-after=0.1", "--user-dir=" + user.path(),
                                   "--data-dir=" + v.dir()});
    EXPECT_EQ(checked.exit_code, 0) << checked.err;
    EXPECT_NE(checked.err.find(listed), std::string::npos) << checked.err;
    const size_t moves = checked.err.find("moves.json: tackle accuracy must be 1-100");
    const size_t start = checked.err.find("start.json: level must be >= 1");
    const size_t combat = checked.err.find("combat.json: mode must be player or pet");
    EXPECT_TRUE(moves < start && start < combat) << checked.err;

    // The same broken folder without --validate: the files parse and have the right kinds, so a
    // plain load finds nothing to report.
    auto plain = test::run_game({"--headless", "--quit-after=0.1", "--user-dir=" + user.path(), "--data-dir=" + v.dir()});
    EXPECT_EQ(plain.exit_code, 0);
    EXPECT_EQ(plain.err.find("DATA ERRORS:"), std::string::npos) << plain.err;
}

// ------------------------------------------------------------ sheets

// A PNG's first 24 bytes: the signature, then a chunk header of `type` holding w and h.
std::string png_head(uint32_t w, uint32_t h, const char* type = "IHDR") {
    // The signature takes 8 bytes, followed by 4 each for length, type, width and height, 24
    // together. type must have four characters or the sizes land at the wrong offset.
    std::string s = "\x89PNG\r\n\x1a\n";
    auto be = [&](uint32_t v) {
        // Highest byte first, as PNG stores its numbers: 40 becomes 00 00 00 28 in hex.
        for (int i = 3; i >= 0; --i) s += char((v >> (8 * i)) & 0xff);
    };
    // 13 is the length of the data in an IHDR chunk. The text ends after the height, so the rest
    // of those 13 bytes and the checksum do not follow.
    be(13);
    s += type;
    be(w);
    be(h);
    return s;
}

// A 24-bit BMP of w by h pixels: no PNG, but a picture the decoder reads.
std::string bmp(int w, int h) {
    // BMP rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes and give (15 + 3) / 4 *
    // 4 = 16, 6 pixels take 18 and give 20.
    const int row = (w * 3 + 3) / 4 * 4;
    std::string s;
    // Lowest byte first, the opposite of be in png_head; n is the width of the field, 2 or 4 bytes
    // here.
    auto le = [&](uint32_t v, int n) {
        for (int i = 0; i < n; ++i) s += char((v >> (8 * i)) & 0xff);
    };
    s += "BM";
    // The total size: 54 bytes of headers (14 for the file, 40 for the picture) plus the rows. A 5
    // by 3 picture has 54 + 16 * 3 = 102 bytes.
    le(54 + row * h, 4);
    le(0, 4);
    le(54, 4);
    le(40, 4);
    le(w, 4);
    le(h, 4);
    le(1, 2);
    le(24, 2);
    le(0, 4);
    le(row * h, 4);
    le(2835, 4);
    le(2835, 4);
    le(0, 4);
    le(0, 4);
    s += std::string(size_t(row * h), '\x40');
    return s;
}

// Gives the sheet tests a root whose pictures they write themselves, and a Data whose _sheet_px,
// _pack_dims and _tile_problem are called directly. gtest builds a new object for each TEST_F, so
// no measured size carries over from one test to the next.
class Sheets : public ::testing::Test {
protected:
    void put(const std::string& rel, const std::string& bytes) {
        std::filesystem::create_directories(eng::dir_name(tmp.file(rel)));
        std::ofstream(tmp.file(rel), std::ios::binary | std::ios::trunc) << bytes;
    }
    // Must stay above data: members are initialised in order of declaration, and data takes its
    // three paths from tmp.
    test::TempDir tmp;
    Data data{{tmp.file("data"), tmp.file("user"), tmp.path()}, true};
};

// Eight tiles of 16 pixels with seven gaps of 1 make 8 * 16 + 7 = 135, and three with two gaps
// make 3 * 16 + 2 = 50. There is no gap after the last tile, so a plain 135 / 17 would give 7 and
// lose a column.
TEST_F(Sheets, A135By50SheetWithGap1HasEightColumnsAndThreeRows) {
    std::filesystem::create_directories(tmp.file("s"));
    ASSERT_TRUE(eng::Image(135, 50).save_png(tmp.file("s/big.png")));
    const Json packs = Json::parse(R"({"p": {"sheet": "s/big.png", "gap": 1}})");
    EXPECT_EQ(data._pack_dims(packs, "p", ""), (eng::Vec2i{8, 3}));
    // Columns and rows count from 0, so [7, 2] is the last tile, and column 8 and row 3 are one
    // too far.
    EXPECT_EQ(data._tile_problem(Json::parse("[7, 2]"), packs, "p"), "");
    EXPECT_EQ(data._tile_problem(Json::parse("[8, 0]"), packs, "p"), "is outside the sheet");
    EXPECT_EQ(data._tile_problem(Json::parse("[0, 3]"), packs, "p"), "is outside the sheet");
    // Parts after the point are cut towards zero, 7.9 to 7 and -0.5 to 0.
    EXPECT_EQ(data._tile_problem(Json::parse("[7.9, -0.5]"), packs, "p"), "");
    // 1e300 fits no integer type, and converting it directly would be undefined behaviour in C++;
    // the answer must still be the ordinary message.
    EXPECT_EQ(data._tile_problem(Json::parse("[1e300, 0]"), packs, "p"), "is outside the sheet");
    // The main sheet is addressed by leaving the name out; "main" is an ordinary name and would
    // have to stand under extra.
    EXPECT_EQ(data._tile_problem(Json::parse(R"(["main", 0, 0])"), packs, "p"),
              "names sheet 'main' which p does not have (tilesets.json extra)");
    EXPECT_EQ(data._tile_problem(Json::parse("[true, 0]"), packs, "p"), "must be [col,row] or [sheet,col,row]");
}

TEST_F(Sheets, HeaderFirstThenTheDecoder) {
    // Only a header: measured from it, since the decoder could make nothing of it.
    put("s/head.PNG", png_head(40, 20));
    // The 24 bytes are enough to measure, and the ending counts in capitals too.
    EXPECT_EQ(data._sheet_px("s/head.PNG"), (eng::Vec2i{40, 20}));
    // Not a PNG though named one, and not named one at all: the game reads only PNGs, so neither
    // measures.
    put("s/bmp.png", bmp(5, 3));
    put("s/bmp.bmp", bmp(6, 2));
    // {0, 0} stands for a sheet that could not be measured. bmp.png holds a complete picture in
    // its own format, so the result is down to the missing PNG header and not to broken data.
    EXPECT_EQ(data._sheet_px("s/bmp.png"), (eng::Vec2i{0, 0}));
    EXPECT_EQ(data._sheet_px("s/bmp.bmp"), (eng::Vec2i{0, 0}));
    // Too short for a header, and a first chunk that is no IHDR: neither measures.
    put("s/short.png", png_head(40, 20).substr(0, 20));
    // Padded beyond 24 bytes, so that only the wrong chunk type can be the reason.
    put("s/chunk.png", png_head(40, 20, "tEXt") + std::string(16, '\0'));
    EXPECT_EQ(data._sheet_px("s/short.png"), (eng::Vec2i{0, 0}));
    EXPECT_EQ(data._sheet_px("s/chunk.png"), (eng::Vec2i{0, 0}));
    EXPECT_EQ(data._sheet_px("s/none.png"), (eng::Vec2i{0, 0}));
    EXPECT_EQ(data._sheet_px(""), (eng::Vec2i{0, 0}));
    const Json packs = Json::parse(R"({"p": {"sheet": "s/chunk.png"}, "q": {"sheet": "s/head.PNG", "extra": {"x": "s/none.png"}}})");
    // The file of p exists but measures {0, 0}, so not even its first tile is inside.
    EXPECT_EQ(data._tile_problem(Json::parse("[0, 0]"), packs, "p"), "is outside the sheet");
    // 40 by 20 pixels hold 40 / 16 = 2 columns and 20 / 16 = 1 row; the rest is cut off, and [1,
    // 0] is the last tile.
    EXPECT_EQ(data._tile_problem(Json::parse("[1, 0]"), packs, "q"), "");
    // x is a name q knows, so the complaint is about the tile and not about the name, although the
    // file behind x is missing.
    EXPECT_EQ(data._tile_problem(Json::parse(R"(["x", 0, 0])"), packs, "q"), "is outside the sheet");
    EXPECT_EQ(data._pack_dims(packs, "q", "y"), (eng::Vec2i{0, 0}));
    EXPECT_EQ(data._pack_dims(packs, "r", ""), (eng::Vec2i{0, 0}));
}

TEST_F(Sheets, EachPathIsMeasuredOnceAndKeptAcrossLoads) {
    put("s/a.png", png_head(32, 16));
    EXPECT_EQ(data._sheet_px("s/a.png"), (eng::Vec2i{32, 16}));
    // A missing file is remembered as {0, 0} as well, so creating it later changes nothing for
    // this Data.
    EXPECT_EQ(data._sheet_px("s/late.png"), (eng::Vec2i{0, 0}));
    put("s/a.png", png_head(64, 64));
    put("s/late.png", png_head(16, 16));
    // Nothing was put into the data folder; the load matters only as a point where remembered
    // sizes could be dropped.
    data.load_dir(tmp.file("data"));
    EXPECT_EQ(data._sheet_px("s/a.png"), (eng::Vec2i{32, 16}));
    EXPECT_EQ(data._sheet_px("s/late.png"), (eng::Vec2i{0, 0}));
    // Another service measures afresh.
    Data other{{tmp.file("data"), tmp.file("user"), tmp.path()}, true};
    // The sizes belong to one Data object, so a new one is the way to see changed pictures.
    EXPECT_EQ(other._sheet_px("s/a.png"), (eng::Vec2i{64, 64}));
}

// In these messages "a" is the id of the character, not an article. gift_errors is static and
// takes the items table as an argument, so one character can be checked without a loaded folder.
TEST(ContentChecks, GiftRulesOfOneCharacter) {
    const Json items = Json::parse(R"({"bread": {}})");
    // No gift is fine, but an empty gift object is an error, as the third check shows.
    EXPECT_EQ(Data::gift_errors("a", Json::parse(R"({"name": "A"})"), items), Msgs{});
    EXPECT_EQ(Data::gift_errors("a", Json::parse(R"({"gift": {"bread": 1e300}})"), items), Msgs{});
    EXPECT_EQ(Data::gift_errors("a", Json::parse(R"({"gift": {}})"), items), Msgs{"npcs.json: a gift must be {item: count}"});
    // The two rules do not exclude each other: one entry can give both messages. 0.9 has the whole
    // part 0 and so is below 1.
    EXPECT_EQ(Data::gift_errors("a", Json::parse(R"({"gift": {"cake": 0.9}})"), items),
              (Msgs{"npcs.json: a gift item cake is not in items.json", "npcs.json: a gift count for cake must be >= 1"}));
    // A null items table knows no item, so even bread is unknown; true is no number and fails the
    // count rule.
    EXPECT_EQ(Data::gift_errors("a", Json::parse(R"({"gift": {"bread": true}})"), Json()),
              (Msgs{"npcs.json: a gift item bread is not in items.json", "npcs.json: a gift count for bread must be >= 1"}));
}

// _tile_ok answers only yes or no, for a size given by the caller. The name x in front is not
// looked up, since no pack is passed in; the wording of a problem comes from _tile_problem.
TEST(ContentChecks, TileOkTakesWholePartsInsideTheDimensions) {
    const eng::Vec2i dims{3, 2};
    EXPECT_TRUE(Data::_tile_ok(Json::parse("[2, 1]"), dims));
    EXPECT_TRUE(Data::_tile_ok(Json::parse("[2.9, 1.9]"), dims));
    EXPECT_TRUE(Data::_tile_ok(Json::parse(R"(["x", 0, 0])"), dims));
    EXPECT_FALSE(Data::_tile_ok(Json::parse("[3, 0]"), dims));
    EXPECT_FALSE(Data::_tile_ok(Json::parse("[-1, 0]"), dims));
    // A size of {0, 0}, as unmeasured sheets have, holds no tile at all.
    EXPECT_FALSE(Data::_tile_ok(Json::parse("[0, 0]"), {0, 0}));
    EXPECT_FALSE(Data::_tile_ok(Json::parse("[0]"), dims));
}

}  // namespace
