// The HUD on a scene tree: its timers on fixed steps, the layout of its movable pieces, the
// hint's place, the status column and the tutorial turn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/util/files.hpp"
#include "engine/util/strings.hpp"
#include "game/ui/hud_fixture.hpp"
#include "ui/hud/hud_arrow.hpp"
#include "ui/hud/hud_line.hpp"
#include "ui/hud/hud_look.hpp"

using eng::Json;
using test::HudFixture;

namespace {

// Compares whole log lines, so a longer line that merely contains the text is not counted.
int count_of(const std::vector<std::string>& lines, const std::string& s) {
    return int(std::count(lines.begin(), lines.end(), s));
}

}  // namespace

// ---- timers ------------------------------------------------------------------------------------

TEST(HudTimers, MessagesToastsAndBanners) {
    // Each step: at time t (seconds, 0.05 steps) do something, then check a text.
    struct Step {
        // Counted from the start of the table, not from the row before, so the rows must be in
        // rising order.
        double at;
        // May be null for a row that just lets time pass and reads the text again.
        std::function<void(Hud&, GameState&)> act;
        std::function<std::string(Hud&)> read;
        std::string want;
    };
    auto msg = [](Hud& h) { return h.message_text(); };
    auto toast = [](Hud& h) { return h.toast_text(); };
    auto banner = [](Hud& h) { return h.banner_text(); };
    // The readings fall just before and just after an expiry. "second" is said at 1.0 and ends at
    // 3.5, so it is there at 3.4 and gone at 3.6, though "first" would have ended at 2.5. The
    // toast of 2.0 ends at 4.0, and the one at 4.2 shows +4, not +5, because the sum ends with the
    // toast. "Zone" at 2.0 replaces the earlier banner and lasts until 4.5.
    const std::vector<std::vector<Step>> tables = {
        // A newer message replaces the shown one at once and keeps its own 2.5 s.
        {{0.0, [](Hud&, GameState& g) { g.say("first"); }, msg, "first"},
         {1.0, [](Hud&, GameState& g) { g.say("second"); }, msg, "second"},
         {3.4, nullptr, msg, "second"},
         {3.6, nullptr, msg, ""}},
        // Toasts of one item add up; another item starts over; 2 s each.
        {{0.0, [](Hud& h, GameState&) { h.toast("logs", 3); }, toast, "+3 Logs"},
         {1.0, [](Hud& h, GameState&) { h.toast("logs", 2); }, toast, "+5 Logs"},
         {1.5, [](Hud& h, GameState&) { h.toast("oak_logs", 1); }, toast, "+1 Oak logs"},
         {2.0, [](Hud& h, GameState&) { h.toast("logs", 1); }, toast, "+1 Logs"},
         {3.9, nullptr, toast, "+1 Logs"},
         {4.1, nullptr, toast, ""},
         {4.2, [](Hud& h, GameState&) { h.toast("logs", 4); }, toast, "+4 Logs"}},
        // Coins count like an item; an id the table lacks shows itself.
        {{0.0, [](Hud& h, GameState&) { h.toast_coins(1200); }, toast, "+1200 coins"},
         {0.5, [](Hud& h, GameState&) { h.toast_coins(5); }, toast, "+1205 coins"},
         {0.6, [](Hud& h, GameState&) { h.toast("no_such_item", 2); }, toast, "+2 no_such_item"}},
        {{0.0, [](Hud& h, GameState&) { h.banner("Level up!"); }, banner, "Level up!"},
         {2.0, [](Hud& h, GameState&) { h.banner("Zone"); }, banner, "Zone"},
         {4.4, nullptr, banner, "Zone"},
         {4.6, nullptr, banner, ""}},
    };
    for (size_t ti = 0; ti < tables.size(); ++ti) {
        // A new HUD for each table, so no running timer or toast sum carries over into the next
        // one.
        HudFixture f;
        Hud& h = *f.make();
        double t = 0;
        for (const Step& s : tables[ti]) {
            // Adding 0.05 repeatedly drifts a little from the exact time. Without the margin, a
            // sum just short of s.at would run one step too many and shift the readings near an
            // expiry.
            while (t < s.at - 1e-9) {
                f.step(0.05);
                t += 0.05;
            }
            if (s.act) s.act(h, f.gs());
            // Read with no step after the action, so the text has to change at once and not on the
            // next frame.
            EXPECT_EQ(s.read(h), s.want) << "table " << ti << " at " << s.at;
        }
    }
}

