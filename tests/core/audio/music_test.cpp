/*
 * Checks how a place name turns into music and ambient sound over time. The first tests call the
 * static rules for track choice, volume and pause length; the later ones call `play_for` on a rig
 * and step a null device forward to watch fades, pauses and volume changes. Sound files are
 * generated into a temporary folder before a place asks for them, and the random draws are seeded,
 * so timings and picks repeat from run to run.
 */
#include "core/music.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "core/data.hpp"
#include "core/settings.hpp"
#include "engine/audio/mixer.hpp"
#include "engine/audio/sound_files.hpp"
#include "engine/util/files.hpp"
#include "support/temp_dir.hpp"

namespace {

using eng::Json;
constexpr int RATE = 8000;  // a slow null device keeps minutes of play cheap

// The music service over the null device, advanced in time by update().
struct MusicRig {
    // Order matters: `music` is declared last, so it is destroyed before the settings, mixer and
    // folders it was built from.
    test::TempDir user, dir;
    Data data{DataFolders{}, false};
    std::unique_ptr<Settings> settings;
    eng::Mixer mixer{RATE};
    bool display = true;
    std::unique_ptr<Music> music;

    explicit MusicRig(const Json& table, uint64_t seed = 3) {
        data.music = table;
        settings = std::make_unique<Settings>(user.path());
        mixer.set_null_advance(true);
        // The display is asked for through the lambda, so a test may flip `display` after
        // construction. It captures `this`, so the rig must stay where it was built.
        music = std::make_unique<Music>(data, *settings, mixer, dir.path(), [this] { return display; });
        music->rng().set_seed(seed);
    }
    // The bytes are WAV even under an .ogg name, so loading has to go by content. It returns void
    // because `ASSERT_TRUE` leaves the function with a bare return.
    void add(const std::string& name, double seconds) const {
        const int frames = int(seconds * RATE);
        ASSERT_TRUE(eng::write_atomic(dir.file(name), test::make_wav(test::sine(frames, RATE, 220, 0.2f), RATE, 1, 16),
                                      false, false));
    }
    // The slack of 1e-9 absorbs the rounding of the added-up steps; without it, 0.6 s in steps of
    // 0.05 could run a 13th time. The mixer goes first, so the music service sees a track that
    // ended in the same step.
    void run(double seconds, double dt = 0.05) {
        for (double t = 0; t < seconds - 1e-9; t += dt) {
            mixer.update(dt);
            music->update(dt);
        }
    }
    eng::AudioPlayer& mp() { return mixer.music(); }
    eng::AudioPlayer& ap() { return mixer.ambient(); }
};

// "meadow" and "shore" share a playlist but not their ambient sound. "default" has the music of
// "town" without its ambient, so moving to an unknown place changes just the ambient.
const Json TABLE = Json::parse(R"({
  "title": {"music": "title.ogg"},
  "meadow": {"playlist": ["a.ogg", "b.ogg"], "ambient": "birds.ogg"},
  "shore": {"playlist": ["a.ogg", "b.ogg"], "ambient": "waves.ogg"},
  "lonely": {"playlist": ["one.ogg"]},
  "town": {"music": "town.ogg", "ambient": "birds.ogg"},
  "odd": {"playlist": [3, "a.ogg", null, ""], "music": "town.ogg"},
  "broken": [1, 2],
  "default": {"music": "town.ogg"}
})");

// A playlist beats a `music` entry, and its first usable file is reported as the music.
TEST(Music, TracksForReadsTheRowOrTheDefault) {
    struct Case {
        const char* place;
        std::string music, ambient;
        std::vector<std::string> playlist;
    } cases[] = {
        {"title", "title.ogg", "", {}},
        {"meadow", "a.ogg", "birds.ogg", {"a.ogg", "b.ogg"}},
        {"odd", "a.ogg", "", {"a.ogg"}},  // entries that are no file names are skipped
        {"broken", "", "", {}},           // a row that is no map is empty, not the default
        {"nowhere", "town.ogg", "", {}},
    };
    for (const Case& c : cases) {
        const Music::Tracks t = Music::tracks_for(c.place, TABLE);
        EXPECT_EQ(t.music, c.music) << c.place;
        EXPECT_EQ(t.ambient, c.ambient) << c.place;
        EXPECT_EQ(t.playlist, c.playlist) << c.place;
    }
    Json no_default = TABLE;
    no_default.erase("default");
    EXPECT_EQ(Music::tracks_for("nowhere", no_default).music, "");
}

