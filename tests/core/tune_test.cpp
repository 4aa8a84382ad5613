// Tuning knobs, sprite groups and the local config file.
#include "core/tune.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>

#include "core/data.hpp"
#include "core/sprite_groups.hpp"
#include "data/data_fixture.hpp"
#include "engine/util/strings.hpp"
#include "support/temp_dir.hpp"

namespace {

using eng::Json;

// The entries differ on purpose: oak has no name, bush has no respawn_s, rock is a number instead
// of an object, and words is text. The path and wildcard tests below rely on these gaps, so
// filling one in changes their expected rows.
const Json TABLES = Json::parse(R"({
  "nodes": {"tree": {"name": "Tree", "respawn_s": 8, "hits": 3}, "oak": {"respawn_s": 14.5}, "bush": {"name": "Bush"},
            "rock": 4},
  "feel": {"speed": 80, "gather": {"hit_base": 0.55, "words": "Chop"}},
  "combat": {"regen_every_s": 6}
})");

TEST(Tune, PathGetAndSetNeverMakeKeys) {
    struct Case {
        const char* path;
        const char* got;  // "-" for nothing
    } cases[] = {{"feel.speed", "80"},         {"feel.gather.hit_base", "0.55"}, {"feel.gather", nullptr},
                 {"feel.nope", "-"},           {"feel.speed.x", "-"},            {"nodes.rock.x", "-"},
                 {"", "-"},                    {"nodes..tree", "-"}};
    for (const Case& c : cases) {
        const Json* v = Tune::path_get(TABLES, c.path);
        // A null got asks only for some object at the path, so the case need not spell out its
        // contents.
        if (!c.got) {
            EXPECT_TRUE(v && v->is_object()) << c.path;
        } else if (std::string(c.got) == "-") {
            EXPECT_EQ(v, nullptr) << c.path;
        } else {
            // Stops here on a null result, because the next line dereferences v.
            ASSERT_TRUE(v) << c.path;
            EXPECT_EQ(*v, Json::parse(c.got)) << c.path;
        }
    }
    // TABLES is const, so the change can only be seen in the returned tables.
    EXPECT_EQ(Tune::path_set(TABLES, "feel.gather.hit_base", 0.7)["feel"]["gather"]["hit_base"], 0.7);
    // A path that misses at its last key, at an earlier one, or by stepping into a plain number
    // must give back equal tables, so a mistyped path adds nothing.
    for (const char* missing : {"feel.nope", "feel.gather.nope", "nodes.rock.x", "nope.a.b", "feel.speed.x"})
        EXPECT_EQ(Tune::path_set(TABLES, missing, 1), TABLES) << missing;
}

TEST(Tune, ApplyWritesFiniteNumbersOnly) {
    // The keys under "tune" are whole dotted paths, not nested objects. Two of these entries are
    // good numbers, one is a bool, one is text and one names a node that TABLES lacks.
    Json ov = Json::parse(R"({"tune": {"feel.speed": 120, "nodes.tree.hits": true, "combat.regen_every_s": "9",
                                       "nodes.oak.respawn_s": 3.5, "nodes.pine.respawn_s": 2}})");
    // JSON text has no way to write NaN, so it is put in after parsing.
    ov["tune"]["feel.gather.hit_base"] = std::nan("");
    const Json t = Tune::apply(TABLES, ov);
    EXPECT_EQ(t["feel"]["speed"], 120);
    EXPECT_EQ(t["nodes"]["tree"]["hits"], 3) << "a bool is no number";
    EXPECT_EQ(t["combat"]["regen_every_s"], 6);
    EXPECT_EQ(t["nodes"]["oak"]["respawn_s"], 3.5);
    // An override for an unknown node is dropped; it must not create a half-filled node.
    EXPECT_FALSE(t["nodes"].contains("pine"));
    EXPECT_EQ(t["feel"]["gather"]["hit_base"], 0.55);
    // A "tune" that is not an object counts as no overrides at all.
    EXPECT_EQ(Tune::apply(TABLES, Json::parse(R"({"tune": [1]})")), TABLES);
}

