/*
 * Loads small data folders and applies hand-written tables, then compares what Data holds with
 * exact values. Three entry points are covered: load_dir returns a LoadResult, apply turns parsed
 * tables into members, and startup loads, keeps errors and warnings, and logs a failure. A folder
 * must be edited before the call that reads it, while one Data may load the same folder again
 * after an edit. Failed loads are checked for what stays empty as well as for their messages.
 */
#include <gtest/gtest.h>

#include "core/data.hpp"
#include "core/map_loader.hpp"
#include "core/services.hpp"
#include "core/data/data_fixture.hpp"
#include "engine/util/log.hpp"
#include "engine/util/strings.hpp"

namespace {

using test::DataFolder;

TEST(DataLoad, MiniFolderLoadsClean) {
    DataFolder f;
    Data data = f.make();
    const LoadResult r = data.load_dir(f.data());
    EXPECT_TRUE(r.ok);
    // gtest evaluates the streamed text only when the check fails, so errors[0] is not touched on
    // the empty list of a good load.
    EXPECT_TRUE(r.errors.empty()) << r.errors[0];
    EXPECT_TRUE(r.warnings.empty());
    EXPECT_EQ(r.map_sources, eng::Json::parse(R"({"b": "res", "home": "res", "starter": "res"})"));
    // Every member is in the result, optional ones empty and of their kind.
    for (const std::string& name : Data::table_names()) EXPECT_TRUE(r.data.contains(name)) << name;
    EXPECT_TRUE(r.data["tune_knobs"].is_array());
    EXPECT_TRUE(r.data["crops"].is_object() && r.data["crops"].empty());
}

TEST(DataLoad, ErrorsComeInLoadOrder) {
    DataFolder f;
    f.remove_data("types.json");
    f.put_data("combat.json", "{\n  \"mode\": \"player\",\n  \"regen_every_s\": ,\n}\n");
    f.put_data("drops.json", "[1, 2");  // optional, but broken is broken
    f.remove_data("maps/legend.json");
    f.put_data("tilesets.json", "nope");
    f.put_user_map("b", "#");  // would warn, but a failed load reads no device copy
    Data data = f.make();
    const LoadResult r = data.load_dir(f.data());
    EXPECT_FALSE(r.ok);
    // ASSERT ends the test on a wrong count, as the lines below index up to errors[4]. The
    // parser's own wording after the line number is left open by starts_with.
    ASSERT_EQ(r.errors.size(), 5u);
    EXPECT_TRUE(eng::starts_with(r.errors[0], "drops.json: line 1: ")) << r.errors[0];
    EXPECT_EQ(r.errors[1], "types.json: missing");
    EXPECT_TRUE(eng::starts_with(r.errors[2], "combat.json: line 3: ")) << r.errors[2];
    EXPECT_EQ(r.errors[3], "legend.json: missing");
    EXPECT_TRUE(eng::starts_with(r.errors[4], "tilesets.json: line 1: ")) << r.errors[4];
    EXPECT_TRUE(r.warnings.empty());
}

// A file that parses but has the wrong kind at the top is replaced by an empty table of the right
// kind: the list in types.json becomes {}, the object in recipes.json becomes []. The load still
// counts as good, unlike the one with broken text in drops.json above.
TEST(DataLoad, WrongTopLevelKindIsAnEmptyTableWithoutError) {
    DataFolder f;
    f.put_data("types.json", "[]");
    f.put_data("recipes.json", "{\"a\": 1}");
    f.put_data("tune.json", "{\"path\": \"combat.x\"}");
    f.put_data("music.json", "\"text\"");
    Data data = f.make();
    LoadResult r = data.load_dir(f.data());
    EXPECT_TRUE(r.ok) << r.errors[0];
    EXPECT_EQ(r.data["types"], eng::Json::object());
    EXPECT_EQ(r.data["recipes"], eng::Json::array());
    EXPECT_EQ(r.data["tune_knobs"], eng::Json::array());
    EXPECT_EQ(r.data["music"], eng::Json::object());

    f.put_data("tune.json", "[]");
    r = data.load_dir(f.data());
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.data["tune_knobs"], eng::Json::array());
}

TEST(DataLoad, StripCleansOnlyTheTopLevel) {
    DataFolder f;
    Data data = f.make();
    const LoadResult r = data.load_dir(f.data());
    const eng::Json& legend = r.data["legend"];
    EXPECT_FALSE(legend.contains("_comment"));
    EXPECT_FALSE(legend.contains("_"));  // a letter "_" goes like a comment key
    EXPECT_EQ(legend["."]["_note"], "kept: below the top");
    EXPECT_FALSE(r.data["types"].contains("_comment"));
    ASSERT_EQ(r.data["recipes"].size(), 1u);  // only the lone {"_comment"} entry goes
    EXPECT_EQ(r.data["recipes"][0]["id"], "plank");

    // In a list, the object holding just _comment goes; an object with another underscore key, the
    // plain string "_comment" and the number stay, so four entries become three.
    EXPECT_EQ(Data::_strip(eng::Json::parse(R"([{"_comment": 1}, {"_other": 1}, "_comment", 3])")),
              eng::Json::parse(R"([{"_other": 1}, "_comment", 3])"));
}

