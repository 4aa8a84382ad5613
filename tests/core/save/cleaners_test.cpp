// The small cleaning rules a loaded save passes through.
#include <gtest/gtest.h>

#include "core/bot_memory.hpp"
#include "core/hardcore.hpp"
#include "core/home_island.hpp"
#include "core/village.hpp"
#include "engine/util/files.hpp"

using eng::Json;

namespace {

// The outcome of read_file is not reported, so a test that depends on the file has to look at the
// text itself, as IslandText does before it indexes into the home map.
std::string shipped(const std::string& rel) {
    std::string text;
    eng::read_file(std::string(QUARROW_SOURCE_DIR) + "/data/" + rel, text);
    return text;
}

TEST(Cleaners, ModeIsHardcoreOrAdventurer) {
    EXPECT_EQ(Hardcore::clean_mode("hardcore"), "hardcore");
    // The match is exact. A capital letter or one trailing space is enough to lose "hardcore", and
    // an unknown or empty mode falls back to the adventurer rules instead of failing.
    for (const char* m : {"adventurer", "Hardcore", "", "hardcore "}) EXPECT_EQ(Hardcore::clean_mode(m), "adventurer") << m;
}

TEST(Cleaners, IslandCode) {
    struct Row {
        const char* code;
        bool ok;
    };
    // The lengths 5 and 7 sit on either side of the accepted 6. Length alone is not enough:
    // "ABCDEI" and "ABC10O" have six characters and still fail, and "abc234" shows that lower case
    // is not folded to upper case.
    for (const Row& r : {Row{"ABC234", true}, Row{"ZZZZZZ", true}, Row{"ABC23", false}, Row{"ABC2345", false},
                         Row{"ABCDEI", false}, Row{"abc234", false}, Row{"ABC10O", false}, Row{"", false}})
        EXPECT_EQ(HomeIsland::valid_code(r.code), r.ok) << r.code;
    // The config replaces both the length and the alphabet. "ABC234" passes by default but breaks
    // both rules here.
    const Json cfg = {{"code", {{"len", 4}, {"alphabet", "XY"}}}};
    EXPECT_TRUE(HomeIsland::valid_code("XYYX", cfg));
    EXPECT_FALSE(HomeIsland::valid_code("ABC234", cfg));
}

TEST(Cleaners, IslandText) {
    const Json legend = Json::parse(shipped("maps/legend.json"));
    const std::string home = shipped("maps/home.txt");
    ASSERT_FALSE(home.empty());
    EXPECT_TRUE(HomeIsland::valid_text(home, legend));
    EXPECT_FALSE(HomeIsland::valid_text("  \n\t", legend));
    // Nine rows fail and the same rows plus a tenth pass, so the height alone decides.
    std::string small;
    for (int y = 0; y < 9; ++y) small += std::string(12, '.') + "\n";
    EXPECT_FALSE(HomeIsland::valid_text(small, legend)) << "9 rows are below the 10 needed";
    EXPECT_TRUE(HomeIsland::valid_text(small + std::string(12, '.') + "\n", legend));
    // Ten rows are tall enough, as just shown, so the 41 columns are what gets this map refused.
    std::string wide;
    for (int y = 0; y < 10; ++y) wide += std::string(41, '.') + "\n";
    EXPECT_FALSE(HomeIsland::valid_text(wide, legend));
    std::string unknown = home;
    unknown[20] = '\x01';
    EXPECT_FALSE(HomeIsland::valid_text(unknown, legend));
    // The same text passed under the default limit, so the byte cap is what refuses it.
    EXPECT_FALSE(HomeIsland::valid_text(home, legend, {{"max_visit_bytes", 100}}));
    // The portal must stay exactly once.
    const Json keep = {{"keep", {{"9", 1}}}};
    // "keep" maps a legend character to the number of times it must appear. Replacing the one '9'
    // by '.' takes its count from 1 to 0.
    EXPECT_TRUE(HomeIsland::valid_text(home, legend, keep));
    std::string no_portal = home;
    no_portal[no_portal.find('9')] = '.';
    EXPECT_FALSE(HomeIsland::valid_text(no_portal, legend, keep));
}

TEST(Cleaners, VillageState) {
    // The chest may hold these ids and no others; "ghost" is not among them, so its stack is
    // dropped.
    const Json items = {{"ore", {}}, {"logs", {}}, {"fish", {}}};
    EXPECT_EQ(Village::clean_state(Json::array(), items), Village::fresh_state());
    // Numbers are clamped or cut, not refused: 5000 ore becomes 999, 2.9 fish becomes 2, and a
    // stack of 0 goes. A missing n counts as 1 and a missing day as 0. A newline in a name turns
    // into a space, a blank name becomes "Guest", and 20 letters are cut to 16. Entries of the
    // wrong shape are dropped, such as the visitor that is a number and the sign with three
    // values.
    const Json raw = {
        {"chest", {{"ore", 5000}, {"ghost", 3}, {"logs", 0}, {"fish", 2.9}}},
        {"visitors",
         {{"Ann", {{"n", 0}, {"day", -4}}},
          {"Bo\nb", {{"n", 200000}, {"day", 7}}},
          {"   ", {{"day", 2}}},
          {"Abcdefghijklmnopqrst", {{"n", 3}}},
          {"Bad", 5}}},
        {"signs", {{"Ann", {120, -3}}, {"Odd", {1, 2, 3}}, {"", {4, 5}}}}};
    const Json want = {
        {"chest", {{"ore", 999}, {"fish", 2}}},
        {"visitors",
         {{"Ann", {{"n", 1}, {"day", 0}}},
          {"Bo b", {{"n", 99999}, {"day", 7}}},
          {"Guest", {{"n", 1}, {"day", 2}}},
          {"Abcdefghijklmnop", {{"n", 3}, {"day", 0}}}}},
        {"signs", {{"Ann", {99, 0}}, {"Guest", {4, 5}}}}};
    EXPECT_EQ(Village::clean_state(raw, items), want);
    // Without caps the cleaned state has 2 chest kinds, 4 visitors and 2 signs, so each of these
    // limits really removes something.
    const Json capped = Village::clean_state(raw, items, {{"chest_max_kinds", 1}, {"max_visitors", 2}, {"max_signs", 1}});
    EXPECT_EQ(capped["chest"], Json({{"ore", 999}}));
    EXPECT_EQ(capped["visitors"].size(), 2u);
    EXPECT_EQ(capped["signs"].size(), 1u);
}

TEST(Cleaners, BotMemory) {
    EXPECT_EQ(BotMemory::clean(Json::array()), Json::object());
    Json events = Json::array();
    for (int i = 0; i < 10; ++i) events.push_back({{"k", "trade"}, {"day", i}, {"map", "town"}});
    // An unknown kind is dropped before the cap is applied. That leaves 10 trades and the gift,
    // and the newest 8 of those 11 start at day 3. If the dance took up a place, the list would
    // start at day 4 and end up with 7 events.
    events.push_back({{"k", "dance"}, {"day", 99}});
    events.push_back({{"k", "gift"}, {"day", 11}, {"map", 3}, {"item", "ore"}, {"monster", 4}, {"extra", 1}});
    const Json raw = {{"Tam", {{"met_count", 3.0}, {"score", "high"}, {"last_seen_map", "town"}, {"events", events}, {"x", 1}}},
                      {"Nobody", 4}};
    const Json got = BotMemory::clean(raw);
    ASSERT_EQ(got.size(), 1u);
    const Json& tam = got["Tam"];
    EXPECT_EQ(tam["met_count"], 3);
    EXPECT_EQ(tam["score"], 0);
    EXPECT_EQ(tam["last_seen_map"], "town");
    EXPECT_FALSE(tam.contains("x"));
    ASSERT_EQ(tam["events"].size(), 8u);
    EXPECT_EQ(tam["events"][0]["day"], 3) << "the newest are kept";
    // A map of the wrong type becomes an empty string, while a monster of the wrong type and an
    // unknown key are left out altogether.
    EXPECT_EQ(tam["events"][7], Json({{"k", "gift"}, {"day", 11}, {"map", ""}, {"item", "ore"}}));
    EXPECT_EQ(BotMemory::clean(raw, {{"event_cap", 2}})["Tam"]["events"].size(), 2u);
}

}  // namespace
