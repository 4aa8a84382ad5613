#include "core/ui_theme_core.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "core/settings.hpp"
#include "engine/util/color.hpp"
#include "support/temp_dir.hpp"

namespace {

// A bound theme over a temp data folder holding `theme` (nothing written for "").
struct ThemeRig {
    test::TempDir data, user;
    Settings settings{user.path()};
    bool mobile = false;

    explicit ThemeRig(const std::string& theme = "", std::vector<std::string> args = {}) {
        if (!theme.empty()) std::ofstream(data.file("theme.json")) << theme;
        UiThemeEnv env;
        env.data_dir = data.path();
        env.settings = &settings;
        env.args = eng::Args(std::move(args));
        env.is_mobile = [this] { return mobile; };
        UiThemeCore::use(std::move(env));
    }
    ~ThemeRig() { UiThemeCore::use(UiThemeEnv{}); }
};

eng::Color hex(const char* text) { return eng::to_color(*eng::parse_html_color8(text)); }

TEST(UiThemeCore, FileKeysOverrideTheDefaultsExceptNotes) {
    ThemeRig rig(R"({"_accent": "#000000", "accent": "#102030", "shadow": "#ff0000", "corner": 7})");
    const eng::Json& c = UiThemeCore::cfg();
    EXPECT_FALSE(c.contains("_accent"));
    EXPECT_EQ(UiThemeCore::color("accent"), hex("#102030"));
    EXPECT_EQ(UiThemeCore::px("corner"), 7);
    EXPECT_EQ(UiThemeCore::color("shadow"), hex("#ff0000"));  // a key without a default joins in
    EXPECT_EQ(UiThemeCore::color("text"), hex("#ece6d6"));
    // The defaults also carry the fit rules' numbers.
    EXPECT_EQ(UiThemeCore::px("fit_top"), 36);
    EXPECT_EQ(UiThemeCore::px("fit_pad"), 4);
    EXPECT_EQ(UiThemeCore::px("scroll_reserve_px"), 170);
    // Read once: a later change of the file is not seen during the run.
    std::ofstream(rig.data.file("theme.json"), std::ios::trunc) << R"({"corner": 1})";
    EXPECT_EQ(UiThemeCore::px("corner"), 7);
}

TEST(UiThemeCore, AFileThatIsNoObjectLeavesTheDefaults) {
    for (const char* text : {"[1, 2, 3]", "\"text\"", "{ broken", "null"}) {
        ThemeRig rig(text);
        EXPECT_EQ(UiThemeCore::cfg(), UiThemeCore::DEFAULTS()) << text;
    }
    ThemeRig missing;
    EXPECT_EQ(UiThemeCore::cfg(), UiThemeCore::DEFAULTS());
}

TEST(UiThemeCore, UnreadableValuesFallBackToTheDefaultThenWhiteOrZero) {
    ThemeRig rig(R"({"accent": "gold", "muted": 12, "text": "#12345", "glow": "nope",
                     "corner": "4", "border": 3.9, "fit_top": true, "title_size": 1e300})");
    EXPECT_EQ(UiThemeCore::color("accent"), hex("#f2d27a"));
    EXPECT_EQ(UiThemeCore::color("muted"), hex("#9a9a9a"));
    EXPECT_EQ(UiThemeCore::color("text"), hex("#ece6d6"));
    EXPECT_EQ(UiThemeCore::color("glow"), eng::Color::white());
    EXPECT_EQ(UiThemeCore::color("never_named"), eng::Color::white());
    EXPECT_EQ(UiThemeCore::color("panel"), hex("#14181fef"));  // eight digits keep their alpha
    EXPECT_EQ(UiThemeCore::px("corner"), 4);
    EXPECT_EQ(UiThemeCore::px("border"), 3);
    EXPECT_EQ(UiThemeCore::px("fit_top"), 36);
    EXPECT_GT(UiThemeCore::px("title_size"), 0);  // clamped, not wrapped
    EXPECT_EQ(UiThemeCore::px("never_named"), 0);
}

TEST(UiThemeCore, TouchDropsKeyHintsAndTheCloseTag) {
    ThemeRig rig;
    EXPECT_FALSE(UiThemeCore::is_touch());
    EXPECT_EQ(UiThemeCore::with_key("Bag"), "Bag  [I]");
    EXPECT_EQ(UiThemeCore::with_key("Make all"), "Make all  [A]");
    EXPECT_EQ(UiThemeCore::with_key("Craft"), "Craft");
    EXPECT_EQ(UiThemeCore::close_tag(), "   (Esc: close)");

    rig.settings.set_value("touch", true);
    EXPECT_TRUE(UiThemeCore::is_touch());
    EXPECT_EQ(UiThemeCore::with_key("Bag"), "Bag");
    EXPECT_EQ(UiThemeCore::close_tag(), "");

    rig.settings.set_value("touch", false);
    rig.mobile = true;  // a phone is a touch device whatever the setting says
    EXPECT_TRUE(UiThemeCore::is_touch());
}

TEST(UiThemeCore, DevToolsFromBuildSettingOrArgument) {
    {
        ThemeRig rig;
        EXPECT_EQ(UiThemeCore::show_dev(), false);
        rig.settings.set_value("dev", true);
        EXPECT_TRUE(UiThemeCore::show_dev());
    }
    ThemeRig with_arg("", {"--dev"});
    EXPECT_TRUE(UiThemeCore::show_dev());
    EXPECT_TRUE(UiThemeCore::dev_tools(true, false, false));
    EXPECT_FALSE(UiThemeCore::dev_tools(false, false, false));
}

TEST(UiThemeCore, ScrollHeightKeepsAFloor) {
    ThemeRig rig;
    EXPECT_FLOAT_EQ(UiThemeCore::scroll_height(360), 190);
    EXPECT_FLOAT_EQ(UiThemeCore::scroll_height(200), 80);
    ThemeRig reserve(R"({"scroll_reserve_px": 60})");
    EXPECT_FLOAT_EQ(UiThemeCore::scroll_height(360), 300);
}

struct FitCase {
    const char* what;
    eng::Vec2 panel, screen;
    float shift;
    bool touch;
    float k, cx, cy;
};

TEST(UiThemeCore, FitScalesCardsDownIntoTheFreeBand) {
    ThemeRig rig;
    const FitCase cases[] = {
        // Free height 360 - 36 - 4 = 320: the card shrinks to it and fills the band.
        {"tall card", {200, 640}, {640, 360}, 0, false, 0.5f, 320, 36 + 160},
        {"small card sits at the centre", {200, 100}, {640, 360}, 0, false, 1, 320, 180},
        {"wide card", {1264, 100}, {640, 360}, 0, false, 0.5f, 320, 180},
        // On touch the band is 56: 360 - 56 - 4 = 300.
        {"touch band", {200, 600}, {640, 360}, 0, true, 0.5f, 320, 56 + 150},
        // A layer moved down by 30 frees 30 of the top band and takes 30 at the bottom.
        {"shifted layer", {200, 320}, {640, 360}, 30, false, 1, 320, 6 + 160},
        {"small card below a shift", {100, 40}, {640, 360}, 100, false, 1, 320, 180},
    };
    for (const auto& c : cases) {
        const auto fit = UiThemeCore::fit(c.panel, c.screen, c.shift, c.touch);
        ASSERT_TRUE(fit) << c.what;
        EXPECT_NEAR(fit->scale, c.k, 1e-4) << c.what;
        EXPECT_NEAR(fit->centre.x, c.cx, 1e-3) << c.what;
        EXPECT_NEAR(fit->centre.y, c.cy, 1e-3) << c.what;
        // Never above the band or below the margin.
        const float half = c.panel.y * fit->scale / 2;
        EXPECT_GE(fit->centre.y - half, std::max(0.0f, (c.touch ? 56 : 36) - c.shift) - 1e-3) << c.what;
        EXPECT_LE(fit->centre.y + half, c.screen.y - c.shift - 4 + 1e-3) << c.what;
    }
    EXPECT_FALSE(UiThemeCore::fit({0, 100}, {640, 360}, 0, false));
    EXPECT_FALSE(UiThemeCore::fit({100, 0}, {640, 360}, 0, false));
}

TEST(UiThemeCore, FitStaysPositiveWhenTheRoomIsGone) {
    ThemeRig rig;
    // A layer shifted past the screen leaves no height: the room counts as one pixel, so the
    // card shrinks but never flips, and the reversed band puts it at the top band.
    for (float shift : {400.0f, 1000.0f, 1e7f}) {
        const auto fit = UiThemeCore::fit({200, 300}, {640, 360}, shift, false);
        ASSERT_TRUE(fit);
        EXPECT_GT(fit->scale, 0);
        EXPECT_LE(fit->scale, 1);
        EXPECT_TRUE(std::isfinite(fit->centre.y));
    }
    const auto tiny = UiThemeCore::fit({200, 300}, {4, 4}, 0, false);
    ASSERT_TRUE(tiny);
    EXPECT_GT(tiny->scale, 0);
    // lo = 36 + half > hi = 0 - half: the top of the band wins.
    EXPECT_NEAR(tiny->centre.y, 36 + 300 * tiny->scale / 2, 1e-3);
}

}  // namespace
