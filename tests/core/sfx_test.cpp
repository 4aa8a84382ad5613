/*
 * Drives Sfx, which turns event names into sounds and vibration, using small generated WAV files
 * and a vibrator that only records. Playing an event looks up its entry in the sounds table, picks
 * one of its files, sets volume and pitch, and puts it on the next player of a fixed ring; the
 * entry may also start a pulse pattern. The first pulse goes out at once and later ones wait for
 * update() to move time on. The tests follow the ring through next_player() and player_file(), so
 * the number and order of plays before a check matter. The rest covers footsteps, volume and pitch
 * arithmetic, and buttons that play sounds.
 */
#include "core/sfx.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "core/data.hpp"
#include "core/settings.hpp"
#include "engine/audio/mixer.hpp"
#include "engine/audio/sound_files.hpp"
#include "engine/audio/vibrator.hpp"
#include "engine/util/files.hpp"
#include "engine/util/log.hpp"
#include "engine/util/strings.hpp"
#include "support/progression_tables.hpp"
#include "support/temp_dir.hpp"
#include "engine/ui/ui_fixture.hpp"

namespace {

// The events the game plays by name.
const char* const EVENTS[] = {
    "footstep_grass", "footstep_dirt", "footstep_stone", "footstep_wood", "gather_hit_woodcutting",
    "gather_hit_mining", "gather_hit_fishing", "gather_done", "gather_done_mining", "gather_done_woodcutting",
    "gather_done_fishing", "pickup", "rare_drop", "level_up", "craft_done", "craft_burn", "door", "talk",
    "quest_accept", "quest_done", "monster_join", "hit", "faint", "trap_throw", "catch_ok", "catch_fail",
    "battle_win", "ui_move", "ui_select", "ui_back", "menu_open", "menu_close", "book_open", "book_close",
    "book_tab", "error", "plant", "water", "harvest", "weeds", "fill", "swing", "player_hurt", "die", "eat",
    "spell_cast", "spell_boom", "spell_heal", "kill", "coins"};

// At 48000 samples a second, 480 samples make 10 ms of mono 16-bit sound.
std::string tiny_wav() { return test::make_wav(test::sine(480, 48000, 440.0, 0.3f), 48000, 1, 16); }

// A sound service over the null device, a temp user folder and a temp audio folder.
struct SfxRig {
    // Members are destroyed in reverse order, so sfx, declared last, goes before the settings,
    // mixer and vibrator it was given. Keep it last.
    test::TempDir user, audio;
    Data data{DataFolders{}, false};
    std::unique_ptr<Settings> settings;
    eng::Mixer mixer;
    eng::RecordingVibrator vibrator;
    // The callbacks given to Sfx read these flags when called, so a test can flip them after the
    // rig is built. Those callbacks capture this, so a rig must not be copied or moved.
    bool display = true, mobile = true;
    std::unique_ptr<Sfx> sfx;