TEST(HudTimers, EveryToastPlaysPickup) {
    HudFixture f;
    Hud& h = *f.make();
    f.gs().add_item("logs", 2);  // through item_gained
    f.gs().add_item("logs", 1);
    // The coins follow two toasts of logs but count as another item, so the sum starts over at 3
    // while the sound plays a third time.
    h.toast_coins(3);
    EXPECT_EQ(count_of(f.state.log.lines, "sound pickup"), 3);
    EXPECT_EQ(h.toast_text(), "+3 coins");
}

TEST(HudTimers, PausedTimersStandStill) {
    HudFixture f;
    Hud& h = *f.make();
    // Paused before the texts appear, so their timers also start under the pause. The ten seconds
    // that follow are far longer than the 2 s of a toast or the 2.5 s of a message.
    f.tree.set_paused(true);
    f.gs().say("while paused");
    h.toast("logs", 1);
    h.banner("Boss beaten");
    f.run(10);
    EXPECT_EQ(h.message_text(), "while paused");
    EXPECT_EQ(h.toast_text(), "+1 Logs");
    f.tree.set_paused(false);
    // From here the unpaused time adds up across the runs: 1.95 s with the toast still there, 2.05
    // without it, 2.45 with the message still there, and 2.55 with message and banner gone. Time
    // spent paused counting at all would break the first check.
    f.run(1.95);
    EXPECT_EQ(h.toast_text(), "+1 Logs");
    f.run(0.1);
    EXPECT_EQ(h.toast_text(), "");
    f.run(0.4);
    EXPECT_EQ(h.message_text(), "while paused");
    f.run(0.1);
    EXPECT_EQ(h.message_text(), "");
    EXPECT_EQ(h.banner_text(), "");
}

TEST(HudSignals, AchievementBannerAndProgress) {
    HudFixture f;
    Hud& h = *f.make();
    // The signal carries an id and a title; the banner uses the title.
    f.gs().achievement_earned.emit("first_fish", "First catch");
    EXPECT_EQ(h.banner_text(), "Achievement: First catch");

    EXPECT_FALSE(h.progress_shown());
    h.show_progress(4);
    EXPECT_TRUE(h.progress_shown());
    EXPECT_EQ(h.progress_value(), 0);
    // Progress goes in as a fraction and is held as a percentage, so 0.5 reads back as 50. A
    // negative fraction clamps to 0 and leaves the bar on screen.
    h.set_progress(0.5);
    EXPECT_EQ(h.progress_value(), 50);
    h.set_progress(-2);
    EXPECT_EQ(h.progress_value(), 0);
    EXPECT_TRUE(h.progress_shown());
    // NaN fails every ordered comparison, so a finish test written the wrong way round would take
    // it for done and hide the bar.
    h.set_progress(std::nan(""));
    EXPECT_TRUE(h.progress_shown());
    // Reaching 1 ends the progress and hides the bar without a call to cancel_progress().
    h.set_progress(1);
    EXPECT_FALSE(h.progress_shown());
    h.show_progress(2);
    h.cancel_progress();
    EXPECT_FALSE(h.progress_shown());
}

// ---- layout --------------------------------------------------------------------------------------

TEST(HudLayoutScene, PiecesFollowStoredPlacesOnEveryScreen) {
    for (eng::Vec2 screen : {eng::Vec2{640, 360}, eng::Vec2{1280, 720}, eng::Vec2{320, 180}}) {
        HudFixture f(int(screen.x), int(screen.y));
        // Stored before the HUD is made, so the first layout already has to use it. The value is a
        // distance up from the bottom edge and is larger than each of the three screens.
        f.settings().ui_set("hud.msg.dy", int64_t(5000));
        // The toast's offset is measured from the top right corner: 20 px in from the right edge
        // and 30 px down.
        f.settings().ui_set("hud.toast.offset", SettingVec2{20, 30});
        Hud& h = *f.make();
        const eng::Rect2 m = h.message_label()->global_rect();
        EXPECT_EQ(m.y, 0) << "5000 puts the line at the top";
        EXPECT_EQ(m.w, screen.x);
        // offset_of() gives the place after clamping, here the full screen height, while the
        // setting itself still holds 5000.
        EXPECT_EQ(h.offset_of("msg").y, screen.y);
        const eng::Rect2 b = h.progress_bar()->global_rect();
        // No place is stored for the bar, so its default of 48 px above the bottom edge applies.
        EXPECT_EQ(b.y, screen.y - 48);
        // Centred on a whole pixel: (640 - 120) / 2 = 260 on the default screen, 580 and 100 on
        // the other two.
        EXPECT_EQ(b.x, std::floor((screen.x - 120) / 2));
        EXPECT_EQ(b.w, 120);
        EXPECT_EQ(b.h, 8);
        const eng::Rect2 t = h.toast_label()->global_rect();
        EXPECT_EQ(t.x + t.w, screen.x - 20);
        EXPECT_EQ(t.y, 30);
        // The handles.
        const eng::Rect2 hm = h.handle_rect("msg"), hb = h.handle_rect("bar"), ht = h.handle_rect("toast");
        // The message line spans the whole screen width, but its handle is a centred box of 220
        // px, from 210 to 430 on a 640 px screen.
        EXPECT_EQ(hm.x, screen.x / 2 - 110);
        EXPECT_EQ(hm.y, 0);
        EXPECT_EQ(hm.w, 220);
        EXPECT_EQ(hm.h, 24);
        EXPECT_EQ(hb.x, b.x);
        // The handle starts 8 px above the thin bar but keeps its left edge and width.
        EXPECT_EQ(hb.y, b.y - 8);
        EXPECT_EQ(hb.w, 120);
        // The handle has a fixed width of 72 px whatever the toast says. Its right edge lies on
        // the stored offset, so on a 640 px screen it starts at 548.
        EXPECT_EQ(ht.x, screen.x - 20 - 72);
        EXPECT_EQ(ht.y, 30);
        EXPECT_EQ(ht.w, 72);
        EXPECT_EQ(ht.h, 24);
        // std::get throws if the variant holds another type, so this also checks that the number
        // was not turned into a double.
        EXPECT_EQ(std::get<int64_t>(f.settings().ui_get("hud.msg.dy")), 5000) << "stored as written";
    }
}

