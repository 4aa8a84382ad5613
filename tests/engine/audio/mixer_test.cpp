/*
 * Checks sound from file to output: clips are decoded, players mix them, and buses and fades set
 * their level. Most mixer tests open no device and pull the sound themselves with render(), which
 * returns interleaved stereo, so results are exact and need no waiting. render() moves the players
 * forward, while update() moves fades and delivers finished callbacks, so a test that expects a
 * callback must call both. Two tests cover the device side, one with a driver that cannot open and
 * one with SDL's dummy driver.
 */
#include "engine/audio/mixer.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "engine/audio/clip.hpp"
#include "engine/audio/vibrator.hpp"
#include "sound_files.hpp"
#include "engine/util/files.hpp"
#include "engine/util/log.hpp"
#include "support/env_var.hpp"
#include "support/temp_dir.hpp"

namespace {

// The frame counts below rest on this rate, at which 4800 frames last a tenth of a second.
constexpr int RATE = eng::Mixer::DEFAULT_RATE;

// A flat mono clip: with the same value in every frame, any output sample shows the applied gain
// directly.
eng::ClipPtr constant(int frames, float value, int rate = RATE) {
    return eng::AudioClip::from_samples(rate, 1, std::vector<float>(size_t(frames), value));
}

// Counts stereo frames, not values, in which either side is louder than rounding noise.
int sounding_frames(const std::vector<float>& out) {
    int n = 0;
    for (size_t i = 0; i + 1 < out.size(); i += 2)
        if (std::fabs(out[i]) > 1e-6f || std::fabs(out[i + 1]) > 1e-6f) ++n;
    return n;
}

// A step of 2 would measure one side of a stereo buffer. An empty buffer gives 0 rather than a
// division by zero.
double rms(const std::vector<float>& s, size_t step = 1) {
    double sum = 0;
    size_t n = 0;
    for (size_t i = 0; i < s.size(); i += step, ++n) sum += double(s[i]) * s[i];
    return n ? std::sqrt(sum / double(n)) : 0.0;
}

using test::EnvVar;

TEST(AudioClip, DecodesWavFormatsAndOggVorbis) {
    test::TempDir dir;
    struct Case {
        int bits, channels, rate;
        bool is_float;
        // The allowed error follows the sample format: one 8 bit step is about 1/127, or 0.008,
        // while a 16 bit step is about 0.00003.
        float tolerance;
    };
    const Case cases[] = {
        {8, 1, 22050, false, 0.02f}, {16, 2, 44100, false, 1e-4f}, {24, 1, 48000, false, 1e-5f}, {32, 2, 48000, true, 1e-6f}};
    for (const auto& c : cases) {
        // The sine is simply read as interleaved, so two channels need 2000 values to make 1000
        // frames.
        auto samples = test::sine(1000 * c.channels, c.rate, 300.0, 0.5f);
        const std::string path = dir.file("s.wav");
        ASSERT_TRUE(eng::write_atomic(path, test::make_wav(samples, c.rate, c.channels, c.bits, c.is_float), false, false));
        std::string why;
        auto clip = eng::AudioClip::load(path, false, &why);
        ASSERT_TRUE(clip) << c.bits << ": " << why;
        EXPECT_EQ(clip->rate(), c.rate);
        EXPECT_EQ(clip->channels(), c.channels);
        // This has to stop the test on a mismatch, because the loop below indexes the decoded
        // samples by the length of the source.
        ASSERT_EQ(clip->frames(), 1000);
        float worst = 0;
        for (size_t i = 0; i < samples.size(); ++i) worst = std::max(worst, std::fabs(clip->samples()[i] - samples[i]));
        EXPECT_LT(worst, c.tolerance) << c.bits;
    }

    const std::string ogg = dir.file("tone.ogg");
    ASSERT_TRUE(eng::write_atomic(ogg, test::make_ogg(test::sine(44100, 44100, 440.0, 0.5f), 44100), false, false));
    auto whole = eng::AudioClip::load(ogg);
    ASSERT_TRUE(whole);
    EXPECT_FALSE(whole->streamed());
    EXPECT_EQ(whole->rate(), 44100);
    EXPECT_EQ(whole->frames(), 44100);
    ASSERT_EQ(whole->samples().size(), 44100u);
    // Vorbis is lossy, so the level is compared instead of the samples. A sine of amplitude 0.5
    // has an RMS of 0.5 / √2, about 0.354.
    EXPECT_NEAR(rms(whole->samples()), 0.5 / std::sqrt(2.0), 0.02);

    // A streamed clip knows its length but holds no samples; the sound comes from the decoder that
    // open() returns.
    auto stream = eng::AudioClip::load(ogg, true);
    ASSERT_TRUE(stream);
    EXPECT_TRUE(stream->streamed());
    EXPECT_TRUE(stream->samples().empty());
    EXPECT_EQ(stream->frames(), 44100);
    auto dec = stream->open();
    std::vector<float> buf(1000);
    int64_t total = 0;
    // read() returns the number of frames it gave, which may be fewer than asked, and 0 at the
    // end.
    for (int n; (n = dec->read(buf.data(), 1000)) > 0;) total += n;
    EXPECT_EQ(total, 44100);
    // The decoder is at its end here, so a full read afterwards shows that it went back.
    dec->rewind();
    EXPECT_EQ(dec->read(buf.data(), 1000), 1000);
}

TEST(AudioClip, BadFilesLoadAsNothing) {
    test::TempDir dir;
    // The last entry keeps 36 bytes, 12 of RIFF header and 24 of format chunk, and so ends just
    // before the data chunk.
    const std::pair<const char*, std::string> bad[] = {
        {"text", "hello, not a sound"},
        {"short_riff", "RIFF\x10\0\0\0WAVEfmt "},
        {"bad_ogg", std::string("OggS") + std::string(200, '\x01')},
        {"wav_no_data", test::make_wav({}, 22050, 1, 16).substr(0, 36)},
    };
    for (const auto& [name, bytes] : bad) {
        const std::string path = dir.file(name);
        ASSERT_TRUE(eng::write_atomic(path, bytes, false, false));
        std::string why;
        EXPECT_FALSE(eng::AudioClip::load(path, false, &why)) << name;
        EXPECT_FALSE(why.empty()) << name;
        // Streaming must refuse the file at load as well, not later when the sound is first read.
        EXPECT_FALSE(eng::AudioClip::load(path, true)) << name;
    }
    std::string why;
    EXPECT_FALSE(eng::AudioClip::load(dir.file("missing.ogg"), true, &why));
    EXPECT_FALSE(why.empty());

    eng::AudioCache cache;
    EXPECT_FALSE(cache.get(dir.file("missing.wav")));
    EXPECT_TRUE(cache.has(dir.file("missing.wav")));  // remembered as nothing
    const std::string good = dir.file("good.wav");
    ASSERT_TRUE(eng::write_atomic(good, test::make_wav(test::sine(100, 22050, 200, 0.3f), 22050, 1, 16), false, false));
    auto first = cache.get(good);
    ASSERT_TRUE(first);
    // With the file gone, the second get can only succeed from the cache.
    ASSERT_TRUE(eng::remove_file(good));
    EXPECT_EQ(cache.get(good), first);  // loaded once
}

// Pitch is a playback speed: 4800 frames at 1.06 last 4800 / 1.06, about 4528. Rendering 6000 runs
// past both ends, so the player has stopped by itself.
TEST(Mixer, PitchShortensAPlay) {
    auto clip = constant(4800, 0.5f);
    int frames[2];
    const float pitches[2] = {1.0f, 1.06f};
    for (int i = 0; i < 2; ++i) {
        eng::Mixer mixer;
        auto& p = mixer.add_player();
        p.set_clip(clip);
        p.set_pitch(pitches[i]);
        p.play();
        EXPECT_FLOAT_EQ(p.pitch(), pitches[i]);
        frames[i] = sounding_frames(mixer.render(6000));
        EXPECT_FALSE(p.playing());
    }
    EXPECT_NEAR(frames[0], 4800, 1);
    EXPECT_NEAR(frames[1], 4800 / 1.06, 2);

    // A sound at another rate plays for its own length.
    eng::Mixer mixer;
    auto& p = mixer.add_player();
    // 2205 frames at 22050 Hz are a tenth of a second, which is 4800 frames of output.
    p.set_clip(constant(2205, 0.5f, 22050));
    p.play();
    EXPECT_NEAR(sounding_frames(mixer.render(6000)), 4800, 3);
}

TEST(Mixer, TwoPlayersPlayOneSoundAtOnce) {
    eng::Mixer mixer;
    auto clip = constant(4800, 0.25f);
    auto& a = mixer.add_player();
    auto& b = mixer.add_player();
    a.set_clip(clip);
    b.set_clip(clip);
    a.play();
    b.play();
    auto out = mixer.render(100);
    EXPECT_TRUE(a.playing());
    EXPECT_TRUE(b.playing());
    // Two plays of 0.25 add up to 0.5 on both sides, so the shared clip keeps no playing position
    // of its own.
    for (float s : out) ASSERT_NEAR(s, 0.5f, 1e-6f);
}

TEST(Mixer, RestartingABusyPlayerCutsItsSound) {
    std::vector<float> ramp(4800);
    // Each frame has its own value, so a play resumed at the wrong place, or two overlapping
    // plays, could not match the reference. Starting from i + 1 keeps the first frame from being
    // silent.
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = 0.5f * float(i + 1) / 4800.0f;
    auto clip = eng::AudioClip::from_samples(RATE, 1, ramp);

    eng::Mixer reference;
    auto& r = reference.add_player();
    r.set_clip(clip);
    r.play();
    // 5000 frames also cover the silence after the clip's 4800.
    const auto want = reference.render(5000);

    eng::Mixer mixer;
    auto& p = mixer.add_player();
    int finished = 0;
    p.on_finished = [&] { ++finished; };
    p.set_clip(clip);
    p.play();
    mixer.render(1000);
    EXPECT_NEAR(p.position_s(), 1000.0 / RATE, 1e-9);
    p.play();
    EXPECT_EQ(mixer.render(5000), want);  // the restart alone sounds, from its start
    mixer.update(0.0);
    EXPECT_EQ(finished, 1);  // the cut sound never reports
}

TEST(Mixer, FinishedArrivesOnUpdateAndLoopsNeverFinish) {
    eng::Mixer mixer;
    auto& fx = mixer.add_player();
    int fx_done = 0;
    fx.on_finished = [&] { ++fx_done; };
    fx.set_clip(constant(480, 0.1f));
    fx.play();
    // The 480 frame clip ends within this render, but its callback is held back until update().
    mixer.render(1000);
    EXPECT_FALSE(fx.playing());
    EXPECT_EQ(fx_done, 0);  // not from the mixing side
    mixer.update(0.016);
    EXPECT_EQ(fx_done, 1);
    // A second update must not report the same ending again.
    mixer.update(0.016);
    EXPECT_EQ(fx_done, 1);

    test::TempDir dir;
    const std::string ogg = dir.file("loop.ogg");
    ASSERT_TRUE(eng::write_atomic(ogg, test::make_ogg(test::sine(4410, 44100, 220, 0.4f), 44100), false, false));
    auto stream = eng::AudioClip::load(ogg, true);
    ASSERT_TRUE(stream);
    auto& music = mixer.music();
    int music_done = 0;
    music.on_finished = [&] { ++music_done; };
    music.set_clip(stream);
    EXPECT_TRUE(music.loop());
    music.play();
    // The loop lasts a tenth of a second, so this renders three full rounds and 500 frames more.
    auto out = mixer.render(RATE / 10 * 3 + 500);
    mixer.update(0.016);
    EXPECT_TRUE(music.playing());
    EXPECT_EQ(music_done, 0);
    EXPECT_GT(rms(std::vector<float>(out.end() - 2000, out.end())), 0.1);  // still sounding after two loops
    // The position starts over with each round, so it stays below the clip's length.
    EXPECT_LT(music.position_s(), 0.1);

    // With looping off, play() starts from the beginning and 500 frames beyond one round are
    // enough to end it.
    music.set_loop(false);
    music.play();
    mixer.render(RATE / 10 + 500);
    mixer.update(0.016);
    EXPECT_FALSE(music.playing());
    EXPECT_EQ(music_done, 1);
}

TEST(Mixer, MusicFadeReachesItsTargetOverTheAskedTime) {
    test::TempDir dir;
    const std::string ogg = dir.file("song.ogg");
    ASSERT_TRUE(eng::write_atomic(ogg, test::make_ogg(test::sine(44100, 44100, 330, 0.5f), 44100), false, false));
    auto stream = eng::AudioClip::load(ogg, true);
    ASSERT_TRUE(stream);

    eng::Mixer mixer;
    auto& ambient = mixer.ambient();
    ambient.set_clip(stream);  // set without playing
    EXPECT_FALSE(ambient.playing());
    EXPECT_EQ(ambient.clip(), stream);

    auto& music = mixer.music();
    music.set_clip(stream);
    music.set_volume_db(0.0f);
    music.play();
    const double before = rms(mixer.render(4800));
    int done = 0;
    // The fade is linear in decibels, not in gain: from 0 to -40 over 1.2 s, it stands at -20
    // after six steps of 0.1 s.
    music.fade_to(-40.0f, 1.2, [&] { ++done; });
    for (int i = 1; i <= 12; ++i) {
        mixer.update(0.1);
        if (i == 6) {
            EXPECT_NEAR(music.volume_db(), -20.0f, 1e-3);
        }
        if (i < 12) {
            EXPECT_TRUE(music.fading()) << i;
        }
    }
    EXPECT_FLOAT_EQ(music.volume_db(), -40.0f);
    EXPECT_FALSE(music.fading());
    EXPECT_EQ(done, 1);
    mixer.render(4800);  // the last glide to the new level
    const double after = rms(mixer.render(4800));
    // -40 dB is a gain of 0.01, so the sound should keep a hundredth of its first level.
    EXPECT_NEAR(after / before, eng::db_to_gain(-40.0f), 0.002);

    // No time: at once, and the caller still hears of it.
    music.fade_to(-6.0f, 0.0, [&] { ++done; });
    // No update has run since the call, so fade_to itself set the level and reported.
    EXPECT_FLOAT_EQ(music.volume_db(), -6.0f);
    EXPECT_EQ(done, 2);
    // A fade replaced by another never reports.
    music.fade_to(0.0f, 1.0, [&] { done += 100; });
    music.fade_to(-10.0f, 0.5);
    // Two seconds outlast both fades, so the replaced one has had time to report if it still
    // could. That would add 100 to the count.
    for (int i = 0; i < 20; ++i) mixer.update(0.1);
    EXPECT_EQ(done, 2);
    EXPECT_FLOAT_EQ(music.volume_db(), -10.0f);
}

TEST(Mixer, BusesScaleTheirPlayers) {
    struct Case {
        eng::Bus bus;
        float effects, music;  // the level each then plays at
    };
    // The effects bus reaches added players only, the music bus the music player only, and the
    // master bus both.
    const Case cases[] = {{eng::Bus::effects, 0.5f, 1.0f}, {eng::Bus::music, 1.0f, 0.5f}, {eng::Bus::master, 0.5f, 0.5f}};
    for (const auto& c : cases) {
        eng::Mixer mixer;
        mixer.set_bus_db(c.bus, eng::gain_to_db(0.5f));
        auto& fx = mixer.add_player();
        fx.set_clip(constant(100, 0.2f));
        fx.play();
        EXPECT_NEAR(mixer.render(10)[0], 0.2f * c.effects, 1e-5f);
        // The effect is stopped so that the next render holds the music alone.
        fx.stop();
        mixer.music().set_clip(constant(100, 0.2f));
        mixer.music().play();
        EXPECT_NEAR(mixer.render(10)[0], 0.2f * c.music, 1e-5f);
    }
    // -80 dB is treated as silence: it maps to exactly 0 instead of 0.0001, and a gain of 0 maps
    // back to it.
    EXPECT_FLOAT_EQ(eng::db_to_gain(-80.0f), 0.0f);
    EXPECT_FLOAT_EQ(eng::gain_to_db(0.0f), -80.0f);
}

TEST(Mixer, WithoutADeviceItIsSilentAndKeepsState) {
    // The driver name has to be in place before open_device(), which then fails because SDL knows
    // no such driver.
    EnvVar driver("SDL_AUDIODRIVER", "no_such_driver");
    eng::LogCapture log;
    eng::Mixer mixer;
    EXPECT_FALSE(mixer.open_device());
    EXPECT_FALSE(mixer.has_device());
    EXPECT_FALSE(mixer.why().empty());
    // Having no sound is not logged; the reason is kept in why().
    EXPECT_TRUE(log.lines().empty());

    auto& p = mixer.add_player();
    auto clip = constant(RATE / 10, 0.3f);
    int done = 0;
    p.on_finished = [&] { ++done; };
    p.set_clip(clip);
    p.set_volume_db(-3.0f);
    p.set_pitch(0.94f);
    p.play();
    mixer.update(0.5);  // nothing advances it by itself
    EXPECT_TRUE(p.playing());
    EXPECT_EQ(p.clip(), clip);
    EXPECT_FLOAT_EQ(p.volume_db(), -3.0f);
    EXPECT_FLOAT_EQ(p.pitch(), 0.94f);
    EXPECT_EQ(done, 0);

    // Now update() moves the players too. At pitch 0.94 the 0.1 s clip lasts about 0.106 s, so it
    // still plays after 0.05 s and is over after 0.15 s.
    mixer.set_null_advance(true);  // a machine without sound keeps time
    mixer.update(0.05);
    EXPECT_TRUE(p.playing());
    mixer.update(0.1);
    EXPECT_FALSE(p.playing());
    EXPECT_EQ(done, 1);
}

TEST(Mixer, DeviceCallbackPlaysTheMix) {
    EnvVar driver("SDL_AUDIODRIVER", "dummy");
    eng::Mixer mixer;
    if (!mixer.open_device()) GTEST_SKIP() << "no dummy audio driver: " << mixer.why();
    auto& p = mixer.add_player();
    int done = 0;
    p.on_finished = [&] { ++done; };
    p.set_clip(constant(RATE / 20, 0.3f));
    p.play();
    // The device pulls the mix in its own time, so the loop waits up to 3 seconds for a clip of
    // 0.05 s and lets update() deliver the callback.
    for (int i = 0; i < 300 && done == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        mixer.update(0.01);
    }
    EXPECT_EQ(done, 1);
    mixer.close_device();
    EXPECT_FALSE(mixer.has_device());
}

TEST(Vibrator, DesktopHasNoneAndTheFakeRecords) {
    EXPECT_FALSE(eng::device_vibrator().available());
    eng::device_vibrator().pulse(60, 1.0f);  // harmless
    eng::RecordingVibrator v;
    v.pulse(9, 0.42f);
    v.pulse(0, 1.0f);
    v.pulse(-5, 1.0f);
    v.pulse(60, 3.0f);
    // Pulses of zero or negative length are dropped, and a strength of 3 is recorded as 1.
    ASSERT_EQ(v.pulses().size(), 2u);
    EXPECT_EQ(v.pulses()[0].ms, 9);
    EXPECT_FLOAT_EQ(v.pulses()[0].strength, 0.42f);
    EXPECT_FLOAT_EQ(v.pulses()[1].strength, 1.0f);
}

}  // namespace
