// The overrides file, its edits and their merge over the tables.
#include "core/overrides.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

#include "core/data.hpp"
#include "core/home_island.hpp"
#include "core/tune.hpp"
#include "data/data_fixture.hpp"
#include "engine/util/files.hpp"
#include "engine/util/strings.hpp"
#include "support/temp_dir.hpp"

namespace {

using eng::Json;
namespace fs = std::filesystem;

// Sorted because directory_iterator yields entries in no set order, so a caller can compare the
// whole list with ==. It lists plain names without the folder part and throws if dir cannot be
// opened.
std::vector<std::string> files_in(const std::string& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// Compares the whole result of each edit, so an empty "tile" or "items" map left behind fails as
// surely as a wrong value. The rows show the pruning rule: clearing the last id of a section drops
// the section too, while other top-level keys such as "pack" stay.
TEST(OverridesEdits, EachEditReturnsAChangedCopy) {
    const std::string long_name(30, 'x');
    std::string accented;
    // Sixty bytes but thirty letters, which tells a cut counted in letters from one counted in
    // bytes.
    for (int i = 0; i < 30; ++i) accented += "\xC3\xA9";  // "é", two bytes a letter
    struct Case {
        const char* what;
        const char* in;
        // A std::function and not a plain function pointer, because the "name cut" row captures
        // long_name by reference.
        std::function<Json(const Json&)> edit;
        // Held as text and parsed for the comparison, so spacing does not matter. In the first row
        // 2.9 becomes 2: a tile position loses its fraction. A one-number ref, as in "no tile
        // ref", is refused and the input comes back as it was.
        const char* want;
    } cases[] = {
        {"tile on nothing", "{}", [](const Json& o) { return Overrides::set_tile(o, "monsters", "sprigg", "vantle", Json::parse("[1.0, 2.9]")); },
         R"({"monsters": {"sprigg": {"tile": {"vantle": [1, 2]}}}})"},
        {"tile over a wrong kind", R"({"items": {"logs": {"tile": 3}}})",
         [](const Json& o) { return Overrides::set_tile(o, "items", "logs", "ruvo", Json::parse(R"(["x", 1, 2])")); },
         R"({"items": {"logs": {"tile": {"ruvo": ["x", 1, 2]}}}})"},
        {"no tile ref", R"({"a": 1})", [](const Json& o) { return Overrides::set_tile(o, "items", "logs", "ruvo", Json::parse("[1]")); },
         R"({"a": 1})"},
        {"player look", R"({"player": 7})", [](const Json& o) { return Overrides::set_tile(o, "player", "", "tiny", Json::parse("[0, 4]")); },
         R"({"player": {"tiny": [0, 4]}})"},
        {"clear one id", R"({"items": {"logs": {"name": "L"}, "ore": {"name": "O"}}})",
         [](const Json& o) { return Overrides::clear(o, "items", "logs"); }, R"({"items": {"ore": {"name": "O"}}})"},
        {"clear the last id", R"({"items": {"logs": {"name": "L"}}, "pack": "ruvo"})",
         [](const Json& o) { return Overrides::clear(o, "items", "logs"); }, R"({"pack": "ruvo"})"},
        {"clear the player", R"({"player": {"tiny": [0, 4]}})", [](const Json& o) { return Overrides::clear(o, "player", "x"); }, "{}"},
        {"name trimmed", "{}", [](const Json& o) { return Overrides::name_set(o, "npcs", "smith", "  Bo  "); },
         R"({"npcs": {"smith": {"name": "Bo"}}})"},
        {"name cut", "{}", [&](const Json& o) { return Overrides::name_set(o, "nodes", "tree", long_name); },
         R"({"nodes": {"tree": {"name": "xxxxxxxxxxxxxxxxxxxxxxxx"}}})"},
        {"blank name clears", R"({"monsters": {"sprigg": {"name": "S", "tile": {"vantle": [1, 1]}}}})",
         [](const Json& o) { return Overrides::name_set(o, "monsters", "sprigg", " \t "); },
         R"({"monsters": {"sprigg": {"tile": {"vantle": [1, 1]}}}})"},
        {"name clear empties", R"({"monsters": {"sprigg": {"name": "S"}}})",
         [](const Json& o) { return Overrides::name_clear(o, "monsters", "sprigg"); }, "{}"},
        {"cell tile new", "{}",
         [](const Json& o) { return Overrides::set_cell_tile(o, "starter", {1, 2}, "T", "vantle", Json::parse("[3, 4]")); },
         R"({"cells": {"starter:1,2": {"ch": "T", "tile": {"vantle": [3, 4]}}}})"},
        {"cell tile same letter keeps packs", R"({"cells": {"starter:1,2": {"ch": "T", "tile": {"ruvo": [1, 1]}}}})",
         [](const Json& o) { return Overrides::set_cell_tile(o, "starter", {1, 2}, "T", "vantle", Json::parse("[3, 4]")); },
         R"({"cells": {"starter:1,2": {"ch": "T", "tile": {"ruvo": [1, 1], "vantle": [3, 4]}}}})"},
        {"cell tile other letter drops all", R"({"cells": {"starter:1,2": {"ch": ".", "tile": {"ruvo": [1, 1], "vantle": [0, 0]}}}})",
         [](const Json& o) { return Overrides::set_cell_tile(o, "starter", {1, 2}, "T", "vantle", Json::parse("[3, 4]")); },
         R"({"cells": {"starter:1,2": {"ch": "T", "tile": {"vantle": [3, 4]}}}})"},
        {"clear cell", R"({"cells": {"starter:1,2": {"ch": "T", "tile": {}}}})",
         [](const Json& o) { return Overrides::clear_cell(o, "starter", {1, 2}); }, "{}"},
        {"clear cells of a letter",
         R"({"cells": {"starter:1,2": {"ch": "T"}, "starter:3,3": {"ch": "."}, "town:1,2": {"ch": "T"}, "starterx:0,0": {"ch": "T"}}})",
         [](const Json& o) { return Overrides::clear_cells_of(o, "starter", "T"); },
         R"({"cells": {"starter:3,3": {"ch": "."}, "town:1,2": {"ch": "T"}, "starterx:0,0": {"ch": "T"}}})"},
    };
    for (const Case& c : cases) {
        const Json in = Json::parse(c.in);
        // A deep copy, so an edit that reached into its argument would differ from it afterwards.
        const Json before = in;
        EXPECT_EQ(c.edit(in), Json::parse(c.want)) << c.what;
        EXPECT_EQ(in, before) << c.what << ": the input is untouched";
    }
    // 24 letters of two bytes make 48 bytes. Cutting after 24 bytes would keep only 12 letters,
    // and an odd byte limit would split one and leave text that is not valid UTF-8.
    const Json cut = Overrides::name_set(Json::object(), "items", "logs", accented);
    EXPECT_EQ(eng::jstr(cut["items"]["logs"], "name").size(), 48u) << "24 letters, never half of one";
}

// A cell is a text and not a char, so a two-byte letter still counts as one cell. Rows may differ
// in length and may be empty: "T" is found twice in the first row, once in the second and not at
// all in the third.
TEST(OverridesEdits, CountLetterCountsCells) {
    const std::vector<std::vector<std::string>> grid = {{"T", ".", "T"}, {"\xC3\xA9", "T"}, {}};
    EXPECT_EQ(Overrides::count_letter(grid, "T"), 3);
    EXPECT_EQ(Overrides::count_letter(grid, "\xC3\xA9"), 1);
    EXPECT_EQ(Overrides::count_letter(grid, "x"), 0);
}

// Shared by the merge tests and const, so none of them can change what the next one sees. The gaps
// matter: sprigg has no "tile" and the packs ruvo and tiny are empty maps, so a merge has to build
// the missing levels itself. "active" sits among the packs but is a text.
const Json TABLES = Json::parse(R"({
  "monsters": {"sprigg": {"name": "Sprigg"}, "tallow": {"name": "Tallow", "tile": {"ruvo": [5, 5]}}},
  "items": {"logs": {"name": "Logs", "tile": {"vantle": [1, 1]}}},
  "legend": {"T": {"name": "tree", "tile": {"vantle": [0, 2], "ruvo": [0, 2]}}},
  "npcs": {"smith": {"name": "Smith", "tile": {"vantle": [5, 4]}}},
  "nodes": {"tree": {"name": "Tree", "respawn_s": 8}},
  "tilesets": {"active": "vantle", "vantle": {"player": {"tiles": {"down": [0, 4]}}}, "ruvo": {}, "tiny": {}},
  "combat": {"regen_every_s": 6}
})");

// Puts usable and unusable entries side by side, to show that a bad one is skipped alone and does
// not spoil its neighbours.
TEST(OverridesMerge, LooksAndNamesOfKnownIdsOnly) {
    const Json ov = Json::parse(R"({
      "monsters": {"sprigg": {"tile": {"vantle": [2.0, 3], "ruvo": "bad"}, "name": "  Sprout "},
                   "ghost": {"name": "Boo"}, "tallow": {"name": "   "}},
      "items": {"logs": {"tile": {"tiny": ["extra", 1, 1]}, "name": "A hand-written name longer than 24"}},
      "legend": {"T": {"tile": {"vantle": [9, 9]}}},
      "npcs": {"smith": {"name": "Gorm", "tile": {"vantle": [0, 0]}}},
      "nodes": {"tree": "no map"}
    })");
    const Json m = Overrides::merge(TABLES, ov);
    // Each pack inside "tile" is judged by itself: the ref for vantle is taken, the text "bad" for
    // ruvo is dropped. The name arrives trimmed.
    EXPECT_EQ(m["monsters"]["sprigg"], Json::parse(R"({"name": "Sprout", "tile": {"vantle": [2, 3]}})"));
    // Asked with contains, because operator[] on a const Json object needs the key to be there.
    EXPECT_FALSE(m["monsters"].contains("ghost")) << "unknown ids are ignored";
    EXPECT_EQ(m["monsters"]["tallow"]["name"], "Tallow") << "a blank name is none";
    // The 24-letter cut belongs to name_set. The merge does not repeat it, so a longer name
    // written into the file by hand comes through in full.
    EXPECT_EQ(m["items"]["logs"]["name"], "A hand-written name longer than 24") << "merged whole";
    // The merge works pack by pack: tiny is added beside the look that the table already had for
    // vantle. A ref may also have three parts with a text in front.
    EXPECT_EQ(m["items"]["logs"]["tile"], Json::parse(R"({"vantle": [1, 1], "tiny": ["extra", 1, 1]})"));
    // Only the pack named in the override changes. Replacing the whole "tile" map would lose the
    // ruvo look.
    EXPECT_EQ(m["legend"]["T"]["tile"], Json::parse(R"({"vantle": [9, 9], "ruvo": [0, 2]})"));
    EXPECT_EQ(m["npcs"]["smith"], Json::parse(R"({"name": "Gorm", "tile": {"vantle": [5, 4]}})")) << "npcs take names only";
    // A text where the map for an id is expected counts as no override, so the node keeps its name
    // and its numbers.
    EXPECT_EQ(m["nodes"], TABLES["nodes"]);
    EXPECT_EQ(TABLES["monsters"]["sprigg"], Json::parse(R"({"name": "Sprigg"})")) << "the tables are untouched";
}

