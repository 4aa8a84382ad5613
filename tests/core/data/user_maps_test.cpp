/*
 * Checks how maps saved in the user folder and texts set at run time stand in for the shipped
 * maps. startup and reload_maps read the saved copies and check them; a rejected copy leaves a
 * warning and the shipped map stays. write_user_map and delete_user_map change only files, so a
 * reload must follow before maps and map_sources show it, while the set_*_text calls act on maps
 * at once.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/data.hpp"
#include "core/data/data_fixture.hpp"
#include "engine/util/files.hpp"
#include "engine/util/log.hpp"

namespace {

using test::DataFolder;

// Both constants repeat maps of the mini fixture byte for byte, so they must change together with
// its files.
const std::string SHIPPED_B = "#####\n#..1#\n#####\n";
const std::string SHIPPED_HOME = ".....\n..9..\n.....\n";

TEST(DeviceCopies, ChecksDecideWhichCopiesWin) {
    DataFolder f;
    f.put_user_map("starter", "#####\n#..1#\n#####\n");  // the start map needs its spawn
    f.put_user_map("b", "####\n#.1#\n####\n");           // any other map does not
    f.put_user_map("cave", "#1#\n");                     // a new map: door 1 is unpaired, fine
    f.put_user_map("home", "junk that would not parse");  // the islands come from the character
    f.put_user_map("visit", "");
    Data data = f.make();
    data.startup();
    ASSERT_TRUE(data.errors.empty()) << data.errors[0];
    // The copies of home and visit are passed over without a warning; only starter, which was
    // checked and failed, is reported.
    EXPECT_EQ(data.warnings, std::vector<std::string>{"maps/starter.txt (device copy): no spawn '@' in map"});
    EXPECT_EQ(data.maps["starter"], "#####\n#@.1#\n#####\n");
    EXPECT_EQ(data.maps["b"], "####\n#.1#\n####\n");
    EXPECT_EQ(data.maps["cave"], "#1#\n");
    EXPECT_EQ(data.maps["home"], SHIPPED_HOME);
    EXPECT_FALSE(data.maps.contains("visit"));
    EXPECT_EQ(data.map_sources, eng::Json::parse(R"({"b": "user", "home": "res", "starter": "res", "cave": "user"})"));
}

TEST(DeviceCopies, DoorProblemsAndParseErrorsAreWarnings) {
    DataFolder f;
    f.put_user_map("b", "#####\n#...#\n#####\n");  // drops the door that doors.json pairs
    f.put_user_map("c", "#Z#\n##\n");
    Data data = f.make();
    data.startup();
    // Both parse problems of c are listed, with rows and columns counted from 1. Row 1 of c sets
    // the width of 3 that row 2 is held to.
    EXPECT_EQ(data.warnings, (std::vector<std::string>{
                                 "maps/b.txt (device copy): doors.json: b has no door 1 on the map",
                                 "maps/c.txt (device copy): row 1 col 2: unknown letter 'Z'",
                                 "maps/c.txt (device copy): row 2 has 2 chars, expected 3",
                             }));
    EXPECT_EQ(data.maps["b"], SHIPPED_B);
    EXPECT_EQ(data.map_sources["b"], "res");
    EXPECT_FALSE(data.maps.contains("c"));
}

TEST(DeviceCopies, AShippedDoorProblemRejectsEveryCopy) {
    DataFolder f;
    f.put_data("doors.json", R"([{"a": "starter:1", "b": "b:1"}, {"a": "nowhere:1", "b": "b:9"}])");
    // This copy has the doors 1 and 9 that the table asks of b, so nothing is wrong with the copy
    // itself; it is still refused because the table names an unknown map.
    f.put_user_map("b", "#####\n#1.9#\n#####\n");
    Data data = f.make();
    data.startup();
    EXPECT_EQ(data.warnings, (std::vector<std::string>{
                                 "maps/b.txt (device copy): doors.json: unknown map nowhere in 'nowhere:1'",
                             }));
    EXPECT_EQ(data.maps["b"], SHIPPED_B);
}

TEST(DeviceCopies, NamesOutsideTheIdFormAreSkippedWithOneLogLine) {
    DataFolder f;
    f.put("user/maps/Bad-Name.txt", "#1#\n");
    f.put("user/maps/a:b.txt", "#1#\n");
    Data data = f.make();
    eng::LogCapture log;
    data.startup();
    EXPECT_TRUE(data.warnings.empty());
    // One log line for each of the two files; such names do not reach warnings.
    EXPECT_EQ(log.lines().size(), 2u);
    EXPECT_TRUE(log.contains("Bad-Name.txt"));
    EXPECT_FALSE(data.maps.contains("Bad-Name"));
    EXPECT_FALSE(data.maps.contains("a:b"));
}

TEST(UserMaps, WriteReloadDeleteAndBack) {
    DataFolder f;
    Data data = f.make();
    data.startup();
    EXPECT_FALSE(data.delete_user_map("b"));  // no folder yet
    ASSERT_TRUE(data.write_user_map("b", "####\n#1.#\n####\n"));
    EXPECT_EQ(data.map_sources["b"], "res");  // writing does not reload
    EXPECT_TRUE(data.reload_maps().empty());
    EXPECT_EQ(data.maps["b"], "####\n#1.#\n####\n");
    EXPECT_EQ(data.map_sources["b"], "user");

    // A second write replaces the file whole and leaves neither a backup nor a temporary file.
    ASSERT_TRUE(data.write_user_map("b", "#####\n#...#\n#####\n"));
    const std::string dir = data.user_maps_dir();
    EXPECT_EQ(eng::list_dir(dir), std::vector<std::string>{"b.txt"});
    EXPECT_EQ(data.reload_maps(), std::vector<std::string>{"maps/b.txt (device copy): doors.json: b has no door 1 on the map"});
    // reload_maps builds the warnings anew, so the list holds this load's message and does not
    // grow. The shipped map is back although an earlier saved copy of b was in use: the second
    // write replaced that copy.
    EXPECT_EQ(data.warnings.size(), 1u);
    EXPECT_EQ(data.maps["b"], SHIPPED_B);

    EXPECT_TRUE(data.delete_user_map("b"));
    EXPECT_FALSE(data.delete_user_map("b"));
    EXPECT_TRUE(data.reload_maps().empty());
    EXPECT_TRUE(data.warnings.empty());
    EXPECT_EQ(data.maps["b"], SHIPPED_B);
    EXPECT_EQ(data.map_sources["b"], "res");
}

TEST(UserMaps, IdsThatAreNoFileNamesAreRefused) {
    DataFolder f;
    Data data = f.make();
    eng::LogCapture log;
    // The last four could be file names, yet the id form refuses the colon, the capital, the dot
    // and the trailing space.
    for (const char* id : {"", "../b", "a/b", "a:b", "Town", "b.txt", "b "}) {
        EXPECT_FALSE(data.write_user_map(id, "#1#\n")) << id;
        EXPECT_FALSE(data.delete_user_map(id)) << id;
    }
    EXPECT_FALSE(std::filesystem::exists(f.data() + "/b.txt"));
    EXPECT_TRUE(eng::list_dir(data.user_maps_dir()).empty());
    EXPECT_FALSE(data.write_user_map("b", ""));  // an empty map text is never stored
    EXPECT_EQ(data.user_maps_dir(), f.user() + "/maps");
}

TEST(IslandTexts, SetClearAndSurviveReloads) {
    DataFolder f;
    Data data = f.make();
    data.startup();
    data.set_visit_text("..9\n");
    data.set_village_text("9..\n");
    EXPECT_EQ(data.maps["visit"], "..9\n");
    EXPECT_EQ(data.maps["village"], "9..\n");
    EXPECT_FALSE(data.map_sources.contains("visit"));
    data.set_home_text("9.\n..\n");
    // The reload rebuilds maps from the files, and the texts set before it are laid over them
    // again.
    data.reload_maps();
    EXPECT_EQ(data.maps["home"], "9.\n..\n");
    EXPECT_EQ(data.maps["visit"], "..9\n");

    data.set_visit_text("");
    EXPECT_FALSE(data.maps.contains("visit"));
    data.set_village_text("");
    EXPECT_FALSE(data.maps.contains("village"));
    data.set_home_text("");  // back to the shipped default island
    // An empty text means not set. visit and village have no shipped map and vanish, while home
    // falls back to the shipped file.
    EXPECT_EQ(data.maps["home"], SHIPPED_HOME);
    EXPECT_EQ(data.home_text(), "");
}

TEST(IslandTexts, NoShippedIslandMeansNoHomeMap) {
    DataFolder f;
    f.remove_data("maps/home.txt");
    Data data = f.make();
    data.startup();
    data.set_home_text("9.\n");
    EXPECT_EQ(data.maps["home"], "9.\n");
    data.set_home_text("");
    EXPECT_FALSE(data.maps.contains("home"));  // never an empty map text
}

TEST(DigitsByMap, EachDigitOnceInOrderOfFirstAppearance) {
    // a reads 3, 1, then 1 and 3 again, then 0 and 9: repeats are dropped and 0 is not counted,
    // which leaves 3, 1, 9. A value that is no string still gets an entry, with no digits; a list
    // in place of the object gives no entries.
    const auto d = Data::_digits_by_map(eng::Json::parse(R"({"a": "#3.1\n13\n0 9x", "b": "....", "c": 5})"));
    EXPECT_EQ(d.at("a"), (std::vector<std::string>{"3", "1", "9"}));
    EXPECT_TRUE(d.at("b").empty());
    EXPECT_TRUE(d.at("c").empty());
    EXPECT_TRUE(Data::_digits_by_map(eng::Json::array()).empty());
}

}  // namespace
