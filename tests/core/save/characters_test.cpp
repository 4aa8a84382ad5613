// The character index: ids, rows, the index file, Continue, the limit, deleting, migrating.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

#include <fstream>

#include "core/characters.hpp"
#include "core/state/state_fixture.hpp"
#include "engine/util/files.hpp"

using eng::Json;

namespace {

// googletest builds a new instance for each test. Several tests count the characters in the
// directory and so need it to start empty.
struct CharsFixture : ::testing::Test, test::StateFixture {
    Characters& ch() { return *services().characters; }
    std::string dir() { return ch().dir(); }
    // A character file with the given modification time.
    std::string put(const std::string& id, const Json& d, int64_t mtime) {
        // The directory may not exist before the first character is put there, and the stream
        // below would not create it.
        eng::make_dirs(dir());
        const std::string p = eng::join_path(dir(), id + ".json");
        Json rec = d;
        // A record without a run id gets the one that matches its file name. A record that is not
        // an object is written as it stands.
        if (rec.is_object() && !rec.contains("run_id")) rec["run_id"] = id;
        // The temporary stream closes before utime runs; a later flush would set the modification
        // time back to now.
        std::ofstream(p, std::ios::trunc) << rec.dump(2);
        utimbuf t{time_t(mtime), time_t(mtime)};
        utime(p.c_str(), &t);
        return p;
    }
    static Json living(const char* name, double secs = 10) {
        return {{"version", 6}, {"player_name", name}, {"mode", "adventurer"}, {"play_seconds", secs}};
    }
    // A fallen character is a short stub with a name and a level in place of a full save.
    static Json fallen(const char* name) { return {{"version", 6}, {"dead", true}, {"name", name}, {"level", 30}}; }
    std::string slurp(const std::string& p) {
        std::string s;
        eng::read_file(p, s);
        return s;
    }
};

TEST(Characters, ValidIds) {
    // 64 characters is the longest id accepted; letters, digits, dashes and underscores may appear
    // in it.
    EXPECT_TRUE(Characters::valid_id(std::string(64, 'a')));
    EXPECT_TRUE(Characters::valid_id("1700000000-42_Ab"));
    // An id becomes a file name, so dots and both kinds of slash are refused, along with spaces,
    // the empty text and a length of 65.
    for (std::string bad : {std::string(65, 'a'), std::string(), std::string("a.b"), std::string("a/b"),
                            std::string("a b"), std::string(".."), std::string("a\\b")})
        EXPECT_FALSE(Characters::valid_id(bad)) << bad;
}

TEST_F(CharsFixture, PathsAndIds) {
    EXPECT_EQ(ch().path_for("abc"), dir() + "/abc.json");
    EXPECT_EQ(ch().path_for("../x"), "") << "a saved id never names a path";
    EXPECT_TRUE(ch().is_char_path(dir() + "/abc.json"));
    // The path is compared in normalised form, so an extra ./ makes no difference.
    EXPECT_TRUE(ch().is_char_path(dir() + "/./abc.json"));
    EXPECT_FALSE(ch().is_char_path(dir() + "/abc.json.bak"));
    // A copy set aside has a dot inside its name, which an id may not contain.
    EXPECT_FALSE(ch().is_char_path(dir() + "/abc.bad-12.json"));
    EXPECT_FALSE(ch().is_char_path(user_dir() + "/abc.json"));
    EXPECT_EQ(Characters::id_of_path("a/b/x-1.json"), "x-1");
    clock.set_unix(1700000100.7);
    // 1700000100.7 - 100.9 is 1699999999.8, yet the prefix is 1700000000, so the difference is not
    // simply cut down to whole seconds.
    const std::string id = ch().mint_id(100.9);
    EXPECT_EQ(id.substr(0, 11), "1700000000-");
    EXPECT_TRUE(Characters::valid_id(id));
    EXPECT_NE(ch().mint_id(100.9), id) << "the random part differs";
}

TEST_F(CharsFixture, Texts) {
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds; the seconds are dropped.
    EXPECT_EQ(Characters::hours(3725), "1:02");
    EXPECT_EQ(Characters::hours(-5), "0:00");
    struct Row {
        int64_t then, now;
        const char* want;
    };
    // The steps lie at 120, 3600 and 86400 seconds: 119 is still just now, and 3599 is 59 minutes.
    // A saved time of 0 means never, and one later than the present reads as just now.
    for (const Row& r : {Row{0, 100, "never"}, Row{1000, 1119, "just now"}, Row{1000, 1120, "2 min ago"},
                         Row{1000, 4599, "59 min ago"}, Row{1000, 4600, "1 h ago"}, Row{1000, 87400, "1 d ago"},
                         Row{5000, 1000, "just now"}})
        EXPECT_EQ(Characters::ago(r.then, r.now), r.want) << r.then << " " << r.now;
    const Json row = {{"name", "Ann"}, {"mode", "hardcore"}, {"total_level", 42}};
    // A day of 0 leaves the day part out.
    EXPECT_EQ(Characters::menu_line(row, 0), "Ann \u00b7 Hardcore \u00b7 Lv 42");
    EXPECT_EQ(Characters::menu_line(row, 3), "Ann \u00b7 Hardcore \u00b7 Lv 42 \u00b7 Day 3");
}

TEST_F(CharsFixture, SummaryRows) {
    Json d = living("Ann", 50);
    d["skills_xp"] = {{"mining", 83}};
    const Json row = ch().summary(d, "a", 77);
    // Mining 2, hitpoints from its start experience (10), the other seven at 1.
    EXPECT_EQ(row, Json({{"id", "a"}, {"name", "Ann"}, {"mode", "adventurer"}, {"total_level", 19},
                         {"play_seconds", 50.0}, {"last_played_unix", 77}, {"dead", false}}));
    // A negative stored total is raised to 0.
    EXPECT_EQ(ch().total_level_of({{"total_level", -3}}), 0);
    // The save has no dead flag; its run id in the list of dead runs is enough to mark the row.
    EXPECT_EQ(ch().summary({{"run_id", "r1"}, {"mode", "hardcore"}}, "r1", 0, Json({"r1"}))["dead"], true);
    // This stub has no skills to add up, so name, level and time come from its hall row.
    const Json stub = ch().summary({{"dead", true}, {"hall", {{"name", "Bo"}, {"level", 12}, {"seconds", 99}}}}, "b");
    EXPECT_EQ(stub["name"], "Bo");
    EXPECT_EQ(stub["total_level"], 12);
    EXPECT_EQ(stub["play_seconds"], 99.0);
    // A save without a name still gets one for its row.
    EXPECT_EQ(ch().summary(Json::object(), "c")["name"], "Pickwen");
}

TEST_F(CharsFixture, ScanSortsAndSkipsSideFiles) {
    put("b", living("B"), 2000);
    put("a", living("A"), 2000);
    put("c", living("C"), 3000);
    // This has the latest time of the four, but an array is no character, so it gets no row.
    put("bad", Json::array(), 4000);
    // The calls to put have created the directory, which these plain streams need. The two copies
    // named after c hold valid JSON, so it is their names that must keep them out.
    std::ofstream(dir() + "/junk.json") << "{";
    std::ofstream(dir() + "/c.bad-5.json") << "{}";
    std::ofstream(dir() + "/c.before-sync.json") << "{}";
    std::ofstream(dir() + "/c.json.bak") << "{}";
    const Json rows = ch().scan();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]["id"], "c");
    EXPECT_EQ(rows[1]["id"], "a") << "same second: by id";
    EXPECT_EQ(rows[2]["id"], "b");
    // A directory that does not exist gives an empty list, not an error.
    EXPECT_EQ(ch().scan(user_dir() + "/nowhere"), Json::array());
}