// A pack or ground must name a pack map in "tilesets" to be taken. A missing ground and an unknown
// one differ: {"pack": "ruvo"} alone makes ruvo the ground as well, while an unknown ground next
// to it writes no key at all.
TEST(OverridesMerge, PlayerPackAndGround) {
    struct Case {
        const char* ov;
        const char* active;
        // An empty text cannot stand for a missing key here, since the row with "ground": ""
        // expects exactly that value to be stored.
        const char* ground;  // "-" for no ground key
    } cases[] = {
        {R"({"pack": "ruvo"})", "ruvo", "ruvo"},
        {R"({"pack": "tiny"})", "tiny", "-"},  // a tiny look keeps the ground in force
        {R"({"pack": "nowhere"})", "vantle", "-"},
        {R"({"pack": "ruvo", "ground": "vantle"})", "ruvo", "vantle"},
        {R"({"pack": "ruvo", "ground": ""})", "ruvo", ""},
        {R"({"pack": "ruvo", "ground": "nowhere"})", "ruvo", "-"},
        {R"({"pack": "active"})", "vantle", "-"},  // "active" is no pack map
    };
    for (const Case& c : cases) {
        // Taken by value: the merged Json is a temporary that is gone after this statement, so a
        // reference into it would dangle.
        const Json ts = Overrides::merge(TABLES, Json::parse(c.ov))["tilesets"];
        EXPECT_EQ(ts["active"], c.active) << c.ov;
        // Wrapped in std::string because == on two char pointers would compare addresses and not
        // letters.
        if (std::string(c.ground) == "-") EXPECT_FALSE(ts.contains("ground")) << c.ov;
        else EXPECT_EQ(ts["ground"], c.ground) << c.ov;
    }
    Json with_ground = TABLES;
    // Gives the tables a ground of their own, so that the empty text in the override has something
    // to replace. ground_pack then reads the empty ground as none and returns the active pack.
    with_ground["tilesets"]["ground"] = "vantle";
    EXPECT_EQ(Data::ground_pack(Overrides::merge(with_ground, Json::parse(R"({"ground": ""})"))["tilesets"]), "vantle")
        << "no ground pack: the active one";

    // A player look is filed by pack in the overrides but lands at tilesets, pack, "player",
    // "tiles", "down". For ruvo, an empty map in the tables, the merge creates that whole path. A
    // name that is no pack creates nothing, and a value that is no ref leaves tiny empty.
    const Json player = Overrides::merge(TABLES, Json::parse(R"({"player": {"vantle": [7.0, 4], "ruvo": [1, 5], "gone": [1, 1], "tiny": "x"}})"));
    EXPECT_EQ(player["tilesets"]["vantle"]["player"]["tiles"]["down"], Json::parse("[7, 4]"));
    EXPECT_EQ(player["tilesets"]["ruvo"]["player"]["tiles"]["down"], Json::parse("[1, 5]"));
    EXPECT_FALSE(player["tilesets"].contains("gone"));
    EXPECT_EQ(player["tilesets"]["tiny"], Json::object());
}

