// The fight read-out's rules: the catch line, the bar's colour and the trap slots' pulse.
#include <gtest/gtest.h>

#include "world/readout.hpp"
#include "game/world/fight_fixture.hpp"

namespace {

TEST(Readout, CatchLine) {
    test::FightFixture f;
    MonsterPtr m = f.put({3, 2});
    struct Case {
        const char* bag;
        const char* rank;
        int fails;
        std::string trap;  // the trap the line's odds are for; "" for a fixed text
        const char* text;
    };
    // A count of 0 is the same as having no trap, the cage is chosen over the net when both are in
    // the bag, and a boss gets its fixed text even with a cage at hand.
    for (const Case& k : {Case{R"({})", "", 0, "", "No trap"},
                          Case{R"({"net": 0, "logs": 4})", "", 0, "", "No trap"},
                          Case{R"({"net": 2, "cage": 1})", "", 0, "cage", ""},
                          Case{R"({"net": 2})", "", 3, "net", ""},
                          Case{R"({"cage": 1})", "boss", 0, "", "Boss: can't be caught"}}) {
        // The cases share one monster, so a rank left by one would leak into the next.
        m->rank.reset();
        if (*k.rank) m->rank = k.rank;
        m->catch_fails = k.fails;
        const eng::Json bag = eng::Json::parse(k.bag);
        // The expected percentage comes from the fight's own odds at quality 1.0, so this checks
        // the choice of trap and the rounding, not the balance numbers.
        const std::string want =
            k.trap.empty() ? std::string(k.text)
                           : eng::strf("Catch up to %d%%", int(std::round(100 * f.fight->catch_odds(*m, k.trap, 1.0))));
        EXPECT_EQ(Readout::catch_line(*m, bag, f.data.items, *f.fight), want) << k.bag;
    }
    // Fails raise the shown chance up to the odds' ceiling.
    m->rank.reset();
    const eng::Json bag = {{"net", 1}};
    m->catch_fails = 0;
    const std::string first = Readout::catch_line(*m, bag, f.data.items, *f.fight);
    m->catch_fails = 4;
    EXPECT_NE(Readout::catch_line(*m, bag, f.data.items, *f.fight), first);
    m->catch_fails = 500;
    EXPECT_EQ(Readout::catch_line(*m, bag, f.data.items, *f.fight), "Catch up to 95%");
}

// Compares each channel with a small tolerance, so float rounding in a computed colour doesn't
// fail the test.
void expect_near(eng::Color got, eng::Color want, const char* why) {
    EXPECT_NEAR(got.r, want.r, 1e-6) << why;
    EXPECT_NEAR(got.g, want.g, 1e-6) << why;
    EXPECT_NEAR(got.b, want.b, 1e-6) << why;
    EXPECT_NEAR(got.a, want.a, 1e-6) << why;
}

TEST(Readout, BarColourAndPulse) {
    const eng::Color green{0.3f, 0.85f, 0.3f, 1}, yellow{0.95f, 0.8f, 0.2f, 1}, red{0.95f, 0.2f, 0.2f, 1};
    // Both limits belong to the lower colour: exactly 0.5 is yellow and exactly 0.25 is red.
    expect_near(Readout::bar_color(0.51), green, "above half");
    expect_near(Readout::bar_color(0.5), yellow, "half");
    expect_near(Readout::bar_color(0.26), yellow, "above a quarter");
    expect_near(Readout::bar_color(0.25), red, "a quarter");
    expect_near(Readout::pulse(0), {1, 1, 1, 1}, "k 0");
    // Channels above 1 are expected as they are, so the pulse must not be clamped to 1.
    expect_near(Readout::pulse(1), {1.6f, 1.4f, 0.5f, 1}, "k 1");
}

}  // namespace