TEST_F(CharsFixture, ScanListsFromABackup) {
    // Damaged, or lost, with a good backup: still listed, from the backup.
    put("a", living("A"), 2000);
    std::ofstream(dir() + "/a.json", std::ios::trunc) << "{ cut";
    std::ofstream(dir() + "/a.json.bak") << living("A old").dump();
    std::ofstream(dir() + "/b.json.bak") << living("B old").dump();
    const Json rows = ch().scan();
    ASSERT_EQ(rows.size(), 2u);
    // Compared as a set because these files carry the time at which the test wrote them, so their
    // order is not fixed.
    std::set<std::string> names{rows[0]["name"], rows[1]["name"]};
    EXPECT_EQ(names, (std::set<std::string>{"A old", "B old"}));
}

TEST_F(CharsFixture, LimitCountsFallenOnes) {
    // Two of the eight are fallen and still take up a place, so the default limit of 8 is reached.
    for (int i = 0; i < 8; ++i) put("c" + std::to_string(i), i < 2 ? fallen("F") : living("L"), 1000 + i);
    EXPECT_EQ(ch().count(), 8);
    EXPECT_FALSE(ch().can_add());
    // The second argument replaces the default limit: 8 characters fit under 9, but not under 0.
    EXPECT_TRUE(ch().can_add("", 9));
    EXPECT_FALSE(ch().can_add("", 0));
}