// A tune key is a dotted path of table, id and field, so "nodes.tree.respawn_s" turns 8 into 5. A
// path that leads to nothing in the tables is dropped and adds no key, so a misspelt one cannot
// create a field.
TEST(OverridesMerge, TuningComesLast) {
    const Json m = Overrides::merge(TABLES, Json::parse(R"({"tune": {"nodes.tree.respawn_s": 5, "combat.nope": 1}})"));
    EXPECT_EQ(m["nodes"]["tree"]["respawn_s"], 5);
    EXPECT_FALSE(m["combat"].contains("nope"));
    EXPECT_EQ(Overrides::merge(TABLES, Json::parse("[1]")), TABLES) << "no map: nothing merged";
}

// Cleaning drops the looks that would hide crawler art. "T" has a crawler tile in the legend, so
// its look goes, and so does the cell that holds "T"; "." has none and keeps both. Of the
// monsters, sprigg has a "tall" picture and loses its look but not its name, while puddlet has
// none and keeps its look.
TEST(OverridesClean, ForACrawlerGroundOnce) {
    const Json legend = Json::parse(R"({"T": {"tile": {"vantle": [0, 2], "crawler": [1, 1]}}, ".": {"tile": {"vantle": [0, 0]}}})");
    const Json monsters = Json::parse(R"({"sprigg": {"tall": "sprigg.png"}, "puddlet": {}})");
    const Json ov = Json::parse(R"({
      "legend": {"T": {"tile": {"vantle": [3, 3]}}, ".": {"tile": {"vantle": [1, 0]}}},
      "monsters": {"sprigg": {"tile": {"vantle": [3, 3]}, "name": "Sprout"}, "puddlet": {"tile": {"vantle": [4, 4]}}},
      "cells": {"starter:1,1": {"ch": "T", "tile": {"vantle": [0, 0]}}, "starter:2,1": {"ch": ".", "tile": {"vantle": [0, 0]}}}
    })");
    const Json cleaned = Overrides::clean_for_crawler(ov, legend, monsters);
    EXPECT_EQ(cleaned, Json::parse(R"({
      "legend": {".": {"tile": {"vantle": [1, 0]}}},
      "monsters": {"sprigg": {"name": "Sprout"}, "puddlet": {"tile": {"vantle": [4, 4]}}},
      "cells": {"starter:2,1": {"ch": ".", "tile": {"vantle": [0, 0]}}},
      "cleaned_for": "crawler"
    })"));
    Json again = cleaned;
    // The nested braces build maps, since nlohmann reads a list of pairs that start with a text as
    // an object; {5, 5} stays an array. This puts back a look that an unmarked map would lose.
    again["legend"]["T"] = {{"tile", {{"vantle", {5, 5}}}}};
    EXPECT_EQ(Overrides::clean_for_crawler(again, legend, monsters), again) << "marked: left alone";
    // Without the mark, an entry with an empty "tile" is pruned along with its section. The mark
    // is written even when nothing else remains, so a later call has something to find.
    EXPECT_EQ(Overrides::clean_for_crawler(Json::parse(R"({"legend": {"T": {"tile": {}}}})"), legend, monsters),
              Json::parse(R"({"cleaned_for": "crawler"})"));
}

