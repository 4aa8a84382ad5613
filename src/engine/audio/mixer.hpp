#pragma once
// Our mixer on SDL audio: players of sounds and streams with volume in dB, per-play pitch and
// fades, mixed into one stereo float output. Without a device (headless, tests, a machine with
// no sound) it is a null device: players keep their whole state and render() still mixes into
// memory on demand.
#include <SDL.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/clip.hpp"

namespace eng {

enum class Bus { master, music, ambient, effects };
enum class Channel { music, ambient };

// dB to a linear gain; -80 dB and below is silence.
float db_to_gain(float db);
float gain_to_db(float gain);

class Mixer;

// One voice. Restarting a busy player cuts what it played. Every method is for the main thread.
class AudioPlayer {
public:
    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;

    void set_clip(ClipPtr clip);    // stops; the clip is then set without playing
    const ClipPtr& clip() const { return _clip; }
    void play(double from_s = 0.0); // from the start (or from_s); nothing without a clip
    void stop();                    // no finished event
    bool playing() const;
    double position_s() const;

    void set_loop(bool loop);
    bool loop() const { return _loop; }
    void set_volume_db(float db);
    float volume_db() const { return _volume_db; }
    void set_pitch(float pitch);    // playback speed: 1.06 plays faster and higher
    float pitch() const { return _pitch; }
    Bus bus() const { return _bus; }

    // The volume moves to db over seconds, evenly in dB, driven by Mixer::update (so it also
    // runs while the game is paused). A new fade replaces the running one; done runs on arrival.
    void fade_to(float db, double seconds, std::function<void()> done = {});
    void stop_fade();
    bool fading() const { return _fade.active; }

    // Called from Mixer::update when a play-once clip reached its end.
    std::function<void()> on_finished;

private:
    friend class Mixer;
    AudioPlayer(Mixer* mixer, Bus bus, int index) : _mixer(mixer), _bus(bus), _index(index) {}

    struct Fade {
        bool active = false;
        float from = 0, to = 0;
        double time = 0, length = 0;
        std::function<void()> done;
    };

    Mixer* _mixer;
    Bus _bus;
    int _index;
    ClipPtr _clip;
    bool _loop = false;
    float _volume_db = 0, _pitch = 1;
    Fade _fade;
};

class Mixer {
public:
    static constexpr int DEFAULT_RATE = 48000;

    explicit Mixer(int rate = DEFAULT_RATE);
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Opens the default sound device; on failure it stays a null device (no error: the game
    // runs silent). why() tells what failed.
    bool open_device();
    void close_device();
    bool has_device() const { return _device != 0; }
    const std::string& why() const { return _why; }
    int rate() const { return _rate; }

    AudioPlayer& add_player(Bus bus = Bus::effects);   // lives as long as the mixer
    AudioPlayer& channel(Channel c) { return *_players[c == Channel::music ? 0 : 1]; }
    AudioPlayer& music() { return channel(Channel::music); }
    AudioPlayer& ambient() { return channel(Channel::ambient); }
    int player_count() const { return int(_players.size()); }

    void set_bus_db(Bus bus, float db);
    float bus_db(Bus bus) const;

    // Mixes frames of interleaved stereo into out (what the device callback plays).
    void render(float* out, int frames);
    std::vector<float> render(int frames);

    // Once a frame on the main thread, also while paused: fades, then finished events.
    void update(double dt);
    // Without a device, let update() run the players in time (finished events then come on
    // schedule); off by default so tests decide when sound advances.
    void set_null_advance(bool on) { _null_advance = on; }

private:
    friend class AudioPlayer;

    // What the mixing side reads; guarded by _lock.
    struct Voice {
        Bus bus = Bus::effects;
        std::unique_ptr<Decoder> dec;
        int rate = 0, channels = 1;
        bool playing = false, loop = false, ended = false;
        float gain = 1, last_gain = 1, pitch = 1;
        std::vector<float> buf;
        int have = 0;
        double pos = 0;          // position in buf, in source frames
        double played = 0;       // source frames played since the start
        int64_t frames = 0;      // clip length, for the position of a looping clip
        uint64_t generation = 0;
    };

    static void callback(void* self, Uint8* stream, int len);
    bool refill(Voice& v);
    void mix_voice(Voice& v, int index, float* out, int frames, float gain);

    int _rate;
    SDL_AudioDeviceID _device = 0;
    bool _audio_inited = false;
    std::string _why;
    bool _null_advance = false;
    double _null_carry = 0;

    mutable std::mutex _lock;
    std::vector<std::unique_ptr<AudioPlayer>> _players;
    std::vector<Voice> _voices;                       // one per player, same index
    std::array<float, 4> _bus_db{0, 0, 0, 0};
    std::vector<std::pair<int, uint64_t>> _finished;  // player index, generation
    std::vector<float> _scratch;
};

}  // namespace eng