TEST_F(CharsFixture, ContinuePlaysTheRightCharacter) {
    EXPECT_EQ(ch().current_id(), "");
    put("old", living("Old"), 1000);
    put("new", living("New"), 3000);
    put("dead", fallen("Dead"), 5000);
    // dead has the latest time, 5000, but is fallen, so new with 3000 is chosen.
    EXPECT_EQ(ch().current_id(), "new") << "the newest living one";
    ch().write_index("old");
    EXPECT_EQ(ch().current_id(), "old") << "the index's active one";
    // The id held in memory goes before the index. It names a fallen character here, so the
    // index's old comes next.
    ch().active_id = "dead";
    EXPECT_EQ(ch().current_id(), "old") << "a fallen active one is passed over";
    ch().active_id = "new";
    EXPECT_EQ(ch().current_id(), "new");
    // The file of new does not say it is dead; the list passed in does, and the choice moves on to
    // the index's old.
    EXPECT_EQ(ch().current_id("", "", Json({"new"})), "old") << "an account's dead run is passed over";
    EXPECT_EQ(ch().active_path(), dir() + "/new.json");
    test::TempDir other;
    put("x", fallen("X"), 1);
    // Once both living saves are gone, the rest are fallen ones. The index still names old, but
    // there is nothing to continue.
    eng::remove_file(dir() + "/old.json");
    eng::remove_file(dir() + "/new.json");
    EXPECT_EQ(ch().current_id(), "");
}

TEST_F(CharsFixture, IndexIsWrittenOnlyWhenTheActiveOneChanges) {
    put("a", living("A"), 1000);
    // The first save of a writes the index, and _persisted holds the id that was written. Later
    // saves of the same id leave the file alone.
    ch().note_saved("a");
    const Json index = Json::parse(slurp(ch().index_path()));
    EXPECT_EQ(index["active"], "a");
    EXPECT_EQ(index["chars"].size(), 1u);
    EXPECT_EQ(ch()._persisted, "a");
    // A marker planted by hand shows whether the next save rewrites the file.
    std::ofstream(ch().index_path(), std::ios::trunc) << R"({"active": "a", "marker": 1})";
    ch().note_saved("a");
    EXPECT_NE(slurp(ch().index_path()).find("marker"), std::string::npos) << "not rewritten";
    ch().note_saved("b");
    EXPECT_EQ(Json::parse(slurp(ch().index_path()))["active"], "b");
    // An index that is a list holds no active id.
    std::ofstream(ch().index_path(), std::ios::trunc) << "[]";
    EXPECT_EQ(ch().read_active(), "");
}

