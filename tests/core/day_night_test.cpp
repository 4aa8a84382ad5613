/*
 * Pins down the day and night colour curve, its darkness value, the clock text and the time step,
 * and one rule about handing out a hoe. A time is a fraction of a day, so 0.5 is noon. Most cases
 * build a small table in place, while one reads the shipped day table and checks only its general
 * shape, so its colours can be retuned without touching the tests.
 */
#include <gtest/gtest.h>

#include "core/day_night.hpp"
#include "core/farming.hpp"
#include "support/progression_tables.hpp"

namespace {

using eng::Json;

// Alpha is not compared. The tolerance absorbs float rounding, and the label tells the many calls
// apart when one fails.
void expect_rgb(const eng::Rgba& c, float r, float g, float b, const char* what) {
    EXPECT_NEAR(c.r, r, 1e-4) << what;
    EXPECT_NEAR(c.g, g, 1e-4) << what;
    EXPECT_NEAR(c.b, b, 1e-4) << what;
}

TEST(DayNight, ColorAtBlendsNeighbourKeysAndFallsBack) {
    // Two unusable entries sit among three good keys, and every lookup below must come out as if
    // only the good ones were there.
    const Json day = Json::parse(R"({
        "colors": [[0.25, "#000000"], [0.5, "#ffffff"], "junk", [0.6, "not a colour"], [0.75, "#ff0000"]],
        "indoor": {"cave": "#102030"}})");
    expect_rgb(DayNight::color_at(0.25, day), 0, 0, 0, "on a key");
    // 0.375 lies halfway from 0.25 to 0.5, so black to white gives 0.5 in each channel.
    expect_rgb(DayNight::color_at(0.375, day), 0.5f, 0.5f, 0.5f, "halfway");
    expect_rgb(DayNight::color_at(1.5, day), 1, 1, 1, "time wraps");
    expect_rgb(DayNight::color_at(-0.5, day), 1, 1, 1, "negative time wraps");
    // Nothing is blended across midnight: the last key's red holds until the first key at 0.25.
    expect_rgb(DayNight::color_at(0.1, day), 1, 0, 0, "before the first key: the last key");
    expect_rgb(DayNight::color_at(0.9, day), 1, 0, 0, "after the last key");
    // At 0.9 the curve would give red, so this shows that a named indoor colour replaces the time
    // of day.
    expect_rgb(DayNight::color_at(0.9, day, "cave"), 0x10 / 255.f, 0x20 / 255.f, 0x30 / 255.f, "indoor");
    expect_rgb(DayNight::color_at(0.4, Json::object()), 1, 1, 1, "no keys");
    const Json one = Json::parse(R"({"colors": [[0.3, "#808080"]]})");
    for (double t : {0.0, 0.3, 0.99}) expect_rgb(DayNight::color_at(t, one), 128 / 255.f, 128 / 255.f, 128 / 255.f, "one key");
    // Two keys at the same time never divide by zero.
    const Json same = Json::parse(R"({"colors": [[0.5, "#000000"], [0.5, "#ffffff"]]})");
    expect_rgb(DayNight::color_at(0.5, same), 0, 0, 0, "zero span");
}

TEST(DayNight, DarknessClockAndStep) {
    EXPECT_DOUBLE_EQ(DayNight::darkness(eng::Rgba{1, 1, 1, 1}), 0.0);
    // Black gives about 1.82, so callers must not take darkness to end at 1.
    EXPECT_NEAR(DayNight::darkness(eng::Rgba{0, 0, 0, 1}), 1 / 0.55, 1e-9);
    // Minutes are cut down to tens, not rounded: 0.27 of 1440 minutes is 388.8, or 6:28, which
    // reads 6:20. Likewise 0.999 stays at 11:50 pm and does not roll over to midnight.
    const struct {
        double t;
        const char* text;
    } clocks[] = {{0, "12:00 am"}, {0.5, "12:00 pm"}, {0.27, "6:20 am"}, {0.999, "11:50 pm"}, {1.25, "6:00 am"}};
    for (const auto& c : clocks) EXPECT_EQ(DayNight::clock(c.t), c.text) << c.t;
    // Steps of 7 minutes reach every last digit, so a minute that is not cut to a ten would show
    // up.
    for (int m = 0; m < 24 * 60; m += 7) {
        const std::string text = DayNight::clock(m / (24.0 * 60.0));
        const char tens = text[text.find(':') + 1], ones = text[text.find(':') + 2];
        EXPECT_TRUE(tens >= '0' && tens <= '5' && ones == '0') << text;
    }
    EXPECT_DOUBLE_EQ(DayNight::step(1200, Json::object()), 1.0);  // 20 minutes by default
    // A day length of zero or less must still give a finite step, here a full day for one second.
    EXPECT_DOUBLE_EQ(DayNight::step(1, Json::parse(R"({"day_minutes": 0})")), 1.0);
    EXPECT_DOUBLE_EQ(DayNight::step(1, Json::parse(R"({"day_minutes": -5})")), 1.0);
    EXPECT_DOUBLE_EQ(DayNight::step(30, Json::parse(R"({"day_minutes": 1})")), 0.5);
}

TEST(DayNight, ShippedDayTableRisesFromNightToDayAndBack) {
    const Json day = test::shipped_table("day.json");
    EXPECT_GT(DayNight::darkness(DayNight::color_at(0.0, day)), 0.5);
    EXPECT_EQ(DayNight::darkness(DayNight::color_at(0.5, day)), 0.0);
    // Starting below zero lets the first key sit at 0, and equal neighbouring times are accepted.
    double last = -1;
    for (const Json& k : eng::jarr(day, "colors")) {
        EXPECT_GE(eng::as_num(k[0]), last);
        EXPECT_TRUE(eng::is_html_color(eng::as_str(k[1])));
        last = eng::as_num(k[0]);
    }
}

TEST(Farming, NeedsHoeOnlyOnceAndOnlyWithoutOne) {
    const Json items = Json::parse(R"({"hoe": {"name": "Hoe"}})");
    // Either a hoe in the bag or a readable hoe_given mark stops the gift. A count of 0 is no hoe,
    // and the text "yes" is no mark.
    const struct {
        const char* bag;
        const char* stats;
        bool want;
    } cases[] = {
        {"{}", "{}", true},
        {R"({"hoe": 1})", "{}", false},
        {R"({"hoe": 0})", "{}", true},
        {"{}", R"({"hoe_given": 1})", false},
        {"{}", R"({"hoe_given": true})", false},
        {"{}", R"({"hoe_given": 0})", true},
        {"{}", R"({"hoe_given": "yes"})", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Farming::needs_hoe(Json::parse(c.bag), Json::parse(c.stats), items), c.want) << c.bag << c.stats;
    EXPECT_FALSE(Farming::needs_hoe(Json::object(), Json::object(), Json::object()));  // no hoe in the game
}

}  // namespace