TEST(HudLayoutScene, PreviewStoresNothingCommitStoresAndRelays) {
    HudFixture f;
    Hud& h = *f.make();
    // The whole settings text is the yardstick, so a preview that wrote any key at all would show
    // up as a difference.
    const std::string before = f.settings().to_text();
    // preview() returns the clamped place, 360 for 9000 on this screen, and moves both the line
    // and its handle there.
    const eng::Vec2 got = h.preview("msg", {0, 9000});
    f.layout();
    EXPECT_EQ(got.y, 360);
    EXPECT_EQ(h.message_label()->global_rect().y, 0);
    EXPECT_EQ(h.handle_rect("msg").y, 0);
    EXPECT_EQ(f.settings().to_text(), before) << "a preview writes nothing";
    EXPECT_EQ(h.offset_of("msg").y, 24) << "and the stored place is still the default";

    // Lays the pieces out from the settings again, which drops the preview. The message returns to
    // its default distance of 24, so its top is at 360 - 24 = 336.
    h.apply_layout();
    f.layout();
    EXPECT_EQ(h.message_label()->global_rect().y, 336) << "back at the stored default";

    // The bar moves only up and down, so the x of 3 is dropped and the y is stored as a double.
    // Its top is then 360 - 100 = 260, with no call to apply_layout().
    h.commit("bar", {3, 100});
    EXPECT_EQ(std::get<double>(f.settings().ui_get("hud.bar.dy")), 100);
    f.layout();
    EXPECT_EQ(h.progress_bar()->global_rect().y, 260) << "re-laid by the settings signal";
    // The raw offset is stored and clamping happens on reading: -50 stays in the settings while
    // offset_of() gives 0. The handle then touches the right edge.
    h.commit("toast", {-50, 12});
    EXPECT_EQ(std::get<SettingVec2>(f.settings().ui_get("hud.toast.offset")), (SettingVec2{-50, 12}));
    EXPECT_EQ(h.offset_of("toast").x, 0);
    EXPECT_EQ(h.handle_rect("toast").x, 640 - 72);
    h.commit("msg", {0, 5000});
    f.layout();
    EXPECT_EQ(h.message_label()->global_rect().y, 0);
    // The file keeps what was stored.
    std::string text;
    // Checked on disk, where the message's distance must also appear as 5000 and not as the
    // clamped 360.
    ASSERT_TRUE(eng::read_file(f.settings().path(), text));
    EXPECT_NE(text.find("hud.msg.dy = 5000"), std::string::npos) << text;

    // A settings key outside "ui" lays nothing out again.
    h.preview("msg", {0, 100});
    // The preview put the line at 360 - 100 = 260, while the stored 5000 would put it at 0. If
    // this change caused a layout from the settings, the line would jump to 0, so staying at 260
    // shows that none took place.
    f.settings().set_value("sound", int64_t(10));
    f.layout();
    EXPECT_EQ(h.message_label()->global_rect().y, 260);
}