TEST(Tune, RowsExpandWildcardsOverShippedNumbers) {
    // Live differs from shipped in two ways: tree has a new value, which must show as changed, and
    // oak has lost its value, which must fall back to the shipped 14.5 and show as unchanged.
    Json live = TABLES;
    live["nodes"]["tree"]["respawn_s"] = 5;
    live["nodes"]["oak"].erase("respawn_s");
    // The J delimiter is needed because the label "{name} ({id})" contains a bracket followed by a
    // quote, which would end a plain raw string.
    const Json knobs = Json::parse(R"J([
      {"path": "nodes.*.respawn_s", "label": "{name} ({id})", "min": 1, "max": 60},
      {"path": "feel.gather.words"},
      {"path": "nodes.*.tree.hits"},
      {"path": "feel.speed", "min": 200, "max": 30, "step": 0},
      {"path": "feel.gather.hit_base", "label": "Hit", "step": 0.05},
      {"path": "combat.regen_every_s", "step": "x"},
      {"path": "missing.*.key"},
      {"label": "no path"},
      "not a knob"
    ])J");
    const Json rows = Tune::rows(knobs, TABLES, live);
    // Five rows: the first wildcard gives oak and tree, since bush has no respawn_s and rock is no
    // object, then speed, hit_base and regen_every_s give one each. Text values, paths that match
    // nothing, a knob without a path and a non-object give none. Later lines index up to rows[4],
    // so a wrong count has to stop the test.
    ASSERT_EQ(rows.size(), 5u) << rows.dump();
    EXPECT_EQ(rows[0], Json::parse(R"J({"path": "nodes.oak.respawn_s", "label": "oak (oak)", "min": 1.0, "max": 60.0,
                                        "step": 1.0, "value": 14.5, "default": 14.5, "changed": false})J"))
        << "ids ascending; no name: the id; not live: the shipped value";
    EXPECT_EQ(rows[1]["path"], "nodes.tree.respawn_s");
    EXPECT_EQ(rows[1]["label"], "Tree (tree)");
    EXPECT_EQ(rows[1]["value"], 5.0);
    EXPECT_EQ(rows[1]["changed"], true);
    EXPECT_EQ(rows[2]["path"], "feel.speed");
    // Without a label the row shows its path.
    EXPECT_EQ(rows[2]["label"], "feel.speed");
    // The knob has min 200 and max 30; the row swaps them, so min never exceeds max.
    EXPECT_EQ(rows[2]["min"], 30.0);
    EXPECT_EQ(rows[2]["max"], 200.0);
    // A step of 0 could not move the value, so it becomes 1, as does the text step checked below.
    EXPECT_EQ(rows[2]["step"], 1.0);
    EXPECT_EQ(rows[3]["step"], 0.05);
    EXPECT_EQ(rows[4]["step"], 1.0);
    // This knob gives no max, and the row still gets an upper end above its default of 6.
    EXPECT_EQ(rows[4]["max"], 10.0);
}

// The step sets the decimals, but a coarse step must not hide a real fraction: 2.5 at step 1 stays
// "2.5", while 7.0000000001 is only float noise and prints "7". At step 0.1, 0.55 rounds to "0.6".
TEST(Tune, FmtBySteps) {
    struct Case {
        double value, step;
        const char* want;
    } cases[] = {{3.0, 1, "3"},      {3.25, 0.05, "3.25"}, {2.5, 0.5, "2.5"}, {2.5, 1, "2.5"},
                 {120, 5, "120"},    {0.55, 0.1, "0.6"},   {-2, 1, "-2"},     {7.0000000001, 1, "7"}};
    for (const Case& c : cases) EXPECT_EQ(Tune::fmt(c.value, c.step), c.want) << c.value << " " << c.step;
}

TEST(Tune, EveryShippedKnobGivesRows) {
    test::TempDir user;
    // The user folder is a fresh temp one, so live and shipped tables are expected to agree and no
    // row may be marked changed.
    Data data({test::shipped_data(), user.path(), QUARROW_SOURCE_DIR}, false);
    data.startup();
    ASSERT_TRUE(data.errors.empty());
    // With an empty list the loop below would pass without checking anything.
    ASSERT_FALSE(data.tune_knobs.empty());
    for (const Json& knob : data.tune_knobs) {
        // Each knob goes in alone, so one that matches nothing fails with its own dump instead of
        // hiding among the others' rows.
        const Json rows = Tune::rows(Json::array({knob}), data.shipped_tune_tables(), data.tune_tables());
        EXPECT_FALSE(rows.empty()) << knob.dump();
        for (const Json& r : rows) {
            EXPECT_EQ(r["changed"], false) << r.dump();
            // A brace left in the label means a placeholder was not filled in.
            EXPECT_EQ(r["label"].get<std::string>().find('{'), std::string::npos) << r.dump();
            EXPECT_LE(r["min"].get<double>(), r["default"].get<double>()) << r.dump();
            EXPECT_GE(r["max"].get<double>(), r["default"].get<double>()) << r.dump();
        }
    }
}

// A group cell entry reads pack, sheet, first column, first row, last column, last row, with both
// ends included. Group "a" also holds entries that must give nothing: one too short, one that is
// plain text and one whose rows run backwards from 9 to 0.
const Json GROUPS = Json::parse(R"({
  "kinds": {"items": ["props"], "items.food": ["crops"], "legend": ["ground"], "legend.node": ["trees"],
            "legend.npc": ["people"], "player": ["player", 7]},
  "groups": {
    "a": [["vantle", "", 0, 0, 1, 1], ["vantle", "", 1, 1, 2, 1], ["ruvo", "", 5, 5, 5, 5], ["vantle", "", 3, 3], "x",
          ["vantle", "", 4, 9, 4, 0]],
    "b": [["vantle", "extra", 0, 0, 0, 0], ["vantle", "", 0, 0, 0, 0]],
    "wide": [["vantle", "", 0, 0, 11, 9]]
  }
})");