// The last track is taken out first, then `n` wraps around what is left: with "a" removed, 1 picks
// "c" from b and c. "z" is not in the list, so three entries remain and 4 wraps to 1, which is
// "b".
TEST(Music, NextTrackAvoidsTheLastOne) {
    using L = std::vector<std::string>;
    struct Case {
        L list;
        const char* last;
        int64_t n;
        const char* want;
    } cases[] = {
        {{}, "", 5, ""},
        {{"a"}, "a", 9, "a"},
        {{"a", "a"}, "a", 1, "a"},  // nothing else to pick: any entry
        {{"a", "b", "c"}, "a", 0, "b"},
        {{"a", "b", "c"}, "a", 1, "c"},
        {{"a", "b", "c"}, "a", -1, "c"},  // never a negative index
        {{"a", "b", "c"}, "z", 4, "b"},
    };
    for (const Case& c : cases) EXPECT_EQ(Music::next_track(c.list, c.last, c.n), c.want) << c.last << " " << c.n;
}

// The gain is setting / 100 times the base of 0.6, turned into dB: 45 gives 0.27. The clamp comes
// after the base is applied: 250 gives 1.5, cut to 1.0, which is 0 dB. Silence is -80 dB, as the
// logarithm of 0 has no finite value.
TEST(Music, DbForScalesTheSettingOnTheBaseLevel) {
    struct Case {
        double setting;
        float want;
    } cases[] = {{0, -80.0f},
                 {45, float(20 * std::log10(0.27))},
                 {70, float(20 * std::log10(0.42))},
                 {100, float(20 * std::log10(0.6))},
                 {250, 0.0f},  // clamped to full level
                 {-20, -80.0f}};
    for (const Case& c : cases) EXPECT_NEAR(Music::db_for(c.setting, Music::BASE), c.want, 1e-4) << c.setting;
    // A plain number, so that a mistake shared with the formula above would still show.
    EXPECT_NEAR(Music::db_for(45, Music::BASE), -11.4, 0.05);
}

// A reversed pair is swapped and a negative end raised to 0. Anything but exactly two numbers
// falls back to 25-70; `true` does not count as a number.
TEST(Music, GapRangeIsOrderedAndNeverNegative) {
    struct Case {
        const char* gap;
        double lo, hi;
    } cases[] = {{"null", 25, 70}, {"[70, 25]", 25, 70}, {"[-5, 3]", 0, 3}, {"[1]", 25, 70},
                 {"\"x\"", 25, 70}, {"[true, 3]", 25, 70}, {"[2, 4, 6]", 25, 70}, {"[0.5, 1.5]", 0.5, 1.5}};
    for (const Case& c : cases) {
        Json t = {{"gap_s", Json::parse(c.gap)}};
        const auto [lo, hi] = Music::gap_range(t);
        EXPECT_DOUBLE_EQ(lo, c.lo) << c.gap;
        EXPECT_DOUBLE_EQ(hi, c.hi) << c.gap;
    }
}