TEST(HudLayoutScene, ScreenSizeChangeRelays) {
    HudFixture f;
    f.settings().ui_set("hud.msg.dy", int64_t(500));
    Hud& h = *f.make();
    EXPECT_EQ(h.message_label()->global_rect().y, 0);
    // No setting changes here, so only the new screen size can move the pieces. The stored 500 was
    // cut to 360 on the small screen but fits into 720, which gives 720 - 500 = 220. A clamped
    // value written back to the settings would give 360 instead.
    f.tree.set_canvas_size(1280, 720);
    f.layout();
    EXPECT_EQ(h.message_label()->global_rect().y, 220) << "500 fits on the larger screen";
    EXPECT_EQ(h.progress_bar()->global_rect().x, 580);
}

// ---- hint ----------------------------------------------------------------------------------------

TEST(HudHint, PlacedAboveTheFacedCellAndKeptOnScreen) {
    struct Case {
        eng::Vec2 faced;  // screen point of the faced cell's centre (no camera shift)
        bool touch;
        const char* edge;
    };
    // Each point but the first lies so close to an edge that the unclamped label would break a
    // limit. At y = 3 the label's bottom edge would be at 3 - 14.4, above the screen. At y = 355
    // it would be at 340.6, inside the hot bar's area.
    const Case cases[] = {
        {{320, 180}, false, "middle"}, {{2, 180}, false, "left"},     {{638, 180}, false, "right"},
        {{320, 3}, false, "top"},      {{320, 355}, false, "hot bar"}, {{320, 355}, true, "hot bar, touch"},
    };
    for (const Case& c : cases) {
        HudFixture f;
        f.touch = c.touch;
        // With no camera shift, world and screen points are the same, so the table's point can be
        // used directly.
        f.faced = c.faced;
        Hud& h = *f.make();
        h.hint("An oak tree");
        f.layout();
        EXPECT_EQ(h.hint_text(), "An oak tree");
        ASSERT_TRUE(h.hint_label()->visible());
        const eng::Rect2 r = h.hint_label()->global_rect();
        // The label's bottom edge sits nine tenths of a 16 px cell above the cell's centre, so a
        // centre at 180 gives 165.6.
        const float raised = c.faced.y - 0.9f * 16;
        const float slot = c.touch ? 48 : 36;
        EXPECT_EQ(h.slot_px(), int(slot));
        EXPECT_GE(r.x, 4) << c.edge;
        EXPECT_LE(r.x + r.w, 636) << c.edge;
        EXPECT_GE(r.y, 4) << c.edge;
        // The lowest place for the label's bottom edge leaves room for the hot bar: 360 - (30 + 36
        // + 8) = 286, or 274 with the 48 px slots of touch.
        EXPECT_LE(r.y + r.h, 360 - (30 + slot + 8)) << c.edge;
        if (std::string(c.edge) == "middle") {
            // One pixel of tolerance, as the wanted place can fall between whole pixels.
            EXPECT_NEAR(r.x + r.w / 2, c.faced.x, 1);
            EXPECT_NEAR(r.y + r.h, raised, 1);
        }
        if (std::string(c.edge) == "left") {
            EXPECT_EQ(r.x, 4);
        }
        if (std::string(c.edge) == "right") {
            EXPECT_EQ(r.x + r.w, 636);
        }
        if (std::string(c.edge) == "top") {
            EXPECT_EQ(r.y, 4);
        }
        // Selects both hot bar rows, where the label must rest exactly on the limit and not merely
        // somewhere above it.
        if (c.faced.y > 300) {
            EXPECT_EQ(r.y + r.h, 360 - (30 + slot + 8)) << c.edge;
        }
    }
}

TEST(HudHint, FollowsTheCameraEveryFrameAndHides) {
    HudFixture f;
    f.faced = eng::Vec2{100, 100};
    Hud& h = *f.make();
    h.hint("Rock");
    // Read with no step or layout after hint(), so hint() has to place the label itself.
    const float x0 = h.hint_label()->global_rect().x;
    f.camera_shift = {40, 0};
    f.step(1.0 / 60);
    // The faced cell stays where it is, so the label moves by exactly the camera's 40 px.
    EXPECT_EQ(h.hint_label()->global_rect().x, x0 + 40);
    // Without a player the hint stays where it was last placed.
    f.faced.reset();
    // The shift goes back to zero on purpose: a hint still being placed would return to x0, so
    // staying at x0 + 40 shows that it was left alone.
    f.camera_shift = {0, 0};
    f.step(1.0 / 60);
    EXPECT_EQ(h.hint_label()->global_rect().x, x0 + 40);
    // An empty text is how a hint is taken away; it hides the label as well as clearing the words.
    h.hint("");
    EXPECT_FALSE(h.hint_label()->visible());
    EXPECT_EQ(h.hint_text(), "");
}

// ---- status column ----------------------------------------------------------------------------