TEST(SpriteGroups, GroupsForLooksUpTheKindsKey) {
    // Bread finds "items.food", but there is no "items.material", so logs fall back to plain
    // "items", as does an unknown id.
    const Json items = Json::parse(R"({"bread": {"kind": "food"}, "logs": {"kind": "material"}})");
    // T has both a node and a station, and the node decides. F has only a station, for which
    // GROUPS has no key, so it falls back to "legend".
    const Json legend = Json::parse(R"({"T": {"node": "tree", "station": "fire"}, "F": {"station": "fire"},
                                        "S": {"npc": "smith"}, ".": {}})");
    using L = std::vector<std::string>;
    struct Case {
        const char* kind;
        const char* id;
        L want;
    } cases[] = {
        {"items", "bread", {"crops"}},  {"items", "logs", {"props"}}, {"items", "nope", {"props"}},
        {"legend", "T", {"trees"}},     {"legend", "F", {"ground"}},  {"legend", "S", {"people"}},
        {"legend", ".", {"ground"}},    {"player", "", {"player", "7"}}, {"monsters", "sprigg", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SpriteGroups::groups_for(c.kind, c.id, GROUPS, items, legend), c.want) << c.kind << " " << c.id;
}

TEST(SpriteGroups, TilesGiveEachCellOnceUpToTheCap) {
    // Flattens each tile to "sheet:column,row", so that order and duplicates show in a plain list
    // compare.
    auto cells = [](const Json& tiles) {
        std::vector<std::string> out;
        for (const Json& t : tiles) out.push_back(eng::strf("%s:%d,%d", t["sheet"].get<std::string>().c_str(), t["c"].get<int>(), t["r"].get<int>()));
        return out;
    };
    using L = std::vector<std::string>;
    // Cells come row by row within an entry, in the order of the groups asked for. Cell 1,1 lies
    // in two entries of "a" and 0,0 in both "a" and "b", yet each appears once; 0,0 of the "extra"
    // sheet is a different cell.
    EXPECT_EQ(cells(SpriteGroups::tiles("vantle", {"a", "b"}, GROUPS)),
              (L{":0,0", ":1,0", ":0,1", ":1,1", ":2,1", "extra:0,0"}));
    EXPECT_EQ(cells(SpriteGroups::tiles("ruvo", {"a", "nope"}, GROUPS)), L{":5,5"});
    // The group spans 12 columns by 10 rows, 120 cells. Index 83 is 6 * 12 + 11, the end of the
    // seventh row, and six more cells make the cap of 90.
    const Json wide = SpriteGroups::tiles("vantle", {"wide"}, GROUPS);
    ASSERT_EQ(wide.size(), SpriteGroups::MAX_TILES);
    EXPECT_EQ(cells(wide)[83], ":11,6");
    EXPECT_EQ(cells(wide).back(), ":5,7") << "seven rows, then six cells of the eighth";
}

TEST(SpriteGroups, ShippedKindsNameGroupsWithCellsInEveryPack) {
    test::TempDir user;
    Data data({test::shipped_data(), user.path(), QUARROW_SOURCE_DIR}, false);
    data.startup();
    const Json& kinds = eng::jobj(data.sprite_groups, "kinds");
    for (const char* k : {"legend", "legend.node", "legend.station", "legend.npc", "player", "monsters", "items"}) {
        const Json* names = eng::jget(kinds, k);
        ASSERT_TRUE(names && names->is_array() && !names->empty()) << k;
        std::vector<std::string> list;
        for (const Json& n : *names) list.push_back(n.get<std::string>());
        // Entries belong to one pack, so a group filled for one pack can still be empty for
        // another.
        for (std::string_view pack : Data::PACKS)
            EXPECT_FALSE(SpriteGroups::tiles(pack, list, data.sprite_groups).empty()) << k << " " << pack;
    }
}

TEST(LocalCfg, ReadAfreshAndPickTrimmed) {
    test::TempDir root;
    const std::string path = LocalCfg::path_in(root.path());
    EXPECT_EQ(LocalCfg::read(path), Json::object()) << "none";
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // read.
    std::ofstream(path, std::ios::trunc) << "[1]";
    EXPECT_EQ(LocalCfg::read(path), Json::object()) << "no object";
    // The blank default_host counts as unset, so pick goes on to the shipped value; the padded
    // save_url wins once trimmed.
    std::ofstream(path, std::ios::trunc) << R"({"save_url": " http://x:8000 ", "default_host": "   "})";
    const Json local = LocalCfg::read(path);
    const Json shipped = Json::parse(R"({"save_url": "https://saves.example ", "default_host": " 10.0.0.2", "port": 7})");
    struct Case {
        const char* key;
        const char* want;
    } cases[] = {{"save_url", "http://x:8000"}, {"default_host", "10.0.0.2"}, {"port", "7"}, {"host_phone", ""}};
    for (const Case& c : cases) EXPECT_EQ(LocalCfg::pick(c.key, shipped, local), c.want) << c.key;
    EXPECT_EQ(LocalCfg::pick("save_url", shipped, Json::object()), "https://saves.example");

    std::ofstream(path, std::ios::trunc) << R"({"save_url": "http://y"})";
    EXPECT_EQ(LocalCfg::pick("save_url", shipped, LocalCfg::read(path)), "http://y") << "read again, not cached";
}

}  // namespace