TEST(Music, PlayForSequences) {
    // Without a display only the files change, so the sequence shows the rules alone.
    struct Case {
        std::vector<const char*> places;
        // Empty means "the track the first place chose": a playlist's opening track is drawn at
        // random, so it cannot be written down here.
        std::string music, ambient;
        size_t playlist;
    } cases[] = {
        {{"title"}, "title.ogg", "", 0},
        {{"meadow", "shore"}, "", "waves.ogg", 2},  // the playlist's track stays
        {{"meadow", "town"}, "town.ogg", "birds.ogg", 0},
        {{"town", "nowhere"}, "town.ogg", "", 0},
        {{"title", "title"}, "title.ogg", "", 0},
        {{"odd"}, "a.ogg", "", 1},
    };
    for (const Case& c : cases) {
        MusicRig rig(TABLE);
        rig.display = false;
        std::string first_track;
        for (const char* p : c.places) {
            rig.music->play_for(p);
            if (first_track.empty()) first_track = rig.music->music_file();
        }
        EXPECT_EQ(rig.music->music_file(), c.music.empty() ? first_track : c.music) << c.places.back();
        EXPECT_EQ(rig.music->ambient_file(), c.ambient) << c.places.back();
        EXPECT_EQ(rig.music->playlist().size(), c.playlist) << c.places.back();
    }
    Json no_default = TABLE;
    no_default.erase("default");
    MusicRig rig(no_default);
    rig.display = false;
    // With no default row, an unknown place clears the files and does not keep the old ones.
    rig.music->play_for("town");
    rig.music->play_for("nowhere");
    EXPECT_EQ(rig.music->music_file(), "");
    EXPECT_EQ(rig.music->ambient_file(), "");
}

TEST(Music, WithoutADisplayStreamsAreSetAndNothingPlays) {
    MusicRig rig(TABLE);
    rig.display = false;
    rig.add("town.ogg", 1);
    rig.add("birds.ogg", 1);
    rig.music->play_for("town");
    // Longer than both files, so a late start would have had time to happen.
    rig.run(3);
    EXPECT_TRUE(rig.mp().clip());
    EXPECT_TRUE(rig.ap().clip());
    EXPECT_FALSE(rig.mp().playing());
    EXPECT_FALSE(rig.ap().playing());
    EXPECT_TRUE(rig.mp().loop()) << "a file of no playlist loops";
}

// Each fade lasts 1.2 s, and a switch needs two of them in a row, since the one player must fall
// silent before its clip is exchanged.
TEST(Music, ASwitchFadesOutThenInOnTheSamePlayer) {
    MusicRig rig(TABLE);
    rig.add("title.ogg", 30);
    rig.add("town.ogg", 30);
    const float target = rig.music->music_db();

    rig.music->play_for("title");
    EXPECT_TRUE(rig.mp().playing());
    EXPECT_FLOAT_EQ(rig.mp().volume_db(), Music::QUIET_DB) << "nothing played: it starts quiet, no fade out";
    // Half of the fade, so the level is the mean of both ends.
    rig.run(0.6);
    EXPECT_NEAR(rig.mp().volume_db(), (Music::QUIET_DB + target) / 2, 0.1) << "even in dB";
    rig.run(0.6);
    EXPECT_FALSE(rig.mp().fading());
    EXPECT_FLOAT_EQ(rig.mp().volume_db(), target);
    const eng::ClipPtr title = rig.mp().clip();

    rig.music->play_for("title");
    EXPECT_FALSE(rig.mp().fading()) << "the same place again changes nothing";

    rig.music->play_for("town");
    // Just short of the 1.2 s fade out; the next 0.1 s crosses it and brings in the new clip.
    rig.run(1.15);
    EXPECT_EQ(rig.mp().clip(), title) << "still fading out";
    EXPECT_LT(rig.mp().volume_db(), -35.0f);
    rig.run(0.1);
    EXPECT_NE(rig.mp().clip(), title);
    EXPECT_TRUE(rig.mp().playing());
    rig.run(1.2);
    EXPECT_FALSE(rig.mp().fading());
    EXPECT_FLOAT_EQ(rig.mp().volume_db(), target);
    EXPECT_EQ(rig.music->music_file(), "town.ogg");
}

