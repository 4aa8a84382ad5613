// The status column's texts and the clamping of the movable pieces, without a scene.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/settings.hpp"
#include "engine/util/strings.hpp"
#include "support/temp_dir.hpp"
#include "core/state/state_fixture.hpp"
#include "game/ui/theme_file.hpp"
#include "ui/hud/hud_layout.hpp"
#include "ui/hud/hud_lines.hpp"
#include "ui/hud/hud_look.hpp"

using eng::Json;

// Commas split the digits into threes counted from the right, so the front group holds one to
// three digits.
TEST(HudLines, ThousandsGrouping) {
    // The pairs sit on both sides of a group boundary: 999 stays bare and 1000 gains a comma.
    // 100000 fills its front group, which must not produce a leading comma. The largest int64_t
    // has 19 digits and would come out wrong if the value passed through an int or a double.
    const std::pair<int64_t, const char*> cases[] = {
        {0, "0"}, {7, "7"}, {999, "999"}, {1000, "1,000"}, {12345, "12,345"}, {1234567, "1,234,567"},
        {100000, "100,000"}, {std::numeric_limits<int64_t>::max(), "9,223,372,036,854,775,807"},
    };
    for (const auto& [n, want] : cases) EXPECT_EQ(HudLines::group_thousands(n), want) << n;
}

TEST(HudLines, CoinsLineAndHardcoreTags) {
    struct Case {
        int64_t coins;
        bool hardcore;
        const char* mark;
        const char* want;
    };
    // The tag ends in two spaces that stay even when no coins follow, and zero coins add no text.
    // The mark joins the tag in capitals, as "iron" does in "HARDCORE IRON  ", while "Skull"
    // leaves the plain tag just as an empty mark does.
    const Case cases[] = {
        {0, false, "", ""},
        {1234, false, "", "1,234 coins"},
        {0, true, "", "HARDCORE  "},
        {0, true, "Skull", "HARDCORE  "},
        {5, true, "Skull", "HARDCORE  5 coins"},
        {2500, true, "Bone Crown", "HARDCORE BONE CROWN  2,500 coins"},
        {0, true, "iron", "HARDCORE IRON  "},
    };
    for (const Case& c : cases) EXPECT_EQ(HudLines::coins_text(c.coins, c.hardcore, c.mark), c.want) << c.want;
}

TEST(HudLines, HpTextWithAndWithoutMana) {
    EXPECT_EQ(HudLines::hp_text(7, 10, std::nullopt), "HP 7/10");
    EXPECT_EQ(HudLines::hp_text(-3, 10, std::nullopt), "HP -3/10");  // the number as it is
    // Mana loses its fraction instead of being rounded, so 5.9 shows as 5. A NaN has no defined
    // conversion to int in C++, so it needs its own path, and it shows as 0.
    EXPECT_EQ(HudLines::hp_text(7, 10, std::make_pair(5.9, 12)), "HP 7/10   MP 5/12");
    EXPECT_EQ(HudLines::hp_text(7, 10, std::make_pair(std::nan(""), 12)), "HP 7/10   MP 0/12");
}

TEST(HudLines, BoardLinePicksOneTask) {
    HudRules rules;
    // A task counts as done once its count reaches n, and its text is the bare item name, so the
    // wanted lines show directly which task was picked.
    rules.task_done = [](const Json& t) { return eng::jint(t, "count") >= eng::jint(t, "n"); };
    rules.task_text = [](const Json& t) { return eng::jstr(t, "item"); };
    auto task = [](const char* item, int n, int count, bool claimed = false) {
        return Json{{"item", item}, {"n", n}, {"count", count}, {"claimed", claimed}};
    };
    struct Case {
        Json list;
        const char* want;
    };
    // An unclaimed finished task wins over the rest; otherwise the one with the fewest left to do
    // is shown. In the second row a, b and c have 4, 2 and 1 left, so c is picked. In the tie both
    // have 2 left. Entries that are not objects are passed over.
    const Case cases[] = {
        {Json::array({task("a", 5, 1), task("b", 3, 3), task("c", 2, 1)}), "Board: claim in town!"},
        {Json::array({task("a", 5, 1), task("b", 4, 2), task("c", 9, 8)}), "Board: c"},
        {Json::array({task("a", 5, 3), task("b", 4, 2)}), "Board: a"},  // a tie: the earlier one
        {Json::array({task("a", 5, 5, true), task("b", 4, 2)}), "Board: b"},  // a claimed one is skipped
        {Json::array({task("a", 5, 5, true)}), ""},
        {Json::array(), ""},
        {Json::array({Json("junk"), task("b", 4, 2)}), "Board: b"},
    };
    for (const Case& c : cases) EXPECT_EQ(HudLines::task_text(Json{{"list", c.list}}, rules), c.want) << c.list.dump();
    // Without the task rules there is no board line.
    EXPECT_EQ(HudLines::task_text(Json{{"list", cases[1].list}}, HudRules{}), "");
    EXPECT_EQ(HudLines::task_text(Json("not a board"), rules), "");
}

TEST(HudLines, PetLine) {
    test::StateFixture f;
    GameState& gs = f.gs();
    const Json on = Json{{"pets_enabled", true}}, off = Json{{"pets_enabled", false}};
    gs.party.clear();
    EXPECT_EQ(HudLines::pet_text(gs, on), "");
    auto mon = [](const char* name, int level, int hp, int max_hp) {
        auto m = std::make_shared<MonsterRecord>();
        m->name = name, m->level = level, m->hp = hp, m->max_hp = max_hp;
        return m;
    };
    // The line shows the first monster in party order that still has hp. Pip leads the party but
    // has 0, so Moss is the one shown.
    gs.party = {mon("Pip", 3, 0, 20), mon("Moss", 7, 12, 30)};
    EXPECT_EQ(HudLines::pet_text(gs, on), "Moss Lv 7  12/30");
    EXPECT_EQ(HudLines::pet_text(gs, off), "");
    gs.party[1]->hp = 0;
    EXPECT_EQ(HudLines::pet_text(gs, on), "all pets fainted");
}