// Whole floats become integers inside arrays and maps alike, and other kinds of value pass
// through. The kind is asked for directly, because Json compares 1 and 1.0 as equal and == alone
// would not notice a missing conversion.
TEST(OverridesFile, WholeNumbersAtAnyDepth) {
    const Json j = Overrides::normalise_numbers(
        Json::parse(R"({"a": [1.0, {"b": 2.5, "c": [-3.0]}], "big": 1e30, "edge": -9223372036854775808.0, "t": true})"));
    EXPECT_TRUE(j["a"][0].is_number_integer());
    EXPECT_EQ(j["a"][0], 1);
    EXPECT_TRUE(j["a"][1]["b"].is_number_float());
    EXPECT_TRUE(j["a"][1]["c"][0].is_number_integer());
    EXPECT_TRUE(j["big"].is_number_float()) << "past the int64 range it stays a float";
    // Exactly -2^63, the lowest int64 value, which a double holds without rounding. It is still in
    // range and must be converted, unlike 1e30.
    EXPECT_EQ(j["edge"].get<int64_t>(), INT64_MIN);
    EXPECT_TRUE(j["t"].is_boolean());
}

// The steps build on each other in one folder: missing file, good save, refused saves, then bad
// contents. Loading returns an empty map when there is nothing usable, so callers need no separate
// error path.
TEST(OverridesFile, LoadSaveAndTheBadFileMovedAside) {
    test::TempDir dir;
    const std::string path = dir.file("overrides.json");
    EXPECT_EQ(Overrides::load_file(path), Json::object()) << "missing";

    const Json ov = Json::parse(R"({"tune": {"nodes.tree.respawn_s": 5}, "pack": "ruvo"})");
    ASSERT_TRUE(Overrides::save_file(path, ov));
    std::string text;
    ASSERT_TRUE(eng::read_file(path, text));
    EXPECT_NE(text.find("\n  \"tune\""), std::string::npos) << "two-space indent";
    EXPECT_EQ(Overrides::load_file(path), ov);
    EXPECT_EQ(files_in(dir.path()), std::vector<std::string>{"overrides.json"}) << "no backup, no temporary file";

    // Saving does not create missing folders; it reports failure.
    EXPECT_FALSE(Overrides::save_file(dir.file("no/such/overrides.json"), ov));
    // The root must be a map. An array is refused before the good file is touched, as the load
    // below shows.
    EXPECT_FALSE(Overrides::save_file(path, Json::array()));
    EXPECT_EQ(Overrides::load_file(path), ov) << "a failed save leaves the old file";

    // Three ways to be unusable: JSON that breaks off, valid JSON whose root is no map, and an
    // empty file.
    for (const char* bad : {"{\"pack\": ", "[1, 2]", ""}) {
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before load_file reads it. The pass before moved the file away, so this creates it
        // anew.
        std::ofstream(path, std::ios::trunc) << bad;
        EXPECT_EQ(Overrides::load_file(path), Json::object()) << bad;
        EXPECT_FALSE(eng::file_exists(path)) << bad;
        bool kept = false;
        // Files moved aside in earlier passes are still here and the end of their names varies, so
        // all are searched and the match is made by content.
        for (const std::string& f : files_in(dir.path()))
            if (f.rfind("overrides.bad-", 0) == 0 && eng::ends_with(f, ".json")) {
                std::string moved;
                eng::read_file(dir.file(f), moved);
                kept = kept || moved == bad;
            }
        EXPECT_TRUE(kept) << bad;
    }
}