// The old track must not play on because its successor is missing: it fades out as usual and the
// player is left without a clip.
TEST(Music, ASwitchToAMissingFileFadesOutAndStops) {
    MusicRig rig(TABLE);
    rig.add("title.ogg", 30);
    rig.music->play_for("title");
    rig.run(1.2);
    rig.music->play_for("town");  // town.ogg is not there
    rig.run(1.3);
    EXPECT_FALSE(rig.mp().playing());
    EXPECT_FALSE(rig.mp().clip());
}

TEST(Music, VolumeSettingsFollowAndAFadeEndsOnTheNewLevel) {
    MusicRig rig(TABLE);
    rig.add("town.ogg", 30);
    rig.add("birds.ogg", 30);
    rig.music->play_for("town");
    rig.run(0.5);
    // Set 0.5 s into the 1.2 s fade in. The 0.8 s that follow pass its end, where the new level
    // applies.
    rig.settings->set_value("music", int64_t(0));
    EXPECT_TRUE(rig.mp().fading()) << "a running fade is left alone";
    EXPECT_GT(rig.mp().volume_db(), -80.0f);
    rig.run(0.8);
    EXPECT_FLOAT_EQ(rig.mp().volume_db(), -80.0f) << "the fade's end takes the level in force";

    // With no fade running, a changed setting takes effect at once, without a call to `update()`.
    rig.settings->set_value("ambient", int64_t(100));
    EXPECT_FLOAT_EQ(rig.ap().volume_db(), Music::db_for(100, Music::BASE));
    rig.settings->set_value("music", int64_t(100));
    EXPECT_FLOAT_EQ(rig.mp().volume_db(), Music::db_for(100, Music::BASE));
}

TEST(Music, AOneTrackPlaylistPlaysPausesAndPlaysAgain) {
    const uint64_t seed = 11;
    MusicRig rig(TABLE, seed);
    rig.add("one.ogg", 2);
    rig.music->play_for("lonely");
    // A looping track would never end, and the pause between tracks would never start.
    EXPECT_FALSE(rig.mp().loop());
    rig.run(1.2);
    EXPECT_TRUE(rig.mp().playing());
    // 2.2 s in all, so the 2 s file ended about 0.2 s ago; the comparison with the drawn gap adds
    // that back.
    rig.run(1.0);
    ASSERT_FALSE(rig.mp().playing());
    // The draws in their order: the playlist entry, then the pause.
    eng::Rng same(seed);
    same.index(1);
    const double gap = same.randf_range(Music::GAP_LO, Music::GAP_HI);
    EXPECT_NEAR(rig.music->gap_left() + 0.2, gap, 0.1) << "the pause began as the track ended";
    ASSERT_GE(gap, 25);
    ASSERT_LE(gap, 70);

    rig.music->play_for("lonely");
    EXPECT_FALSE(rig.mp().playing()) << "a place of the same playlist keeps the pause";
    // Stops 0.1 s before the pause runs out, then crosses its end, to show that the track starts
    // neither early nor late.
    const double left = rig.music->gap_left();
    rig.run(left - 0.1);
    EXPECT_FALSE(rig.mp().playing());
    rig.run(0.2);
    EXPECT_TRUE(rig.mp().playing()) << "the same file again";
    EXPECT_EQ(rig.music->music_file(), "one.ogg");
    // A negative value means that no pause is running.
    EXPECT_LT(rig.music->gap_left(), 0);
}

TEST(Music, APlainTrackCancelsThePause) {
    MusicRig rig(TABLE);
    rig.add("one.ogg", 1);
    rig.add("town.ogg", 30);
    rig.music->play_for("lonely");
    rig.run(2.5);
    ASSERT_GT(rig.music->gap_left(), 0);
    rig.music->play_for("town");
    // Cancelled in the call itself. A pause left running would later start the playlist's track
    // over the town's.
    EXPECT_LT(rig.music->gap_left(), 0);
    rig.run(1.3);
    EXPECT_TRUE(rig.mp().playing());
    EXPECT_EQ(rig.music->music_file(), "town.ogg");
}

}  // namespace
