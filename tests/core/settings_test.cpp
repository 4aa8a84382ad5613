/*
 * Exercises Settings against real files in a temporary folder: typed values written and read back,
 * damaged lines skipped on load, signals raised on change, and the fullscreen choice taken from a
 * stored value. Several tests write through one Settings and build a second on the same folder, so
 * what they check has passed through settings.cfg and not just through memory. The constructor
 * loads the file, so a prepared file must be written, and a log capture started, before the object
 * is made. Keys live in two sections, "settings" and "ui", reached by separate calls but announced
 * on one signal.
 */
#include "core/settings.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>

#include "engine/util/files.hpp"
#include "engine/util/log.hpp"
#include "support/temp_dir.hpp"

namespace {

// One emission of the changed signal. Equality also compares the type held, so 55 as an integer
// does not equal 55.0.
struct Seen {
    std::string key;
    SettingValue value;
    bool operator==(const Seen&) const = default;
};

// The slot holds a reference to out, so the vector must stay alive while s can still emit. The
// tests count on the slot staying connected after this call returns.
std::vector<Seen>* record(Settings& s, std::vector<Seen>& out) {
    s.changed.connect([&out](const std::string& k, const SettingValue& v) { out.push_back({k, v}); }).release();
    return &out;
}

void write_text(const std::string& path, const std::string& text) {
    // The unnamed stream closes at the end of this statement, so the text is on disk before a
    // Settings opens the file. Binary mode keeps "\r\n" and odd bytes as given.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

TEST(Settings, ValuesKeepTheirTypesThroughTheFile) {
    test::TempDir dir;
    // Values that a text format could easily change: both ends of int64_t, quotes and a newline
    // inside a text, a key that looks like syntax. A 5.0 written as a bare 5 would come back as an
    // integer.
    const std::vector<std::pair<std::string, SettingValue>> cases = {
        {"on", true},
        {"off", false},
        {"zero", int64_t(0)},
        {"negative", int64_t(-42)},
        {"huge", std::numeric_limits<int64_t>::max()},
        {"lowest", std::numeric_limits<int64_t>::min()},
        {"whole_float", 5.0},
        {"negative_float", -0.25},
        {"big_float", 1e20},
        {"tiny_float", 1.5e-7},
        {"empty_text", std::string()},
        {"literal_text", "plain"},  // a C string is text, never a bool
        {"tricky_text", std::string("say \"hi\"\nsecond line = [x]\\")},
        {"non_ascii", std::string("Grüße ✓ 龍")},
        {"vector", SettingVec2{1.5, -2.0}},
        {"zero_vector", SettingVec2{0.0, 0.0}},
        {"key with spaces = and [brackets]", int64_t(7)},
    };
    {
        // The writer lives only in this block, so the reader below starts from the file alone.
        Settings s(dir.path());
        for (const auto& [k, v] : cases) s.set_value(k, v);
        s.ui_set("stick.offset", SettingVec2{-12.0, 40.5});
        s.ui_set("alpha", 0.75);
    }
    Settings back(dir.path());
    for (const auto& [k, v] : cases) {
        const SettingValue got = back.get_value(k);
        // Compares the type on its own first, so a float that came back as an integer is reported
        // as such.
        EXPECT_EQ(got.index(), v.index()) << k;
        EXPECT_EQ(got, v) << k;
    }
    EXPECT_EQ(back.ui_get("stick.offset"), SettingValue(SettingVec2{-12.0, 40.5}));
    EXPECT_EQ(back.ui_get("alpha"), SettingValue(0.75));
    EXPECT_TRUE(is_null(back.get_value("stick.offset"))) << "ui keys stay in their own section";

    // Ints without a point, floats always with one; keys in the order they were first set.
    std::string text;
    ASSERT_TRUE(eng::read_file(dir.file("settings.cfg"), text));
    // The newline in the searched text pins the end of the value: "zero = 0.0" would not match.
    EXPECT_NE(text.find("zero = 0\n"), std::string::npos) << text;
    EXPECT_NE(text.find("whole_float = 5.0\n"), std::string::npos) << text;
    EXPECT_NE(text.find("big_float = 1.0e+20\n"), std::string::npos) << text;
    EXPECT_NE(text.find("vector = [1.5, -2.0]\n"), std::string::npos) << text;
    EXPECT_LT(text.find("on = "), text.find("off = "));
    EXPECT_LT(text.find("[settings]"), text.find("[ui]"));
}

TEST(Settings, NoFileUntilTheFirstWriteAndDefaultsFromTheKeyTable) {
    test::TempDir dir;
    Settings s(dir.path());
    EXPECT_EQ(s.get(SettingKeys::SOUND), 80);
    EXPECT_EQ(s.get(SettingKeys::MUSIC), 45);
    EXPECT_DOUBLE_EQ(s.get(SettingKeys::ZOOM_PC), 5.0);
    EXPECT_TRUE(s.get(SettingKeys::fullscreen()));
    // By now the object has been built and read, and neither may create the file. The check has to
    // come before set_value, which does.
    EXPECT_FALSE(eng::file_exists(s.path()));
    s.set_value("sound", 30);
    EXPECT_TRUE(eng::file_exists(s.path()));
    EXPECT_EQ(s.get(SettingKeys::SOUND), 30);
}

TEST(Settings, TypedReadersFollowTheContentGetters) {
    struct Case {
        SettingValue v;
        bool as_bool;
        int as_int;
        double as_float;
    };
    // Defaults: bool false, int -1, float -1.5.
    const Case cases[] = {
        {true, true, -1, -1.5},                    // a bool is no number
        {int64_t(3), false, 3, 3.0},               // an int reads as a float
        {4.0, false, 4, 4.0},                      // a whole float reads as an int
        {4.5, false, -1, 4.5},                     // a fractional one does not
        {1e30, false, std::numeric_limits<int>::max(), 1e30},  // huge clamps
        {int64_t(-9000000000), false, std::numeric_limits<int>::min(), -9e9},
        {std::string("80"), false, -1, -1.5},      // text is no number
        {SettingVec2{1, 2}, false, -1, -1.5},
        {SettingValue{}, false, -1, -1.5},
    };
    // The numeric fallbacks differ from the numbers the table expects to be read, so -1 or -1.5
    // shows a refusal: 4.5 read as an int gives -1, not 4 or 5. The integer -9000000000 lies below
    // the int range and clamps there, yet stays -9e9 as a float.
    for (const auto& c : cases) {
        EXPECT_EQ(setting_bool(c.v, false), c.as_bool) << c.v.index();
        EXPECT_EQ(setting_int(c.v, -1), c.as_int) << c.v.index();
        EXPECT_DOUBLE_EQ(setting_float(c.v, -1.5), c.as_float) << c.v.index();
    }
    EXPECT_EQ(setting_text(int64_t(1), "d"), "d");
    EXPECT_EQ(setting_vec2(3.0, {7, 8}), (SettingVec2{7, 8}));
}

TEST(Settings, AGarbledLineLosesOnlyThatLine) {
    test::TempDir dir;
    write_text(dir.file("settings.cfg"),
               "stray = 1\n"
               "[settings]\r\n"
               "sound = 55\n"
               "music = {oops\n"
               "no equals sign here\n"
               "= 4\n"
               "deep = {\"a\": 1}\n"
               "triple = [1.0, 2.0, 3.0]\n"
               "pair_of_bools = [true, false]\n"
               "\"unclosed = 3\n"
               "; a comment\n"
               "name = \"Ada\"\n"
               "[ui\n"
               "lost = 1\n"
               "[ui]\n"
               "alpha = 0.5\n");
    eng::LogCapture log;
    Settings s(dir.path());
    EXPECT_EQ(s.get(SettingKeys::SOUND), 55);
    EXPECT_EQ(s.get_value("name"), SettingValue(std::string("Ada")));
    EXPECT_EQ(s.ui_get("alpha"), SettingValue(0.5));
    // Looks in both sections, since a misread header could file a key under the wrong one.
    for (const char* gone : {"stray", "music", "deep", "triple", "pair_of_bools", "lost"})
        EXPECT_TRUE(is_null(s.get_value(gone)) && is_null(s.ui_get(gone))) << gone;
    // One line for each dropped line, naming it.
    const std::vector<int> dropped = {1, 4, 5, 6, 7, 8, 9, 10, 13, 14};
    // Stops the test on a mismatch, because the loop indexes the log by position.
    ASSERT_EQ(log.lines().size(), dropped.size());
    for (size_t i = 0; i < dropped.size(); ++i)
        EXPECT_NE(log.lines()[i].text.find("settings.cfg: line " + std::to_string(dropped[i]) + ":"), std::string::npos)
            << log.lines()[i].text;

    // The next write keeps every line that was read.
    s.set_value("zoom", 3.0);
    Settings again(dir.path());
    EXPECT_EQ(again.get(SettingKeys::SOUND), 55);
    EXPECT_EQ(again.ui_get("alpha"), SettingValue(0.5));
}

// What could not be written back as read is refused on reading: one log line each, and the
// rest survives a rewrite unchanged.
TEST(Settings, LinesThatCouldNotBeWrittenBackAreSkipped) {
    test::TempDir dir;
    write_text(dir.file("settings.cfg"),
               "[settings]\n"
               "volume = 1e400\n"
               "\xff = 1\n"
               "\xfe = 2\n"
               "a\xc0\xafb = 3\n"
               "\"\xff\" = 4\n"
               "\" \" = 5\n"
               "[ ]\n"
               "hidden = 6\n"
               "[\xed\xa0\x80]\n"
               "also_hidden = 7\n"
               "[ui]\n"
               "\"\\u00e9t\\u00e9 d\\u2019or\" = 8\n"
               "sound = 9\n");
    eng::LogCapture log;
    Settings s(dir.path());
    const std::vector<int> dropped = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    ASSERT_EQ(log.lines().size(), dropped.size());
    for (size_t i = 0; i < dropped.size(); ++i)
        EXPECT_NE(log.lines()[i].text.find("settings.cfg: line " + std::to_string(dropped[i]) + ":"), std::string::npos)
            << log.lines()[i].text;
    EXPECT_TRUE(is_null(s.get_value("volume")));
    EXPECT_EQ(s.ui_get("\u00e9t\u00e9 d\u2019or"), SettingValue(int64_t(8)));
    EXPECT_EQ(s.ui_get("sound"), SettingValue(int64_t(9)));

    const std::string text = s.to_text();
    EXPECT_EQ(text, "[settings]\n[ui]\n\"\u00e9t\u00e9 d\u2019or\" = 8\nsound = 9\n");
    // Points at a folder that does not exist, so the content comes from load_text alone. Writing
    // it out again must give the same text.
    Settings again(dir.file("nowhere"));
    again.load_text(text);
    EXPECT_EQ(again.to_text(), text);
}

TEST(Settings, ChangedComesAfterTheFileIsWritten) {
    test::TempDir dir;
    Settings s(dir.path());
    std::vector<Seen> seen;
    std::vector<std::string> file_at_signal;
    record(s, seen);
    // Reads the file from inside the signal, so each entry is what a listener would find on disk
    // at that moment.
    s.changed.connect([&](const std::string&, const SettingValue&) {
        std::string text;
        eng::read_file(s.path(), text);
        file_at_signal.push_back(text);
    }).release();

    s.set_value("sound", 55);
    s.ui_set("alpha", 0.4);
    s.ui_set("alpha", SettingValue{});
    EXPECT_TRUE(is_null(s.ui_get("alpha")));
    s.set_value("sound", SettingValue{});  // null erases in "settings" too
    // With the stored value erased, the reader returns to the key's default.
    EXPECT_EQ(s.get(SettingKeys::SOUND), 80);

    // Keys of the "ui" section are announced with a "ui." prefix, those of "settings" bare. An
    // erase is announced with a null value.
    const std::vector<Seen> want = {
        {"sound", int64_t(55)}, {"ui.alpha", 0.4}, {"ui.alpha", SettingValue{}}, {"sound", SettingValue{}}};
    EXPECT_EQ(seen, want);
    ASSERT_EQ(file_at_signal.size(), 4u);
    EXPECT_NE(file_at_signal[0].find("sound = 55"), std::string::npos);
    EXPECT_NE(file_at_signal[1].find("alpha = 0.4"), std::string::npos);
    EXPECT_EQ(file_at_signal[2].find("alpha"), std::string::npos);
    EXPECT_EQ(file_at_signal[3].find("sound"), std::string::npos);
}

TEST(Settings, UiResetErasesEachKeyWithOneSignalEach) {
    test::TempDir dir;
    {
        Settings none(dir.path());
        std::vector<Seen> seen;
        record(none, seen);
        none.ui_reset();
        EXPECT_TRUE(seen.empty());
        EXPECT_FALSE(eng::file_exists(none.path())) << "no ui section: nothing is written";
    }
    Settings s(dir.path());
    s.ui_set("alpha", 0.5);
    s.ui_set("stick.r", 30.0);
    s.ui_set("hud.toast.offset", SettingVec2{4, 5});
    s.set_value("sound", 20);
    // Recording starts after the setup, so only the signals of ui_reset are collected.
    std::vector<Seen> seen;
    record(s, seen);
    s.ui_reset();
    // The order is that of first setting, not the alphabet: "stick.r" precedes "hud.toast.offset".
    // Dots inside a key are plain characters.
    const std::vector<Seen> want = {
        {"ui.alpha", SettingValue{}}, {"ui.stick.r", SettingValue{}}, {"ui.hud.toast.offset", SettingValue{}}};
    EXPECT_EQ(seen, want);

    Settings back(dir.path());
    EXPECT_TRUE(back.has_section("ui")) << "an empty ui section stays";
    EXPECT_TRUE(is_null(back.ui_get("alpha")));
    EXPECT_EQ(back.get(SettingKeys::SOUND), 20);
    std::vector<Seen> again;
    record(back, again);
    // The section exists but holds no keys, so there is nothing to announce.
    back.ui_reset();
    EXPECT_TRUE(again.empty());
}

TEST(Settings, AFailedWriteKeepsTheValueAndTheSignal) {
    test::TempDir dir;
    const std::string user = dir.file("user");
    std::filesystem::create_directories(user);
    // The temporary file cannot be made (even for root) and the folder is read-only.
    std::filesystem::create_directories(user + "/settings.cfg.tmp");
    std::filesystem::permissions(user, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    Settings s(user);
    std::vector<Seen> seen;
    record(s, seen);
    // Capturing starts after construction, so the one expected entry belongs to the failed write.
    eng::LogCapture log;
    s.set_value("music", 10);
    EXPECT_EQ(s.get(SettingKeys::MUSIC), 10);
    EXPECT_EQ(seen, (std::vector<Seen>{{"music", int64_t(10)}}));
    EXPECT_FALSE(eng::file_exists(s.path()));
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("could not write"));
    // Without write permission on the folder, its entries could not be deleted afterwards.
    std::filesystem::permissions(user, std::filesystem::perms::owner_all);
}

TEST(Settings, WindowRuleOnlyWithARealWindow) {
    struct Case {
        bool window_mode;
        const char* file;  // settings.cfg, or "" for none
        bool starts_fullscreen;
        std::vector<std::string> calls;
    };
    // A missing file or a value that is no bool falls back to the default, fullscreen. For a
    // stored false, a window that starts fullscreen must leave that mode before it is maximised,
    // so the order of the calls counts.
    const Case cases[] = {
        {false, "", false, {}},
        {false, "[settings]\nfullscreen = false\n", true, {}},
        {true, "", false, {"fullscreen on"}},
        {true, "[settings]\nfullscreen = true\n", false, {"fullscreen on"}},
        {true, "[settings]\nfullscreen = false\n", false, {"maximise"}},
        {true, "[settings]\nfullscreen = false\n", true, {"fullscreen off", "maximise"}},
        {true, "[settings]\nfullscreen = 0\n", false, {"fullscreen on"}},  // a number is no bool
    };
    for (const auto& c : cases) {
        test::TempDir dir;
        if (*c.file) write_text(dir.file("settings.cfg"), c.file);
        Settings s(dir.path());
        std::vector<std::string> calls;
        // The callbacks log instead of acting. No row expects "restore", so maximising with false
        // would fail the test.
        WindowControls w{[&] { return c.starts_fullscreen; },
                         [&](bool on) { calls.push_back(on ? "fullscreen on" : "fullscreen off"); },
                         [&](bool on) { calls.push_back(on ? "maximise" : "restore"); }};
        s.apply_window_mode(c.window_mode, w);
        EXPECT_EQ(calls, c.calls) << c.window_mode << " " << c.file;
    }
}

}  // namespace
