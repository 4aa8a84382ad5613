/*
 * Tests the skull mark worn by hardcore players, the checks on its table, the low health warning
 * and the texts shown when a run ends. A mark depends on the mode, the play time and the total
 * level, with the flaming one above all timed tiers. Saved ids go through a separate lookup that
 * must agree with this choice. Missing table entries have defaults, so an empty table still works.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/hardcore.hpp"
#include "engine/util/files.hpp"

using eng::Json;

namespace {

// Bronze and copper share one hour to test the tie. The base skull and gold have no name, so that
// their fallbacks show.
const Json TABLE = Json::parse(R"({
    "max_level": 99,
    "base_skull": {"color": "#ddddcc"},
    "tiers": [
        {"id": "bronze", "name": "Bronze Skull", "color": "#d08a4a", "hours": 1},
        {"id": "copper", "name": "Copper Skull", "color": "#c07040", "hours": 1},
        {"id": "gold", "color": "#ffd54a", "hours": 20}
    ],
    "flaming": {"name": "Blaze", "color": "#ff7a1a", "aura": "#ffb347"}
})");

// The plain skull has an empty id, just as no mark would. This tells the two apart in the results.
std::string id_of(const HardcoreMark& m) { return m.empty() ? "(none)" : m.id; }

TEST(HardcoreMarks, TierByPlayTimeAndLevel) {
    // The total of 891 is 99 levels in 9 skills, and reaching it gives the flaming mark even with
    // no play time. At 890 only the hours count, so 20 of them give gold.
    struct Case { const char* mode; double secs; int64_t total; const char* want; } cases[] = {
        {"adventurer", 1e9, 891, "(none)"},
        {"Hardcore", 1e9, 891, "(none)"},  // only "hardcore" exactly
        {"hardcore", 0, 0, ""},
        {"hardcore", 3599, 0, ""},           // 59 min 59 s still wears the plain skull
        {"hardcore", 3600, 0, "bronze"},     // equal hours: the first listed wins
        {"hardcore", 20 * 3600, 890, "gold"},
        {"hardcore", 0, 891, "flaming"},     // 99 in all nine skills
    };
    for (const auto& c : cases)
        EXPECT_EQ(id_of(Hardcore::mark_for(c.mode, c.secs, c.total, 9, TABLE)), c.want) << c.mode << " " << c.secs;

    const HardcoreMark plain = Hardcore::mark_for("hardcore", 0, 0, 9, TABLE);
    EXPECT_EQ(plain.name, "Skull");
    EXPECT_EQ(plain.color, "#ddddcc");
    EXPECT_FALSE(plain.flaming);
    const HardcoreMark gold = Hardcore::mark_for("hardcore", 1e6, 0, 9, TABLE);
    EXPECT_EQ(gold.name, "gold");  // no name: its id
    const HardcoreMark fl = Hardcore::mark_for("hardcore", 0, 891, 9, TABLE);
    EXPECT_TRUE(fl.flaming);
    EXPECT_EQ(fl.name, "Blaze");
    EXPECT_EQ(fl.aura, "#ffb347");
    EXPECT_EQ(Hardcore::max_total(TABLE, 9), 891);
    // Without a table the top level still counts as 99.
    EXPECT_EQ(Hardcore::max_total(Json::object(), 9), 891);
}

TEST(HardcoreMarks, WithoutFlamingOrTableDefaults) {
    Json no_fire = TABLE;
    no_fire.erase("flaming");
    // With no flaming entry a full total gives nothing extra, and the hours decide again.
    EXPECT_EQ(id_of(Hardcore::mark_for("hardcore", 20 * 3600, 891, 9, no_fire)), "gold");
    // A saved flaming id then falls back to the plain skull, not to no mark.
    EXPECT_EQ(id_of(Hardcore::mark_by_id("flaming", no_fire)), "");
    const HardcoreMark m = Hardcore::mark_for("hardcore", 0, 0, 9, Json::object());
    EXPECT_EQ(m.color, "#e8e4dc");
    // An entry with no usable field is enough to turn the flaming mark on. Name and colour have
    // defaults, but the aura stays empty.
    const HardcoreMark bare = Hardcore::mark_for("hardcore", 0, 891, 9, Json::parse(R"({"flaming": {"x": 1}})"));
    EXPECT_EQ(bare.color, "#ff7a1a");
    EXPECT_EQ(bare.name, "Flaming Skull");
    EXPECT_EQ(bare.aura, "");
}

TEST(HardcoreMarks, ById) {
    // Copper can never be earned, since bronze wins at the same hour, so its id reads as bronze.
    // An id that is not in the table gives no mark at all.
    struct Case { const char* id; const char* want; } cases[] = {
        {"", ""}, {"bronze", "bronze"}, {"copper", "bronze"},  // the second of equal hours reads as the first
        {"gold", "gold"}, {"flaming", "flaming"}, {"nobody", "(none)"},
    };
    for (const auto& c : cases) EXPECT_EQ(id_of(Hardcore::mark_by_id(c.id, TABLE)), c.want) << c.id;
}

TEST(HardcoreTable, ShippedTablePassesItsRules) {
    auto r = eng::read_json_file(std::string(QUARROW_SOURCE_DIR) + "/data/hardcore.json", "hardcore.json");
    // The test must stop here if reading fails, because the rest works on the value.
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(Hardcore::validate(r.value).empty());
    const Json& tiers = r.value["tiers"];
    ASSERT_GE(tiers.size(), 3u);
    for (size_t i = 1; i < tiers.size(); ++i) {
        // Hours must strictly rise, as a tier with the same hours as the one before could never be
        // worn.
        EXPECT_GT(tiers[i]["hours"].get<double>(), tiers[i - 1]["hours"].get<double>());
        EXPECT_NE(tiers[i]["color"], tiers[i - 1]["color"]);
    }
    EXPECT_EQ(eng::jint(r.value, "max_level"), 99);
    EXPECT_FALSE(eng::jstr(eng::jobj(r.value, "flaming"), "aura").empty());
}

TEST(HardcoreTable, ValidationMessages) {
    EXPECT_TRUE(Hardcore::validate(Json::object()).empty());
    // A share of exactly 1 is already out of range, and an empty list is refused although a
    // missing one is fine.
    auto msgs = Hardcore::validate(Json::parse(R"({"low_hp_share": 1, "tiers": []})"));
    ASSERT_EQ(msgs.size(), 2u);
    EXPECT_EQ(msgs[0], "hardcore.json: low_hp_share must be between 0 and 1");
    EXPECT_EQ(msgs[1], "hardcore.json: needs a non-empty tiers list");
    msgs = Hardcore::validate(Json::parse(R"({"low_hp_share": 0.3, "max_level": 0, "tiers": [
        {"id": "a", "hours": 1, "color": "#112233"}, {"id": "a", "hours": 2, "color": "#112233"},
        {"id": "b", "hours": 0, "color": "#112233"}, {"id": "c", "hours": 1, "color": "red"}, 7]})"));
    // The repeated id is reported once. The next three messages stand for zero hours, a colour
    // that is not hex, and an entry that is no object. The level message comes last although
    // max_level is written before the tiers.
    const std::vector<std::string> want = {
        "hardcore.json: duplicate tier a",
        "hardcore.json: each tier needs id, hours > 0 and a #hex color",
        "hardcore.json: each tier needs id, hours > 0 and a #hex color",
        "hardcore.json: each tier needs id, hours > 0 and a #hex color",
        "hardcore.json: max_level must be >= 1"};
    EXPECT_EQ(msgs, want);
}

TEST(HardcoreRules, LowHpWarning) {
    const Json t = Json::parse(R"({"low_hp_share": 0.3})");
    // A warning needs a fall in health that ends above 0 and below the share. It repeats on
    // further hits, as 2 to 1 shows, while healing and death stay silent. A maximum of 0 gives no
    // warning.
    struct Case { int prev, hp, max; bool want; } cases[] = {
        {10, 2, 10, true}, {2, 1, 10, true}, {1, 0, 10, false}, {1, 2, 10, false},
        {10, 3, 10, false},  // 0.3 is not below the share
        {5, 2, 0, false},
    };
    for (const auto& c : cases) EXPECT_EQ(Hardcore::warn(c.prev, c.hp, c.max, t), c.want) << c.prev << "->" << c.hp;
    EXPECT_DOUBLE_EQ(Hardcore::low_share(Json::object()), 0.3);
    // Shares outside the range are pulled to its ends, so the warning can still work with a table
    // that failed validation.
    EXPECT_DOUBLE_EQ(Hardcore::low_share(Json::parse(R"({"low_hp_share": 7})")), 1.0);
    EXPECT_DOUBLE_EQ(Hardcore::low_share(Json::parse(R"({"low_hp_share": -1})")), 0.0);
    // A share of 0 turns the warning off, since no living health is below it.
    EXPECT_FALSE(Hardcore::warn(10, 9, 10, Json::parse(R"({"low_hp_share": -1})")));
}

TEST(HardcoreRules, GameOverTexts) {
    // Time is cut down to full minutes, and minutes get two digits once hours are shown. Negative
    // time reads as under a minute. The huge value is capped at 9e15 seconds, which is the
    // 2500000000000 hours in the text.
    struct Case { double secs; const char* want; } alive[] = {
        {0, "<1m"}, {59, "<1m"}, {60, "1m"}, {3599, "59m"}, {3660, "1h 01m"}, {36000 + 600, "10h 10m"},
        {-5, "<1m"}, {1e300, "2500000000000h 00m"},
    };
    for (const auto& c : alive) EXPECT_EQ(Hardcore::alive_text(c.secs), c.want) << c.secs;

    EXPECT_EQ(Hardcore::killer_line(Json::object()), "You ran out of health.");
    EXPECT_EQ(Hardcore::killer_line(Json::parse(R"({"name": "Slime", "level": 4})")), "Slime (Lv 4) beat you.");
    // The id is not used as a name, and a missing level reads as 1.
    EXPECT_EQ(Hardcore::killer_line(Json::parse(R"({"id": "x"})")), "Something (Lv 1) beat you.");

    // Here the killer is saved as plain text, so the line names no level, unlike the one built
    // from a monster entry.
    const Json entry = Json::parse(R"({"run": 3, "name": "Ana", "level": 57, "seconds": 3660, "killer": "Wolf"})");
    EXPECT_EQ(Hardcore::run_label(entry), "Run #3");
    const auto lines = Hardcore::over_lines(entry);
    EXPECT_EQ(lines[0], "Wolf beat you.");
    EXPECT_EQ(lines[1], "Run #3   Total level 57   Alive 1h 01m");
    // An empty killer gives the same line as having none.
    EXPECT_EQ(Hardcore::over_lines(Json::parse(R"({"run": 1, "killer": ""})"))[0], "You ran out of health.");
    EXPECT_EQ(std::string(Hardcore::DEAD_LINE), "Your hardcore run is over.");
}

}  // namespace