TEST(HudStatus, HpBarWithAndWithoutMagic) {
    for (bool magic : {false, true}) {
        HudFixture f;
        // Set before make(), because the column is checked right after the HUD is made, with no
        // step in between.
        if (magic) f.magic_mp = 20;
        f.gs().hp = 4;
        // The state holds mana in both rounds. Without a magic part the text leaves it out and the
        // bar stays at 0; with one the text cuts 7.6 to 7 while the bar keeps the fraction.
        f.gs().mp = 7.6;
        Hud& h = *f.make();
        const int max_hp = std::max(1, f.gs().max_hp());
        const std::string hp = "HP 4/" + std::to_string(max_hp);
        EXPECT_EQ(h.hp_label()->text(), magic ? hp + "   MP 7/20" : hp);
        EXPECT_EQ(h.hp_bar()->value(), 4);
        EXPECT_EQ(h.hp_bar()->max_value, max_hp);
        EXPECT_EQ(h.mp_bar()->value(), magic ? 7.6 : 0);
        f.gs().hp = 9999;
        // hp is a plain field, so writing it tells nobody; the signal is what makes the HUD read
        // it again.
        f.gs().hp_changed.emit();
        EXPECT_EQ(h.hp_bar()->value(), max_hp) << "the bar clamps, the text does not";
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        EXPECT_EQ(h.hp_label()->text().rfind("HP 9999/", 0), 0u);
    }
    // The world makes its magic part after the HUD and then asks for a redraw.
    HudFixture f;
    Hud& h = *f.make();
    EXPECT_EQ(h.hp_label()->text().find("MP"), std::string::npos);
    f.magic_mp = 12;
    f.gs().mp = 12;
    // No signal announces that the magic part now exists, so without this call the label would
    // keep the text without mana.
    h.refresh_hp();
    EXPECT_NE(h.hp_label()->text().find("   MP 12/12"), std::string::npos);
    EXPECT_EQ(h.mp_bar()->value(), 12);
}

TEST(HudStatus, LinesFilledAtStartAndOnTheirSignals) {
    HudFixture f;
    // Set before the HUD is made and with no signal sent, so the line must take it from the state
    // at the start.
    f.gs().coins = 12345;
    Hud& h = *f.make();
    EXPECT_EQ(h.coins_line()->text(), "12,345 coins");
    EXPECT_TRUE(h.coins_line()->shown());
    EXPECT_EQ(h.coins_line()->color(), HudLook::GOLD);
    EXPECT_EQ(h.clock_line()->text(), "") << "the clock waits for the first status tick";
    f.step(1.0 / 60);
    EXPECT_NE(h.clock_line()->text().find("Day 1"), std::string::npos);

    f.gs().mode = "hardcore";
    f.gs().coins = 0;
    // mode and coins are plain fields, and this one signal redraws the text and the colour
    // together. With no coins left the line still shows, because the hardcore tag is on it.
    f.gs().coins_changed.emit();
    EXPECT_EQ(h.coins_line()->text(), "HARDCORE  ");
    EXPECT_EQ(h.coins_line()->color(), HudLook::RED);

    const std::string pet = h.pet_line()->text();
    EXPECT_FALSE(pet.empty()) << "a new game starts with a monster";
    // The monsters stay in the party with no hp, which gives a different text from the empty party
    // below.
    for (auto& m : f.gs().party) m->hp = 0;
    f.gs().party_changed.emit();
    EXPECT_EQ(h.pet_line()->text(), "all pets fainted");
    f.gs().party.clear();
    f.gs().party_changed.emit();
    EXPECT_EQ(h.pet_line()->text(), "");
    // A line without text also counts as not shown.
    EXPECT_FALSE(h.pet_line()->shown());
}

TEST(HudStatus, HardcoreMarkComesFromTheRules) {
    HudFixture f;
    // Set before make(), since env() copies the rules into the HUD's environment and a later
    // change to the fixture's field would not reach it.
    f.rules.hardcore_mark_name = [](const GameState&) { return std::string("Iron Will"); };
    f.gs().mode = "hardcore";
    f.gs().coins = 1000;
    Hud& h = *f.make();
    EXPECT_EQ(h.coins_line()->text(), "HARDCORE IRON WILL  1,000 coins");
}