TEST_F(CharsFixture, DeleteRemovesTheSaveAndItsSideFiles) {
    const std::string p = put("a", living("A"), 1000);
    put("b", living("B"), 2000);
    for (const std::string& side : {p + ".bak", p + ".tmp", dir() + "/a.before-sync.json", dir() + "/a.bad-9.json"})
        std::ofstream(side) << "{}";
    // a is made the active one, so deleting it must clear both active_id and the id stored in the
    // index.
    ch().set_active("a");
    // An invalid id is refused and a stays in place, as the next call still finds it.
    EXPECT_FALSE(ch().delete_char("../a"));
    EXPECT_TRUE(ch().delete_char("a"));
    for (const std::string& gone : {p, p + ".bak", p + ".tmp", dir() + "/a.before-sync.json"})
        EXPECT_FALSE(eng::file_exists(gone)) << gone;
    EXPECT_TRUE(eng::file_exists(dir() + "/a.bad-9.json")) << "quarantined copies stay";
    EXPECT_EQ(ch().active_id, "");
    EXPECT_EQ(ch().read_active(), "");
    EXPECT_FALSE(ch().delete_char("a")) << "no save existed";
    // This time the active character is not the deleted one, so the index must keep b.
    ch().set_active("b");
    put("c", living("C"), 3000);
    EXPECT_TRUE(ch().delete_char("c"));
    EXPECT_EQ(ch().read_active(), "b") << "another character stays active";
}

TEST_F(CharsFixture, MigrateTheSingleSave) {
    // With no single save there is nothing to move, and the empty id says so.
    EXPECT_EQ(ch().migrate(), "");
    Json legacy = living("Solo", 500);
    // This save has no run_id, so migrate must supply an id, which then serves as file name,
    // run_id and active character.
    std::ofstream(ch().legacy_path()) << legacy.dump();
    std::ofstream(ch().legacy_path() + ".bak") << "{}";
    const std::string id = ch().migrate();
    ASSERT_TRUE(Characters::valid_id(id));
    EXPECT_FALSE(eng::file_exists(ch().legacy_path()));
    EXPECT_FALSE(eng::file_exists(ch().legacy_path() + ".bak"));
    const Json moved = Json::parse(slurp(ch().path_for(id)));
    EXPECT_EQ(moved["run_id"], id);
    EXPECT_EQ(ch().read_active(), id);
    EXPECT_EQ(ch().active_id, id);

    // The character file has more play time: it is kept, the single save still goes.
    legacy["run_id"] = id;
    legacy["play_seconds"] = 100;
    legacy["player_name"] = "Older";
    std::ofstream(ch().legacy_path()) << legacy.dump();
    EXPECT_EQ(ch().migrate(), id);
    EXPECT_EQ(Json::parse(slurp(ch().path_for(id)))["player_name"], "Solo");
    EXPECT_FALSE(eng::file_exists(ch().legacy_path()));
}

TEST_F(CharsFixture, FallenStubs) {
    const Json d = {{"player_name", "Ann"}, {"play_seconds", 70.5}, {"skills_xp", Json::object()}};
    // Name and level come from the hall row, while the play time is the save's own 70.5 and not
    // the row's 70.
    const Json stub = ch().fallen_stub(d, {{"name", "Annie"}, {"level", 33}, {"seconds", 70}});
    EXPECT_EQ(stub, Json({{"version", 6}, {"dead", true}, {"run_id", ""}, {"name", "Annie"}, {"mode", "hardcore"},
                          {"level", 33}, {"play_seconds", 70.5},
                          {"hall", {{"name", "Annie"}, {"level", 33}, {"seconds", 70}}}}));
    const Json bare = ch().fallen_stub(d);
    EXPECT_EQ(bare["name"], "Ann");
    // Hitpoints count 10 and the other eight skills 1 each, which gives 18.
    EXPECT_EQ(bare["level"], 18) << "the save's total level";
    EXPECT_EQ(bare["hall"], Json::object());
    eng::make_dirs(dir());
    // The file name would give the id a.b, which is not valid, so the write is refused.
    EXPECT_FALSE(ch().write_fallen(dir() + "/a.b.json", d));
    ASSERT_TRUE(ch().write_fallen(dir() + "/r-1.json", d));
    // The save carries no run_id, so the stub takes it from the file name.
    EXPECT_EQ(Json::parse(slurp(dir() + "/r-1.json"))["run_id"], "r-1");
}

}  // namespace