// The shipped data with an overrides file in the user folder.
struct ShippedRig {
    // Must stay above data: members are built in this order and the initialiser of data uses
    // user.path(). They are destroyed in reverse, so the folder also outlives data.
    test::TempDir user;
    Data data{DataFolders{test::shipped_data(), user.path(), QUARROW_SOURCE_DIR}, false};
    // Call it before startup, which is when the file is read. The temporary stream closes at once,
    // so the text is complete by then.
    void put(const std::string& text) const { std::ofstream(user.file("overrides.json"), std::ios::trunc) << text; }
};

// One edit of each sort: a name, a look, the pack, a single cell and a tuned number. Each differs
// from the shipped value, so both taking effect and falling back can be seen.
const char* const PLAYER_OVERRIDES = R"({
  "monsters": {"sprigg": {"name": "Sprout"}},
  "legend": {"T": {"tile": {"vantle": [6, 6]}}},
  "pack": "ruvo",
  "cells": {"starter:4,1": {"ch": "T", "tile": {"ruvo": [1, 2]}}},
  "tune": {"nodes.tree.respawn_s": 5}
})";

// Follows the same fields through a start with overrides and then a reload with an empty map,
// which must bring back each shipped value.
TEST(OverridesStart, TakeEffectAtStartAndAReloadRestores) {
    ShippedRig rig;
    rig.put(PLAYER_OVERRIDES);
    rig.data.startup();
    ASSERT_TRUE(rig.data.errors.empty());
    EXPECT_EQ(rig.data.monsters["sprigg"]["name"], "Sprout");
    EXPECT_EQ(rig.data.legend["T"]["tile"]["vantle"], Json::parse("[6, 6]"));
    EXPECT_EQ(rig.data.tilesets["active"], "ruvo");
    // A cell look is not merged into a table. It is looked up in the overrides themselves, under
    // the key "starter:4,1", by pack and letter.
    EXPECT_EQ(Overrides::cell_tile(rig.data.overrides, "starter", {4, 1}, "ruvo", "T"), Json::parse("[1, 2]"));
    EXPECT_EQ(rig.data.nodes["tree"]["respawn_s"], 5);
    EXPECT_EQ(rig.data.shipped_tune_tables()["nodes"]["tree"]["respawn_s"], 8) << "the shipped copy is untuned";

    int cleared = 0;
    // Set after startup, so the count covers the reload alone.
    rig.data.on_overrides_applied = [&] { ++cleared; };
    rig.data.set_visit_text("#####\n#@..#\n#####\n");
    // The map handed in takes the place of the overrides in force and is not added to them; with
    // an empty one nothing of the earlier edits remains. An empty error list means success.
    EXPECT_TRUE(rig.data.reload_with_overrides(Json::object()).empty());
    EXPECT_EQ(cleared, 1) << "the pictures are drawn anew";
    EXPECT_EQ(rig.data.monsters["sprigg"]["name"], "Sprigg");
    EXPECT_EQ(rig.data.legend["T"]["tile"]["vantle"], Json::parse("[0, 2]"));
    EXPECT_EQ(rig.data.tilesets["active"], "vantle");
    EXPECT_EQ(rig.data.nodes["tree"]["respawn_s"], 8);
    EXPECT_EQ(rig.data.overrides, Json::object());
    // The visit text came through set_visit_text and from no data file, so a reload that simply
    // rebuilt the maps from disk would lose it.
    EXPECT_EQ(rig.data.maps[std::string(HomeIsland::VISIT_ID)], "#####\n#@..#\n#####\n") << "island texts kept";
}