TEST(HudStatus, FightHidesTheLinesWithinAQuarterSecondAndTheyComeBack) {
    HudFixture f;
    f.gs().coins = 50;
    f.rules.goal_text = [](const GameState&) { return std::string("Goal: fish"); };
    Hud& h = *f.make();
    // Long enough for a status tick, which fills the clock and the goal line. Lines without text
    // are not shown, so the checks on hiding would prove nothing without this.
    f.run(0.3);
    std::vector<HudLine*> lines = {h.pet_line(), h.coins_line(), h.clock_line(), h.goal_line()};
    for (HudLine* l : lines) EXPECT_TRUE(l->shown()) << l->name();
    const eng::Rect2 clock_place = h.clock_line()->global_rect();

    f.fight = true;
    // The wait is five steps of 0.05 s, the longest the lines may take to notice the fight.
    f.run(0.25);
    for (HudLine* l : lines) EXPECT_FALSE(l->shown()) << l->name();
    EXPECT_TRUE(h.hp_bar()->is_visible_in_tree());
    EXPECT_EQ(h.clock_line()->global_rect().y, clock_place.y) << "hidden lines keep their places";

    // The battle takes over in the same step as the fight ends, so the lines have to stay hidden
    // on the battle alone.
    f.fight = false;
    f.battle = true;
    f.run(0.25);
    for (HudLine* l : lines) EXPECT_FALSE(l->shown()) << "a battle counts as a fight";
    f.battle = false;
    f.run(0.25);
    for (HudLine* l : lines) EXPECT_TRUE(l->shown()) << l->name();
}