TEST(HudLines, ClockLine) {
    test::StateFixture f;
    GameState& gs = f.gs();
    gs.new_game();
    gs.day_count = 4;
    // The time of day is a fraction of the day, so 0.5 is noon. The levels are read from the
    // state, which keeps this test independent of what a new game starts with.
    gs.day_time = 0.5;
    EXPECT_EQ(HudLines::clock_text(gs), eng::strf("Day 4  12:00 pm   Total %d   Combat %d", gs.total_level(), gs.combat_level()));
}

TEST(HudLook, BackingFromTheTheme) {
    // The fallback when the theme gives no usable colour: black at 45 percent opacity.
    const eng::Color black45{0, 0, 0, 0.45f};
    const struct {
        const char* what;
        std::optional<std::string> file;
        eng::Color want;
    } cases[] = {
        {"eight digits", R"({"hud_backing": "#10203080"})", eng::Color::rgba8(16, 32, 48, 128)},
        {"six digits", R"({"hud_backing": "#102030"})", eng::Color::rgba8(16, 32, 48)},
        {"no theme file", std::nullopt, black45},
        {"key absent", R"({"panel": "#10203080"})", black45},
        {"a note only", R"({"_hud_backing": "#10203080"})", black45},
        {"not a colour", R"({"hud_backing": "nonsense"})", black45},
        {"not a text", R"({"hud_backing": 3})", black45},
        {"garbled file", R"({"hud_backing": "#10203080")", black45},
    };
    for (const auto& c : cases) {
        test::ThemeFile theme(c.file);
        EXPECT_EQ(HudLook::backing(), c.want) << c.what;
    }
}

// Limits on a 640x360 screen: msg from 24 to 360, bar from 8 to 360, toast x from 0 to 640 - 72 =
// 568 and y from 0 to 360 - 24 = 336. Where a screen is too small for the range, the lower limit
// wins. Values of the wrong type, NaN and infinities give the default, but 1e300 is finite and so
// clamps to 568.
TEST(HudLayout, StoredValuesClampOnlyWhenRead) {
    test::TempDir dir;
    Settings s(dir.path());
    using P = HudLayout::Piece;
    const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
    struct Case {
        P piece;
        SettingValue stored;
        eng::Vec2 screen;
        eng::Vec2 want;
    };
    const Case cases[] = {
        {P::msg, {}, {640, 360}, {0, 24}},
        {P::msg, int64_t(5000), {640, 360}, {0, 360}},
        {P::msg, 5000.0, {1280, 720}, {0, 720}},
        {P::msg, int64_t(-40), {640, 360}, {0, 24}},
        {P::msg, int64_t(0), {640, 360}, {0, 24}},  // never under the bottom edge
        {P::msg, int64_t(200), {640, 360}, {0, 200}},
        {P::msg, int64_t(100), {320, 10}, {0, 24}},  // a screen lower than the line
        {P::msg, true, {640, 360}, {0, 24}},
        {P::msg, std::string("high"), {640, 360}, {0, 24}},
        {P::msg, SettingVec2{1, 2}, {640, 360}, {0, 24}},
        {P::msg, nan, {640, 360}, {0, 24}},
        {P::msg, inf, {640, 360}, {0, 24}},
        {P::bar, {}, {640, 360}, {0, 48}},
        {P::bar, int64_t(2), {640, 360}, {0, 8}},
        {P::bar, int64_t(9999), {640, 360}, {0, 360}},
        {P::bar, int64_t(9999), {320, 4}, {0, 8}},
        {P::bar, -inf, {640, 360}, {0, 48}},
        {P::toast, {}, {640, 360}, {8, 8}},
        {P::toast, SettingVec2{5000, 5000}, {640, 360}, {568, 336}},
        {P::toast, SettingVec2{-5, -5}, {640, 360}, {0, 0}},
        {P::toast, SettingVec2{100, 20}, {60, 20}, {0, 0}},
        {P::toast, int64_t(30), {640, 360}, {8, 8}},  // not a vector
        {P::toast, std::string("[3, 4]"), {640, 360}, {8, 8}},
        {P::toast, SettingVec2{nan, 30}, {640, 360}, {8, 8}},
        {P::toast, SettingVec2{1e300, 30}, {640, 360}, {568, 30}},
    };
    // Indexed by the piece's enum value, so the order here must match msg, bar, toast in
    // HudLayout::Piece.
    const char* keys[] = {"hud.msg.dy", "hud.bar.dy", "hud.toast.offset"};
    for (const Case& c : cases) {
        const char* key = keys[int(c.piece)];
        s.ui_set(key, c.stored);
        const eng::Vec2 got = HudLayout::clamp(c.piece, HudLayout::stored(s, c.piece), c.screen);
        EXPECT_EQ(got.x, c.want.x) << key << " on " << c.screen.x << "x" << c.screen.y;
        EXPECT_EQ(got.y, c.want.y) << key << " on " << c.screen.x << "x" << c.screen.y;
        // index() tells which type the variant holds, so this catches a value rewritten as another
        // type, not a changed number of the same type.
        EXPECT_EQ(s.ui_get(key).index(), c.stored.index()) << "the stored value stays as it was";
    }
}