    // The tables are filled before Sfx is built. Audio files can be added later, since a sound is
    // loaded when it is first played.
    explicit SfxRig(eng::Json sounds = eng::Json::object(), eng::Json legend = eng::Json::object()) {
        data.sounds = std::move(sounds);
        data.legend = std::move(legend);
        settings = std::make_unique<Settings>(user.path());
        sfx = std::make_unique<Sfx>(data, *settings, mixer, audio.path(), [this] { return display; });
        sfx->set_vibration(&vibrator, [this] { return mobile; });
        // A fixed seed makes the draws the same on each run.
        sfx->rng().set_seed(7);
    }
    // ASSERT_TRUE returns from this function only; after a failed write the calling test is marked
    // failed but carries on.
    void add_file(const std::string& name) const { ASSERT_TRUE(eng::write_atomic(audio.file(name), tiny_wav(), false, false)); }
    // Every file the table names.
    void add_files() const {
        for (const auto& [event, entry] : data.sounds.items())
            for (const auto& f : eng::jarr(entry, "files")) add_file(f.get<std::string>());
    }
};

TEST(Sfx, EveryShippedEventPlaysInTurnOverThePool) {
    SfxRig rig(test::shipped_table("sounds.json"), test::shipped_table("legend.json"));
    rig.add_files();
    eng::LogCapture log;
    int n = 0;
    for (const char* event : EVENTS) {
        const eng::Json& entry = rig.data.sounds[event];
        // Must be read before play(), which moves the ring on to the next slot.
        const int slot = rig.sfx->next_player();
        ASSERT_EQ(slot, n % Sfx::POOL);
        rig.sfx->play(event);
        ++n;
        const eng::AudioPlayer& p = rig.sfx->player(slot);
        EXPECT_TRUE(p.playing()) << event;
        // An event may list several files and one is drawn, so any of them is accepted.
        std::set<std::string> files;
        for (const auto& f : entry["files"]) files.insert(f.get<std::string>());
        EXPECT_TRUE(files.count(rig.sfx->player_file(slot))) << event;
        // 80 is the default of the "sound" setting, which this rig leaves untouched. An entry
        // without a volume counts as 1.0.
        EXPECT_FLOAT_EQ(p.volume_db(), Sfx::volume_db(eng::jnum(entry, "volume", 1.0), 80)) << event;
        // Pitch 0 switches the wobble off. An entry without a pitch reads as 1 here and is not
        // checked, as its pitch is drawn at random.
        if (eng::jnum(entry, "pitch", 1) == 0) {
            EXPECT_FLOAT_EQ(p.pitch(), 1.0f) << event;
        }
    }
    EXPECT_FALSE(log.contains("no sound for event")) << log.texts().front();
    EXPECT_TRUE(log.lines().empty());
}

TEST(Sfx, ShippedAudioFolderHoldsEveryFile) {
    const std::string dir = std::string(QUARROW_SOURCE_DIR) + "/assets/audio";
    // The folder is generated, so a tree without it skips this test instead of failing.
    if (!eng::dir_exists(dir)) GTEST_SKIP() << "assets/audio is not generated yet";
    const eng::Json sounds = test::shipped_table("sounds.json");
    for (const auto& [event, entry] : sounds.items())
        for (const auto& f : eng::jarr(entry, "files"))
            EXPECT_TRUE(eng::AudioClip::load(eng::join_path(dir, f.get<std::string>()))) << event << ": " << f;
}

TEST(Sfx, NinthSoundInAFrameCutsOffTheFirst) {
    eng::Json sounds = eng::Json::object();
    // Each event has a file of its own, so the file name in a slot tells which play filled it.
    for (int i = 1; i <= 9; ++i) sounds[eng::strf("e%d", i)] = {{"files", {eng::strf("s%d.wav", i)}}};
    SfxRig rig(sounds);
    rig.add_files();
    for (int i = 1; i <= 9; ++i) rig.sfx->play(eng::strf("e%d", i));
    // The ring has wrapped: e1 to e8 took slots 0 to 7, and e9 took slot 0 again. Slot 1 still
    // holds s2.wav, slot 2 s3.wav and so on.
    EXPECT_EQ(rig.sfx->player_file(0), "s9.wav");
    for (int i = 1; i < Sfx::POOL; ++i) {
        EXPECT_EQ(rig.sfx->player_file(i), eng::strf("s%d.wav", i + 1));
        EXPECT_TRUE(rig.sfx->player(i).playing());
    }
    EXPECT_TRUE(rig.sfx->player(0).playing());
    EXPECT_EQ(rig.sfx->next_player(), 1);
    EXPECT_EQ(rig.mixer.player_count(), 2 + Sfx::POOL) << "no player made per sound";
}

TEST(Sfx, EachFileLoadsOnceAndAMissingOneIsLoggedOnce) {
    SfxRig rig(eng::Json::object({{"a", {{"files", {"a.wav"}}}}, {"gone", {{"files", {"gone.wav"}}}}}));
    rig.add_file("a.wav");
    rig.sfx->play("a");
    const eng::ClipPtr first = rig.sfx->player(0).clip();
    ASSERT_TRUE(first);
    rig.sfx->play("a");
    // Compares pointers, not contents: a second load of the same file would give a different clip.
    EXPECT_EQ(rig.sfx->player(1).clip(), first) << "the second play takes the cached sound";

    // Capturing starts here, so the single entry has to come from the three plays of "gone".
    eng::LogCapture log;
    for (int i = 0; i < 3; ++i) rig.sfx->play("gone");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].text.find("Sfx: cannot load sound"), std::string::npos);
    EXPECT_NE(log.lines()[0].text.find("gone.wav"), std::string::npos);
    // Two good plays used slots 0 and 1. A failed load leaves the ring where it was, so the next
    // sound does not skip a slot.
    EXPECT_EQ(rig.sfx->next_player(), 2) << "a sound that cannot load cuts off nothing";
    EXPECT_TRUE(rig.sfx->player(0).playing());
}