TEST(HudStatus, BackingFromTheThemeOrBlack) {
    auto fills = [](const std::optional<std::string>& file) {
        // Must come before the fixture, whose constructor drops the default theme and asks for it
        // again.
        test::ThemeFile theme(file);
        HudFixture f;
        f.make();
        std::vector<eng::Color> out;
        for (HudLine* l : {f.hud->pet_line(), f.hud->coins_line(), f.hud->clock_line(), f.hud->board_line(),
                           f.hud->tutorial_line(), f.hud->goal_line()})
            out.push_back(l->find<eng::Panel>("backing")->get_theme_style("panel").fill);
        return out;
    };
    // One colour for each of the six lines, so a single line with another backing fails the
    // comparison. The hex pairs 20, 30, 40 and c0 are 32, 48, 64 and 192, the last one being the
    // opacity.
    EXPECT_EQ(fills(R"({"hud_backing": "#203040c0"})"), std::vector<eng::Color>(6, eng::Color::rgba8(32, 48, 64, 192)));
    EXPECT_EQ(fills(std::nullopt), std::vector<eng::Color>(6, eng::Color(0, 0, 0, 0.45f)));
}

// ---- tutorial ----------------------------------------------------------------------------------

namespace {

// A tutorial of four steps; `done` says how many of them the state completes, from the start.
struct FakeTutorial {
    int done = 0;
    int calls = 0;
    // Some of the functions capture this object, so it must stay in place while the HUD takes its
    // turns. In return a test can change done after the HUD is made and the next turn sees it.
    HudTutorial rules(const Json& data) {
        HudTutorial t;
        t.load_data = [data] { return data; };
        t.advance = [this](const Json& d, int i, const TutorialView&, const Json&) {
            ++calls;
            // The step never goes back and never starts below 0. A stored 12 with nothing done
            // stays 12, -5 becomes 0, and 3 with four steps done becomes 4, which is one past the
            // last step.
            return std::max(std::max(0, i), std::min(done, int(eng::jarr(d, "steps").size())));
        };
        // The key names are left out on touch and for steps that have none.
        t.line = [](const Json& step, bool touch) {
            const std::string keys = eng::jstr(step, "keys");
            return eng::jstr(step, "text") + (touch || keys.empty() ? "" : " " + keys);
        };
        t.text = [this](const Json& d, int i, bool touch) -> std::string {
            const Json& steps = eng::jarr(d, "steps");
            // An index outside the steps gives no line; this is how a finished tutorial, at index
            // 4 of 4, disappears from the column.
            if (i < 0 || i >= int(steps.size())) return "";
            // Builds a second set of rules just to reach line(). Nothing in it is called while it
            // is built, so this does not recurse.
            HudTutorial self = rules(d);
            return eng::strf("Tutorial %d/%d: %s", i + 1, int(steps.size()), self.line(steps[size_t(i)], touch).c_str());
        };
        t.target = [](const Json& d, int i) {
            const Json& steps = eng::jarr(d, "steps");
            return i >= 0 && i < int(steps.size()) ? eng::jobj(steps[size_t(i)], "target") : Json::object();
        };
        // Puts the arrow 22 px above the target and ignores the screen and the time, so a test can
        // work out the place by hand.
        t.arrow_place = [](eng::Vec2 target, eng::Rect2, float) {
            return ArrowPlacement{true, {target.x, target.y - 22}, {0, 1}, false};
        };
        return t;
    }
};

// Only the first step names keys and only the second has a target, so the tests can tell by the
// step which of the two is in play.
Json four_steps() {
    return Json{{"steps", Json::array({Json{{"text", "Walk"}, {"keys", "[WASD]"}},
                                       Json{{"text", "Chop a tree"}, {"target", Json{{"node", "woodcutting"}}}},
                                       Json{{"text", "Catch a fish"}}, Json{{"text", "Cook it"}}})}};
}

}  // namespace

TEST(HudTutorialTick, StepsSayWhatTheyShould) {
    struct Case {
        Json stored;          // "tutorial_step" before (null: absent)
        int done;             // steps the state completes
        bool touch;
        Json want_stored;     // "tutorial_step" after (null: absent)
        std::vector<std::string> said;
        bool level_up;
        std::string line;
    };
    // Praise is for moving up by exactly one step, so going from 0 to 2 is silent, and reaching 4
    // from 3 says that the tutorial is done. The step is written only when the turn moves it: -5
    // is read as 0 and 1.5 as 1, nothing advances, and both stay stored as they were. A text such
    // as "two" is read as 0.
    const std::vector<Case> cases = {
        {nullptr, 0, false, nullptr, {}, false, "Tutorial 1/4: Walk [WASD]"},
        {nullptr, 1, false, 1, {"Nice! Next: Chop a tree"}, false, "Tutorial 2/4: Chop a tree"},
        {0, 1, true, 1, {"Nice! Next: Chop a tree"}, false, "Tutorial 2/4: Chop a tree"},
        {nullptr, 2, false, 2, {}, false, "Tutorial 3/4: Catch a fish"},  // two at once: silent
        {3, 4, false, 4, {"Tutorial done!"}, true, ""},
        {4, 4, false, 4, {}, false, ""},      // done already
        {12, 0, false, 12, {}, false, ""},    // past the end of a shorter file: not done again
        {-5, 0, false, -5, {}, false, "Tutorial 1/4: Walk [WASD]"},
        {"two", 1, false, 1, {"Nice! Next: Chop a tree"}, false, "Tutorial 2/4: Chop a tree"},
        {1.5, 0, false, 1.5, {}, false, "Tutorial 2/4: Chop a tree"}  // read as its whole part,
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        HudFixture f;
        FakeTutorial fake;
        fake.done = c.done;
        f.touch = c.touch;
        f.tutorial = fake.rules(four_steps());
        if (!c.stored.is_null()) f.gs().stats["tutorial_step"] = c.stored;
        f.state.record();
        Hud& h = *f.make();
        // Clears what making the HUD logged, so the lines checked below come from this one turn.
        f.state.log.clear();
        h.tutorial_tick();
        std::vector<std::string> said;
        // Keeps just the messages; 8 is the length of "message " with its space.
        for (const auto& l : f.state.log.lines)
            if (l.rfind("message ", 0) == 0) said.push_back(l.substr(8));
        EXPECT_EQ(said, c.said) << "case " << i;
        EXPECT_EQ(count_of(f.state.log.lines, "sound level_up"), c.level_up ? 1 : 0) << "case " << i;
        // A missing key reads as null here, which matches the null that the table uses for an
        // absent step.
        EXPECT_EQ(f.gs().stats.value("tutorial_step", Json()), c.want_stored) << "case " << i;
        EXPECT_EQ(h.tutorial_line()->text(), c.line) << "case " << i;
        // A second turn with nothing new says nothing.
        f.state.log.clear();
        // The new step was stored by the first turn, so this one starts from it and sees no
        // advance to announce.
        h.tutorial_tick();
        EXPECT_TRUE(f.state.log.lines.empty()) << "case " << i;
    }
}

TEST(HudTutorialTick, OffOrFinishedShowsTheGoalLine) {
    HudFixture f;
    FakeTutorial fake;
    f.tutorial = fake.rules(four_steps());
    f.rules.goal_text = [](const GameState&) { return std::string("Goal: Mining 5 for Iron pick  (2 to go)"); };
    f.settings().set_value("tutorial", false);
    Hud& h = *f.make();
    // Three steps count as done while the tutorial is off, so a turn that still advanced would
    // store a step and fail the check below.
    fake.done = 3;
    f.step(1.0 / 60);
    EXPECT_EQ(h.tutorial_line()->text(), "");
    EXPECT_EQ(h.goal_line()->text(), "Goal: Mining 5 for Iron pick  (2 to go)");
    EXPECT_TRUE(h.goal_line()->shown());
    EXPECT_FALSE(f.gs().stats.contains("tutorial_step")) << "switched off, the step stands still";

    f.settings().set_value("tutorial", true);
    // A status tick picks up the setting and moves straight from step 0 to 3, the fourth of four.
    f.run(0.25);
    EXPECT_EQ(h.tutorial_line()->text(), "Tutorial 4/4: Cook it");
    // The goal line stands back while there is a tutorial line. It has to be filled after the
    // tutorial line in the same tick, or it would keep its old text for one tick more.
    EXPECT_EQ(h.goal_line()->text(), "") << "the goal line reads the fresh tutorial line";
    EXPECT_FALSE(h.goal_line()->shown());
    EXPECT_TRUE(h.tutorial_line()->shown());
    // Both share one place.
    EXPECT_EQ(h.tutorial_line()->global_rect().y, h.goal_line()->global_rect().y);
    // The last step is done, so the tutorial line empties and the goal line returns within the
    // same tick.
    fake.done = 4;
    f.run(0.25);
    EXPECT_EQ(h.tutorial_line()->text(), "");
    EXPECT_EQ(h.goal_line()->text(), "Goal: Mining 5 for Iron pick  (2 to go)");
}

TEST(HudTutorialTick, NoTutorialDataMeansNoLineAndNoArrow) {
    HudFixture f;
    // The world would offer a real cell if asked, so the -1 below comes from the missing tutorial
    // and not from a world without a target.
    f.target_cell = {3, 3};
    Hud& h = *f.make();
    f.run(0.5);
    EXPECT_EQ(h.tutorial_line()->text(), "");
    EXPECT_EQ(h.tutorial_target().x, -1);
    EXPECT_FALSE(h.arrow()->visible());
    EXPECT_FALSE(f.gs().stats.contains("tutorial_step"));
}

TEST(HudTutorialTick, ArrowPointsAtTheTargetUnlessFightingOrEditing) {
    HudFixture f;
    FakeTutorial fake;
    fake.done = 1;  // on "Chop a tree", which has a target
    f.tutorial = fake.rules(four_steps());
    f.target_cell = {5, 2};
    f.camera_shift = {10, 20};
    Hud& h = *f.make();
    // The first step brings the tutorial to its second entry and asks the world for the target's
    // cell; the arrow is checked after one more step.
    f.step(1.0 / 60);
    EXPECT_EQ(f.last_target, (Json{{"node", "woodcutting"}}));
    EXPECT_EQ(h.tutorial_target().x, 5);
    f.step(1.0 / 60);
    ASSERT_TRUE(h.arrow()->visible());
    // The cell's centre plus the camera's shift: x is 88 + 10 = 98, and y is 40 + 20 = 60, less
    // the 22 px of arrow_place, which leaves 38.
    EXPECT_NEAR(h.arrow()->position.x, 5 * 16 + 8 + 10, 0.01);
    EXPECT_NEAR(h.arrow()->position.y, 2 * 16 + 8 + 20 - 22, 3.01);  // bobbing by up to 3 px
    // One step is enough here and for the fight below, so the arrow checks both by itself each
    // frame and does not wait for the slower status tick.
    f.editing = true;
    f.step(1.0 / 60);
    EXPECT_FALSE(h.arrow()->visible());
    f.editing = false;
    f.fight = true;
    f.step(1.0 / 60);
    EXPECT_FALSE(h.arrow()->visible());
    f.fight = false;
    // A cell of -1, -1 means that there is no target. The longer run covers a status tick, at
    // which the world is asked again.
    f.target_cell = {-1, -1};
    f.run(0.3);
    EXPECT_FALSE(h.arrow()->visible());
}

// ---- hot bar ------------------------------------------------------------------------------------

TEST(HudHotbar, AnEmptyBarTakesNothing) {
    HudFixture f;
    // Emptied before make(), so the bar is built without slots from the start.
    f.gs().inventory = eng::Json::object();
    Hud& h = *f.make();
    EXPECT_EQ(h.selected_id(), "");
    EXPECT_FALSE(h.hotbar_rect().has_value());
    // With no slots, neither a slot number, a step nor an id can select anything, and
    // use_selected() has nothing to use. Each call must return before it plays a sound or works
    // out an index from a slot count of zero.
    h.select_slot(3);
    h.select_step(1);
    h.select_id("logs");
    h.use_selected();
    EXPECT_EQ(h.selected_id(), "");
    EXPECT_TRUE(f.state.log.lines.empty()) << "nothing plays on an empty bar";
    // The context is kept even though the bar has no slot to show it on, and in the order given.
    h.set_context({"fire", "logs"});
    EXPECT_EQ(h.context(), (std::vector<std::string>{"fire", "logs"}));
    EXPECT_EQ(h.slot_px(), 36);
    // The touch flag is asked for on each call, so the slot size changes without a new HUD.
    f.touch = true;
    EXPECT_EQ(h.slot_px(), 48);
}
