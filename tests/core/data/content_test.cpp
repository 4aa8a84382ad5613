// The shipped data folder: it loads clean, its maps and doors hold, and its files follow the
// names the asset pipeline produces. Picture and sound files are checked only once they exist.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "core/data.hpp"
#include "core/doors.hpp"
#include "core/drops.hpp"
#include "core/map_loader.hpp"
#include "core/data/data_fixture.hpp"
#include "engine/util/files.hpp"
#include "engine/util/strings.hpp"
#include "support/run_process.hpp"

namespace {

// Loads the shipped data through Data, as the fixture does before each of its tests, and checks
// the tables against each other, against the maps and against the asset files. Map tests parse the
// map texts again and compare letters and doors with the legend and the door table. One test
// writes user maps into a temporary folder to see which copy wins, and the last one starts the
// game as a process and reads its error output.
const std::string ROOT = QUARROW_SOURCE_DIR;

// GoogleTest builds a new fixture for each test, so changes to data or to the user folder don't
// reach the next one.
class ShippedData : public ::testing::Test {
protected:
    void SetUp() override { data.startup(); }
    // Must stay above data: members are built in the order they are declared, and data needs this
    // folder's path. They are destroyed in reverse, so the folder object also outlives data.
    test::TempDir user;
    Data data{{test::shipped_data(), user.path(), ROOT}, true};
};

// A tile reference is a [column, row] pair in grid cells, not in pixels.
bool is_ref(const eng::Json& r) { return r.is_array() && r.size() == 2 && r[0].is_number() && r[1].is_number(); }

// Width and height from a PNG header, (0, 0) when there is no readable PNG.
std::pair<int, int> png_size(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char h[24] = {};
    // Tests a few bytes instead of the whole signature: 137 and 'P' open a PNG, and 'I' and 'R'
    // are the ends of the IHDR chunk type at 12 to 15. A file under 24 bytes fails in the read.
    if (!in.read(reinterpret_cast<char*>(h), 24) || h[0] != 137 || h[1] != 'P' || h[12] != 'I' || h[15] != 'R')
        return {0, 0};
    // Joins four bytes with the high byte first; the width is at 16 and the height at 20.
    auto be = [&](int i) { return int(h[i] << 24 | h[i + 1] << 16 | h[i + 2] << 8 | h[i + 3]); };
    return {be(16), be(20)};
}

// The data is loaded with every content check on; a failure lists each message.
TEST_F(ShippedData, LoadsWithoutErrorOrWarning) {
    EXPECT_EQ(data.errors, std::vector<std::string>{});
    EXPECT_EQ(data.warnings, std::vector<std::string>{});
    // An empty table would make the loops in the other tests pass without checking anything.
    for (std::string_view t : {"types", "moves", "monsters", "items", "nodes", "encounters", "start", "recipes",
                               "doors", "npcs", "quests", "sounds", "combat", "maps", "legend", "tilesets"})
        EXPECT_FALSE(data.table(t).empty()) << t;
}

// Every species leaves something of its own, and the shared rare table stays rare.
TEST_F(ShippedData, DropsCoverEverySpecies) {
    EXPECT_EQ(Drops::validate(data.drops, data.items, data.monsters), std::vector<std::string>{});
    for (auto it = data.monsters.begin(); it != data.monsters.end(); ++it) {
        const eng::Json& own = eng::jarr(eng::jobj(data.drops, "monsters"), it.key());
        EXPECT_TRUE(own.size() == 2 || own.size() == 3) << it.key();
        EXPECT_FALSE(Drops::sheet_rows(it.key(), data.drops, data.items).empty()) << it.key();
    }
    // Ties the chance to the word it is shown with: a chance moved into another band changes the
    // word and fails here.
    EXPECT_EQ(Drops::rarity(eng::jnum(eng::jobj(data.drops, "rare_table"), "chance")), "Rare");
}

TEST_F(ShippedData, EveryMapParsesAndEveryDoorPairs) {
    std::vector<std::string> names;
    for (auto it = data.maps.begin(); it != data.maps.end(); ++it) {
        names.push_back(it.key());
        const auto m = MapLoader::parse(it.value().get<std::string>(), data.legend, it.key() == "starter");
        // A map can fail without a message, so the list is tested before its first entry is read.
        EXPECT_TRUE(m.ok) << it.key() << ": " << (m.errors.empty() ? "" : m.errors[0]);
    }
    for (const char* id : {"grotto", "home", "starter", "town"})
        EXPECT_NE(std::find(names.begin(), names.end(), id), names.end()) << id;
    const auto starter = MapLoader::parse(data.maps["starter"].get<std::string>(), data.legend);
    EXPECT_TRUE(starter.spawn.valid());
    EXPECT_EQ(starter.zones.size() > 0, true);
    // The names collected above are the list of known maps that the door table is checked against.
    EXPECT_TRUE(Doors::validate(data.doors, Data::_digits_by_map(data.maps), names).empty());

    // Every door of every map leads somewhere, and back.
    for (const std::string& id : names) {
        const auto m = MapLoader::parse(data.maps[id].get<std::string>(), data.legend, false);
        for (const auto& [cell, digit] : m.doors) {
            // Looks up the far side and then goes back from there, which must end at the start: if
            // door 1 of one map leads to door 2 of another, that door 2 must lead to door 1. An
            // empty result stops the test before it is used for the way back.
            const DoorSide there = Doors::other_side(data.doors, id, digit);
            ASSERT_FALSE(there.empty()) << id << ":" << digit;
            EXPECT_EQ(Doors::other_side(data.doors, there.map, there.digit), (DoorSide{id, digit}));
        }
    }
}

TEST_F(ShippedData, HomeIslandUsesGroundLettersPortalAndOneStone) {
    const std::string home = data.maps["home"].get<std::string>();
    const auto m = MapLoader::parse(home, data.legend, false);
    EXPECT_EQ(m.w, 16);
    EXPECT_EQ(m.h, 12);
    int stones = 0, portals = 0;
    // Counts the two special letters and rejects any letter outside the seven named, so a new kind
    // of cell on this map needs a change here.
    for (const auto& row : m.cells)
        for (const std::string& l : row) {
            stones += l == "I";
            portals += l == "9";
            EXPECT_TRUE(l == "I" || l == "9" || l == "." || l == ":" || l == "+" || l == "=" || l == "~") << l;
        }
    EXPECT_EQ(stones, 1);
    EXPECT_EQ(portals, 1);
}

TEST_F(ShippedData, EveryLetterHasATileInEveryPackInsideItsSheet) {
    for (auto it = data.legend.begin(); it != data.legend.end(); ++it) {
        for (std::string_view pack : Data::PACKS) {
            const eng::Json& ref = eng::jobj(it.value(), "tile")[std::string(pack)];
            ASSERT_TRUE(is_ref(ref)) << "'" << it.key() << "' in " << pack;
            const eng::Json& p = data.tilesets[std::string(pack)];
            const auto [w, h] = png_size(ROOT + "/" + eng::jstr(p, "sheet"));
            // png_size gives 0 for a sheet it can't read. The reference's shape has been checked
            // by then; just its bounds are skipped.
            if (w == 0) continue;  // the sheet is not there yet
            const int step = 16 + eng::jint(p, "gap");
            // The sheet's cell count comes from its size, plus 1 for the gap missing after the
            // last cell. A width of 271 with a gap of 1 gives 272 / 17 = 16 columns, so column 15
            // passes and 16 fails.
            EXPECT_LT(eng::as_int(ref[0]), (w + 1) / step) << it.key() << " " << pack;
            EXPECT_LT(eng::as_int(ref[1]), (h + 1) / step) << it.key() << " " << pack;
        }
        // Digits are doors and nothing else.
        const std::string& l = it.key();
        // A digit's entry must name that same digit as its door.
        if (l.size() == 1 && l[0] >= '0' && l[0] <= '9') {
            EXPECT_EQ(eng::jstr(it.value(), "door"), l);
        }
    }
    EXPECT_EQ(data.legend["r"]["npc"], "farmer");
    for (std::string_view pack : Data::PACKS) {
        const eng::Json& tiles = eng::jobj(eng::jobj(data.tilesets, pack), "player");
        for (const char* facing : {"down", "up", "left", "right"}) EXPECT_TRUE(is_ref(eng::jobj(tiles, "tiles")[facing]));
    }
}

TEST_F(ShippedData, FilesFollowTheAssetNames) {
    const std::string audio = ROOT + "/assets/audio/";
    // Names are compared in any case, but the files are looked up only when the folder exists.
    const bool have_audio = eng::dir_exists(audio);
    EXPECT_EQ(data.sounds.size(), 50u);
    for (auto it = data.sounds.begin(); it != data.sounds.end(); ++it) {
        const std::string& e = it.key();
        std::vector<std::string> want = {e + ".wav"};
        if (eng::starts_with(e, "footstep_") || eng::starts_with(e, "gather_hit_"))
            want.insert(want.end(), {e + "_2.wav", e + "_3.wav"});
        // Compares whole lists, so the order of the takes counts as well as their names.
        EXPECT_EQ(eng::jarr(it.value(), "files"), eng::Json(want)) << e;
        if (have_audio) {
            for (const std::string& file : want) EXPECT_TRUE(eng::file_exists(audio + file)) << file;
        }
    }
    for (const char* table : {"items", "monsters"}) {
        const std::string dir = ROOT + "/" + std::string(Data::SPRITES_DIR) + table + "/";
        const bool have = eng::dir_exists(dir);
        for (auto it = data.table(table).begin(); it != data.table(table).end(); ++it) {
            EXPECT_EQ(eng::jstr(it.value(), "sprite"), it.key() + ".png");
            // The default of 1 lets an entry without a value pass, while a value of 0 or less
            // fails.
            EXPECT_GT(eng::jint(it.value(), "value", 1), 0);
            if (have) {
                EXPECT_TRUE(eng::file_exists(dir + it.key() + ".png")) << it.key();
            }
        }
    }
}

TEST_F(ShippedData, DeviceCopyThatDropsADoorIsIgnored) {
    // A second Data on the fixture's user folder. The fixture's own data was started before the
    // copies are written, so it keeps the shipped maps to compare with.
    Data d({test::shipped_data(), user.path(), ROOT}, false);
    std::string town = data.maps["town"].get<std::string>();
    // Turns the town's door 1 into another letter, so the map no longer has a door that doors.json
    // names.
    for (char& ch : town)
        if (ch == '1') ch = '#';
    // Writing accepts both bad maps; they are turned down when startup reads them.
    ASSERT_TRUE(d.write_user_map("town", town));
    ASSERT_TRUE(d.write_user_map("home", "not even a map"));
    d.startup();
    // The whole list is compared, so this must be the one warning, and the unreadable home copy
    // adds none.
    EXPECT_EQ(d.warnings, std::vector<std::string>{"maps/town.txt (device copy): doors.json: town has no door 1 on the map"});
    EXPECT_EQ(d.maps["town"], data.maps["town"]);
    EXPECT_EQ(d.map_sources["town"], "res");
    EXPECT_EQ(d.maps["home"], data.maps["home"]);

    // A copy that keeps its doors wins.
    std::string moved = data.maps["town"].get<std::string>();
    // Changes one letter to another, so the map keeps its size and its doors but differs from the
    // shipped text.
    moved[moved.find('T')] = '.';
    ASSERT_TRUE(d.write_user_map("town", moved));
    EXPECT_TRUE(d.reload_maps().empty());
    // The reload replaces the shipped town that startup had settled on, and the source changes
    // from "res" to "user".
    EXPECT_EQ(d.maps["town"], moved);
    EXPECT_EQ(d.map_sources["town"], "user");
}

TEST(GameProcess, DataErrorsAreLoggedInLoadOrder) {
    test::TempDir user;
    auto bad = test::run_game({"--headless", "--quit-after=0.1", "--user-dir=" + user.path(),
                               "--data-dir=" + test::fixture_data("broken")});
    // Broken data is reported but doesn't make the run fail, so the exit code is 0 here too.
    EXPECT_EQ(bad.exit_code, 0) << bad.err;
    // The search text runs across the line breaks, so it also proves that the types message comes
    // right after the heading and the combat message right after that.
    const auto at = bad.err.find("DATA ERRORS:\ntypes.json: missing\ncombat.json: line 3: ");
    EXPECT_NE(at, std::string::npos) << bad.err;

    // The shipped data, run with --validate, must not print the heading at all.
    auto good = test::run_game({"--headless", "--quit-after=1", "--validate", "--user-dir=" + user.path()});
    EXPECT_EQ(good.exit_code, 0);
    EXPECT_EQ(good.err.find("DATA ERRORS:"), std::string::npos) << good.err;
}

}  // namespace