// An unreadable overrides file is no start-up error: errors stays empty and the game starts with
// an empty map. The file is moved aside and not deleted, so its text can still be recovered.
TEST(OverridesStart, AGarbledFileStartsWithTheShippedLooks) {
    ShippedRig rig;
    rig.put("{\"monsters\": {\"sprigg\": ");
    rig.data.startup();
    EXPECT_TRUE(rig.data.errors.empty());
    EXPECT_EQ(rig.data.monsters["sprigg"]["name"], "Sprigg");
    EXPECT_EQ(rig.data.overrides, Json::object());
    EXPECT_FALSE(eng::file_exists(rig.user.file("overrides.json")));
    const std::vector<std::string> left = files_in(rig.user.path());
    EXPECT_TRUE(std::any_of(left.begin(), left.end(), [](const std::string& f) { return f.rfind("overrides.bad-", 0) == 0; }));
}

TEST(OverridesStart, ACrawlerGroundCleansOnceAndWritesTheMark) {
    test::DataFolder f("mini");
    // The ground pack is crawler, which is what makes startup run the cleaning.
    f.put_data("tilesets.json", R"({"active": "vantle", "ground": "crawler", "vantle": {}, "crawler": {}})");
    // Only "." has a crawler tile, so of the two overrides below only the one for "." is to be
    // dropped.
    f.put_data("maps/legend.json", R"({".": {"name": "grass", "tile": {"vantle": [0, 0], "crawler": [0, 0]}},
                                        "#": {"name": "wall", "solid": true, "tile": {"vantle": [0, 1]}}})");
    f.put("user/overrides.json", R"({"legend": {".": {"tile": {"vantle": [2, 2]}}, "#": {"tile": {"vantle": [3, 3]}}}})");
    Data first = f.make();
    first.startup();
    ASSERT_TRUE(first.errors.empty());
    EXPECT_EQ(first.legend["."]["tile"]["vantle"], Json::parse("[0, 0]")) << "the crawler pack draws that letter";
    EXPECT_EQ(first.legend["#"]["tile"]["vantle"], Json::parse("[3, 3]"));
    // Read back from disk, because the mark has to be in the file: a mark kept only in memory
    // would let the next start clean again.
    const Json written = Overrides::load_file(f.user() + "/overrides.json");
    EXPECT_EQ(written, Json::parse(R"({"legend": {"#": {"tile": {"vantle": [3, 3]}}}, "cleaned_for": "crawler"})"));

    // Marked: a look set later for "." survives the next start.
    ASSERT_TRUE(Overrides::save_file(f.user() + "/overrides.json",
                                     Overrides::set_tile(written, "legend", ".", "vantle", Json::parse("[4, 4]"))));
    // A new Data on the same folders runs the whole start again and sees the file as a restarted
    // game would.
    Data second = f.make();
    second.startup();
    EXPECT_EQ(second.legend["."]["tile"]["vantle"], Json::parse("[4, 4]"));
}

// Breaks a table after a good start. The reload has to be all or nothing for the tables, while the
// overrides handed in are still taken over.
TEST(OverridesStart, AFailedReloadReportsItAndKeepsTheTables) {
    test::DataFolder f("mini");
    Data data = f.make();
    data.startup();
    ASSERT_TRUE(data.errors.empty());
    // A deep copy and not a reference, or the comparison after the reload would set the table
    // against itself.
    const Json monsters = data.monsters;
    f.put_data("monsters.json", "{ broken");
    const std::vector<std::string> errs = data.reload_with_overrides(Json::parse(R"({"pack": "x"})"));
    EXPECT_FALSE(errs.empty());
    EXPECT_TRUE(data.errors.empty()) << "start-up errors stay as they were";
    EXPECT_EQ(data.monsters, monsters);
    EXPECT_EQ(data.overrides, Json::parse(R"({"pack": "x"})")) << "merged over the tables in force";
}

}  // namespace