TEST(Sfx, AnEventWithoutFilesIsAMissingEvent) {
    // Each broken entry that is an object carries this pattern, so a pulse would show that
    // vibration had started although no usable file was found.
    const eng::Json buzz = {60, 40};
    SfxRig rig(eng::Json::object({{"no_files", {{"vibrate_ms", buzz}}},
                                  {"empty", {{"files", eng::Json::array()}, {"vibrate_ms", buzz}}},
                                  {"not_a_list", {{"files", "x.wav"}, {"vibrate_ms", buzz}}},
                                  {"no_texts", {{"files", {1, true, ""}}, {"vibrate_ms", buzz}}},
                                  {"not_an_object", 5}}));
    rig.add_file("x.wav");
    for (const char* e : {"no_files", "empty", "not_a_list", "no_texts", "not_an_object", "unknown"}) {
        eng::LogCapture log;
        rig.sfx->play(e);
        ASSERT_EQ(log.texts(), std::vector<std::string>{std::string("Sfx: no sound for event '") + e + "'"});
    }
    // A second pulse of the 60, 40 pattern would be due after 150 ms, so one second is enough to
    // bring out anything left queued.
    rig.sfx->update(1.0);
    EXPECT_TRUE(rig.vibrator.pulses().empty());
    EXPECT_EQ(rig.sfx->next_player(), 0);
    EXPECT_FALSE(rig.sfx->player(0).clip());
}

TEST(Sfx, WithoutADisplayOnlyTheVibrationHappens) {
    SfxRig rig(eng::Json::object({{"hit", {{"files", {"hit.wav"}}, {"vibrate_ms", 30}}}}));
    rig.add_file("hit.wav");
    rig.display = false;
    rig.sfx->play("hit");
    EXPECT_EQ(rig.vibrator.pulses().size(), 1u);
    EXPECT_EQ(rig.sfx->next_player(), 0);
    // No clip on the player means that the play was dropped before a sound was assigned.
    EXPECT_FALSE(rig.sfx->player(0).clip());
    // The second argument turns vibration off for this play, so the count stays at one.
    rig.sfx->play("hit", false);
    EXPECT_EQ(rig.vibrator.pulses().size(), 1u) << "buzz off";
}

TEST(Sfx, VolumeInDecibels) {
    struct Case {
        double volume, setting;
        float db;
    };
    // Level is 20 * log10(volume * setting / 100), kept between -80 and 0: 1.0 at 80 gives 20 *
    // log10(0.8) = -1.9382, and 0.5 at 100 gives -6.0206. The tiny 1e-6 at setting 1 would be -160
    // and stops at -80. Zero and negative volumes, which have no logarithm, also give -80.
    const Case cases[] = {
        {1.0, 80, -1.9382f}, {1.0, 0, -80}, {0.0, 80, -80}, {-0.5, 80, -80}, {0.5, 100, -6.0206f},
        {2.0, 100, 0}, {1.0, 150, 0}, {1.0, 100, 0}, {1e-6, 1, -80},
    };
    for (const auto& c : cases) EXPECT_NEAR(Sfx::volume_db(c.volume, c.setting), c.db, 1e-3) << c.volume << " " << c.setting;

    SfxRig rig(eng::Json::object({{"a", {{"files", {"a.wav"}}, {"volume", 0.5}}}}));
    rig.add_file("a.wav");
    rig.settings->set_value("sound", 0);
    rig.sfx->play("a");
    EXPECT_FLOAT_EQ(rig.sfx->player(0).volume_db(), -80.0f);
}