TEST(DataLoad, NpcLettersJoinTheLegend) {
    DataFolder f;
    Data data = f.make();
    // The legend is copied out, because the LoadResult is a temporary that dies at the end of this
    // statement.
    const eng::Json legend = data.load_dir(f.data()).data["legend"];
    // The first character with a letter wins; the entry points back at it.
    EXPECT_EQ(legend["r"], eng::Json::parse(R"({"name": "guide", "solid": true, "npc": "guide", "under": ".",
                                               "tile": {"vantle": [1, 1]}})"));
    EXPECT_FALSE(legend.contains("ab"));
    EXPECT_FALSE(legend.contains("a"));
    EXPECT_EQ(legend["#"]["name"], "wall");  // legend.json wins
    ASSERT_TRUE(legend.contains("é"));        // one letter of two bytes
    EXPECT_EQ(legend["é"]["tile"], eng::Json::object());
    // Added letters come after the file's own, in the characters' order.
    std::vector<std::string> keys;
    // The expected order is not sorted by character code, so this holds only while eng::Json keeps
    // keys in insertion order.
    for (auto it = legend.begin(); it != legend.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{".", "@", "#", "1", "9", "r", "é"}));
}

TEST(DataLoad, NoMapsFolderIsNoError) {
    DataFolder f;
    f.remove_data("maps");
    Data data = f.make();
    const LoadResult r = data.load_dir(f.data());
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.data["maps"], eng::Json::object());
    // legend.json lies in the maps folder, so it is gone too, yet that is no error here; with the
    // folder present, its absence is one. The npcs' letters are not added to the empty legend
    // either.
    EXPECT_EQ(r.data["legend"], eng::Json::object());
    EXPECT_EQ(r.map_sources, eng::Json::object());
}

TEST(DataApply, HeroesListPutsTallHeroesFirst) {
    Data data({"", "", ""}, false);
    data.apply(eng::Json::parse(R"({
        "heroes": {"default": "ash", "list": ["ash", "tall_a", "bram"]},
        "heroes_tall": {"heroes": {"tall_a": {}, "villager": {"npc": true}, "tall_b": {"npc": false}}}
    })"));
    // Tall heroes come first in table order: villager is left out for npc true, tall_b stays for
    // npc false. The old list then adds ash and bram but not tall_a, which is already in.
    EXPECT_EQ(data.heroes["list"], eng::Json::parse(R"(["tall_a", "tall_b", "ash", "bram"])"));
    EXPECT_EQ(data.heroes["default"], "ash");

    data.apply(eng::Json::parse(R"({"heroes": {"default": "ash"}, "heroes_tall": {"heroes": {"tall_a": {}}}})"));
    EXPECT_EQ(data.heroes["list"], eng::Json::parse(R"(["tall_a"])"));

    data.apply(eng::Json::parse(R"({"heroes_tall": {"heroes": {"tall_a": {}}}})"));
    EXPECT_EQ(data.heroes, eng::Json::object());  // no heroes table: nothing is made up
}

TEST(DataApply, MembersByNameAndShippedTuningCopies) {
    Data data({"", "", ""}, false);
    data.apply(eng::Json::parse(R"({"monsters": {"m": {}}, "combat": {"regen_every_s": 6},
                                   "recipes": {"not": "a list"}, "maps": {"a": "@"}})"));
    EXPECT_EQ(&data.table("monsters"), &data.monsters);
    EXPECT_EQ(data.table("monsters").size(), 1u);
    EXPECT_EQ(data.table("start"), eng::Json::object());
    EXPECT_EQ(data.table("recipes"), eng::Json::array());
    EXPECT_EQ(data.table("maps")["a"], "@");
    EXPECT_EQ(data.table("no_such_table"), eng::Json::object());
    // Only table_ptr tells an unknown name from an empty table; table answers both with an empty
    // value.
    EXPECT_EQ(data.table_ptr("no_such_table"), nullptr);

    data.combat["regen_every_s"] = 2;  // a tuned value
    // apply keeps a second copy of the tuning tables, so the edit to 2 reaches tune_tables while
    // the shipped value stays 6.
    EXPECT_EQ(data.shipped_tune_tables()["combat"]["regen_every_s"], 6);
    EXPECT_EQ(data.tune_tables()["combat"]["regen_every_s"], 2);
    EXPECT_EQ(data.shipped_tune_tables()["feel"], eng::Json::object());
    data.apply(eng::Json::parse(R"({"combat": {"regen_every_s": 9}})"));
    EXPECT_EQ(data.shipped_tune_tables()["combat"]["regen_every_s"], 9);
    // The last apply had no monsters, so the earlier ones are gone: apply replaces the whole set
    // and does not merge.
    EXPECT_EQ(data.monsters, eng::Json::object());
}