TEST(Sfx, PitchWobblesInsideItsRange) {
    struct Case {
        eng::Json entry;
        double lo, hi;
    };
    // A pitch p gives a range of 1 - p to 1 + p, so 0.2 means 0.8 to 1.2. Zero or less fixes it at
    // 1, and a missing or non-numeric entry uses PITCH_WOBBLE.
    const Case cases[] = {
        {{{"pitch", 0}}, 1.0, 1.0},
        {{{"pitch", -0.3}}, 1.0, 1.0},
        {eng::Json::object(), 1 - Sfx::PITCH_WOBBLE, 1 + Sfx::PITCH_WOBBLE},
        {{{"pitch", true}}, 1 - Sfx::PITCH_WOBBLE, 1 + Sfx::PITCH_WOBBLE},  // a bool is no number
        {{{"pitch", 0.2}}, 0.8, 1.2},
        {{{"pitch", 1.5}}, Sfx::MIN_PITCH, 2.5},  // never 0 or below
    };
    for (const auto& c : cases) {
        eng::Rng rng(11);
        // Both start outside any possible range, so the first draw replaces them.
        double lo = 10, hi = -10;
        for (int i = 0; i < 2000; ++i) {
            const double p = Sfx::pitch_for(c.entry, rng);
            lo = std::min(lo, p);
            hi = std::max(hi, p);
        }
        EXPECT_GE(lo, c.lo) << c.entry;
        EXPECT_LE(hi, c.hi) << c.entry;
        if (c.lo == c.hi) {
            EXPECT_EQ(lo, hi) << c.entry;
        } else {
            // Being inside the range is not enough, since a constant 1.0 would pass that. The
            // draws must also cover 80 percent of it: for 0.2 the range is 0.4 wide and the spread
            // must exceed 0.32.
            EXPECT_GT(hi - lo, 0.8 * (std::min(c.hi, 2.5) - std::max(c.lo, 1 - 1.5))) << c.entry;
        }
    }
    eng::Rng rng(3);
    int floored = 0;
    // Adds one for each draw exactly on the floor. A wobble of 1.5 spans -0.5 to 2.5, so even
    // draws fall below zero a sixth of the time, about 167 in 1000; 120 leaves room for chance.
    for (int i = 0; i < 1000; ++i) floored += Sfx::pitch_for({{"pitch", 1.5}}, rng) == Sfx::MIN_PITCH;
    EXPECT_GT(floored, 120) << "the draws below the floor land on it";  // about a fifth
}

// One pulse as the vibrator received it, with the time of the frame in which it was first seen.
struct Felt {
    int at_ms, ms;
    float strength;
};

// Runs a pattern through 10 ms frames and notes when each pulse started.
std::vector<Felt> feel(SfxRig& rig, const eng::Json& pattern) {
    rig.vibrator.clear();
    rig.sfx->vibrate(pattern);
    std::vector<Felt> out;
    size_t seen = 0;
    // No update runs at t = 0, so a pulse sent by vibrate() itself is noted at 0. Times are
    // therefore multiples of 10 ms.
    for (int t = 0; t <= 3000; t += 10) {
        if (t > 0) rig.sfx->update(0.010);
        // seen carries over between frames, so each pulse is noted once, even if one frame sends
        // several.
        for (; seen < rig.vibrator.pulses().size(); ++seen)
            out.push_back({t, rig.vibrator.pulses()[seen].ms, rig.vibrator.pulses()[seen].strength});
    }
    return out;
}

TEST(Sfx, VibrationSchedule) {
    struct Case {
        eng::Json pattern;
        int strength_setting;
        std::vector<Felt> want;
    };
    // A pulse starts 90 ms after the previous one ends: for 60, 40, 60 that is 0, then 60 + 90 =
    // 150, then 150 + 40 + 90 = 280. Strength is the setting over 100, held between 0.05 and 1.
    // The pulses of 9 and 14 ms come out at 0.6 of that, 0.42 for a setting of 70, while those of
    // 30 ms and more get the full 0.7.
    const Case cases[] = {
        {{60, 40, 60}, 70, {{0, 60, 0.7f}, {150, 40, 0.7f}, {280, 60, 0.7f}}},
        {9, 70, {{0, 9, 0.42f}}},
        {45.9, 70, {{0, 45, 0.7f}}},                          // a single number: its whole part
        {{0, 60}, 70, {{0, 60, 0.7f}}},                       // a skipped first pulse: the next at once
        {{60, 0, -5, 40}, 70, {{0, 60, 0.7f}, {150, 40, 0.7f}}},  // skipped pulses add no gap
        {{"x", 30, nullptr, true, 14}, 70, {{0, 30, 0.7f}, {120, 14, 0.42f}}},
        {{20}, 0, {{0, 20, 0.05f}}},
        {{20}, 250, {{0, 20, 1.0f}}},
        {"60", 70, {}},
        {eng::Json::array(), 70, {}},
    };
    for (const auto& c : cases) {
        // A new rig for each case, so no pulse or setting carries over from the one before.
        SfxRig rig;
        rig.settings->set_value("vibration_strength", c.strength_setting);
        const auto got = feel(rig, c.pattern);
        ASSERT_EQ(got.size(), c.want.size()) << c.pattern;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].at_ms, c.want[i].at_ms) << c.pattern << " pulse " << i;
            EXPECT_EQ(got[i].ms, c.want[i].ms) << c.pattern << " pulse " << i;
            EXPECT_NEAR(got[i].strength, c.want[i].strength, 1e-6) << c.pattern << " pulse " << i;
        }
        // The three seconds simulated by feel() outlast each pattern, so an entry still queued
        // would be one that is never sent.
        EXPECT_EQ(rig.sfx->pending_pulses(), 0u);
    }
}

TEST(Sfx, NoVibrationOnADesktopOrWithTheSettingOff) {
    SfxRig desktop;
    desktop.mobile = false;
    EXPECT_TRUE(feel(desktop, {60, 40, 60}).empty());

    SfxRig off;
    off.settings->set_value("vibration", false);
    EXPECT_TRUE(feel(off, {60, 40, 60}).empty());

    SfxRig phone(eng::Json::object({{"die", {{"files", {"die.wav"}}, {"vibrate_ms", {120, 60}}}}}));
    phone.add_file("die.wav");
    phone.sfx->play("die");
    // Stops one millisecond short: the second pulse is due at 120 + 90 = 210 ms. The wait adds up
    // over updates, so the tiny step below completes it.
    phone.sfx->update(0.209);
    EXPECT_EQ(phone.vibrator.pulses().size(), 1u);
    phone.sfx->update(0.001);
    EXPECT_EQ(phone.vibrator.pulses().size(), 2u) << "the second pulse 0.21 s after the first";
}

TEST(Sfx, FootstepsFollowTheSurfaceUnderfoot) {
    eng::Json sounds = eng::Json::object();
    for (const char* s : {"grass", "dirt", "stone"})
        sounds[std::string("footstep_") + s] = {{"files", {std::string(s) + ".wav"}}};
    // Only ":", "+" and "é" name a usable surface. A missing, empty or numeric surface, an unknown
    // letter and an empty one all fall back to grass. "é" is more than one byte long, so a lookup
    // by single char would miss it.
    const eng::Json legend = {{":", {{"surface", "dirt"}}},
                              {"+", {{"surface", "stone"}}},
                              {".", {{"name", "grass"}}},
                              {"e", {{"surface", ""}}},
                              {"n", {{"surface", 3}}},
                              {"é", {{"surface", "dirt"}}}};
    SfxRig rig(sounds, legend);
    rig.add_files();
    const std::pair<const char*, const char*> steps[] = {
        {":", "dirt.wav"}, {"+", "stone.wav"}, {".", "grass.wav"}, {"e", "grass.wav"},
        {"n", "grass.wav"}, {"Q", "grass.wav"}, {"é", "dirt.wav"}, {"", "grass.wav"}};
    eng::LogCapture log;
    int slot = 0;
    for (const auto& [letter, file] : steps) {
        rig.sfx->footstep(letter);
        EXPECT_EQ(rig.sfx->player_file(slot), file) << letter;
        slot = (slot + 1) % Sfx::POOL;
    }
    // The fallback to grass is silent, so map letters without a surface do not fill the log.
    EXPECT_TRUE(log.lines().empty());
}