TEST(DataGroundPack, GroundWhenItNamesAPack) {
    struct Case {
        const char* tilesets;
        const char* want;
    };
    // ground wins only when it is a non-empty name whose entry is an object: no entry, the number
    // 3 and the name "" each fall back to active. Without a string in active the answer is "".
    for (const Case& c : std::vector<Case>{
             {R"({"active": "vantle", "ground": "crawler", "crawler": {}})", "crawler"},
             {R"({"active": "vantle", "ground": "crawler"})", "vantle"},
             {R"({"active": "vantle", "ground": "crawler", "crawler": 3})", "vantle"},
             {R"({"active": "vantle", "ground": "", "": {}})", "vantle"},
             {R"({"ground": 5})", ""},
             {R"([1])", ""},
         }) {
        EXPECT_EQ(Data::ground_pack(eng::Json::parse(c.tilesets)), c.want) << c.tilesets;
    }
}

TEST(DataStartup, FailedLoadLogsOnceAndKeepsEverythingEmpty) {
    DataFolder f;
    f.remove_data("types.json");
    Data data = f.make();
    eng::LogCapture log;
    data.startup();
    ASSERT_EQ(data.errors, std::vector<std::string>{"types.json: missing"});
    // The whole list goes out as one log entry, with a line break before each message.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, eng::LogLevel::error);
    EXPECT_EQ(log.lines()[0].text, "DATA ERRORS:\ntypes.json: missing");
    EXPECT_EQ(data.monsters, eng::Json::object());
    // The folder still holds maps that read well, but a failed load publishes none of them.
    EXPECT_EQ(data.maps, eng::Json::object());
    EXPECT_TRUE(data.warnings.empty());
}

TEST(DataStartup, ServicesStartDataFromTheirFolders) {
    DataFolder f;
    eng::FakeClock clock;
    for (bool validate : {false, true}) {
        std::vector<std::string> args = {"--data-dir=" + f.data(), "--user-dir=" + f.user()};
        if (validate) args.push_back("--validate");
        eng::Args a(args);
        Services s(a, eng::Paths::resolve(a, ""), &clock, nullptr);
        s.start();
        ASSERT_TRUE(s.data);
        EXPECT_EQ(s.data->should_validate(), validate);
        EXPECT_FALSE(s.has_display());
        if (validate) {
            // The mini folder is no sound content: the checks ran on it, against the game's root.
            const Data direct({f.data(), f.user(), s.paths.root}, true);
            // The expected messages come from a direct load with the same folders and root, so
            // this compares the wiring of Services and not the wording of the rules.
            EXPECT_EQ(s.data->errors, direct.load_dir(f.data()).errors);
            EXPECT_FALSE(s.data->errors.empty());
            continue;
        }
        EXPECT_TRUE(s.data->errors.empty());
        EXPECT_EQ(s.data->table("nodes").begin().key(), "tree");
    }
}

// Content of every odd shape must load, publish and parse without a crash (run under ASan/UBSan).
TEST(DataLoad, ForeignJsonNeverCrashes) {
    DataFolder f;
    f.put_data("npcs.json", R"({"a": 5, "b": {"letter": 7, "tile": [1]}, "c": {"letter": null}, "d": {"letter": ["x"]},
                               "e": {"letter": "\u0000"}, "f": {"letter": "q", "tile": "x"}})");
    f.put_data("maps/legend.json", R"({"@": 1, "#": [], ".": {"spawn": "yes", "solid": 1, "node": {"x": 1},
                                       "door": [1], "zone": null, "npc": 3.5, "station": false}})");
    f.put_data("doors.json", R"([1, null, {"a": {}, "b": []}, {"a": "starter:1", "b": 2}, []])");
    f.put_data("heroes.json", R"({"list": 5})");
    f.put_data("heroes_tall.json", R"({"heroes": [1, 2]})");
    f.put_data("tilesets.json", R"({"active": 3, "ground": {}})");
    f.put_data("combat.json", R"({"mode": 1e308, "regen_every_s": -1e308, "catch_ring": "x"})");
    // The length 11 is given because the text holds a NUL byte; from the bare literal the string
    // would end after "@.".
    f.put_data("maps/starter.txt", std::string("@.\x00\xff\xfe#\n\n\r\r\n", 11));
    f.put_user_map("b", "@#\x01");
    f.put_user_map("starter", "");
    Data data = f.make();
    data.startup();
    for (auto it = data.maps.begin(); it != data.maps.end(); ++it)
        MapLoader::parse(it.value().get<std::string>(), data.legend, it.key() == "starter");
    data.reload_maps();
    // f has the letter q but a string for tile, which turns into {}. It also shows the load
    // succeeded, as a failed one would leave the legend empty.
    EXPECT_EQ(data.legend["q"]["tile"], eng::Json::object());
    EXPECT_FALSE(data.heroes.contains("list") && !data.heroes["list"].is_array());
    EXPECT_EQ(Data::ground_pack(data.tilesets), "");
}

}  // namespace