TEST(Sfx, OnlyAButtonReadingExactlyBackSoundsLikeBack) {
    // The match is on the whole text and on case, with no trimming: "Back " with a trailing space
    // counts as an ordinary button.
    EXPECT_EQ(Sfx::press_event("Back"), "ui_back");
    for (const char* text : {"back", "Back ", "Backpack", "", "OK"}) EXPECT_EQ(Sfx::press_event(text), "ui_select") << text;
}

TEST(Sfx, ShippedLegendSurfacesAllHaveFootsteps) {
    const eng::Json legend = test::shipped_table("legend.json");
    const eng::Json sounds = test::shipped_table("sounds.json");
    EXPECT_EQ(Sfx::surface_of(legend, ":"), "dirt");
    EXPECT_EQ(Sfx::surface_of(legend, "+"), "stone");
    EXPECT_EQ(Sfx::surface_of(legend, "="), "wood");
    EXPECT_EQ(Sfx::surface_of(legend, "."), "grass");
    // footstep() builds its event name from the surface, so a new surface in the legend needs a
    // matching "footstep_" entry in the sounds table.
    for (const auto& [letter, entry] : legend.items())
        EXPECT_TRUE(sounds.contains("footstep_" + Sfx::surface_of(legend, letter))) << letter;
}

}  // namespace

namespace {

TEST(Sfx, HookButtonsOncePlaysFocusAndPressSounds) {
    SfxRig rig(eng::Json::parse(R"({"ui_move": {"files": ["m.wav"]}, "ui_select": {"files": ["s.wav"]},
                                   "ui_back": {"files": ["b.wav"]}})"));
    rig.add_files();
    test::UiFixture ui;
    auto* box = ui.add<eng::VBox>();
    box->set_rect(eng::Rect2{0, 0, 200, 100});
    auto* ok = box->add<eng::Button>("OK");
    auto* other = box->add<eng::Button>("Close");
    // Both buttons must accept focus, or grab_focus() below would have no focus change to play.
    ok->focus_mode = other->focus_mode = eng::FocusMode::all;
    ui.layout();
    rig.sfx->hook_buttons(*ui.tree.root());
    rig.sfx->hook_buttons(*ui.tree.root());  // a second call hooks nothing twice

    // next_player() is the slot to be used next, so the last sound sits one before it. Adding POOL
    // first keeps the index from going negative when the next slot is 0.
    auto last_file = [&] { return rig.sfx->player_file((rig.sfx->next_player() + Sfx::POOL - 1) % Sfx::POOL); };
    ok->grab_focus();
    EXPECT_EQ(rig.sfx->next_player(), 1);  // one ui_move, not two
    EXPECT_EQ(last_file(), "m.wav");
    // Emits the signal directly, so no pointer or key input is needed.
    ok->pressed.emit();
    EXPECT_EQ(rig.sfx->next_player(), 2);
    EXPECT_EQ(last_file(), "s.wav");
    // The event is chosen from the label at the time of the press. Had it been fixed when the
    // button was hooked, this press would play s.wav.
    other->set_text("Back");  // relabelled after hooking
    other->pressed.emit();
    EXPECT_EQ(last_file(), "b.wav");
    EXPECT_EQ(rig.sfx->next_player(), 3);

    // A button added later is hooked by the next call; a button whose service is gone stays quiet.
    auto* late = box->add<eng::Button>("Late");
    // Walks the whole tree again. The count below rises by one, so the new button got a single
    // hook.
    rig.sfx->hook_buttons(*ui.tree.root());
    late->pressed.emit();
    EXPECT_EQ(rig.sfx->next_player(), 4);
    // The buttons outlive the service here, and their handlers stay connected. The last press must
    // find the service gone and do nothing; touching the destroyed object would be undefined
    // behaviour.
    rig.sfx.reset();
    late->pressed.emit();
}

}  // namespace
